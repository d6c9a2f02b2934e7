#pragma once

#include "foundation/controls/boldfontdialog.h"
#include "foundation/units.h"

class QCheckBox;
class QComboBox;

// The Select Unit dialog (261): length unit, area unit, fraction denominator, number of
// decimals and the compact form. The caller sets the settings before running it and reads
// them after OK; EditUnitSettings applies them.
class CSelectUnitDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 261;
    static constexpr int IDC_LENGTH_UNIT = 248;
    static constexpr int IDC_AREA_UNIT = 249;
    static constexpr int IDC_FRACTION = 250;
    static constexpr int IDC_DECIMALS = 251;
    static constexpr int IDC_COMPACT = 164;
    static constexpr int IDC_DECIMALS_LABEL = 162;
    static constexpr int IDC_FRACTION_LABEL = 165;

    explicit CSelectUnitDlg(QWidget* parent = nullptr);

    void SetSettings(const UnitSettings& settings) { m_settings = settings; }
    const UnitSettings& GetSettings() const { return m_settings; }

    // Fractions apply only to the fractional-inch row, decimals only to the others.
    void EnablePrecisionControls(int row);

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;

private:
    void OnSelChangeLengthUnit(int index);

    UnitSettings m_settings{};
    QComboBox* m_lengthUnit;
    QComboBox* m_areaUnit;
    QComboBox* m_fraction;
    QComboBox* m_decimals;
    QCheckBox* m_compact;
};
