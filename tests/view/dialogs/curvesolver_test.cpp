/*
 * Tests the arc-entry dialogs and how they feed each other. The curve solver works out an arc's
 * angle, chord, arc length and height from any two of them that are kept constant, and the dx/dy
 * dialog turns extents into a chord and start angle. The arc input dialog collects an arc entry
 * and opens those two dialogs to fill its fields, and the inclined line dialog takes a line by run
 * and rise or by distance and angle. Dialogs are shown modeless and driven through child widgets
 * found by their numeric ids. Where a dialog opens another modally, WhenModalShows registers the
 * action before the button that opens it is pressed.
 */
#include "foundation/units.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"
#include "view/dialogs/arcinputdlg.h"
#include "view/dialogs/curvesolverdlg.h"
#include "view/dialogs/dxdydlg.h"
#include "view/dialogs/inclinedlinedlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>

#include <clocale>
#include <cmath>

namespace {

using Value = CCurveSolverDlg::Value;

// A quarter circle of radius 100.
constexpr double ANGLE = 90.0;
// For radius r and angle a, the chord is 2r sin(a/2), here 200 sin 45 = 141.42.
const double CHORD = 100.0 * std::sqrt(2.0);
// Arc length is r times the angle in radians, here 100 x pi/2 = 157.08.
const double ARC_LENGTH = 50.0 * M_PI;
// The height above the chord is r - r cos(a/2), here 100 - 70.71 = 29.29.
const double HEIGHT = 100.0 - 100.0 / std::sqrt(2.0);

class ArcDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The C numeric locale keeps typed and shown numbers on a decimal point.
        std::setlocale(LC_NUMERIC, "C");
        ResetUnitSettings();
    }
    // Unit settings outlive a test, so they are reset on both sides of it.
    void TearDown() override { ResetUnitSettings(); }

    // Child widgets are named by the decimal form of their control id, so these helpers turn an id
    // into that name.
    static QLineEdit& Field(const QDialog& dialog, int id) { return Child<QLineEdit>(dialog, QString::number(id)); }
    static void Type(const QDialog& dialog, int id, const QString& text) { TypeInto(Field(dialog, id), text); }
    static void Press(QDialog& dialog, int id) { Click(dialog, QString::number(id)); }
    static void Tick(const QDialog& dialog, int id)
    {
        auto& box = Child<QCheckBox>(dialog, QString::number(id));
        // Clicks four pixels in from the left, halfway down, on the box's indicator rather than
        // its centre.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2));
    }
    static bool OnGreen(const QDialog& dialog, int id)
    {
        // A pure green base colour is what the tests read as the mark of a kept value.
        return Field(dialog, id).palette().color(QPalette::Base) == QColor(0, 255, 0);
    }

    TempInstallation m_installation;
    MessageRecorder m_messages;
};

// Both tables are indexed by Value, so their order must follow the enum's order, as the values
// array below does.
constexpr int FIELD_OF[] = {CCurveSolverDlg::IDC_ANGLE, CCurveSolverDlg::IDC_CHORD, CCurveSolverDlg::IDC_ARC_LENGTH,
                            CCurveSolverDlg::IDC_HEIGHT};
constexpr int USE_OF[] = {CCurveSolverDlg::IDC_USE_ANGLE, CCurveSolverDlg::IDC_USE_CHORD,
                          CCurveSolverDlg::IDC_USE_ARC_LENGTH, CCurveSolverDlg::IDC_USE_HEIGHT};

