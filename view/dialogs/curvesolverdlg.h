#pragma once

#include "foundation/controls/boldfontdialog.h"

#include <array>

class QCheckBox;
class QLineEdit;

// Curve Solver (253): of an arc's included angle, chord length, arc length and height,
// the user keeps two constant (their "Use" boxes) and Calculate completes the other two.
// The caller gives the start angle, height, chord and a reference angle, and reads back
// the chord, the height and the start angle after OK.
class CCurveSolverDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 253;
    static constexpr int IDC_CALCULATE = 152;
    static constexpr int IDC_HEIGHT = 148;
    static constexpr int IDC_CHORD = 156;
    static constexpr int IDC_DX_DY = 167;
    static constexpr int IDC_USE_HEIGHT = 175;
    static constexpr int IDC_USE_CHORD = 154;
    static constexpr int IDC_ANGLE = 177;
    static constexpr int IDC_USE_ANGLE = 178;
    static constexpr int IDC_ARC_LENGTH = 193;
    static constexpr int IDC_USE_ARC_LENGTH = 194;
    static constexpr int IDC_START_ANGLE = 209;
    static constexpr int IDC_PICTURE = 145;

    // The four values in the order of their fields.
    enum Value { ANGLE, CHORD, ARC_LENGTH, HEIGHT, VALUE_COUNT };

    CCurveSolverDlg(double startAngle, double height, double chord, double referenceAngle, QWidget* parent = nullptr);

    double GetValue(Value value) const { return m_values[value]; }
    bool IsUsed(Value value) const { return m_used[value]; }
    double GetChord() const { return m_values[CHORD]; }
    double GetHeight() const { return m_values[HEIGHT]; }
    double GetStartAngle() const { return m_startAngle; }
    double GetReferenceAngle() const { return m_referenceAngle; }

    // Calculate: exactly two values used, each positive and the angle below 360 (no
    // arc has a zero chord, height or angle, nor a full turn); an arc length only with a
    // chord it exceeds; every field a number. Completes the other two, or shows why not
    // and answers false.
    bool Calculate();

protected:
    void OnInitDialog() override;
    void LoadData() override;
    // OK calculates first and stays open when that fails.
    bool SaveData() override;

private:
    void OnUseClicked(int value);
    void OnValueEdited(int value);
    // The fields into the values; false when one is no number (refused).
    bool ReadValues();
    int UsedCount() const;

    std::array<double, VALUE_COUNT> m_values{};
    std::array<bool, VALUE_COUNT> m_used{};
    double m_startAngle;
    double m_referenceAngle;
    std::array<QLineEdit*, VALUE_COUNT> m_fields{};
    std::array<QCheckBox*, VALUE_COUNT> m_useBoxes{};
};
