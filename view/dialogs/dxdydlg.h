#pragma once

#include "foundation/controls/boldfontdialog.h"

#include <array>

class QLineEdit;

// Dx Dy (255): a chord given by its x and y extents becomes a chord length and a start
// angle, measured from the caller's reference angle. Opened with a chord, it shows that
// chord's extents first. The caller reads back the chord length and the start angle.
class CDxDyDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 255;
    static constexpr int IDC_PICTURE = 147;
    static constexpr int IDC_CALCULATE = 152;
    static constexpr int IDC_CHORD = 153;
    static constexpr int IDC_DX = 166;
    static constexpr int IDC_DY = 168;
    static constexpr int IDC_START_ANGLE = 209;

    enum Value { DX, DY, START_ANGLE, CHORD, VALUE_COUNT };

    CDxDyDlg(double referenceAngle, double startAngle, double chord, QWidget* parent = nullptr);

    double GetDx() const { return m_values[DX]; }
    double GetDy() const { return m_values[DY]; }
    double GetChord() const { return m_values[CHORD]; }
    double GetStartAngle() const { return m_values[START_ANGLE]; }
    bool IsUsed(Value value) const { return m_used[value]; }

    // Calculate: the chord and start angle of the extents typed; false, with the message,
    // when Dx or Dy is no number.
    bool Calculate();

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;

private:
    std::array<double, VALUE_COUNT> m_values{};
    std::array<bool, VALUE_COUNT> m_used{};
    double m_referenceAngle;
    std::array<QLineEdit*, VALUE_COUNT> m_fields{};
};
