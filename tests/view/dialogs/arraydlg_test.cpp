/*
 * Drives the array dialog through its modal loop and checks what it keeps. The tests cover the
 * fields it shows from the caller's spacings, the counts and spacings that OK stores, and the unit
 * conversion of spacings. They also cover the ranges and parse rules that refuse input, and the
 * limit on how many copies one layer can hold. Each test builds a CArrayDlg from two spacings and
 * two entity counts, registers an action with WhenModalShows, then calls exec, which blocks until
 * the action closes the dialog. Refused input raises a recorded message and leaves the dialog
 * open, so actions that may be refused press Cancel afterwards to end exec.
 */
#include "foundation/units.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"
#include "view/dialogs/arraydlg.h"

#include <QLineEdit>

#include <clocale>
#include <functional>
#include <vector>

namespace {

// The values typed into the four fields, in the order columns, rows, horizontal and
// vertical spacing.
struct ArrayTexts {
    QString columns;
    QString rows;
    QString horizontal;
    QString vertical;
};

// Types the values and presses OK; when the dialog stays open, Cancel follows.
std::function<void(QDialog&)> TypeAndOk(const ArrayTexts& typed)
{
    // Captures the texts by value, because the braced ArrayTexts a caller passes is a temporary
    // and the lambda only runs later, inside exec.
    return [typed](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("444")), typed.columns);
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("468")), typed.rows);
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("446")), typed.horizontal);
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("448")), typed.vertical);
        Click(dialog, QStringLiteral("1"));
        // A refused value keeps the dialog open, and exec would never return, so Cancel ends it
        // and the result becomes Rejected.
        if (dialog.isVisible())
            Click(dialog, QStringLiteral("2"));
    };
}

class Array : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the decimal point so that spacings such as 12.5 are shown and read the same
        // whatever the machine's locale.
        std::setlocale(LC_NUMERIC, "C");
        // Unit settings are shared state and one test switches to inches, so both set-up and
        // tear-down put them back.
        ResetUnitSettings();
    }
    void TearDown() override { ResetUnitSettings(); }

    int Run(CArrayDlg& dialog, std::function<void(QDialog&)> action)
    {
        // The action must be registered before exec, which does not return until the dialog is
        // closed.
        WhenModalShows(QStringLiteral("470"), std::move(action));
        return dialog.exec();
    }

    TempInstallation m_install;
    MessageRecorder m_messages;
};

