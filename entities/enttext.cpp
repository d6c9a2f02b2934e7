/*
 * Implements a text entity whose geometry comes from measuring its string in its font. The font
 * record, point size and string are serialized field by field. Drawing uses a copy of the font
 * whose height is derived from the point size for the device context. RecalcExtents measures the
 * text again in a text context each time. Rotate and Scale change the anchor and font fields and
 * then call Update, while Edit works on copies so that a cancelled edit changes nothing.
 */
#include "entities/enttext.h"

#include "entities/scaleddc.h"
#include "entities/textcontext.h"
#include "entities/texteditor.h"
#include "entities/textfont.h"
#include "foundation/numbertext.h"
#include "geometry/contour2d.h"
#include "geometry/pointarray.h"
#include "geometry/vector3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_SERIAL(CEntText, 1)

namespace {
// Escapement and orientation are tenths of a degree.
constexpr int TENTHS_PER_TURN = 3600;

// The system's variable-pitch stock font: 12 units high, normal weight, ANSI characters,
// variable pitch in the Swiss (sans-serif) family.
constexpr std::int32_t STOCK_HEIGHT = 12;
constexpr std::uint8_t STOCK_PITCH_AND_FAMILY = 0x22;
const char* const STOCK_FACE = "MS Sans Serif";

// Truncation goes toward zero: 2.7 becomes 2 and -2.7 becomes -2.
CPoint2D Truncated(const CPoint2D& p) { return CPoint2D(std::trunc(p.x), std::trunc(p.y)); }
} // namespace

// Neither the font nor the extents are set here; the entity is meant to be filled by Serialize.
CEntText::CEntText() : CEntity(KIND_TEXT) {}

CEntText::CEntText(const CPoint2D& position, const QString& text)
    : CEntity(KIND_TEXT), m_font(StockVariableFont()), m_text(text)
{
    StoreRefPoint(position);
    RecalcExtents();
}

CEntText::CEntText(const CEntText& other)
    : CEntity(other), m_font(other.m_font), m_pointSize(other.m_pointSize), m_text(other.m_text)
{
    // The extents are measured again in the current text context rather than kept from the copy.
    RecalcExtents();
}

LOGFONT CEntText::StockVariableFont()
{
    LOGFONT font;
    // The height stored here is never used for drawing: DrawingFont replaces it with one derived
    // from the point size.
    font.lfHeight = STOCK_HEIGHT;
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = STOCK_PITCH_AND_FAMILY;
    font.SetFaceName(QString::fromLatin1(STOCK_FACE));
    return font;
}

void CEntText::Serialize(CArchive& archive)
{
    CEntity::Serialize(archive);
    // The order of these exchanges is the record layout, so reordering them makes existing records
    // unreadable.
    archive.Exchange(m_text);
    for (std::int32_t* field : {&m_font.lfHeight, &m_font.lfWidth, &m_font.lfEscapement, &m_font.lfOrientation,
                                &m_font.lfWeight})
        archive.Exchange(*field);
    for (std::uint8_t* field : {&m_font.lfItalic, &m_font.lfUnderline, &m_font.lfStrikeOut, &m_font.lfCharSet,
                                &m_font.lfOutPrecision, &m_font.lfClipPrecision, &m_font.lfQuality,
                                &m_font.lfPitchAndFamily})
        archive.Exchange(*field);
    archive.Exchange(m_font.lfFaceName);
    if (archive.IsLoading())
        m_font.SetFaceName(m_font.lfFaceName);
    // A fixed int32 is exchanged, so the record holds exactly 32 bits whatever the size of int.
    std::int32_t pointSize = m_pointSize;
    archive.Exchange(pointSize);
    m_pointSize = pointSize;
}

std::unique_ptr<CEntity> CEntText::Clone() const { return std::make_unique<CEntText>(*this); }

LOGFONT CEntText::DrawingFont(const CDeviceContext& dc) const
{
    LOGFONT font = m_font;
    font.lfHeight = DrawingFontHeight(dc, m_pointSize);
    return font;
}

void CEntText::DrawText(CDeviceContext& dc) const
{
    // The absolute value is taken because the window height may be negative when the y axis is
    // flipped. Example: a viewport height of 500 with a window height of -1000 gives 0.5.
    const double pixelsPerUnit = std::fabs(double(dc.GetViewportExt().height()) / dc.GetWindowExt().height());
    const QFont previousFont = dc.SelectFont(MakeQFont(DrawingFont(dc), pixelsPerUnit));
    const COLORREF previousColor = dc.SetTextColor(GetDrawColor());
    const CPoint2D anchor = Truncated(GetRefPoint());
    CScaledDC(dc).TextOut(anchor.x, anchor.y, m_text);
    // The previous colour and font are restored in the reverse order of selection.
    dc.SetTextColor(previousColor);
    dc.SelectFont(previousFont);
}