TEST_F(ArcDialogs, CurveSolverCompletesTheArcFromAnyTwoValues)
{
    const double values[] = {ANGLE, CHORD, ARC_LENGTH, HEIGHT};
    const std::pair<Value, Value> pairs[] = {
        {Value::ANGLE, Value::ARC_LENGTH}, {Value::ANGLE, Value::CHORD},  {Value::ANGLE, Value::HEIGHT},
        {Value::ARC_LENGTH, Value::CHORD}, {Value::ARC_LENGTH, Value::HEIGHT}, {Value::CHORD, Value::HEIGHT},
    };
    for (const auto& [first, second] : pairs) {
        // Built with zero height and chord, so nothing is kept at first and every pair starts from
        // the same state.
        CCurveSolverDlg solver(180.0, 0.0, 0.0, 0.0);
        solver.show();
        // Typing a positive value marks it kept constant while fewer than two are.
        Type(solver, FIELD_OF[first], QString::number(values[first], 'f', 6));
        Type(solver, FIELD_OF[second], QString::number(values[second], 'f', 6));
        EXPECT_TRUE(solver.IsUsed(first) && solver.IsUsed(second));
        EXPECT_TRUE(OnGreen(solver, FIELD_OF[first]));
        Press(solver, CCurveSolverDlg::IDC_CALCULATE);
        // Every one of the four values, the two typed ones included, must come back from
        // Calculate.
        for (int v = 0; v < Value::VALUE_COUNT; ++v) {
            const double tolerance = v == Value::ANGLE ? 0.002 : 0.005;
            EXPECT_NEAR(solver.GetValue(Value(v)), values[v], tolerance) << first << "+" << second << " value " << v;
        }
        // Control 1 closes the dialog with Accepted once the values are solved.
        Press(solver, 1);
        EXPECT_EQ(solver.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(ArcDialogs, CurveSolverRefusesValuesThatMakeNoArc)
{
    const struct {
        const char* name;
        Value typed;
        const char* text;
        Value ticked;
        int message;
    } cases[] = {
        {"zero angle", Value::CHORD, "100", Value::ANGLE, IDS_INVALID_ARC_VALUES},
        {"zero height", Value::CHORD, "100", Value::HEIGHT, IDS_INVALID_ARC_VALUES},
        {"zero chord", Value::ANGLE, "90", Value::CHORD, IDS_INVALID_ARC_VALUES},
        {"zero arc length", Value::HEIGHT, "5", Value::ARC_LENGTH, IDS_INVALID_ARC_VALUES},
    };
    // Each case types one positive value and ticks a second box whose field still holds zero, so
    // two values are kept and one of them is zero. OK must refuse, keep the dialog open and leave
    // no value infinite or NaN.
    for (const auto& c : cases) {
        MessageRecorder messages;
        CCurveSolverDlg solver(180.0, 0.0, 0.0, 0.0);
        solver.show();
        Type(solver, FIELD_OF[c.typed], QString::fromLatin1(c.text));
        Tick(solver, USE_OF[c.ticked]);
        Press(solver, 1);
        EXPECT_EQ(messages.Ids(), std::vector<int>{c.message}) << c.name;
        EXPECT_TRUE(solver.isVisible()) << c.name;
        for (int v = 0; v < Value::VALUE_COUNT; ++v)
            EXPECT_TRUE(std::isfinite(solver.GetValue(Value(v)))) << c.name;
    }
    // A full turn or more is no arc either.
    for (const char* angle : {"360", "400"}) {
        MessageRecorder messages;
        CCurveSolverDlg solver(180.0, 0.0, 0.0, 0.0);
        solver.show();
        // The angle is refused from 360 upwards, both when the limit is met and when it is passed.
        Type(solver, CCurveSolverDlg::IDC_ANGLE, QString::fromLatin1(angle));
        Type(solver, CCurveSolverDlg::IDC_CHORD, QStringLiteral("100"));
        Press(solver, CCurveSolverDlg::IDC_CALCULATE);
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_INVALID_ARC_VALUES}) << angle;
    }
    // No arc of length 10 rises 5 above its chord (even a near-full circle rises only
    // 10 / pi): OK refuses the pair and keeps what was shown.
    MessageRecorder messages;
    CCurveSolverDlg solver(180.0, 0.0, 0.0, 0.0);
    solver.show();
    Type(solver, CCurveSolverDlg::IDC_ARC_LENGTH, QStringLiteral("10"));
    Type(solver, CCurveSolverDlg::IDC_HEIGHT, QStringLiteral("5"));
    Press(solver, 1);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_INVALID_ARC_VALUES});
    EXPECT_TRUE(solver.isVisible());
    // The failed solve writes nothing into the chord field, which still reads zero.
    EXPECT_EQ(Field(solver, CCurveSolverDlg::IDC_CHORD).text().toDouble(), 0.0);
    for (int v = 0; v < Value::VALUE_COUNT; ++v)
        EXPECT_TRUE(std::isfinite(solver.GetValue(Value(v))));
}

