/*
 * Implements the picture entity: a CPicture drawn into the rectangle that runs from the reference
 * point across the stored width and the stored, negated height. SetWidth and SetHeight keep both
 * sizes non-zero and re-anchor the picture, Scale and Flip change the sizes' magnitude or sign and
 * move the reference point to match, and RecalcExtents derives the box from the reference point
 * and both sizes.
 */
#include "entities/entpicture.h"

#include "entities/scaleddc.h"
#include "foundation/apppaths.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <array>
#include <cmath>

IMPLEMENT_SERIAL(CEntPicture, 1)

namespace {
constexpr double DEFAULT_SIDE = 5000.0;
// The frame of a selected picture lies this far outside its extents; its corner
// squares reach this far from each corner.
constexpr double FRAME_MARGIN = 5.0;
constexpr int CORNER_REACH = 5;
constexpr LogicalPen FRAME_PEN{PS_SOLID, 1, RGB(0, 0, 255)};

// The value truncated to a whole model unit.
double Whole(double v) { return std::trunc(v); }
} // namespace

CEntPicture::CEntPicture() : CEntity(KIND_PICTURE) {}

std::unique_ptr<CEntPicture> CEntPicture::FromFile(const QString& path)
{
    auto picture = std::make_unique<CEntPicture>();
    // The message is shown here, so the caller only sees null.
    if (!picture->m_picture.LoadFromFile(path)) {
        ShowMessage(IDS_PICTURE_UNREADABLE, {path}, MessageButtons::Ok, MessageIcon::Error);
        return nullptr;
    }
    const QSize pixels = picture->m_picture.GetSize();
    picture->SetWidth(pixels.width());
    picture->SetHeight(pixels.height());
    picture->SetName(CPathName(path).GetTitle());
    return picture;
}

void CEntPicture::Serialize(CArchive& archive)
{
    CEntity::Serialize(archive);
    if (archive.IsStoring()) {
        // Width, height, then the picture: loading reads them in the same order, so the two
        // branches must stay in step.
        archive << m_pictureWidth << m_pictureHeight;
        m_picture.SaveToArchive(archive);
    } else {
        archive >> m_pictureWidth >> m_pictureHeight;
        m_picture.LoadFromArchive(archive);
    }
}

void CEntPicture::Draw(CDeviceContext& dc) const
{
    if (IsSelected())
        DrawHighlighted(dc);
    const CPoint2D ref = GetRefPoint();
    // The far corner is the reference point plus both sizes; with ref (0, 300) and stored height
    // -300 the picture spans y from 300 down to 0.
    dc.DrawPicture(m_picture, ScaleToLogical(dc, ref.x), ScaleToLogical(dc, ref.y),
                   ScaleToLogical(dc, ref.x + m_pictureWidth), ScaleToLogical(dc, ref.y + m_pictureHeight));
}

void CEntPicture::DrawHighlighted(CDeviceContext& dc) const
{
    // A picture on a hidden layer gets no frame.
    if (!IsLayerVisible())
        return;
    const CPenSelection pen(dc, FRAME_PEN);
    CScaledDC scaled(dc);
    CBox2D frame = GetExtents();
    // The frame grows by the margin on every side, and then each edge is truncated to a whole
    // unit.
    frame.Inflate(FRAME_MARGIN);
    scaled.Rectangle(Whole(frame.xmin), Whole(frame.ymin), Whole(frame.xmax), Whole(frame.ymax));
    const std::array<CPoint2D, 4> corners{CPoint2D(frame.xmin, frame.ymin), CPoint2D(frame.xmax, frame.ymin),
                                          CPoint2D(frame.xmax, frame.ymax), CPoint2D(frame.xmin, frame.ymax)};
    for (const CPoint2D& corner : corners) {
        const double x = Whole(corner.x);
        const double y = Whole(corner.y);
        scaled.Rectangle(x - CORNER_REACH, y - CORNER_REACH, x + CORNER_REACH, y + CORNER_REACH);
    }
}

void CEntPicture::RecalcExtents()
{
    const CPoint2D ref = GetRefPoint();
    // With ref (0, 200), width 100 and stored height -200, the corners are (0, 200) and (100, 0).
    SetExtents(CBox2D(ref, CPoint2D(ref.x + m_pictureWidth, ref.y + m_pictureHeight)));
}

void CEntPicture::Scale(const CPoint2D& /*centre*/, double factor)
{
    // The centre is ignored: 100 x -50 scaled by 2 becomes 200 x -100 with the reference point (0,
    // 100).
    m_pictureWidth *= factor;
    m_pictureHeight *= factor;
    SetRefPoint(CPoint2D(0.0, -m_pictureHeight));
}

QString CEntPicture::PropertiesText() const
{
    return QStringLiteral(" Picture Properties: \n") + QStringLiteral(" Name: ") + GetName() + QStringLiteral("\n")
           + GetExtents().GetMinCorner().ToString() + QStringLiteral(" Height: ")
           + FormatLength(std::fabs(m_pictureHeight)) + QStringLiteral("\n") + QStringLiteral(" Width: ")
           + FormatLength(std::fabs(m_pictureWidth)) + QStringLiteral("\n") + CEntity::PropertiesText();
}

void CEntPicture::SetWidth(double width)
{
    m_pictureWidth = width > 0.0 ? width : DEFAULT_SIDE;
    Update();
}

void CEntPicture::SetHeight(double height)
{
    // A height of 300 is stored as -300, which puts the reference point at (0, 300); a height of 0
    // while -300 is stored gives -5000.
    if (height > 0.0)
        m_pictureHeight = -height;
    else
        m_pictureHeight = m_pictureHeight <= 0.0 ? -DEFAULT_SIDE : DEFAULT_SIDE;
    SetRefPoint(CPoint2D(0.0, -m_pictureHeight));
}

void CEntPicture::Flip(double axisAngle, const CPoint2D& point)
{
    // Only an axis angle of zero turns the picture upside down; any other angle turns it left to
    // right.
    const bool upsideDown = IsZero(axisAngle);
    MirrorPosition(point, upsideDown);
    CPoint2D ref = GetRefPoint();
    if (upsideDown) {
        // The sign flips and the reference point moves by the new size, so the same span stays
        // covered: stored height -300 with ref.y 300 becomes 300 with ref.y 0, and width 100 with
        // ref.x 0 becomes -100 with ref.x 100.
        m_pictureHeight = m_pictureHeight < 0.0 ? std::fabs(m_pictureHeight) : -std::fabs(m_pictureHeight);
        ref.y -= m_pictureHeight;
    } else {
        m_pictureWidth = m_pictureWidth <= 0.0 ? std::fabs(m_pictureWidth) : -std::fabs(m_pictureWidth);
        ref.x -= m_pictureWidth;
    }
    SetRefPoint(ref);
}
