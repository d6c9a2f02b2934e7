#pragma once

#include "foundation/controls/boldfontdialog.h"

#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;

// A line entered by numbers: by its run and rise, or by its length and angle, relative
// to the previous line or not.
struct InclinedLineInput {
    bool byRunRise = false;
    double run = 0.0;
    double rise = 0.0;
    double distance = 0.0;
    double angle = 0.0;
    bool relative = false;
};

// Inclined Line Input (23342): OK (180) takes Run and Rise when either is filled, else
// Dist and Angle, and empties the fields for the next line (the angle stays for a
// relative line); a value that is no number is refused and nothing taken. The four pictures set the angle to ±45 or ±135 degrees and make it
// absolute; a relative angle disables them.
class CInclinedLineDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 23342;
    static constexpr int IDC_RUN = 166;
    static constexpr int IDC_RISE = 168;
    static constexpr int IDC_ENTER = 180;
    static constexpr int IDC_ANGLE_45 = 198;
    static constexpr int IDC_ANGLE_135 = 200;
    static constexpr int IDC_DIST = 206;
    static constexpr int IDC_ANGLE_MINUS_45 = 208;
    static constexpr int IDC_ANGLE_MINUS_135 = 243;
    static constexpr int IDC_ANGLE = 244;
    static constexpr int IDC_RELATIVE = 252;

    explicit CInclinedLineDlg(QWidget* parent = nullptr);

    const std::optional<InclinedLineInput>& GetEntry() const { return m_entry; }
    void OnEnter();

private:
    void OnRelativeChanged(bool relative);

    std::optional<InclinedLineInput> m_entry;
    QLineEdit* m_run;
    QLineEdit* m_rise;
    QLineEdit* m_dist;
    QLineEdit* m_angle;
    QCheckBox* m_relative;
    std::vector<QWidget*> m_pictures;
};