TEST_F(ArcDialogs, CurveSolverKeepsExactlyTwoValues)
{
    CCurveSolverDlg solver(180.0, 0.0, 0.0, 0.0);
    solver.show();
    Type(solver, CCurveSolverDlg::IDC_CHORD, QStringLiteral("100"));
    Type(solver, CCurveSolverDlg::IDC_ARC_LENGTH, QStringLiteral("90"));
    // Arc length not above the chord.
    Press(solver, CCurveSolverDlg::IDC_CALCULATE);
    // An arc of 90 cannot span a chord of 100, so Calculate refuses and puts the focus back on the
    // arc length.
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_ARC_LENGTH_NOT_ABOVE_CHORD});
    EXPECT_EQ(solver.focusWidget(), &Field(solver, CCurveSolverDlg::IDC_ARC_LENGTH));
    // A third box is refused and unticked again.
    Tick(solver, CCurveSolverDlg::IDC_USE_ANGLE);
    // Two values were already kept, so ticking the angle adds the keep-two message and undoes the
    // tick.
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_ARC_LENGTH_NOT_ABOVE_CHORD, IDS_KEEP_TWO_CONSTANT}));
    EXPECT_FALSE(Child<QCheckBox>(solver, QString::number(CCurveSolverDlg::IDC_USE_ANGLE)).isChecked());
    // Unticking one leaves one: Calculate wants two.
    Tick(solver, CCurveSolverDlg::IDC_USE_ARC_LENGTH);
    // Unticking drops the value, so the 90 typed before now reads as 0.
    EXPECT_EQ(solver.GetValue(Value::ARC_LENGTH), 0.0);
    Press(solver, CCurveSolverDlg::IDC_CALCULATE);
    // The check uses back() because the fixture's recorder still holds the earlier messages.
    EXPECT_EQ(m_messages.Ids().back(), IDS_KEEP_TWO_CONSTANT);
}

TEST_F(ArcDialogs, CurveSolverOpenedWithChordAndHeightCalculatesAtOnce)
{
    // The arguments are start angle, height and chord. Nonzero chord and height are kept at once,
    // and the angle is solved on opening. The height is passed negative, yet GetHeight returns it
    // positive.
    CCurveSolverDlg solver(45.0, -HEIGHT, CHORD, 0.0);
    solver.show();
    EXPECT_TRUE(solver.IsUsed(Value::CHORD));
    EXPECT_TRUE(solver.IsUsed(Value::HEIGHT));
    EXPECT_NEAR(solver.GetValue(Value::ANGLE), ANGLE, 0.002);
    EXPECT_NEAR(solver.GetHeight(), HEIGHT, 1e-9);
    // When the dialog is opened this way, the start-angle and dx/dy controls are hidden.
    for (int hidden : {CCurveSolverDlg::IDC_START_ANGLE, CCurveSolverDlg::IDC_DX_DY})
        EXPECT_FALSE(Child<QWidget>(solver, QString::number(hidden)).isVisible());
    // The shown text has fewer decimals than the value: OK keeps the full value.
    QTest::keyClick(&solver, Qt::Key_Return);
    // Return accepts the dialog just as OK does.
    EXPECT_EQ(solver.result(), QDialog::Accepted);
    EXPECT_NEAR(solver.GetChord(), CHORD, 1e-9);
    // The start angle passes through untouched.
    EXPECT_EQ(solver.GetStartAngle(), 45.0);
}