void CEntText::Draw(CDeviceContext& dc) const { DrawText(dc); }

void CEntText::DrawHighlighted(CDeviceContext& dc) const
{
    const CBox2D box = GetExtents();
    const CPoint2D low = Truncated(box.GetMinCorner());
    const CPoint2D high = Truncated(CPoint2D(box.xmax, box.ymax));
    // The corners are passed as left, top, right, bottom, with the top taken from the larger y.
    CScaledDC(dc).Rectangle(low.x, high.y, high.x, low.y);
    DrawText(dc);
}

void CEntText::RecalcExtents()
{
    const std::unique_ptr<CDeviceContext> dc = MakeTextContext();
    const QSizeF extent = MeasureText(DrawingFont(*dc), m_text);
    // One logical unit, at least 1 so that the division never divides by zero. Example: a width of
    // 123.6 rounds to 124, and with a unit of 4 it becomes 31.
    const double unit = std::max(1, ScaleToLogical(*dc, 1.0));
    const double w = std::trunc(std::lround(extent.width()) / unit);
    const double h = std::trunc(std::lround(extent.height()) / unit);
    const CPoint2D anchor = GetRefPoint();
    // A whole turn is no turn, so that an upright text keeps exact corners.
    const double angle = std::fmod(360.0 - 0.1 * m_font.lfEscapement, 360.0);
    // The corners run downward from the anchor because the anchor is the top-left corner of the
    // box.
    std::vector<CPoint2D> corners{{0.0, 0.0}, {0.0, -h}, {w, -h}, {w, 0.0}};
    for (CPoint2D& corner : corners)
        RotateMovePoint(corner, angle, anchor.x, anchor.y);
    CBox2D box;
    GetPointsExtents(corners, box);
    SetExtents(box);
}

void CEntText::Rotate(double angle, const CPoint2D& centre)
{
    CPoint2D c = GetCenter();
    const CPoint2D anchor = GetRefPoint();
    CVector3D v(anchor.x - c.x, anchor.y - c.y);
    // The box centre turns about the given centre, and the anchor's offset from it turns by the
    // same angle, keeping the anchor's place in the box.
    RotatePointAbout(centre, c, angle);
    v.Rotate(angle);
    StoreRefPoint(CPoint2D(c.x + v.x, c.y + v.y));
    // The new value starts from the orientation, not the escapement, and is wrapped into [0,
    // 3600). Example: an orientation of 0 turned by 90 gives -900, then 2700.
    const long turned = long(m_font.lfOrientation) - long(std::trunc(10.0 * angle));
    const auto e = std::int32_t(((turned % TENTHS_PER_TURN) + TENTHS_PER_TURN) % TENTHS_PER_TURN);
    m_font.lfEscapement = e;
    m_font.lfOrientation = e;
    Update();
}

void CEntText::Scale(const CPoint2D& centre, double factor)
{
    const CPoint2D anchor = GetRefPoint();
    StoreRefPoint(CPoint2D(centre.x + (anchor.x - centre.x) * factor, centre.y + (anchor.y - centre.y) * factor));
    // Example: 110 scaled by 0.5 gives 55, and scaled by -2 gives 220. Rounding never goes below
    // 1.
    m_pointSize = std::max(1, int(std::lround(m_pointSize * std::fabs(factor))));
    Update();
}

QString CEntText::PropertiesText() const
{
    // The integer division drops the tenths: a point size of 115 is shown as 11.
    return QStringLiteral(" ") + GetKindName() + QStringLiteral(" Properties: \n")
           + GetExtents().GetMinCorner().ToString() + QStringLiteral(" Font Type: ") + m_font.lfFaceName
           + QStringLiteral("\n") + QStringLiteral(" Font Size") + FormatDouble(m_pointSize / 10)
           + QStringLiteral("\n") + CEntity::PropertiesText();
}

bool CEntText::Edit()
{
    // The edit works on copies that are assigned only after OK. The answer is true either way.
    QString text = m_text;
    LOGFONT font = m_font;
    int pointSize = m_pointSize;
    if (AskToEditText(text, font, pointSize)) {
        m_text = text;
        m_font = font;
        m_pointSize = pointSize;
        Update();
    }
    return true;
}
