/*
 * Edits a copy of UnitSettings. The constructor lays out four labelled lists and a check box, and
 * OnInitDialog fills the lists from the unit, denominator and decimals tables. LoadData and
 * SaveData move the settings' indices and flag to and from the controls. A change of length unit
 * switches between the fraction list and the decimals list.
 */
#include "foundation/controls/selectunitdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CSelectUnitDlg::CSelectUnitDlg(QWidget* parent) : CBoldFontDialog(IDD, parent)
{
    m_lengthUnit = MakeControl<QComboBox>(IDC_LENGTH_UNIT);
    m_areaUnit = MakeControl<QComboBox>(IDC_AREA_UNIT);
    m_fraction = MakeControl<QComboBox>(IDC_FRACTION);
    m_decimals = MakeControl<QComboBox>(IDC_DECIMALS);
    m_compact = MakeCheckBox(IDC_COMPACT);

    auto* grid = new QGridLayout;
    // Each label becomes the buddy of its list, so the label's mnemonic moves the focus to that
    // list.
    const auto addRow = [&](int row, QLabel* label, QComboBox* combo) {
        label->setBuddy(combo);
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
    };
    addRow(0, MakeLabel(LabelFor(IDC_LENGTH_UNIT)), m_lengthUnit);
    addRow(1, MakeLabel(LabelFor(IDC_AREA_UNIT)), m_areaUnit);
    addRow(2, MakeLabel(IDC_FRACTION_LABEL), m_fraction);
    addRow(3, MakeLabel(IDC_DECIMALS_LABEL), m_decimals);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_compact);
    layout->addLayout(MakeOkCancelRow());

    connect(m_lengthUnit, &QComboBox::currentIndexChanged, this, &CSelectUnitDlg::OnSelChangeLengthUnit);
}

void CSelectUnitDlg::OnInitDialog()
{
    for (QComboBox* combo : {m_lengthUnit, m_areaUnit, m_fraction, m_decimals})
        combo->clear();
    for (const UnitRow& row : UNIT_TABLE) {
        m_lengthUnit->addItem(row.lengthName.toString());
        m_areaUnit->addItem(row.areaName.toString());
    }
    for (const int denominator : FRACTION_DENOMINATORS)
        m_fraction->addItem(QStringLiteral("1/%1").arg(denominator));
    for (const int decimals : DECIMAL_COUNTS)
        m_decimals->addItem(QString::number(decimals));
    // Once the lists are filled, the enabling follows the stored length unit rather than row 0,
    // which the filling selected.
    EnablePrecisionControls(m_settings.lengthUnit);
    CBoldFontDialog::OnInitDialog();
}

void CSelectUnitDlg::LoadData()
{
    m_lengthUnit->setCurrentIndex(m_settings.lengthUnit);
    m_areaUnit->setCurrentIndex(m_settings.areaUnit);
    m_fraction->setCurrentIndex(m_settings.fractionDenomIndex);
    m_decimals->setCurrentIndex(m_settings.decimalsIndex);
    m_compact->setChecked(m_settings.fracReduceForm);
}

bool CSelectUnitDlg::SaveData()
{
    // Indices are stored as they stand; a list with no selection gives -1.
    m_settings.lengthUnit = m_lengthUnit->currentIndex();
    m_settings.areaUnit = m_areaUnit->currentIndex();
    m_settings.fractionDenomIndex = m_fraction->currentIndex();
    m_settings.decimalsIndex = m_decimals->currentIndex();
    m_settings.fracReduceForm = m_compact->isChecked();
    return true;
}

void CSelectUnitDlg::OnSelChangeLengthUnit(int index)
{
    // Skips the -1 that clearing the list sends.
    if (index >= 0)
        EnablePrecisionControls(index);
}

void CSelectUnitDlg::EnablePrecisionControls(int row)
{
    const bool fractional = row == UNIT_FRACTIONAL_INCH;
    m_fraction->setEnabled(fractional);
    Control<QLabel>(IDC_FRACTION_LABEL)->setEnabled(fractional);
    m_decimals->setEnabled(!fractional);
    Control<QLabel>(IDC_DECIMALS_LABEL)->setEnabled(!fractional);
}
