/*
 * Solves an arc from any two of four values: included angle, chord, arc length and height. The
 * values are kept in m_values, and m_used flags the two the user holds constant. Clicking a Use
 * box or typing into a field changes the flags. Calculate reads every field, checks the pair,
 * fills the other two with the arcsolve functions and shows all four again through LoadData. OK
 * runs Calculate too, so the dialog closes only on a solved arc. The start and reference angles
 * are never changed here and go back to the caller as given.
 */
#include "view/dialogs/curvesolverdlg.h"

#include "foundation/controls/numberedit.h"
#include "foundation/numbertext.h"
#include "geometry/arcsolve.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "view/dialogs/solverfield.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// CONTROLS is indexed by the Value enum, so its entries must stay in the order ANGLE, CHORD,
// ARC_LENGTH, HEIGHT.
struct ValueControls {
    int field;
    int useBox;
};
constexpr std::array<ValueControls, CCurveSolverDlg::VALUE_COUNT> CONTROLS{{
    {CCurveSolverDlg::IDC_ANGLE, CCurveSolverDlg::IDC_USE_ANGLE},
    {CCurveSolverDlg::IDC_CHORD, CCurveSolverDlg::IDC_USE_CHORD},
    {CCurveSolverDlg::IDC_ARC_LENGTH, CCurveSolverDlg::IDC_USE_ARC_LENGTH},
    {CCurveSolverDlg::IDC_HEIGHT, CCurveSolverDlg::IDC_USE_HEIGHT},
}};
} // namespace

CCurveSolverDlg::CCurveSolverDlg(double startAngle, double height, double chord, double referenceAngle,
                                 QWidget* parent)
    : CBoldFontDialog(IDD, parent), m_startAngle(startAngle), m_referenceAngle(referenceAngle)
{
    m_values[HEIGHT] = height;
    m_values[CHORD] = chord;

    auto* grid = new QGridLayout;
    for (int i = 0; i < VALUE_COUNT; ++i) {
        m_fields[i] = MakeControl<CNumberEdit>(CONTROLS[i].field);
        m_useBoxes[i] = MakeCheckBox(CONTROLS[i].useBox);
        grid->addWidget(MakeLabel(LabelFor(CONTROLS[i].field)), i, 0);
        grid->addWidget(m_fields[i], i, 1);
        grid->addWidget(m_useBoxes[i], i, 2);
        // i is captured by value, so each box and field reports its own index.
        connect(m_useBoxes[i], &QCheckBox::clicked, this, [this, i] { OnUseClicked(i); });
        connect(m_fields[i], &QLineEdit::textEdited, this, [this, i] { OnValueEdited(i); });
    }
    // The start angle and the Dx Dy button are kept hidden.
    QLabel* startLabel = MakeLabel(LabelFor(IDC_START_ANGLE));
    auto* startField = MakeControl<QLineEdit>(IDC_START_ANGLE);
    QPushButton* dxDy = MakeButton(IDC_DX_DY);
    grid->addWidget(startLabel, VALUE_COUNT, 0);
    grid->addWidget(startField, VALUE_COUNT, 1);
    grid->addWidget(dxDy, VALUE_COUNT, 2);

    QPushButton* calculate = MakeButton(IDC_CALCULATE);
    connect(calculate, &QPushButton::clicked, this, &CCurveSolverDlg::Calculate);
    ArrangeSolverDialog(*this, grid, MakeControl<QLabel>(IDC_PICTURE), QStringLiteral("bitmaps/arcdetails.png"), calculate,
                        MakeOkCancelRow());
}

void CCurveSolverDlg::OnInitDialog()
{
    m_used[HEIGHT] = m_values[HEIGHT] != 0.0;
    m_used[CHORD] = m_values[CHORD] != 0.0;
    CBoldFontDialog::OnInitDialog();
    for (int id : {IDC_START_ANGLE, IDC_DX_DY})
        Control<QWidget>(id)->hide();
    // The label is looked up by LabelFor, so it is hidden apart from its field.
    Control<QWidget>(LabelFor(IDC_START_ANGLE))->hide();
    // With both supplied, angle and arc length are solved on opening. For example, chord 10 and
    // height 2 handed in from the arc input appear with their angle and arc length already filled.
    // With one or none supplied, the user picks the rest.
    if (m_used[HEIGHT] && m_used[CHORD])
        Calculate();
}

void CCurveSolverDlg::LoadData()
{
    for (int i = 0; i < VALUE_COUNT; ++i) {
        ShowSolverValue(m_fields[i], m_values[i]);
        m_useBoxes[i]->setChecked(m_used[i]);
        MarkSolverFieldUsed(m_fields[i], m_used[i]);
    }
    ShowSolverValue(Control<QLineEdit>(IDC_START_ANGLE), m_startAngle);
}

bool CCurveSolverDlg::SaveData() { return Calculate(); }

int CCurveSolverDlg::UsedCount() const { return int(std::count(m_used.begin(), m_used.end(), true)); }

