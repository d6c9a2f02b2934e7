/*
 * Holds an axis-aligned box as four bounds. Contains compares through IsLess and IsGreater, while
 * Overlaps compares raw values. Move, Inflate and Union change the bounds directly.
 */
#include "geometry/box2d.h"

#include "foundation/tolerance.h"

#include <algorithm>
#include <cmath>

CBox2D::CBox2D(const CPoint2D& a, const CPoint2D& b)
    : xmin(std::min(a.x, b.x)), xmax(std::max(a.x, b.x)), ymin(std::min(a.y, b.y)), ymax(std::max(a.y, b.y))
{
}

bool CBox2D::Contains(const CPoint2D& p) const
{
    return !(IsLess(p.x, xmin) || IsLess(p.y, ymin) || IsGreater(p.x, xmax) || IsGreater(p.y, ymax));
}

bool CBox2D::Contains(const CBox2D& other) const
{
    // Tests only other's min and max corners, so it assumes other's min does not exceed its max.
    return Contains(CPoint2D(other.xmin, other.ymin)) && Contains(CPoint2D(other.xmax, other.ymax));
}

bool CBox2D::Overlaps(const CBox2D& other) const
{
    return other.xmin <= xmax && xmin <= other.xmax && other.ymin <= ymax && ymin <= other.ymax;
}

void CBox2D::Move(double dx, double dy)
{
    xmin += dx;
    xmax += dx;
    ymin += dy;
    ymax += dy;
}

// Width and height are absolute, so the centre uses xmin and ymin as the base.
CPoint2D CBox2D::GetCenter() const { return CPoint2D(xmin + GetWidth() / 2.0, ymin + GetHeight() / 2.0); }

void CBox2D::Inflate(double left, double bottom, double right, double top)
{
    xmin -= left;
    ymin -= bottom;
    xmax += right;
    ymax += top;
}
