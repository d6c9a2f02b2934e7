#include "foundation/controls/lenedit.h"
#include "foundation/numberfixture.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// A length field and a second field to move the focus to, in a shown window.
class LenEditTest : public NumberTextTest {
protected:
    void SetUp() override
    {
        NumberTextTest::SetUp();
        auto* layout = new QVBoxLayout(&m_window);
        m_field = new CLenEdit(&m_window);
        m_other = new QLineEdit(&m_window);
        layout->addWidget(m_field);
        layout->addWidget(m_other);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // Types into the field and leaves it with Tab; the text it then shows.
    QString TypeAndLeave(const QString& typed)
    {
        m_field->setFocus();
        TypeInto(*m_field, typed);
        QTest::keyClick(m_field, Qt::Key_Tab);
        EXPECT_TRUE(m_other->hasFocus());
        return m_field->text();
    }

    static void UseUnit(int row)
    {
        UnitSettings settings = CurrentUnitSettings();
        settings.lengthUnit = row;
        ApplyUnitSettings(settings);
    }

    TempInstallation m_install;
    QWidget m_window;
    CLenEdit* m_field = nullptr;
    QLineEdit* m_other = nullptr;
};

TEST_F(LenEditTest, ShowsMillimetresInTheDisplayUnit)
{
    const struct {
        int row;
        double mm;
        const char* shown;
    } cases[] = {
        {UNIT_DECIMAL_INCH, 25.4, "1"},     {UNIT_FRACTIONAL_INCH, 25.4, "1\""}, {UNIT_MM, 25.4, "25.4"},
        {1, 25.4, "2.54"},                  {UNIT_FRACTIONAL_INCH, 9.525, "0 3/8\""},
        {UNIT_FRACTIONAL_INCH, -38.1, "-1 1/2\""},
    };
    for (const auto& c : cases) {
        UseUnit(c.row);
        m_field->SetLength(c.mm);
        EXPECT_EQ(m_field->text(), QString::fromUtf8(c.shown)) << c.row << " " << c.mm;
    }
}

// A length typed is tidied into the unit's form; text that is no length stays as typed,
// to be refused and put right.
TEST_F(LenEditTest, TidiesALengthWhenLeftAndKeepsOtherText)
{
    QSignalSpy killFocus(m_field, &CLenEdit::KillFocus);
    const struct {
        int row;
        const char* typed;
        const char* shown;
    } cases[] = {
        {UNIT_FRACTIONAL_INCH, "1.5", "1 1/2\""},
        {UNIT_FRACTIONAL_INCH, "3 5", "3 5/16\""},
        {UNIT_FRACTIONAL_INCH, "-0 1/2", "-0 1/2\""},
        {UNIT_MM, "12.50000", "12.5"},
        {UNIT_MM, "word", "word"},
        {UNIT_DECIMAL_INCH, "2\" wide", "2\" wide"},
        {UNIT_MM, "5in", "5in"},
        {UNIT_FRACTIONAL_INCH, "1 12/8", "1 12/8"},
        {UNIT_MM, "", ""},
    };
    for (const auto& c : cases) {
        UseUnit(c.row);
        EXPECT_EQ(TypeAndLeave(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
    }
    EXPECT_EQ(killFocus.count(), int(std::size(cases)));
}

// The length a field was given is what it holds, exactly, until the user edits it: also
// when the focus passes through it, and no longer once the same text is typed again.
TEST_F(LenEditTest, KeepsTheLengthItWasGivenUntilEdited)
{
    UseUnit(UNIT_FRACTIONAL_INCH);
    m_field->SetLength(10.0);
    ASSERT_EQ(m_field->text(), QStringLiteral("0 3/8\""));
    double mm = 0.0;
    EXPECT_EQ(m_field->ReadLength(mm), 0);
    EXPECT_EQ(mm, 10.0);
    m_field->setFocus();
    QTest::keyClick(m_field, Qt::Key_Tab);
    ASSERT_TRUE(m_other->hasFocus());
    EXPECT_EQ(m_field->ReadLength(mm), 0);
    EXPECT_EQ(mm, 10.0);

    TypeInto(*m_field, QStringLiteral("0 3/8\""));
    EXPECT_EQ(m_field->ReadLength(mm), 0);
    EXPECT_DOUBLE_EQ(mm, 9.525);
}

// A dialog reads the field's whole text as typed, before any tidying, in the current unit.
TEST_F(LenEditTest, ReadsTypedTextBackInMillimetres)
{
    const auto read = [this](double& mm) { return m_field->ReadLength(mm); };
    double mm = 0.0;
    UseUnit(UNIT_DECIMAL_INCH);
    m_field->setFocus();
    TypeInto(*m_field, QStringLiteral("2"));
    EXPECT_EQ(read(mm), 0);
    EXPECT_DOUBLE_EQ(mm, 50.8);
    EXPECT_EQ(m_field->text(), QStringLiteral("2"));

    UseUnit(UNIT_FRACTIONAL_INCH);
    TypeInto(*m_field, QStringLiteral("1 1/4"));
    EXPECT_EQ(read(mm), 0);
    EXPECT_DOUBLE_EQ(mm, 31.75);
    TypeInto(*m_field, QStringLiteral("word"));
    EXPECT_EQ(read(mm), IDP_PARSE_REAL);
    EXPECT_DOUBLE_EQ(mm, 31.75);

    // However long, the text is read whole.
    UseUnit(UNIT_MM);
    m_field->setText(QString(63, u'0') + QStringLiteral("5"));
    EXPECT_EQ(read(mm), 0);
    EXPECT_DOUBLE_EQ(mm, 5.0);
}

// The keypad's decimal key types a point, also where the keyboard gives it a comma.
TEST_F(LenEditTest, KeypadDecimalKeyTypesAPoint)
{
    for (const Qt::Key decimal : {Qt::Key_Comma, Qt::Key_Period}) {
        m_field->clear();
        m_field->setFocus();
        for (const Qt::Key key : {Qt::Key_2, decimal, Qt::Key_5})
            QTest::keyClick(m_field, key, Qt::KeypadModifier);
        EXPECT_EQ(m_field->text(), QStringLiteral("2.5")) << decimal;
    }
    // The comma key of the main keyboard still types a comma.
    QTest::keyClick(m_field, Qt::Key_Comma);
    EXPECT_EQ(m_field->text(), QStringLiteral("2.5,"));
}

TEST_F(LenEditTest, ShiftF3TakesOverTheConvertedValueOnlyOnCopy)
{
    UseUnit(UNIT_MM);
    m_field->SetLength(7.0);
    m_field->setFocus();

    WhenModalShows(QStringLiteral("263"), [](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("171")), QStringLiteral("3"));
        Click(dialog, QStringLiteral("2"));
    });
    QTest::keyClick(m_field, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(m_field->text(), QStringLiteral("7"));

    // Stored units inch -> mm: 1.5 inches is 38.1, read as 38.1 of the current unit (cm).
    UseUnit(1);
    WhenModalShows(QStringLiteral("263"), [](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("171")), QStringLiteral("1.5"));
        Click(dialog, QStringLiteral("1"));
    });
    QTest::keyClick(m_field, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(m_field->text(), QStringLiteral("38.1"));
    double mm = 0.0;
    EXPECT_EQ(m_field->ReadLength(mm), 0);
    EXPECT_DOUBLE_EQ(mm, 381.0);
}

} // namespace
