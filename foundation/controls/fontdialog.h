#pragma once

#include "foundation/controls/boldfontdialog.h"
#include "platform/colorref.h"
#include "platform/logfont.h"

class CColorCombo;
class QCheckBox;
class QComboBox;
class QLabel;

// The font dialog: face name, style, size in points, strike-out, underline and text
// colour, with a sample. It is the framework's dialog rather than one of the program's
// resources: its texts are the entry "FontDialog" of the dialog-text table and its
// controls are named by role ("faceName", "style", "size", "strikeOut", "underline",
// "color", "sample"; "1" and "2" for OK and Cancel).
//
// The result keeps every field of the given record that the user did not change: the
// height follows the size only when another size was chosen, the weight and the italic
// flag follow the style only when another style was chosen. A face name or colour that
// the lists lack is added to them, so that OK keeps it.
class CFontDialog : public CBoldFontDialog {
    Q_OBJECT

public:
    // pointSize in tenths of a point.
    CFontDialog(const LOGFONT& font, COLORREF color, int pointSize, QWidget* parent = nullptr);

    const LOGFONT& GetLogFont() const { return m_font; }
    COLORREF GetColor() const { return m_color; }
    int GetPointSize() const { return m_pointSize; }

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;

private:
    int StyleOf(const LOGFONT& font) const;
    LOGFONT ShownFont() const;
    void UpdateSample();

    LOGFONT m_font;
    COLORREF m_color;
    int m_pointSize;

    QComboBox* m_face;
    QComboBox* m_style;
    QComboBox* m_size;
    QCheckBox* m_strikeOut;
    QCheckBox* m_underline;
    CColorCombo* m_colorCombo;
    QLabel* m_sample;
};
