#pragma once

#include "foundation/controls/boldfontdialog.h"

#include <QStringView>

#include <array>

class QComboBox;
class QLineEdit;

// The conversion tool's own length units (millimetres per unit), independent of the
// display units.
struct ConversionUnit {
    QStringView name;
    double mmPerUnit;
};

inline constexpr std::array<ConversionUnit, 5> g_conversionUnits = {{
    {u"mm", 1.0},
    {u"feet", 304.8},
    {u"inch", 25.4},
    {u"cm", 10.0},
    {u"meter", 1000.0},
}};

// The unit conversion tool (263): a value in one unit (edit 171, combo 170) converted into
// another (edit 247, combo 246) on every change, shown with four decimals. Copy (OK) puts
// the result on the clipboard and stores the two units in the profile ("FromUnit",
// "ToUnit"), where the next opening finds them.
class CUnitConversionDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 263;
    static constexpr int IDC_FROM_UNIT = 170;
    static constexpr int IDC_VALUE = 171;
    static constexpr int IDC_TO_UNIT = 246;
    static constexpr int IDC_RESULT = 247;

    explicit CUnitConversionDlg(QWidget* parent = nullptr);

    double GetValue() const { return m_value; }
    double GetResult() const { return m_result; }
    const QString& GetFromUnit() const { return m_fromUnit; }
    const QString& GetToUnit() const { return m_toUnit; }

    // The row of the unit (compared without regard to case); 0 (mm) for an unknown name.
    static int FindUnit(const QString& name);
    static double ToMillimetres(double x, const QString& unitName);
    static double FromMillimetres(double x, const QString& unitName);

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;
    void OnOK() override;

private:
    void OnChangeInput();

    QString m_fromUnit;
    double m_value = 0.0;
    QString m_toUnit;
    double m_result = 0.0;

    QLineEdit* m_valueEdit;
    QComboBox* m_fromCombo;
    QLineEdit* m_resultEdit;
    QComboBox* m_toCombo;
};