void CCurveSolverDlg::OnUseClicked(int value)
{
    // A value that is no number is put right before the boxes change.
    if (!ReadValues()) {
        // The click has already toggled the box, so it is set back to the stored flag.
        m_useBoxes[value]->setChecked(m_used[value]);
        return;
    }
    for (int i = 0; i < VALUE_COUNT; ++i)
        m_used[i] = m_useBoxes[i]->isChecked();
    // A third check is refused: the message shows and only the clicked value goes back to unused,
    // so the other two stay constant.
    if (UsedCount() >= 3) {
        ShowMessage(IDS_KEEP_TWO_CONSTANT);
        m_used[value] = false;
    } else {
        // Every value no longer held constant is reset to 0.
        for (int i = 0; i < VALUE_COUNT; ++i) {
            if (!m_used[i])
                m_values[i] = 0.0;
        }
    }
    LoadData();
}

void CCurveSolverDlg::OnValueEdited(int value)
{
    double typed = 0.0;
    // Typing checks the field's box by itself only while fewer than two values are used, and only
    // when ReadTypedNumber answers 0 with a positive number. Otherwise the Use boxes decide.
    if (m_used[value] || UsedCount() >= 2 || ReadTypedNumber(m_fields[value]->text(), typed) != 0 || typed <= 0.0)
        return;
    m_used[value] = true;
    m_useBoxes[value]->setChecked(true);
    MarkSolverFieldUsed(m_fields[value], true);
}

bool CCurveSolverDlg::ReadValues()
{
    for (int i = 0; i < VALUE_COUNT; ++i) {
        if (!ReadSolverValue(m_fields[i], m_values[i]))
            return false;
    }
    // The height's sign is dropped, while any other negative value stays and is refused in
    // Calculate.
    m_values[HEIGHT] = std::fabs(m_values[HEIGHT]);
    return true;
}

bool CCurveSolverDlg::Calculate()
{
    if (!ReadValues())
        return false;
    if (UsedCount() != 2) {
        ShowMessage(IDS_KEEP_TWO_CONSTANT);
        return false;
    }
    for (int i = 0; i < VALUE_COUNT; ++i) {
        // For example, an angle of 360 with a chord of 10 is refused, with focus on the angle
        // field.
        if (m_used[i] && (m_values[i] <= 0.0 || (i == ANGLE && m_values[i] >= FULL_TURN_DEGREES))) {
            ShowMessage(IDS_INVALID_ARC_VALUES);
            m_fields[i]->setFocus();
            return false;
        }
    }
    // The solving works on a copy, so a result that is no arc never reaches m_values.
    auto solved = m_values;
    double& angle = solved[ANGLE];
    double& chord = solved[CHORD];
    double& arcLength = solved[ARC_LENGTH];
    double& height = solved[HEIGHT];
    // The branches take five of the six pairs; the final else is the remaining pair, height and
    // chord.
    if (m_used[ANGLE] && m_used[ARC_LENGTH]) {
        chord = ChordFromAngleArcLength(angle, arcLength);
        height = HeightFromAngleArcLength(angle, arcLength);
    } else if (m_used[ANGLE] && m_used[CHORD]) {
        arcLength = ArcLengthFromAngleChord(angle, chord);
        height = HeightFromAngleChord(angle, chord);
    } else if (m_used[ANGLE] && m_used[HEIGHT]) {
        chord = ChordFromAngleHeight(angle, height);
        arcLength = ArcLengthFromAngleChord(angle, chord);
    } else if (m_used[ARC_LENGTH] && m_used[CHORD]) {
        // An arc is always longer than its chord; equal lengths would be a straight line.
        if (arcLength <= chord) {
            ShowMessage(IDS_ARC_LENGTH_NOT_ABOVE_CHORD);
            m_fields[ARC_LENGTH]->setFocus();
            return false;
        }
        angle = AngleFromChordArcLength(chord, arcLength);
        height = HeightFromAngleChord(angle, chord);
    } else if (m_used[ARC_LENGTH] && m_used[HEIGHT]) {
        angle = AngleFromHeightArcLength(height, arcLength);
        chord = ChordFromAngleArcLength(angle, arcLength);
    } else {
        angle = AngleFromHeightChord(height, chord);
        arcLength = ArcLengthFromAngleChord(angle, chord);
    }
    // Two values no arc has (a height too great for the arc length) solve to nothing.
    const bool isArc = std::all_of(solved.begin(), solved.end(), [](double v) { return std::isfinite(v) && v > 0.0; })
                       && angle < FULL_TURN_DEGREES;
    if (!isArc) {
        ShowMessage(IDS_INVALID_ARC_VALUES);
        // Focus goes to the height if it was held constant, else to the arc length.
        m_fields[m_used[HEIGHT] ? HEIGHT : ARC_LENGTH]->setFocus();
        return false;
    }
    m_values = solved;
    LoadData();
    return true;
}
