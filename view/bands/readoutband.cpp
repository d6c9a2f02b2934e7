#include "view/bands/readoutband.h"

#include "entities/scaleddc.h"
#include "entities/textfont.h"
#include "foundation/numbertext.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "view/kestrovaview.h"
#include "view/input/pointinput.h"

#include <cmath>

namespace {
// The text stands this far (model units) to the right of and above the cursor.
constexpr double TEXT_OFFSET = 150.0;
// Character height in logical units: 2.4 mm on the screen.
constexpr std::int32_t TEXT_HEIGHT = -240;
constexpr std::uint8_t CLIP_STROKE_PRECISION = 2;
constexpr std::uint8_t PROOF_QUALITY = 2;
constexpr std::uint8_t VARIABLE_PITCH = 2;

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
    const double pixelsPerUnit = std::fabs(double(dc.GetViewportExt().height()) / dc.GetWindowExt().height());
    const QFont previousFont = dc.SelectFont(MakeQFont(ReadoutFont(), pixelsPerUnit));
    scaled.TextOutline(std::trunc(cursor.x + TEXT_OFFSET), std::trunc(cursor.y + TEXT_OFFSET), ValueText(cursor));
    dc.SelectFont(previousFont);
}

bool CReadoutBand::IsSameFigure(const CPoint2D& cursor) const
{
    return CFigureBand::IsSameFigure(cursor) && g_wheelSteps == m_wheelSteps;
}
