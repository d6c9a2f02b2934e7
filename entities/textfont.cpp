/*
 * Converts the platform's logical-font record into Qt fonts and measures text with them. BaseFont
 * carries every property except size. CharacterHeight turns the record's height into a character
 * height in logical units. MakeQFont scales that height to pixels and derives stretch from the
 * width. MeasureText builds the font at a fixed reference pixel size and scales the metrics back,
 * so small logical heights still keep their proportions. DrawingFontHeight goes the other way,
 * from a point size to a record height for one device context.
 */
#include "entities/textfont.h"

#include "entities/devicecontext.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Used only when there is no primary screen.
constexpr int DEFAULT_DOTS_PER_INCH = 96;
// Point sizes are in tenths, 72 points to the inch.
constexpr int TENTH_POINTS_PER_INCH = 720;
constexpr std::int32_t HEIGHT_OFFSET = 3;

// Quality and pitch-and-family values of the record.
constexpr std::uint8_t NONANTIALIASED_QUALITY = 3;
constexpr std::uint8_t ANTIALIASED_QUALITY = 4;
constexpr std::uint8_t CLEARTYPE_QUALITY = 5;
constexpr std::uint8_t FIXED_PITCH = 1;
constexpr std::uint8_t PITCH_MASK = 0x03;
constexpr std::uint8_t FAMILY_MASK = 0xF0;
constexpr std::uint8_t FF_ROMAN = 0x10;
constexpr std::uint8_t FF_SWISS = 0x20;
constexpr std::uint8_t FF_MODERN = 0x30;
constexpr std::uint8_t FF_SCRIPT = 0x40;
constexpr std::uint8_t FF_DECORATIVE = 0x50;

// Texts are measured at this pixel size and scaled, so that small sizes keep their
// proportions.
constexpr double REFERENCE_PIXELS = 200.0;
constexpr int MAX_STRETCH = 4000;

// Only the family bits count; families outside the switch, 0 included, give AnyStyle.
QFont::StyleHint StyleHintOf(std::uint8_t pitchAndFamily)
{
    switch (pitchAndFamily & FAMILY_MASK) {
    case FF_ROMAN:
        return QFont::Serif;
    case FF_SWISS:
        return QFont::SansSerif;
    case FF_MODERN:
        return QFont::Monospace;
    case FF_SCRIPT:
        return QFont::Cursive;
    case FF_DECORATIVE:
        return QFont::Fantasy;
    default:
        return QFont::AnyStyle;
    }
}

// The font without its size.
QFont BaseFont(const LOGFONT& font)
{
    // The size is left unset; callers set it from the height.
    QFont result;
    if (!font.lfFaceName.isEmpty())
        result.setFamilies({font.lfFaceName});
    result.setStyleHint(StyleHintOf(font.lfPitchAndFamily));
    result.setFixedPitch((font.lfPitchAndFamily & PITCH_MASK) == FIXED_PITCH);
    // Weight 0 means normal; any other weight is clamped into Qt's 1..1000, so 700 stays 700 and
    // 1200 becomes 1000.
    result.setWeight(font.lfWeight == 0 ? QFont::Normal : QFont::Weight(std::clamp(int(font.lfWeight), 1, 1000)));
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    result.setStrikeOut(font.lfStrikeOut != 0);
    // Other quality values keep Qt's default strategy.
    if (font.lfQuality == NONANTIALIASED_QUALITY)
        result.setStyleStrategy(QFont::NoAntialias);
    else if (font.lfQuality == ANTIALIASED_QUALITY || font.lfQuality == CLEARTYPE_QUALITY)
        result.setStyleStrategy(QFont::PreferAntialias);
    return result;
}

// The character height in logical units.
double CharacterHeight(const LOGFONT& font)
{
    QFont reference = BaseFont(font);
    // A negative height is the character height itself: -12 gives 12.
    if (font.lfHeight < 0)
        return -double(font.lfHeight);
    // Zero takes the pixel size Qt resolves for the unsized base font.
    if (font.lfHeight == 0)
        return QFontInfo(reference).pixelSize();
    // A positive cell height is converted by measuring at 200 px: if Qt reports a 250 px cell
    // there, a height of 25 gives 25 * 200 / 250 = 20.
    reference.setPixelSize(int(REFERENCE_PIXELS));
    return font.lfHeight * REFERENCE_PIXELS / QFontMetricsF(reference).height();
}
} // namespace

int ScreenDotsPerInchY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : DEFAULT_DOTS_PER_INCH;
}

int DotsPerInchY(const CDeviceContext& dc)
{
    const int dots = dc.GetDotsPerInchY();
    return dots > 0 ? dots : ScreenDotsPerInchY();
}

std::int32_t DrawingFontHeight(const CDeviceContext& dc, int pointSize)
{
    // The point size is taken as device pixels and mapped to logical units; at a 1:1 mapping and
    // 96 dpi, 120 (12 pt) gives 3 - round(120 * 96 / 720) = 3 - 16 = -13.
    const int pixels = dc.DPtoLP(QSize(pointSize, pointSize)).height();
    return HEIGHT_OFFSET - std::int32_t(std::lround(double(pixels) * DotsPerInchY(dc) / TENTH_POINTS_PER_INCH));
}

QFont MakeQFont(const LOGFONT& font, double pixelsPerUnit)
{
    QFont result = BaseFont(font);
    // Kept at 1 px or more, so a tiny height still yields a usable size.
    result.setPixelSize(std::max(1, int(std::lround(CharacterHeight(font) * pixelsPerUnit))));
    if (font.lfWidth > 0) {
        // Stretch is the record's width as a percentage of Qt's average character width at this
        // size, kept within 1..4000; a zero average leaves the stretch unset.
        const double average = QFontMetricsF(result).averageCharWidth();
        if (average > 0.0) {
            const long stretch = std::lround(100.0 * font.lfWidth * pixelsPerUnit / average);
            result.setStretch(int(std::clamp(stretch, 1L, long(MAX_STRETCH))));
        }
    }
    return result;
}

QSizeF MeasureText(const LOGFONT& font, const QString& text)
{
    const double height = CharacterHeight(font);
    // A height that is not positive measures as an empty size, so units below never divides by
    // zero.
    if (height <= 0.0)
        return QSizeF(0.0, 0.0);
    // A height of 20 gives units 0.1, so the font is built at 200 px and its measures are
    // multiplied back by 0.1.
    const double units = height / REFERENCE_PIXELS;
    const QFontMetricsF metrics(MakeQFont(font, 1.0 / units));
    return QSizeF(metrics.horizontalAdvance(text) * units, metrics.height() * units);
}
