#pragma once

#include "platform/colorref.h"
#include "platform/logfont.h"

#include <QString>

class QWidget;

// A font with its text colour and point size, kept in the user profile under value names
// that start with a prefix (prefix + "Color", "Name", "Ht", "Wid", "Wt", "Italic",
// "Underline", "PtSz"). The label dialog uses the empty prefix.
class CFontChoice {
public:
    explicit CFontChoice(const QString& prefix = QString());

    // Starts from the stored settings, runs the font dialog and, when the user confirms,
    // takes over and stores the choice. True when confirmed.
    bool Choose(QWidget* parent = nullptr);

    const LOGFONT& GetLogFont() const { return m_font; }
    COLORREF GetColor() const { return m_color; }
    // Tenths of a point.
    int GetPointSize() const { return m_pointSize; }
    void SetLogFont(const LOGFONT& font) { m_font = font; }
    void SetColor(COLORREF color) { m_color = color; }
    void SetPointSize(int pointSize) { m_pointSize = pointSize; }

private:
    QString m_prefix;
    LOGFONT m_font;
    COLORREF m_color = 0;
    int m_pointSize = 0;
};

// The profile section of the font settings.
inline constexpr const char* FONT_SETTINGS_SECTION = "Settings";

// Reads the eight values (defaults: red, "Arial", height -11, width 0, weight 400, not
// italic, not underlined, 10 points). The whole record is cleared first; the face name is
// cut to 31 characters.
void LoadFontSettings(const QString& section, const QString& prefix, LOGFONT& font, COLORREF& color,
                      int& pointSize);
void SaveFontSettings(const QString& section, const QString& prefix, const LOGFONT& font, COLORREF color,
                      int pointSize);
