#pragma once

#include "foundation/controls/boldfontdialog.h"

class CLenEdit;
class QComboBox;

// Set Reference Rectangle (dialog 366): the size of the rectangle photographed with the
// template, chosen from the reference-rectangle library or typed as a custom size. The
// list shows the library's names (trimmed, empty ones left out) and "Custom" last; each
// item carries its library index, the custom item none. The last choice and the last
// custom size live in the profile section "RefRect".
class CSetRefRectDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 366;
    static constexpr int IDC_NAME = 370;
    static constexpr int IDC_LENGTH = 373;
    static constexpr int IDC_WIDTH = 375;
    // The accepted length and width in millimetres, which are also the bounds of the
    // custom size kept in the profile.
    static constexpr double MIN_SIZE = 100.0;
    static constexpr double MAX_SIZE = 32767.0;
    // The item data of the custom item.
    static constexpr int CUSTOM_ITEM = -1;

    explicit CSetRefRectDlg(QWidget* parent = nullptr);

    // After OK: the chosen name and size in millimetres.
    void GetReference(QString& name, double& length, double& width) const;

protected:
    void OnInitDialog() override;
    // Writes the profile on every OK, then closes only when both sizes are accepted.
    void OnOK() override;

private:
    // Enables the size fields for the custom item only and shows the chosen size.
    void OnSelchangeName();
    // The item whose text starts with the name, searched from item 1 round to item 0;
    // -1 when none does.
    int FindNamePrefix(const QString& name) const;

    QString m_name;
    double m_length = MIN_SIZE;
    double m_width = MIN_SIZE;

    QComboBox* m_nameCombo;
    CLenEdit* m_lengthEdit;
    CLenEdit* m_widthEdit;
};
