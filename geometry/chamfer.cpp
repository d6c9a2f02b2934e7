/*
 * Bevels the corner between two lines. FindLineCorner supplies the parts kept of each line, and
 * CutBack treats those parts as starting at the corner. CutBack moves each start back by the same
 * set-back, writing the lines only on success. Chamfer also requires both curves to be lines and
 * returns the bevel that joins the two new start points.
 */
#include "geometry/chamfer.h"

#include "foundation/tolerance.h"
#include "geometry/line2d.h"

#include <cmath>

namespace {

// Kept parts closer to parallel than this (degrees) make no corner to bevel.
constexpr double MIN_CHAMFER_ANGLE = 0.1;
// An angle above this limit counts from the other side, so 270 becomes 90.
constexpr double REFLEX_LIMIT = 180.1;

// Cuts both kept parts back from the corner by the set-back of d and writes them into
// the lines.
CornerFault CutBack(const LineCorner& corner, CLine2D& line1, CLine2D& line2, double d)
{
    CLine2D a = corner.kept1;
    CLine2D b = corner.kept2;
    double theta = AngleBetween(a.GetVector(), b.GetVector());
    if (theta > REFLEX_LIMIT)
        theta = 360.0 - theta;
    if (theta < MIN_CHAMFER_ANGLE)
        return CornerFault::Parallel;
    // For example, 90 degrees and d = 5 give a set-back of 5, while 60 degrees gives 8.66.
    const double setBack = d / std::tan(DegToRad(theta / 2.0));
    // On failure the lines stay untouched, because only the copies were cut.
    if (a.GetLength() < setBack || b.GetLength() < setBack)
        return CornerFault::TooLarge;
    a.SetStartPoint(a.PointAt(setBack / a.GetLength()));
    b.SetStartPoint(b.PointAt(setBack / b.GetLength()));
    line1 = a;
    line2 = b;
    return CornerFault::None;
}

CornerFault ChamferAt(CLine2D& line1, CLine2D& line2, const CPoint2D* pick1, const CPoint2D* pick2, double d)
{
    // Written as a negated test so that a NaN is also rejected.
    if (!(d >= 0.0))
        return CornerFault::TooLarge;
    LineCorner corner;
    const CornerFault fault = FindLineCorner(line1, line2, pick1, pick2, corner);
    return fault != CornerFault::None ? fault : CutBack(corner, line1, line2, d);
}

} // namespace

bool ChamferLines(CLine2D& line1, CLine2D& line2, double d)
{
    // With no picks, the corner is taken from the lines alone.
    return ChamferAt(line1, line2, nullptr, nullptr, d) == CornerFault::None;
}

CornerFault ChamferPickedLines(CLine2D& line1, CLine2D& line2, const CPoint2D& pick1, const CPoint2D& pick2,
                               double d)
{
    return ChamferAt(line1, line2, &pick1, &pick2, d);
}

CornerFault Chamfer(CCurve2D& s1, CCurve2D& s2, const CPoint2D& pick1, const CPoint2D& pick2, CLine2D& result,
                    double d)
{
    auto* line1 = dynamic_cast<CLine2D*>(&s1);
    auto* line2 = dynamic_cast<CLine2D*>(&s2);
    if (line1 == nullptr || line2 == nullptr)
        return CornerFault::NotLines;
    const CornerFault fault = ChamferPickedLines(*line1, *line2, pick1, pick2, d);
    if (fault == CornerFault::None)
        result = CLine2D(line1->GetStartPoint(), line2->GetStartPoint());
    return fault;
}
