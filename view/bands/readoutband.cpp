#include "view/bands/readoutband.h"

#include "entities/scaleddc.h"
#include "entities/textfont.h"
#include "foundation/controls/besidecursor.h"
#include "foundation/controls/infotip.h"
#include "foundation/numbertext.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

#include <QFontMetrics>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace {
// Character height in logical units: 2.4 mm on the screen.
constexpr std::int32_t TEXT_HEIGHT = -240;
constexpr std::uint8_t CLIP_STROKE_PRECISION = 2;
constexpr std::uint8_t PROOF_QUALITY = 2;
constexpr std::uint8_t VARIABLE_PITCH = 2;
// The text's lower-left corner stands this many pixels to the right of and above the
// cursor, as the hover tip stands beside it, at every zoom; near an edge of the view it
// stands as far to the left of the cursor or below it.
constexpr int TEXT_GAP_X = 20;
constexpr int TEXT_GAP_Y = 10;
// The outline's pen reaches a pixel beyond the glyphs on each side.
constexpr int OUTLINE_MARGIN = 1;
constexpr double POINTS_PER_INCH = 72.0;
// The outline draws both edges of every stroke, which fill the holes of the digits at the
// hover tip's size; half as large again keeps them open.
constexpr double OUTLINE_OVER_TIP = 1.5;
// Zoomed far in, 2.4 mm would fill the view; three times the tip's text keeps the value
// beside the cursor.
constexpr double LARGEST_OVER_TIP = 3.0;

LOGFONT ReadoutFont()
{
    LOGFONT font;
    font.lfHeight = TEXT_HEIGHT;
    font.lfWeight = FW_NORMAL;
    font.lfClipPrecision = CLIP_STROKE_PRECISION;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    font.SetFaceName(QStringLiteral("Arial"));
    return font;
}

// The character height of the hover tip's text in screen pixels, from the size the font
// asks for, so that it holds whichever face stands in for it.
double TipTextPixels()
{
    const QFont tip = CInfoTip::TipFont();
    if (tip.pixelSize() > 0)
        return tip.pixelSize();
    return tip.pointSizeF() * ScreenDotsPerInchY() / POINTS_PER_INCH;
}

// The readout's font on the context: 2.4 mm in the drawing, but on the screen never
// smaller than the outline of the hover tip's text needs, so that the value can be read
// at any zoom, nor larger than stays beside the cursor.
QFont ReadoutQFont(const CDeviceContext& dc)
{
    const double pixelsPerUnit = std::fabs(double(dc.GetViewportExt().height()) / dc.GetWindowExt().height());
    QFont font = MakeQFont(ReadoutFont(), pixelsPerUnit);
    const double tip = TipTextPixels();
    const int smallest = int(std::lround(OUTLINE_OVER_TIP * tip));
    const int largest = int(std::lround(LARGEST_OVER_TIP * tip));
    font.setPixelSize(std::clamp(font.pixelSize(), smallest, largest));
    return font;
}

// The pixels the text's outline may cover, from its top left corner.
QSize TextPixels(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    const int width = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
    return QSize(width + 2 * OUTLINE_MARGIN, metrics.height() + 2 * OUTLINE_MARGIN);
}

// The top left corner of the text in device pixels: above and to the right of the cursor,
// or on the other side of it where the edge of the area shown would cut the text off, so
// that the value is always read whole.
QPoint TextCorner(const QPoint& cursor, const QSize& text, const QRect& shown)
{
    const QRect aboveRight(QPoint(TEXT_GAP_X, -TEXT_GAP_Y - text.height()), text);
    return PlaceBesideCursor(cursor, aboveRight, shown).topLeft();
}

// The device pixels the context shows; empty without a painter.
QRect ShownPixels(const CDeviceContext& dc)
{
    QRect logical;
    if (!dc.GetClipBox(0, logical))
        return QRect();
    // The clip box reaches to the pixel edge just past the area on the right and below.
    return QRect(dc.LPtoDP(logical.topLeft()), dc.LPtoDP(logical.bottomRight())).normalized().adjusted(0, 0, -1, -1);
}
} // namespace

void CReadoutBand::DragTo(const CPoint2D& cursor)
{
    CFigureBand::DragTo(cursor);
    m_wheelSteps = g_wheelSteps;
}

void CReadoutBand::Reset(int how, const CPoint2D& point, bool redraw)
{
    if (how == -1)
        m_state = STARTED;
    else if (how == STARTED) {
        m_state = STARTED;
        m_base = point;
    }
    if (redraw)
        m_view.InvalidateAll();
}

QString CReadoutBand::ValueText(const CPoint2D& cursor) const
{
    double value = 0.0;
    if (m_mode == ANGLE) {
        double direction = RadToDeg(std::atan2(cursor.y - m_base.y, cursor.x - m_base.x));
        if (direction < 0.0)
            direction += 360.0;
        value = 360.0 - direction;
    } else if (m_mode == DISTANCE)
        value = ToDisplayLength(Distance(m_base, cursor));
    QString text;
    FormatDecimal(value, text);
    return text;
}

void CReadoutBand::DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const
{
    // A slanting line and its text invert what they cover; a horizontal or vertical one is
    // blue. Either way the same drawing again gives back what was there.
    const bool axisParallel =
        std::fabs(cursor.x - m_base.x) < EPSILON || std::fabs(cursor.y - m_base.y) < EPSILON;
    const CPenSelection pen(dc, LogicalPen{PS_SOLID, 0, axisParallel ? BLUE : WHITE});
    CScaledDC scaled(dc);
    if (!cursor.IsEqual(m_base)) {
        scaled.MoveTo(m_base.x, m_base.y);
        scaled.LineTo(cursor.x, cursor.y);
    }
    const QFont font = ReadoutQFont(dc);
    const QFont previousFont = dc.SelectFont(font);
    const QString text = ValueText(cursor);
    const QPoint cursorPixel = dc.LPtoDP(QPoint(ScaleToLogical(dc, cursor.x), ScaleToLogical(dc, cursor.y)));
    const QPoint corner = dc.DPtoLP(TextCorner(cursorPixel, TextPixels(font, text), ShownPixels(dc)) +
                                    QPoint(OUTLINE_MARGIN, OUTLINE_MARGIN));
    dc.TextOutline(corner.x(), corner.y(), text);
    dc.SelectFont(previousFont);
}

bool CReadoutBand::IsSameFigure(const CPoint2D& cursor) const
{
    return CFigureBand::IsSameFigure(cursor) && g_wheelSteps == m_wheelSteps;
}
