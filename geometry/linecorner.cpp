#include "geometry/linecorner.h"

#include "foundation/tolerance.h"
#include "geometry/ray2d.h"

namespace {

// Vertex parameters strictly inside these bounds lie inside a line.
constexpr double INNER_LOW = 0.001;
constexpr double INNER_HIGH = 0.999;

// The longer of the lines from the vertex to either end (to the start on a tie).
CLine2D LongerPart(const CLine2D& line, const CPoint2D& vertex)
{
    const CLine2D toStart(vertex, line.GetStartPoint());
    const CLine2D toEnd(vertex, line.GetEndPoint());
    return toEnd.GetLength() > toStart.GetLength() ? toEnd : toStart;
}

// The piece of a crossed line from the vertex to the end on the pick's side; false for
// a pick at the vertex.
bool PickedPart(const CLine2D& line, const CPoint2D& vertex, const CPoint2D& pick, CLine2D& part)
{
    const double offset = (line.GetParameter(pick) - line.GetParameter(vertex)) * line.GetLength();
    if (IsZero(offset))
        return false;
    part = CLine2D(vertex, offset < 0.0 ? line.GetStartPoint() : line.GetEndPoint());
    return true;
}

bool KeptPart(const CLine2D& line, const CPoint2D& vertex, const CPoint2D* pick, bool& crossed, CLine2D& part)
{
    crossed = IsCrossedAt(line, vertex);
    if (!crossed) {
        part = LongerPart(line, vertex);
        return true;
    }
    return pick != nullptr && PickedPart(line, vertex, *pick, part);
}

} // namespace

bool IsCrossedAt(const CLine2D& line, const CPoint2D& vertex)
{
    return IsInRange(line.GetParameter(vertex), INNER_LOW, INNER_HIGH);
}

CornerFault FindLineCorner(const CLine2D& line1, const CLine2D& line2, const CPoint2D* pick1, const CPoint2D* pick2,
                           LineCorner& corner)
{
    if (!IntersectInfiniteLines(line1, line2, corner.vertex))
        return CornerFault::Parallel;
    if (!KeptPart(line1, corner.vertex, pick1, corner.crossed1, corner.kept1) ||
        !KeptPart(line2, corner.vertex, pick2, corner.crossed2, corner.kept2))
        return CornerFault::PickAtCrossing;
    return CornerFault::None;
}
