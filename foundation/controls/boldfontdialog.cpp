/*
 * Provides the base that all dialogs share. Items are found and captioned by object names, and
 * texts are looked up in the dialog table under the dialog's name. A dialog is initialised on each
 * non-spontaneous show: OnInitDialog loads the data, then records the bold font and sets the icon.
 * OK is routed through the overridden accept to OnOK, which closes the dialog only when SaveData
 * succeeds.
 */
#include "foundation/controls/boldfontdialog.h"

#include "platform/resources.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {
const QString DIALOG_TABLE = QStringLiteral("dialogs.json");
// Read from the built-in resources directly, so that a language pack cannot replace it.
const QString PROGRAM_ICON = QStringLiteral(":/res/icons/106.png");
} // namespace

ItemName LabelFor(int controlId)
{
    // Control 248 gives "label:248"; GroupOf(248) likewise gives "group:248".
    return ItemName(QStringLiteral("label:%1").arg(controlId));
}

ItemName GroupOf(int firstControlId)
{
    return ItemName(QStringLiteral("group:%1").arg(firstControlId));
}

QString DialogText(const QString& dialogKey, const QString& itemName)
{
    return LookupResource(DIALOG_TABLE, dialogKey).toObject().value(itemName).toString();
}

QIcon ProgramIcon()
{
    return QIcon(PROGRAM_ICON);
}

CBoldFontDialog::CBoldFontDialog(int templateId, QWidget* parent) : CBoldFontDialog(QString::number(templateId), parent)
{
}

CBoldFontDialog::CBoldFontDialog(const QString& dialogKey, QWidget* parent) : QDialog(parent)
{
    // The name must be set before Text is called, because Text looks the dialog up under its
    // objectName.
    setObjectName(dialogKey);
    setWindowTitle(Text(QStringLiteral("caption")));
}

bool CBoldFontDialog::SetBoldFont(int controlId)
{
    if (m_boldFont) {
        if (auto* control = Control<QWidget>(controlId))
            control->setFont(*m_boldFont);
    }
    return true;
}

void CBoldFontDialog::accept()
{
    // accept is overridden so that OK, Enter and any caller of accept all pass through OnOK.
    OnOK();
}

void CBoldFontDialog::OnInitDialog()
{
    LoadData();
    QFont bold = font();
    // The bold font is only recorded after LoadData, so SetBoldFont calls made during LoadData do
    // nothing.
    bold.setWeight(QFont::ExtraBold);
    m_boldFont = bold;
    setWindowIcon(ProgramIcon());
}

void CBoldFontDialog::OnOK()
{
    // QDialog::accept is called directly to end the dialog; calling the override here would loop
    // back into OnOK.
    if (SaveData())
        QDialog::accept();
}

QString CBoldFontDialog::Text(const ItemName& name) const
{
    return DialogText(objectName(), name.text);
}

QLabel* CBoldFontDialog::MakeLabel(const ItemName& name)
{
    auto* label = new QLabel(Text(name), this);
    label->setObjectName(name.text);
    return label;
}

QGroupBox* CBoldFontDialog::MakeGroup(const ItemName& name)
{
    auto* group = new QGroupBox(Text(name), this);
    group->setObjectName(name.text);
    return group;
}

QPushButton* CBoldFontDialog::MakeButton(const ItemName& name)
{
    auto* button = new QPushButton(Text(name), this);
    button->setObjectName(name.text);
    // Not auto-default, so Enter triggers only the button marked default, OK, and never whichever
    // button has focus.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* CBoldFontDialog::MakeCheckBox(const ItemName& name)
{
    auto* check = new QCheckBox(Text(name), this);
    check->setObjectName(name.text);
    return check;
}

QHBoxLayout* CBoldFontDialog::MakeOkCancelRow()
{
    QPushButton* ok = MakeButton(1);
    QPushButton* cancel = MakeButton(2);
    ok->setDefault(true);
    // Connected to the virtual accept, so a derived OnOK still runs.
    connect(ok, &QPushButton::clicked, this, &CBoldFontDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CBoldFontDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void CBoldFontDialog::showEvent(QShowEvent* event)
{
    // Every opening starts from the members, as a freshly created dialog window would.
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}
