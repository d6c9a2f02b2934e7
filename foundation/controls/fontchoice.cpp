/*
 * Keeps a font choice in the user profile. Choose reloads the stored settings, runs CFontDialog on
 * them and, on OK, saves the dialog's result back under the same prefix. LoadFontSettings and
 * SaveFontSettings read and write the same eight prefixed value names in a section, so what one
 * writes the other reads back.
 */
#include "foundation/controls/fontchoice.h"

#include "foundation/controls/fontdialog.h"
#include "platform/profile.h"

namespace {
constexpr COLORREF DEFAULT_COLOR = RGB(255, 0, 0);
constexpr int DEFAULT_HEIGHT = -11;
constexpr int DEFAULT_POINT_SIZE = 100;
const QString DEFAULT_FACE = QStringLiteral("Arial");
} // namespace

CFontChoice::CFontChoice(const QString& prefix) : m_prefix(prefix) {}

bool CFontChoice::Choose(QWidget* parent)
{
    // Reloading first means the dialog always starts from what is stored, and any values set
    // through the Set methods are overwritten here.
    LoadFontSettings(QString::fromLatin1(FONT_SETTINGS_SECTION), m_prefix, m_font, m_color, m_pointSize);
    CFontDialog dialog(m_font, m_color, m_pointSize, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Members change only after OK. Cancel leaves them as just loaded from the profile and writes
    // nothing.
    m_font = dialog.GetLogFont();
    m_color = dialog.GetColor();
    m_pointSize = dialog.GetPointSize();
    SaveFontSettings(QString::fromLatin1(FONT_SETTINGS_SECTION), m_prefix, m_font, m_color, m_pointSize);
    return true;
}

void LoadFontSettings(const QString& section, const QString& prefix, LOGFONT& font, COLORREF& color,
                      int& pointSize)
{
    // Resets the whole record, so fields that have no profile value (strike-out, for one) start
    // from LOGFONT's default instead of keeping earlier contents.
    font = LOGFONT();
    color = COLORREF(GetProfileInt(section, prefix + QStringLiteral("Color"), int(DEFAULT_COLOR)));
    font.SetFaceName(GetProfileString(section, prefix + QStringLiteral("Name"), DEFAULT_FACE));
    font.lfHeight = GetProfileInt(section, prefix + QStringLiteral("Ht"), DEFAULT_HEIGHT);
    font.lfWidth = GetProfileInt(section, prefix + QStringLiteral("Wid"), 0);
    font.lfWeight = GetProfileInt(section, prefix + QStringLiteral("Wt"), FW_NORMAL);
    // Italic and underline are stored as ints and narrowed to a byte: a stored 1 sets the flag and
    // 0 clears it.
    font.lfItalic = std::uint8_t(GetProfileInt(section, prefix + QStringLiteral("Italic"), 0));
    font.lfUnderline = std::uint8_t(GetProfileInt(section, prefix + QStringLiteral("Underline"), 0));
    pointSize = GetProfileInt(section, prefix + QStringLiteral("PtSz"), DEFAULT_POINT_SIZE);
}

void SaveFontSettings(const QString& section, const QString& prefix, const LOGFONT& font, COLORREF color,
                      int pointSize)
{
    WriteProfileInt(section, prefix + QStringLiteral("Color"), int(color));
    WriteProfileString(section, prefix + QStringLiteral("Name"), font.lfFaceName);
    WriteProfileInt(section, prefix + QStringLiteral("Ht"), font.lfHeight);
    WriteProfileInt(section, prefix + QStringLiteral("Wid"), font.lfWidth);
    WriteProfileInt(section, prefix + QStringLiteral("Wt"), font.lfWeight);
    WriteProfileInt(section, prefix + QStringLiteral("Italic"), font.lfItalic);
    WriteProfileInt(section, prefix + QStringLiteral("Underline"), font.lfUnderline);
    WriteProfileInt(section, prefix + QStringLiteral("PtSz"), pointSize);
}