TEST_F(ArcDialogs, DxDyTurnsExtentsIntoChordAndStartAngle)
{
    // With reference angle 0, start angle 30 and chord 10, dx is 10 cos 30 = 8.66 and dy is 10 sin
    // 30 = 5.
    CDxDyDlg dxDy(0.0, 30.0, 10.0);
    dxDy.show();
    EXPECT_NEAR(dxDy.GetDx(), 10.0 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(dxDy.GetDy(), 5.0, 1e-9);
    EXPECT_TRUE(dxDy.IsUsed(CDxDyDlg::CHORD));
    // While the chord is the kept value, its field cannot be edited.
    EXPECT_FALSE(Field(dxDy, CDxDyDlg::IDC_CHORD).isEnabled());
    Type(dxDy, CDxDyDlg::IDC_DX, QStringLiteral("3"));
    Type(dxDy, CDxDyDlg::IDC_DY, QStringLiteral("4"));
    Press(dxDy, 1);
    EXPECT_EQ(dxDy.result(), QDialog::Accepted);
    // A 3-4-5 triangle gives chord 5 and start angle atan(4/3) = 53.13 degrees, and typing dx
    // makes dx a kept value.
    EXPECT_NEAR(dxDy.GetChord(), 5.0, 1e-12);
    EXPECT_NEAR(dxDy.GetStartAngle(), 53.130102, 1e-6);
    EXPECT_TRUE(dxDy.IsUsed(CDxDyDlg::DX));

    // Measured from the reference angle.
    CDxDyDlg upward(90.0, 0.0, 0.0);
    upward.show();
    Type(upward, CDxDyDlg::IDC_DX, QStringLiteral("-5"));
    Type(upward, CDxDyDlg::IDC_DY, QStringLiteral("0"));
    Press(upward, CDxDyDlg::IDC_CALCULATE);
    EXPECT_NEAR(upward.GetStartAngle(), 90.0, 1e-9);
}

TEST_F(ArcDialogs, ArcInputTakesChordHeightOrRunAngleAndRefusesNoArc)
{
    CArcInputDlg input;
    input.show();
    // The chord is taken as its size, 100, while the height keeps its sign.
    Type(input, CArcInputDlg::IDC_CHORD, QStringLiteral("-100"));
    Type(input, CArcInputDlg::IDC_HEIGHT, QStringLiteral("-20"));
    // This button sets the start angle to 90, as the entry's startAngle shows.
    Press(input, CArcInputDlg::IDC_START_90);
    Press(input, CArcInputDlg::IDC_ENTER);
    ASSERT_TRUE(input.GetEntry().has_value());
    EXPECT_EQ(input.GetEntry()->kind, ArcInput::Kind::ChordHeight);
    EXPECT_EQ(input.GetEntry()->chord, 100.0);
    EXPECT_EQ(input.GetEntry()->height, -20.0);
    EXPECT_EQ(input.GetEntry()->startAngle, 90.0);
    // A successful entry empties the chord field for the next arc.
    EXPECT_TRUE(Field(input, CArcInputDlg::IDC_CHORD).text().isEmpty());
    EXPECT_EQ(Field(input, CArcInputDlg::IDC_START_ANGLE).text(), QStringLiteral("180.00"));
    EXPECT_TRUE(m_messages.Ids().empty());

    // Fields that make no arc, or none at all.
    const struct {
        const char* chord;
        const char* height;
        const char* start;
    } refused[] = {{"100", "0", "180"}, {"0", "20", "180"}, {"100", "20", "360"}, {"100", "20", "-1"}, {"", "", "180"}};
    // The same dialog is reused, and each case overwrites all three fields. Zero height, zero
    // chord, a start of 360 or below 0, and empty fields each give the one invalid-input message.
    for (const auto& r : refused) {
        MessageRecorder messages;
        Type(input, CArcInputDlg::IDC_CHORD, QString::fromLatin1(r.chord));
        Type(input, CArcInputDlg::IDC_HEIGHT, QString::fromLatin1(r.height));
        Type(input, CArcInputDlg::IDC_START_ANGLE, QString::fromLatin1(r.start));
        Press(input, CArcInputDlg::IDC_ENTER);
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_INVALID_ARC_INPUT}) << r.chord << " " << r.height << " " << r.start;
    }

    // Run and angle (read-only fields that a caller fills) come first.
    for (const auto& [angle, taken] : {std::pair{"-120", true}, std::pair{"0", false}, std::pair{"360", false}}) {
        MessageRecorder messages;
        // These fields are read-only, so the test fills them with setText instead of typing.
        Field(input, CArcInputDlg::IDC_RUN).setText(QStringLiteral("50"));
        Field(input, CArcInputDlg::IDC_ANGLE).setText(QString::fromLatin1(angle));
        // OnEnter answers whether an entry was made: an angle of -120 is taken, while 0 and 360
        // are not.
        EXPECT_EQ(input.OnEnter(), taken) << angle;
        EXPECT_EQ(messages.Ids().empty(), taken) << angle;
    }
    // The entry left is the one from -120, the last case that was accepted.
    EXPECT_EQ(input.GetEntry()->kind, ArcInput::Kind::RunAngle);
    EXPECT_EQ(input.GetEntry()->angle, -120.0);
}

TEST_F(ArcDialogs, ArcInputCompletesItsFieldsWithTheCurveSolver)
{
    CArcInputDlg input;
    input.show();
    Type(input, CArcInputDlg::IDC_CHORD, QStringLiteral("141.421356"));
    // Registered before the button press that opens the solver modally, since the press blocks
    // until the solver closes.
    WhenModalShows(QString::number(CCurveSolverDlg::IDD), [&](QDialog& solver) {
        // The chord it was given is kept constant.
        EXPECT_TRUE(Child<QCheckBox>(solver, QString::number(CCurveSolverDlg::IDC_USE_CHORD)).isChecked());
        Type(solver, CCurveSolverDlg::IDC_ANGLE, QStringLiteral("90"));
        Press(solver, 1);
    });
    Press(input, CArcInputDlg::IDC_SOLVE_CURVE);
    // Shown with the user's number of decimals, in the compact form.
    EXPECT_EQ(Field(input, CArcInputDlg::IDC_HEIGHT).text(), QStringLiteral("29.289"));
    // The start angle reads 180 here in its compact form, where the direct entry earlier showed
    // 180.00.
    EXPECT_EQ(Field(input, CArcInputDlg::IDC_START_ANGLE).text(), QStringLiteral("180"));

    WhenModalShows(QString::number(CDxDyDlg::IDD), [&](QDialog& dxDy) {
        Type(dxDy, CDxDyDlg::IDC_DX, QStringLiteral("0"));
        Type(dxDy, CDxDyDlg::IDC_DY, QStringLiteral("-30"));
        Press(dxDy, 1);
    });
    // With dx 0 and dy -30 the chord points straight down, giving chord 30 and an angle of -90
    // shown as 270.
    Press(input, CArcInputDlg::IDC_DX_DY);
    EXPECT_EQ(Field(input, CArcInputDlg::IDC_CHORD).text(), QStringLiteral("30"));
    EXPECT_EQ(Field(input, CArcInputDlg::IDC_START_ANGLE).text(), QStringLiteral("270"));
}

