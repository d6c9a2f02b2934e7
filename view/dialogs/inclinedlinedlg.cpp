/*
 * Takes a line's numbers one entry at a time without closing the dialog. The Enter button reads
 * either run and rise or distance and angle, keeps the result in m_entry and clears the fields for
 * the next line. The four picture buttons fill the angle field with a fixed angle and clear the
 * relative box. Ticking the relative box disables them through OnRelativeChanged.
 */
#include "view/dialogs/inclinedlinedlg.h"

#include "foundation/controls/dataexchange.h"
#include "foundation/controls/numberedit.h"
#include "platform/resources.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Links a picture button to the angle text it writes into the angle field and to the name of its
// bitmap.
struct AnglePicture {
    int id;
    const char* angle;
    const char* bitmap;
};
// The bitmap names are turned into resource paths such as "bitmaps/line45.png" in the constructor.
constexpr AnglePicture PICTURES[] = {
    {CInclinedLineDlg::IDC_ANGLE_45, "45.0", "line45"},
    {CInclinedLineDlg::IDC_ANGLE_135, "135.0", "line135"},
    {CInclinedLineDlg::IDC_ANGLE_MINUS_45, "-45.0", "line-45"},
    {CInclinedLineDlg::IDC_ANGLE_MINUS_135, "-135.0", "line-135"},
};
} // namespace

CInclinedLineDlg::CInclinedLineDlg(QWidget* parent) : CBoldFontDialog(IDD, parent)
{
    auto* grid = new QGridLayout;
    // Run and rise go in columns 0 and 1, distance and angle in columns 2 and 3; each label sits
    // just left of its field.
    const auto addField = [&](int id, int row, int column) {
        QLineEdit* field = MakeControl<CNumberEdit>(id);
        grid->addWidget(MakeLabel(LabelFor(id)), row, column);
        grid->addWidget(field, row, column + 1);
        return field;
    };
    m_run = addField(IDC_RUN, 0, 0);
    m_rise = addField(IDC_RISE, 1, 0);
    m_dist = addField(IDC_DIST, 0, 2);
    m_angle = addField(IDC_ANGLE, 1, 2);

    auto* pictures = new QHBoxLayout;
    for (const AnglePicture& picture : PICTURES) {
        auto* button = MakeControl<QToolButton>(picture.id);
        button->setIcon(QIcon(ResourceFilePath(QStringLiteral("bitmaps/%1.png").arg(QLatin1String(picture.bitmap)))));
        button->setIconSize(QSize(32, 32));
        // The captured angle points to a string literal, so it stays valid for every click.
        // m_relative is read only when a button is clicked, which is after the constructor has set
        // it below.
        connect(button, &QToolButton::clicked, this, [this, angle = picture.angle] {
            m_angle->setText(QString::fromLatin1(angle));
            m_relative->setChecked(false);
        });
        pictures->addWidget(button);
        m_pictures.push_back(button);
    }
    m_relative = MakeCheckBox(IDC_RELATIVE);
    connect(m_relative, &QCheckBox::toggled, this, &CInclinedLineDlg::OnRelativeChanged);
    QPushButton* enter = MakeButton(IDC_ENTER);
    // As the default button, Enter is the one Return presses, so each line can be taken from the
    // keyboard.
    enter->setDefault(true);
    connect(enter, &QPushButton::clicked, this, &CInclinedLineDlg::OnEnter);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_relative);
    buttons->addStretch();
    buttons->addWidget(enter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(pictures);
    layout->addLayout(buttons);
}

void CInclinedLineDlg::OnRelativeChanged(bool relative)
{
    // A relative angle disables every picture; absolute angles enable them again.
    for (QWidget* picture : m_pictures)
        picture->setEnabled(!relative);
}

void CInclinedLineDlg::OnEnter()
{
    InclinedLineInput entry;
    entry.relative = m_relative->isChecked();
    // Run and rise win when either holds more than blanks: run "3" with rise empty gives run 3 and
    // rise 0, and distance and angle are ignored.
    entry.byRunRise = !m_run->text().trimmed().isEmpty() || !m_rise->text().trimmed().isEmpty();
    // An empty field gives 0; one that holds no number is refused and keeps its text.
    const bool read = entry.byRunRise
                          ? SaveDoubleOrZero(m_run, entry.run) && SaveDoubleOrZero(m_rise, entry.rise)
                          : SaveDoubleOrZero(m_dist, entry.distance) && SaveDoubleOrZero(m_angle, entry.angle);
    // The entry is built locally, so a refused value keeps the previous m_entry.
    if (!read)
        return;
    m_entry = entry;
    for (QLineEdit* field : {m_run, m_rise, m_dist})
        field->clear();
    // A relative line keeps its angle, ready for the next line; an absolute one clears it too.
    if (!entry.relative)
        m_angle->clear();
}
