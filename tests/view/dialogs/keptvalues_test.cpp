#include "viewtest.h"

#include "document/refrectlibrary.h"
#include "foundation/units.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "view/dialogs/arraydlg.h"
#include "view/dialogs/generalinfoeditor.h"
#include "view/dialogs/setrefrectdlg.h"

#include <QLineEdit>

#include <clocale>
#include <functional>

// The length fields of the dialogs show lengths rounded to the display unit. A value the
// user leaves alone is kept exactly, and a range message names its bounds as the field
// shows lengths, as bounds that can be typed back.

namespace {

struct DisplayUnit {
    const char* name;
    int lengthUnit;
    int decimals;
};

// Millimetres to three decimals, inches to two and to four decimals, and inches in
// sixteenths.
constexpr DisplayUnit UNITS[] = {
    {"mm", UNIT_MM, 3},
    {"inch .01", UNIT_DECIMAL_INCH, 2},
    {"inch .0001", UNIT_DECIMAL_INCH, 4},
    {"inch 1/16", UNIT_FRACTIONAL_INCH, 3},
};
constexpr int SIXTEENTHS_INDEX = 2;

class KeptValues : public ViewTest {
protected:
    KeptValues()
    {
        std::setlocale(LC_NUMERIC, "C");
        ResetUnitSettings();
        g_refRectLibrary.RemoveAll();
        m_previousEditor = SetJobPropertiesEditor(&m_editor);
    }
    ~KeptValues() override
    {
        SetJobPropertiesEditor(m_previousEditor);
        g_refRectLibrary.RemoveAll();
        ResetUnitSettings();
    }

    static void Use(const DisplayUnit& unit)
    {
        UnitSettings settings = CurrentUnitSettings();
        settings.lengthUnit = unit.lengthUnit;
        settings.decimalsIndex = unit.decimals;
        settings.fractionDenomIndex = SIXTEENTHS_INDEX;
        ApplyUnitSettings(settings);
    }

    // Runs a dialog (run answers whether it ended with OK); once it shows, action runs in it.
    static bool RunDialog(const QString& dialog, const std::function<bool()>& run,
                          const std::function<void(QDialog&)>& action)
    {
        WhenModalShows(dialog, action);
        return run();
    }

