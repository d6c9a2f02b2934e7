/*
 * Converts a typed value between the tool's own units. OnChangeInput runs on every edit and on
 * every change of either list; it scales the value to millimetres and back through
 * g_conversionUnits and shows the result. LoadData and SaveData move the two unit names, the value
 * and the result. OnOK copies the result and stores both units in the profile under "Settings".
 */
#include "foundation/controls/unitconversiondlg.h"

#include "foundation/controls/dataexchange.h"
#include "foundation/controls/numberedit.h"
#include "foundation/numbertext.h"
#include "foundation/units.h"
#include "platform/cnumber.h"
#include "platform/profile.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString SECTION = QStringLiteral("Settings");
const QString KEY_FROM = QStringLiteral("FromUnit");
const QString KEY_TO = QStringLiteral("ToUnit");
const QString DEFAULT_FROM = QStringLiteral("inch");
const QString DEFAULT_TO = QStringLiteral("mm");
constexpr int RESULT_DECIMALS = 4;
const QColor RESULT_BACKGROUND(0, 255, 0);

// A drop-down list shows the stored name when it holds it, else nothing.
void SelectName(QComboBox* combo, const QString& name)
{
    // Qt::MatchFixedString compares without regard to case; a name that is not found gives -1,
    // which leaves the list with no selection.
    combo->setCurrentIndex(combo->findText(name, Qt::MatchFixedString));
}
} // namespace

CUnitConversionDlg::CUnitConversionDlg(QWidget* parent)
    : CBoldFontDialog(IDD, parent),
      m_fromUnit(GetProfileString(SECTION, KEY_FROM, DEFAULT_FROM)),
      m_toUnit(GetProfileString(SECTION, KEY_TO, DEFAULT_TO))
{
    m_valueEdit = MakeControl<CNumberEdit>(IDC_VALUE);
    m_fromCombo = MakeControl<QComboBox>(IDC_FROM_UNIT);
    m_resultEdit = MakeControl<QLineEdit>(IDC_RESULT);
    m_resultEdit->setReadOnly(true);
    QPalette palette = m_resultEdit->palette();
    palette.setColor(QPalette::Base, RESULT_BACKGROUND);
    m_resultEdit->setPalette(palette);
    m_toCombo = MakeControl<QComboBox>(IDC_TO_UNIT);

    auto* row = new QHBoxLayout;
    row->addWidget(m_valueEdit);
    row->addWidget(m_fromCombo);
    // A gap as wide as a list is high separates the input pair from the result pair.
    row->addSpacing(m_fromCombo->sizeHint().height());
    row->addWidget(m_resultEdit);
    row->addWidget(m_toCombo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(MakeOkCancelRow());

    connect(m_valueEdit, &QLineEdit::textChanged, this, &CUnitConversionDlg::OnChangeInput);
    connect(m_fromCombo, &QComboBox::currentIndexChanged, this, &CUnitConversionDlg::OnChangeInput);
    connect(m_toCombo, &QComboBox::currentIndexChanged, this, &CUnitConversionDlg::OnChangeInput);
}

int CUnitConversionDlg::FindUnit(const QString& name)
{
    for (std::size_t i = 0; i < g_conversionUnits.size(); ++i) {
        if (name.compare(g_conversionUnits[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    // Unknown names convert as millimetres, and so does the empty text of a list with no
    // selection.
    return 0;
}

double CUnitConversionDlg::ToMillimetres(double x, const QString& unitName)
{
    // For example, 2 inch gives 2 × 25.4 = 50.8 mm, and FromMillimetres(50.8, "feet") gives 50.8 /
    // 304.8 ≈ 0.1667.
    return x * g_conversionUnits[FindUnit(unitName)].mmPerUnit;
}

double CUnitConversionDlg::FromMillimetres(double x, const QString& unitName)
{
    return x / g_conversionUnits[FindUnit(unitName)].mmPerUnit;
}

void CUnitConversionDlg::OnInitDialog()
{
    // Names, not rows, link the lists to g_conversionUnits, so sorting does not disturb FindUnit.
    for (QComboBox* combo : {m_fromCombo, m_toCombo}) {
        combo->clear();
        for (const ConversionUnit& unit : g_conversionUnits)
            combo->addItem(unit.name.toString());
        // The lists are sorted.
        combo->model()->sort(0);
    }
    CBoldFontDialog::OnInitDialog();
    // Runs once after the base initialisation, so the result field matches the value and units now
    // in place.
    OnChangeInput();
}

void CUnitConversionDlg::LoadData()
{
    SelectName(m_fromCombo, m_fromUnit);
    LoadDouble(m_valueEdit, m_value);
    SelectName(m_toCombo, m_toUnit);
    LoadDouble(m_resultEdit, m_result);
}

// Fields in order; a value that cannot be read stops the transfer there.
bool CUnitConversionDlg::SaveData()
{
    m_fromUnit = m_fromCombo->currentText();
    if (!SaveDouble(m_valueEdit, m_value))
        return false;
    m_toUnit = m_toCombo->currentText();
    return SaveDouble(m_resultEdit, m_result);
}

void CUnitConversionDlg::OnChangeInput()
{
    // Text that is no number has no result; OK says why.
    double value = 0.0;
    if (ReadTypedNumber(m_valueEdit->text(), value) != 0) {
        m_resultEdit->clear();
        return;
    }
    // The current list texts are used here, not m_fromUnit and m_toUnit, because SaveData updates
    // those only on OK.
    m_result = FromMillimetres(ToMillimetres(value, m_fromCombo->currentText()), m_toCombo->currentText());
    // Four decimals, never trimmed.
    QString text = FormatCNumber(m_result, RESULT_DECIMALS);
    // The number is formatted with a period and then shown with the decimal point that
    // GetDecimalPoint gives.
    text.replace(u'.', GetDecimalPoint());
    m_resultEdit->setText(text);
}

void CUnitConversionDlg::OnOK()
{
    // Copy and remembering the units happen even when the value was refused and the
    // dialog stays open.
    CBoldFontDialog::OnOK();
    // The clipboard gets the text as shown, with that decimal point and four decimals.
    QApplication::clipboard()->setText(m_resultEdit->text());
    // The names written here are the ones SaveData took from the lists.
    WriteProfileString(SECTION, KEY_FROM, m_fromUnit);
    WriteProfileString(SECTION, KEY_TO, m_toUnit);
}
