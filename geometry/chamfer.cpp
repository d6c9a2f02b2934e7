#include "geometry/chamfer.h"

#include "foundation/tolerance.h"
#include "geometry/extendedintersect.h"
#include "geometry/line2d.h"

#include <cmath>

namespace {

// Corner parameters strictly inside these bounds lie inside a line.
constexpr double INNER_LOW = 0.001;
constexpr double INNER_HIGH = 0.999;
// Kept parts closer to parallel than this (degrees) make no corner to bevel.
constexpr double MIN_CHAMFER_ANGLE = 0.1;
constexpr double REFLEX_LIMIT = 180.1;

// The longer of the lines from the corner to either end (to the start on a tie).
CLine2D LongerPart(const CLine2D& line, const CPoint2D& corner)
{
    const CLine2D toStart(corner, line.GetStartPoint());
    const CLine2D toEnd(corner, line.GetEndPoint());
    return toEnd.GetLength() > toStart.GetLength() ? toEnd : toStart;
}

bool IsInside(const CLine2D& line, const CPoint2D& corner)
{
    return IsInRange(line.GetParameter(corner), INNER_LOW, INNER_HIGH);
}

} // namespace

bool ChamferLines(CLine2D& line1, CLine2D& line2, double d)
{
    IntersectionPoints points;
    int count = 0;
    if (!(d >= 0.0) || IntersectExtended(line1, line2, points, count) == 0)
        return false;
    const CPoint2D corner = points[0];
    if (IsInside(line1, corner) || IsInside(line2, corner))
        return false;

    CLine2D a = LongerPart(line1, corner);
    CLine2D b = LongerPart(line2, corner);
    double theta = AngleBetween(a.GetVector(), b.GetVector());
    if (theta > REFLEX_LIMIT)
        theta = 360.0 - theta;
    if (theta < MIN_CHAMFER_ANGLE)
        return false;
    const double setBack = d / std::tan(DegToRad(theta / 2.0));
    if (a.GetLength() < setBack || b.GetLength() < setBack)
        return false;
    a.SetStartPoint(a.PointAt(setBack / a.GetLength()));
    b.SetStartPoint(b.PointAt(setBack / b.GetLength()));
    line1 = a;
    line2 = b;
    return true;
}

bool Chamfer(CCurve2D& s1, CCurve2D& s2, CLine2D& result, double d)
{
    auto* line1 = dynamic_cast<CLine2D*>(&s1);
    auto* line2 = dynamic_cast<CLine2D*>(&s2);
    if (line1 == nullptr || line2 == nullptr || !ChamferLines(*line1, *line2, d))
        return false;
    result = CLine2D(line1->GetStartPoint(), line2->GetStartPoint());
    return true;
}