    CGeneralInfoEditor m_editor;
    IJobPropertiesEditor* m_previousEditor = nullptr;
};

// OK; a dialog that refuses it is cancelled, so that the test goes on.
void PressOk(QDialog& dialog)
{
    Click(dialog, QStringLiteral("1"));
    if (dialog.isVisible())
        dialog.reject();
}

// OK on what the dialogs show, nothing typed: every length comes back exactly as given.
TEST_F(KeptValues, OkOnUntouchedLengthsKeepsThemExactly)
{
    for (const DisplayUnit& unit : UNITS) {
        SCOPED_TRACE(unit.name);
        Use(unit);

        // File > Properties of a new job, and of one with thicknesses finer than shown.
        // Nothing changed: the dialog closes without a step and without the changed mark.
        for (const auto& [templateThickness, partThickness] : {std::pair{0.0, 0.0}, std::pair{0.1778, 1.23456}}) {
            CKestrovaDoc doc;
            doc.GetJobInfo().SetTemplateThickness(templateThickness);
            doc.GetPartInfo().SetThickness(partThickness);
            MessageRecorder messages;
            EXPECT_TRUE(RunDialog(QStringLiteral("259"), [&] { return doc.EditJobProperties() == 1; }, PressOk));
            EXPECT_TRUE(messages.Ids().empty());
            EXPECT_EQ(doc.GetJobInfo().GetCameraDistance(), 250.0);
            EXPECT_EQ(doc.GetJobInfo().GetTemplateThickness(), templateThickness);
            EXPECT_EQ(doc.GetPartInfo().GetThickness(), partThickness);
            EXPECT_FALSE(doc.GetUndoManager().CanUndo());
            EXPECT_FALSE(doc.IsModified());
        }

        // Grid Size: 100 mm stays 100 mm.
        ASSERT_EQ(View().GetGridSettings().GetSpacingX(), 100.0);
        EXPECT_TRUE(RunDialog(QStringLiteral("258"), [this] {
            View().OnGridSize();
            return true;
        }, PressOk));
        EXPECT_EQ(View().GetGridSettings().GetSpacingX(), 100.0);
        EXPECT_EQ(View().GetGridSettings().GetSpacingY(), 100.0);

        // Array of a 10 mm line: two columns typed, the spacings left alone.
        CArrayDlg array(10.0, 10.0, 1, 0);
        EXPECT_TRUE(RunDialog(QStringLiteral("470"), [&] { return array.exec() == QDialog::Accepted; },
                              [](QDialog& dialog) {
                                  TypeInto(Child<QLineEdit>(dialog, QStringLiteral("444")), QStringLiteral("2"));
                                  PressOk(dialog);
                              }));
        EXPECT_EQ(array.m_columns, 2);
        EXPECT_EQ(array.m_horizontalSpacing, 10.0);
        EXPECT_EQ(array.m_verticalSpacing, 10.0);

        // Set Reference Rectangle Size with a rectangle of the library.
        g_refRectLibrary.RemoveAll();
        g_refRectLibrary.Add({QStringLiteral("A4"), QStringLiteral("ISO sheet"), 297.0, 210.0});
        CSetRefRectDlg reference;
        EXPECT_TRUE(
            RunDialog(QStringLiteral("366"), [&] { return reference.exec() == QDialog::Accepted; }, PressOk));
        QString name;
        double length = 0.0;
        double width = 0.0;
        reference.GetReference(name, length, width);
        EXPECT_EQ(name, QStringLiteral("A4"));
        EXPECT_EQ(length, 297.0);
        EXPECT_EQ(width, 210.0);
    }
}

// A length the user typed is what the field holds, also once the field has shown it in
// the unit's own form.
TEST_F(KeptValues, ATypedLengthIsReadWhole)
{
    Use(UNITS[3]);
    CArrayDlg array(10.0, 10.0, 1, 0);
    EXPECT_TRUE(RunDialog(QStringLiteral("470"), [&] { return array.exec() == QDialog::Accepted; },
                          [](QDialog& dialog) {
                              auto& horizontal = Child<QLineEdit>(dialog, QStringLiteral("446"));
                              TypeInto(horizontal, QStringLiteral("0.3"));
                              TypeInto(Child<QLineEdit>(dialog, QStringLiteral("448")), QStringLiteral("0 1/2"));
                              EXPECT_EQ(horizontal.text(), QStringLiteral("0 5/16\""));
                              PressOk(dialog);
                          }));
    EXPECT_DOUBLE_EQ(array.m_horizontalSpacing, 0.3 * 25.4);
    EXPECT_DOUBLE_EQ(array.m_verticalSpacing, 12.7);
}

// A length out of range: the message names the bounds in the display unit, rounded inward
// so that each is accepted, and typing the lower bound then closes the dialog.
TEST_F(KeptValues, RangeMessagesNameTheirBoundsInTheDisplayUnit)
{
    struct Field {
        const char* name;
        QString dialog;
        QString field;
        QString typed;
        std::function<bool()> run;
    };
    CArrayDlg array(10.0, 10.0, 1, 0);
    CSetRefRectDlg reference;
    const Field fields[] = {
        {"grid size", QStringLiteral("258"), QStringLiteral("173"), QStringLiteral("0"),
         [this] {
             View().OnGridSize();
             return true;
         }},
        {"array spacing", QStringLiteral("470"), QStringLiteral("446"), QStringLiteral("-1"),
         [&] { return array.exec() == QDialog::Accepted; }},
        {"reference length", QStringLiteral("366"), QStringLiteral("373"), QStringLiteral("1"),
         [&] { return reference.exec() == QDialog::Accepted; }},
        {"camera distance", QStringLiteral("259"), QStringLiteral("442"), QStringLiteral("1"),
         [this] { return Doc().EditJobProperties() == 1; }},
    };
    // The message and the lower bound it names, per unit (rows) and field (columns).
    const struct {
        QString message;
        QString lower;
    } expected[std::size(UNITS)][std::size(fields)] = {
        {{"Please enter a number between 0.1 and 32767.", "0.1"},
         {"Please enter a number between 0 and 32767.", "0"},
         {"Please enter a number between 100 and 32767.", "100"},
         {"Distance from where picture is taken should be atleast 250 mm", "250"}},
        {{"Please enter a number between 0.01 and 1290.03.", "0.01"},
         {"Please enter a number between 0 and 1290.03.", "0"},
         {"Please enter a number between 3.94 and 1290.03.", "3.94"},
         {"Distance from where picture is taken should be atleast 9.85 Inch ", "9.85"}},
        {{"Please enter a number between 0.004 and 1290.0393.", "0.004"},
         {"Please enter a number between 0 and 1290.0393.", "0"},
         {"Please enter a number between 3.9371 and 1290.0393.", "3.9371"},
         {"Distance from where picture is taken should be atleast 9.8426 Inch ", "9.8426"}},
        {{"Please enter a number between 0 1/16\" and 1290\".", "0 1/16\""},
         {"Please enter a number between 0\" and 1290\".", "0\""},
         {"Please enter a number between 3 15/16\" and 1290\".", "3 15/16\""},
         {"Distance from where picture is taken should be atleast 9 7/8\" Inch ", "9 7/8\""}},
    };
    for (std::size_t u = 0; u < std::size(UNITS); ++u) {
        Use(UNITS[u]);
        for (std::size_t f = 0; f < std::size(fields); ++f) {
            const Field& field = fields[f];
            SCOPED_TRACE(std::string(UNITS[u].name) + ", " + field.name);
            MessageRecorder messages;
            bool refused = false;
            const bool accepted = RunDialog(field.dialog, field.run, [&](QDialog& dialog) {
                auto& edit = Child<QLineEdit>(dialog, field.field);
                TypeInto(edit, field.typed);
                Click(dialog, QStringLiteral("1"));
                refused = dialog.isVisible();
                TypeInto(edit, expected[u][f].lower);
                PressOk(dialog);
            });
            EXPECT_TRUE(refused);
            EXPECT_TRUE(accepted);
            ASSERT_EQ(messages.Messages().size(), 1u);
            EXPECT_EQ(messages.Messages().front().text.toStdString(), expected[u][f].message.toStdString());
        }
    }
}

} // namespace