// The values the curve solver works out are shown rounded but entered exactly.
TEST_F(ArcDialogs, ArcInputEntersTheSolvedValuesExactly)
{
    CArcInputDlg input;
    input.show();
    // Seventeen significant digits carry a double exactly, so the entered chord can be compared
    // with ==.
    Type(input, CArcInputDlg::IDC_CHORD, QString::number(CHORD, 'g', 17));
    WhenModalShows(QString::number(CCurveSolverDlg::IDD), [&](QDialog& solver) {
        Type(solver, CCurveSolverDlg::IDC_ANGLE, QStringLiteral("90"));
        Press(solver, 1);
    });
    Press(input, CArcInputDlg::IDC_SOLVE_CURVE);
    ASSERT_EQ(Field(input, CArcInputDlg::IDC_HEIGHT).text(), QStringLiteral("29.289"));
    // Enter uses the solved height kept by the dialog, not the rounded 29.289 shown in the field.
    Press(input, CArcInputDlg::IDC_ENTER);
    ASSERT_TRUE(input.GetEntry().has_value());
    EXPECT_EQ(input.GetEntry()->chord, CHORD);
    EXPECT_NEAR(input.GetEntry()->height, HEIGHT, 1e-9);
}

TEST_F(ArcDialogs, InclinedLineTakesRunAndRiseOrDistanceAndAngle)
{
    CInclinedLineDlg line;
    line.show();
    Type(line, CInclinedLineDlg::IDC_RUN, QStringLiteral("3"));
    Type(line, CInclinedLineDlg::IDC_DIST, QStringLiteral("9"));
    // Run and distance are both filled, and the entry is by run and rise, with the empty rise read
    // as 0; the distance field is emptied.
    Press(line, CInclinedLineDlg::IDC_ENTER);
    ASSERT_TRUE(line.GetEntry().has_value());
    EXPECT_TRUE(line.GetEntry()->byRunRise);
    EXPECT_EQ(line.GetEntry()->run, 3.0);
    EXPECT_EQ(line.GetEntry()->rise, 0.0);
    EXPECT_TRUE(Field(line, CInclinedLineDlg::IDC_DIST).text().isEmpty());

    Type(line, CInclinedLineDlg::IDC_DIST, QStringLiteral("10"));
    Type(line, CInclinedLineDlg::IDC_ANGLE, QStringLiteral("30"));
    Tick(line, CInclinedLineDlg::IDC_RELATIVE);
    // With the relative box ticked, the fixed-angle buttons are disabled.
    for (int picture : {CInclinedLineDlg::IDC_ANGLE_45, CInclinedLineDlg::IDC_ANGLE_MINUS_135})
        EXPECT_FALSE(Child<QToolButton>(line, QString::number(picture)).isEnabled());
    Press(line, CInclinedLineDlg::IDC_ENTER);
    EXPECT_FALSE(line.GetEntry()->byRunRise);
    EXPECT_EQ(line.GetEntry()->distance, 10.0);
    EXPECT_EQ(line.GetEntry()->angle, 30.0);
    EXPECT_TRUE(line.GetEntry()->relative);
    // A relative angle stays for the next line.
    EXPECT_EQ(Field(line, CInclinedLineDlg::IDC_ANGLE).text(), QStringLiteral("30"));

    Tick(line, CInclinedLineDlg::IDC_RELATIVE);
    // With the box unticked again, the fixed-angle button writes its angle with one decimal and
    // leaves the box unticked.
    Press(line, CInclinedLineDlg::IDC_ANGLE_MINUS_135);
    EXPECT_EQ(Field(line, CInclinedLineDlg::IDC_ANGLE).text(), QStringLiteral("-135.0"));
    EXPECT_FALSE(Child<QCheckBox>(line, QString::number(CInclinedLineDlg::IDC_RELATIVE)).isChecked());
}

} // namespace
