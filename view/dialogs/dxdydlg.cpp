/*
 * Turns a chord's x and y extents into its length and a start angle measured from
 * m_referenceAngle. Only Dx and Dy can be typed; the start angle and chord fields are disabled
 * outputs. m_used marks which pair is known, and LoadData shows that through MarkSolverFieldUsed.
 * Calculate, and OK through SaveData, read both extents, solve and reload all four fields.
 */
#include "view/dialogs/dxdydlg.h"

#include "foundation/controls/numberedit.h"
#include "foundation/tolerance.h"
#include "geometry/vector3d.h"
#include "platform/resources.h"
#include "view/dialogs/solverfield.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr std::array<int, CDxDyDlg::VALUE_COUNT> FIELDS{CDxDyDlg::IDC_DX, CDxDyDlg::IDC_DY, CDxDyDlg::IDC_START_ANGLE,
                                                       CDxDyDlg::IDC_CHORD};
} // namespace

CDxDyDlg::CDxDyDlg(double referenceAngle, double startAngle, double chord, QWidget* parent)
    : CBoldFontDialog(IDD, parent), m_referenceAngle(referenceAngle)
{
    m_values[START_ANGLE] = startAngle;
    m_values[CHORD] = chord;
    auto* grid = new QGridLayout;
    for (int i = 0; i < VALUE_COUNT; ++i) {
        m_fields[i] = MakeControl<CNumberEdit>(FIELDS[i]);
        grid->addWidget(MakeLabel(LabelFor(FIELDS[i])), i, 0);
        grid->addWidget(m_fields[i], i, 1);
    }
    m_fields[START_ANGLE]->setEnabled(false);
    m_fields[CHORD]->setEnabled(false);
    QPushButton* calculate = MakeButton(IDC_CALCULATE);
    connect(calculate, &QPushButton::clicked, this, &CDxDyDlg::Calculate);
    ArrangeSolverDialog(*this, grid, MakeControl<QLabel>(IDC_PICTURE), QStringLiteral("bitmaps/arcdxdy.png"), calculate,
                        MakeOkCancelRow());
}

void CDxDyDlg::OnInitDialog()
{
    // A chord from the caller is split into extents along the reference plus start angle, and the
    // chord and start angle become the known pair. For example, reference 0, start 90 and chord 10
    // give Dx near 0 and Dy 10.
    if (m_values[CHORD] > 0.0) {
        const double direction = DegToRad(m_referenceAngle + m_values[START_ANGLE]);
        m_values[DX] = m_values[CHORD] * std::cos(direction);
        m_values[DY] = m_values[CHORD] * std::sin(direction);
        m_used = {false, false, true, true};
    }
    CBoldFontDialog::OnInitDialog();
}

void CDxDyDlg::LoadData()
{
    for (int i = 0; i < VALUE_COUNT; ++i) {
        ShowSolverValue(m_fields[i], m_values[i]);
        MarkSolverFieldUsed(m_fields[i], m_used[i]);
    }
}

bool CDxDyDlg::SaveData() { return Calculate(); }

bool CDxDyDlg::Calculate()
{
    if (!ReadSolverValue(m_fields[DX], m_values[DX]) || !ReadSolverValue(m_fields[DY], m_values[DY]))
        return false;
    // From here on the extents are the known pair.
    m_used = {true, true, false, false};
    const CVector3D chord(m_values[DX], m_values[DY]);
    // For example, Dx 3 and Dy 4 give a chord of 5. The start angle is the angle from the rotated
    // reference direction to that chord.
    m_values[CHORD] = std::hypot(chord.x, chord.y);
    m_values[START_ANGLE] = AngleBetween(RotatedUnitVector(CVector3D(1.0, 0.0), m_referenceAngle), chord);
    LoadData();
    return true;
}