TEST_F(Array, ShowsOneColumnOneRowAndTheCallersSpacings)
{
    // The arguments are horizontal and vertical spacing, then the selected count and the count
    // already on the layer, as the later tests use them.
    CArrayDlg dialog(12.5, 40.0, 1, 0);
    const int result = Run(dialog, [](QDialog& shown) {
        EXPECT_EQ(Child<QLineEdit>(shown, QStringLiteral("444")).text(), QStringLiteral("1"));
        EXPECT_EQ(Child<QLineEdit>(shown, QStringLiteral("468")).text(), QStringLiteral("1"));
        EXPECT_EQ(Child<QLineEdit>(shown, QStringLiteral("446")).text(), QStringLiteral("12.5"));
        EXPECT_EQ(Child<QLineEdit>(shown, QStringLiteral("448")).text(), QStringLiteral("40"));
        // The count is typed but then cancelled; the checks below show that Cancel leaves the
        // members as they were constructed.
        TypeInto(Child<QLineEdit>(shown, QStringLiteral("444")), QStringLiteral("7"));
        Click(shown, QStringLiteral("2"));
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dialog.m_columns, 1);
    EXPECT_EQ(dialog.m_horizontalSpacing, 12.5);
}

TEST_F(Array, OkTakesTheTypedCountsAndSpacings)
{
    CArrayDlg dialog(12.5, 40.0, 3, 10);
    // The padded row text is read as 2, and a zero spacing is allowed.
    EXPECT_EQ(Run(dialog, TypeAndOk({"3", " 2 ", "15", "0"})), QDialog::Accepted);
    EXPECT_EQ(dialog.m_columns, 3);
    EXPECT_EQ(dialog.m_rows, 2);
    EXPECT_EQ(dialog.m_horizontalSpacing, 15.0);
    EXPECT_EQ(dialog.m_verticalSpacing, 0.0);
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(Array, SpacingsAreTypedInTheDisplayUnit)
{
    UnitSettings settings = CurrentUnitSettings();
    settings.lengthUnit = UNIT_DECIMAL_INCH;
    ApplyUnitSettings(settings);
    CArrayDlg dialog(25.4, 25.4, 1, 0);
    // With inches as the display unit, each typed unit is stored as 25.4, so 2 becomes 50.8 and
    // 0.5 becomes 12.7.
    EXPECT_EQ(Run(dialog, TypeAndOk({"2", "1", "2", "0.5"})), QDialog::Accepted);
    EXPECT_NEAR(dialog.m_horizontalSpacing, 50.8, 1e-9);
    EXPECT_NEAR(dialog.m_verticalSpacing, 12.7, 1e-9);
}

TEST_F(Array, ValuesOutsideTheirRangesAreRefused)
{
    const struct {
        ArrayTexts typed;
        int message;
    } cases[] = {
        {{"10001", "1", "10", "10"}, IDP_PARSE_INT_RANGE},
        {{"1", "-1", "10", "10"}, IDP_PARSE_INT_RANGE},
        {{"two", "1", "10", "10"}, IDP_PARSE_INT},
        {{"1.5", "1", "10", "10"}, IDP_PARSE_INT},
        {{"2", "1", "32768", "10"}, IDP_PARSE_REAL_RANGE},
        {{"2", "1", "10", "-1"}, IDP_PARSE_REAL_RANGE},
    };
    for (const auto& [typed, message] : cases) {
        // Each case gets a fresh recorder, so it expects exactly its own one message and no other.
        MessageRecorder messages;
        CArrayDlg dialog(10.0, 10.0, 1, 0);
        EXPECT_EQ(Run(dialog, TypeAndOk(typed)), QDialog::Rejected) << typed.columns.toStdString();
        EXPECT_EQ(messages.Ids(), std::vector<int>{message}) << typed.columns.toStdString();
        // A refusal stores nothing: the column count stays as constructed even where only a later
        // field was wrong.
        EXPECT_EQ(dialog.m_columns, 1);
    }
    // The limits themselves are accepted.
    CArrayDlg dialog(10.0, 10.0, 1, 0);
    // Counts run from 0 to 10000 and spacings from 0 to 32767, both ends included.
    EXPECT_EQ(Run(dialog, TypeAndOk({"0", "10000", "32767", "0"})), QDialog::Accepted);
    EXPECT_EQ(dialog.m_columns, 0);
    EXPECT_EQ(dialog.m_rows, 10000);
    EXPECT_EQ(dialog.m_horizontalSpacing, 32767.0);
}

// A spacing is the field's whole text: a decimal point, no units, nothing after it. Text
// that is none is refused, and stays in its field, selected, to be put right.
TEST_F(Array, SpacingIsReadWhole)
{
    const struct {
        const char* typed;
        int message;
        double spacing;
    } cases[] = {
        {"5,5", IDP_PARSE_REAL, 0},   {"0x10", IDP_PARSE_REAL, 0}, {"5in", IDP_PARSE_REAL, 0},
        {"1e", IDP_PARSE_REAL, 0},    {"nan", IDP_PARSE_REAL, 0},  {"inf", IDP_PARSE_REAL, 0},
        {"", IDP_PARSE_REAL, 0},      {"1e400", IDS_NUMBER_OUT_OF_RANGE, 0},
        {" 5 ", 0, 5},                {"1e3", 0, 1000},            {"0.5", 0, 0.5},
    };
    // The text 1e400 is valid syntax but overflows a double, so it draws the out-of-range message
    // rather than the parse one; the padded 5 is trimmed and taken.
    for (const auto& c : cases) {
        MessageRecorder messages;
        CArrayDlg dialog(10.0, 10.0, 1, 0);
        const QString typed = QString::fromLatin1(c.typed);
        // The action runs inside exec and reads the case data by reference, which lives until Run
        // returns.
        const int result = Run(dialog, [&](QDialog& shown) {
            auto& field = Child<QLineEdit>(shown, QStringLiteral("446"));
            TypeInto(field, typed);
            Click(shown, QStringLiteral("1"));
            // Accepted text closes the dialog, which leaves nothing to inspect or cancel.
            if (!shown.isVisible())
                return;
            EXPECT_EQ(field.text(), typed) << c.typed;
            EXPECT_EQ(field.selectedText(), typed) << c.typed;
            EXPECT_TRUE(field.hasFocus()) << c.typed;
            Click(shown, QStringLiteral("2"));
        });
        // A message of 0 marks text that is accepted, meaning no message, Accepted, and the parsed
        // spacing stored; otherwise the constructed 10 remains.
        EXPECT_EQ(messages.Ids(), c.message ? std::vector<int>{c.message} : std::vector<int>()) << c.typed;
        EXPECT_EQ(result, c.message ? QDialog::Rejected : QDialog::Accepted) << c.typed;
        EXPECT_EQ(dialog.m_horizontalSpacing, c.message ? 10.0 : c.spacing) << c.typed;
    }
}

// Each cell but the first adds a copy of every selected entity to a layer, which holds at
// most 65535 entities.
TEST_F(Array, CopiesThatWouldNotFitOnTheLayerAreRefused)
{
    const struct {
        int selected;
        int onLayer;
        ArrayTexts typed;
        bool accepted;
    } cases[] = {
        {1, 0, {"10000", "10000", "1", "1"}, false},
        {1, 0, {"256", "256", "1", "1"}, true},    // 65535 copies
        {1, 1, {"256", "256", "1", "1"}, false},   // one more than fits
        {10, 100, {"80", "80", "1", "1"}, true},   // 63990 of 65435
        {10, 100, {"100", "100", "1", "1"}, false},
        {1, 65535, {"1", "1", "1", "1"}, true},    // no copies
        {1, 65535, {"2", "1", "1", "1"}, false},
    };
    // Copies are (columns x rows - 1) x selected, added to what the layer holds. For example, 256
    // x 256 gives 65535 copies, which fit only on an empty layer, and 80 x 80 with 10 selected
    // adds 63990 to the 100 already there.
    for (const auto& [selected, onLayer, typed, accepted] : cases) {
        MessageRecorder messages;
        CArrayDlg dialog(10.0, 10.0, selected, onLayer);
        const int result = Run(dialog, TypeAndOk(typed));
        const std::string label = typed.columns.toStdString() + " x " + typed.rows.toStdString();
        EXPECT_EQ(result == QDialog::Accepted, accepted) << label;
        // An oversize array draws the one too-large message and nothing else.
        EXPECT_EQ(messages.Ids(), accepted ? std::vector<int>{} : std::vector<int>{IDS_ARRAY_TOO_LARGE}) << label;
    }
}

} // namespace
