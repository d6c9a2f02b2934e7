#pragma once

#include "foundation/controls/boldfontdialog.h"

class CLenEdit;
class QCheckBox;

// Grid Settings (dialog 258): whether the grid shows and its spacing in x and y. The
// spacings are lengths in millimetres, shown in the display unit, each between
// CGridSettings::MIN_SPACING and MAX_SPACING.
class CGridSettingsDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 258;
    static constexpr int IDC_DISPLAY_GRID = 172;
    static constexpr int IDC_SPACING_X = 173;
    static constexpr int IDC_SPACING_Y = 174;

    explicit CGridSettingsDlg(QWidget* parent = nullptr);

    bool m_show = false;
    double m_spacingX = 0.0;
    double m_spacingY = 0.0;

protected:
    void LoadData() override;
    bool SaveData() override;

private:
    QCheckBox* m_showCheck;
    CLenEdit* m_spacingXEdit;
    CLenEdit* m_spacingYEdit;
};
