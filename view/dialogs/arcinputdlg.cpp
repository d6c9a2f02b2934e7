/*
 * Collects one arc at a time from typed numbers, either as run and angle or as chord, height and
 * start angle. OnEnter picks the form from which fields hold text, checks the values, stores them
 * in m_entry and resets the fields for the next arc. The Solve Curve and Dx Dy buttons pass the
 * current start angle, height and chord to CCurveSolverDlg or CDxDyDlg. After Accept, the solved
 * values are written back through ShowArcValue. The picture buttons set the start angle to 90, 180
 * or 270, and every accepted entry puts it back to 180.00.
 */
#include "view/dialogs/arcinputdlg.h"

#include "foundation/controls/dataexchange.h"
#include "foundation/controls/numberedit.h"
#include "foundation/numbertext.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "view/dialogs/curvesolverdlg.h"
#include "view/dialogs/dxdydlg.h"
#include "view/dialogs/solverfield.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString DEFAULT_START_ANGLE = QStringLiteral("180.00");

QString ArcFieldText(double x)
{
    QString text;
    FormatDecimal(x, text);
    return text;
}

// A worked-out value, shown with the user's decimals and kept exactly until edited.
void ShowArcValue(CNumberEdit* field, double x) { field->SetShownValue(x, ArcFieldText(x)); }
} // namespace

CArcInputDlg::CArcInputDlg(QWidget* parent) : CBoldFontDialog(IDD, parent)
{
    auto* grid = new QGridLayout;
    const auto addField = [&](int id, int row) {
        auto* field = MakeControl<CNumberEdit>(id);
        grid->addWidget(MakeLabel(LabelFor(id)), row, 0);
        grid->addWidget(field, row, 1);
        return field;
    };
    m_angle = addField(IDC_ANGLE, 0);
    m_run = addField(IDC_RUN, 1);
    m_chord = addField(IDC_CHORD, 2);
    m_startAngle = addField(IDC_START_ANGLE, 3);
    m_height = addField(IDC_HEIGHT, 4);
    // The user cannot type in these two fields; OnEnter takes the run-and-angle form only when
    // both hold text, and otherwise falls to chord and height.
    m_angle->setReadOnly(true);
    m_run->setReadOnly(true);
    m_startAngle->SetText(DEFAULT_START_ANGLE);

    auto* pictures = new QHBoxLayout;
    // Each button's angle is copied into its lambda, because a structured binding is captured
    // through an init-capture here. Clicking writes that whole angle through ArcFieldText; for
    // example, 270 becomes the formatted text of 270.0.
    for (const auto& [id, angle] : {std::pair{IDC_START_90, 90}, std::pair{IDC_START_180, 180}, std::pair{IDC_START_270, 270}}) {
        auto* button = MakeControl<QToolButton>(id);
        button->setIcon(QIcon(ResourceFilePath(QStringLiteral("bitmaps/arcstart%1.png").arg(angle))));
        button->setIconSize(QSize(32, 32));
        connect(button, &QToolButton::clicked, this, [this, angle = angle] { m_startAngle->SetText(ArcFieldText(angle)); });
        pictures->addWidget(button);
    }
    grid->addLayout(pictures, 3, 2);

    QPushButton* dxDy = MakeButton(IDC_DX_DY);
    QPushButton* solve = MakeButton(IDC_SOLVE_CURVE);
    QPushButton* enter = MakeButton(IDC_ENTER);
    // As the default button, Enter is clicked by Return in any field, so Return runs OnEnter.
    enter->setDefault(true);
    connect(dxDy, &QPushButton::clicked, this, &CArcInputDlg::OnDxDy);
    connect(solve, &QPushButton::clicked, this, &CArcInputDlg::OnSolveCurve);
    connect(enter, &QPushButton::clicked, this, &CArcInputDlg::OnEnter);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(dxDy);
    buttons->addWidget(solve);
    buttons->addStretch();
    buttons->addWidget(enter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// When both pairs are filled, run and angle win. When neither pair is complete, valid stays false
// and the invalid-arc message shows. A field that fails to read returns false at once, without
// that message.
bool CArcInputDlg::OnEnter()
{
    const auto filled = [](const QLineEdit* field) { return !field->text().trimmed().isEmpty(); };
    ArcInput entry;
    bool valid = false;
    if (filled(m_run) && filled(m_angle)) {
        entry.kind = ArcInput::Kind::RunAngle;
        if (!SaveDouble(m_run, entry.run) || !SaveDouble(m_angle, entry.angle))
            return false;
        // Only the run's size matters, so its sign is dropped while the angle keeps its own. For
        // example, run -5 and angle -90 give run 5 and angle -90, which is valid.
        entry.run = std::fabs(entry.run);
        valid = entry.run > 0.0 && entry.angle != 0.0 && std::fabs(entry.angle) < FULL_TURN_DEGREES;
    } else if (filled(m_chord) && filled(m_height)) {
        entry.kind = ArcInput::Kind::ChordHeight;
        if (!SaveDouble(m_chord, entry.chord) || !SaveDouble(m_height, entry.height) ||
            !SaveDoubleOrZero(m_startAngle, entry.startAngle))
            return false;
        // The chord loses its sign but the height keeps it, so 0 is the only height refused. For
        // example, chord -10, height 2 and start 180 pass, while a start of 360 fails because the
        // range is half-open.
        entry.chord = std::fabs(entry.chord);
        valid = entry.chord > 0.0 && entry.height != 0.0 && entry.startAngle >= 0.0 && entry.startAngle < FULL_TURN_DEGREES;
    }
    if (!valid) {
        ShowMessage(IDS_INVALID_ARC_INPUT);
        return false;
    }
    // A refused entry returns before here, so the previous m_entry stays as it was.
    m_entry = entry;
    ClearFields();
    return true;
}

void CArcInputDlg::ClearFields()
{
    for (QLineEdit* field : {m_angle, m_run, m_chord, m_height})
        field->clear();
    m_startAngle->SetText(DEFAULT_START_ANGLE);
}

// Any unreadable field returns before the solver opens. The reference angle given is 0. Cancel
// leaves every field untouched, while Accept replaces the chord, height and start angle texts.
void CArcInputDlg::OnSolveCurve()
{
    double startAngle = 0.0;
    double height = 0.0;
    double chord = 0.0;
    if (!SaveDoubleOrZero(m_startAngle, startAngle) || !SaveDoubleOrZero(m_height, height) ||
        !SaveDoubleOrZero(m_chord, chord))
        return;
    CCurveSolverDlg solver(startAngle, height, chord, 0.0, this);
    if (solver.exec() != QDialog::Accepted)
        return;
    ShowArcValue(m_chord, solver.GetChord());
    ShowArcValue(m_height, solver.GetHeight());
    ShowArcValue(m_startAngle, solver.GetStartAngle());
}

// Only the start angle and chord travel, so the height field is left as it is. The reference angle
// 0 comes first, matching CDxDyDlg's argument order, which differs from CCurveSolverDlg's.
void CArcInputDlg::OnDxDy()
{
    double startAngle = 0.0;
    double chord = 0.0;
    if (!SaveDoubleOrZero(m_startAngle, startAngle) || !SaveDoubleOrZero(m_chord, chord))
        return;
    CDxDyDlg dxDy(0.0, startAngle, chord, this);
    if (dxDy.exec() != QDialog::Accepted)
        return;
    ShowArcValue(m_chord, dxDy.GetChord());
    ShowArcValue(m_startAngle, dxDy.GetStartAngle());
}
