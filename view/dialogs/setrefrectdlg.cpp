/*
 * Lets the user pick a reference-rectangle size from the global library or type a custom one.
 * OnInitDialog fills the combo with the library names and the custom item, and preselects the item
 * matching the name saved in the profile. OnSelchangeName then loads the size fields, from the
 * library entry or, for the custom item, from the profile. OnOK reads both fields, saves the
 * choice to the profile and checks both sizes against MIN_SIZE..MAX_SIZE. Only after that check
 * does it store the sizes and close; GetReference returns what was stored.
 */
#include "view/dialogs/setrefrectdlg.h"

#include "document/refrectlibrary.h"
#include "foundation/controls/dataexchange.h"
#include "foundation/controls/lenedit.h"
#include "foundation/profiledouble.h"
#include "platform/profile.h"
#include "resources/stringids.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString SECTION = QStringLiteral("RefRect");
const QString ENTRY_NAME = QStringLiteral("Name");
const QString ENTRY_CUSTOM_LENGTH = QStringLiteral("CustRefLen");
const QString ENTRY_CUSTOM_WIDTH = QStringLiteral("CustRefWid");
// The dialog text of the custom item.
const QString CUSTOM_TEXT = QStringLiteral("custom");

// Reads a custom size from the profile, passing MIN_SIZE as the default and MIN_SIZE and MAX_SIZE
// as the bounds.
double CustomSize(const QString& entry)
{
    return GetProfileDouble(SECTION, entry, CSetRefRectDlg::MIN_SIZE, CSetRefRectDlg::MIN_SIZE,
                            CSetRefRectDlg::MAX_SIZE);
}
} // namespace

CSetRefRectDlg::CSetRefRectDlg(QWidget* parent) : CBoldFontDialog(IDD, parent)
{
    m_nameCombo = MakeControl<QComboBox>(IDC_NAME);
    m_lengthEdit = MakeControl<CLenEdit>(IDC_LENGTH);
    m_widthEdit = MakeControl<CLenEdit>(IDC_WIDTH);
    connect(m_nameCombo, &QComboBox::activated, this, [this] { OnSelchangeName(); });

    auto* form = new QFormLayout;
    form->addRow(MakeLabel(LabelFor(IDC_NAME)), m_nameCombo);
    form->addRow(MakeLabel(LabelFor(IDC_LENGTH)), m_lengthEdit);
    form->addRow(MakeLabel(LabelFor(IDC_WIDTH)), m_widthEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(MakeOkCancelRow());
}

void CSetRefRectDlg::GetReference(QString& name, double& length, double& width) const
{
    name = m_name;
    length = m_length;
    width = m_width;
}

void CSetRefRectDlg::OnInitDialog()
{
    m_nameCombo->clear();
    // The item data is the entry's library index, not its list position, because entries with
    // blank names are skipped; OnSelchangeName looks the entry up by this index.
    for (int index = 0; index < g_refRectLibrary.GetCount(); ++index) {
        const QString name = g_refRectLibrary.GetAt(index).name.trimmed();
        if (!name.isEmpty())
            m_nameCombo->addItem(name, index);
    }
    m_nameCombo->addItem(Text(CUSTOM_TEXT), CUSTOM_ITEM);
    // m_name is the default when the profile has no name; if it is empty too, FindNamePrefix
    // returns -1 and the first item is chosen.
    const int found = FindNamePrefix(GetProfileString(SECTION, ENTRY_NAME, m_name));
    m_nameCombo->setCurrentIndex(found >= 0 ? found : 0);
    // Called directly because setCurrentIndex does not emit activated, the only combo signal
    // connected.
    OnSelchangeName();
    CBoldFontDialog::OnInitDialog();
}

int CSetRefRectDlg::FindNamePrefix(const QString& name) const
{
    if (name.isEmpty())
        return -1;
    const int count = m_nameCombo->count();
    // Taking step % count for steps 1..count checks items 1 to count-1 and then 0; with three
    // items the order is 1, 2, 0.
    for (int step = 1; step <= count; ++step) {
        const int item = step % count;
        // A case-insensitive prefix match, so a saved name "big" also picks an item "Bigger" if
        // that item comes first in the search order.
        if (m_nameCombo->itemText(item).startsWith(name, Qt::CaseInsensitive))
            return item;
    }
    return -1;
}

void CSetRefRectDlg::OnSelchangeName()
{
    // Library items carry their index and the custom item carries CUSTOM_ITEM (-1), so the item
    // data alone tells the two apart.
    const int library = m_nameCombo->currentData().toInt();
    const bool custom = library == CUSTOM_ITEM;
    m_lengthEdit->setEnabled(custom);
    m_widthEdit->setEnabled(custom);
    m_name = m_nameCombo->currentText();
    if (custom) {
        m_length = CustomSize(ENTRY_CUSTOM_LENGTH);
        m_width = CustomSize(ENTRY_CUSTOM_WIDTH);
    } else {
        const CRefRectDef entry = g_refRectLibrary.GetAt(library);
        m_length = entry.length;
        m_width = entry.width;
    }
    m_lengthEdit->SetLength(m_length);
    m_widthEdit->SetLength(m_width);
}

void CSetRefRectDlg::OnOK()
{
    double length = 0.0;
    double width = 0.0;
    // A field that does not read as a length stops OK here, before the profile is written.
    if (!SaveLength(m_lengthEdit, length) || !SaveLength(m_widthEdit, width))
        return;
    m_name = m_nameCombo->currentText();
    // The name and the custom size are written before the range check, so an out-of-range custom
    // size is still saved while the dialog stays open.
    WriteProfileString(SECTION, ENTRY_NAME, m_name);
    if (m_nameCombo->currentData().toInt() == CUSTOM_ITEM) {
        WriteProfileDouble(SECTION, ENTRY_CUSTOM_LENGTH, length);
        WriteProfileDouble(SECTION, ENTRY_CUSTOM_WIDTH, width);
    }
    // A size below MIN_SIZE or above MAX_SIZE keeps the dialog open with m_length and m_width
    // unchanged; for example, a width of 50 fails against the minimum of 100.
    if (!CheckLengthRange(m_lengthEdit, length, MIN_SIZE, MAX_SIZE) ||
        !CheckLengthRange(m_widthEdit, width, MIN_SIZE, MAX_SIZE))
        return;
    m_length = length;
    m_width = width;
    QDialog::accept();
}
