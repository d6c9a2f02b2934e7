#pragma once

#include "foundation/controls/boldfontdialog.h"

#include <optional>

class CNumberEdit;

// An arc entered by numbers: either by its run (chord) and included angle, or by its
// chord, height and start angle. A negative angle or height means clockwise.
struct ArcInput {
    enum class Kind { RunAngle, ChordHeight };
    Kind kind = Kind::ChordHeight;
    double run = 0.0;
    double angle = 0.0;
    double chord = 0.0;
    double height = 0.0;
    double startAngle = 0.0;
};

// Arc input (23343): OK (179) takes the entry and empties the fields for the next one;
// Solve Curve and Dx Dy open the solver dialogs to complete the chord, height and start
// angle. An entry must describe an arc: a positive run or chord, a non-zero height, an
// angle strictly between -360 and 360 other than 0, a start angle in [0, 360).
class CArcInputDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 23343;
    static constexpr int IDC_ANGLE = 142;
    static constexpr int IDC_RUN = 144;
    static constexpr int IDC_DX_DY = 146;
    static constexpr int IDC_HEIGHT = 148;
    static constexpr int IDC_CHORD = 149;
    static constexpr int IDC_START_ANGLE = 150;
    static constexpr int IDC_SOLVE_CURVE = 158;
    static constexpr int IDC_ENTER = 179;
    static constexpr int IDC_START_180 = 210;
    static constexpr int IDC_START_270 = 211;
    static constexpr int IDC_START_90 = 212;

    explicit CArcInputDlg(QWidget* parent = nullptr);

    // The last entry taken, if any.
    const std::optional<ArcInput>& GetEntry() const { return m_entry; }

    // OK (179): takes the entry, or shows message 284, or the message of a value that is
    // no number (its field selected); false when refused.
    bool OnEnter();

private:
    void OnSolveCurve();
    void OnDxDy();
    void ClearFields();

    std::optional<ArcInput> m_entry;
    CNumberEdit* m_angle;
    CNumberEdit* m_run;
    CNumberEdit* m_chord;
    CNumberEdit* m_startAngle;
    CNumberEdit* m_height;
};
