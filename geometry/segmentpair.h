#pragma once

#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include <utility>

// Calls the function that fits the kinds of the two segments: lines (line, line),
// lineArc (line, arc) with the line first whichever segment it is, or arcs (arc, arc).
// Answers what it answers; the empty value (0, no point) for segments of other kinds.
template <class Lines, class LineArc, class Arcs>
auto VisitSegmentPair(const CCurve2D& s1, const CCurve2D& s2, Lines lines, LineArc lineArc, Arcs arcs)
    -> decltype(lines(std::declval<const CLine2D&>(), std::declval<const CLine2D&>()))
{
    const auto* line1 = dynamic_cast<const CLine2D*>(&s1);
    const auto* line2 = dynamic_cast<const CLine2D*>(&s2);
    const auto* arc1 = dynamic_cast<const CArc2D*>(&s1);
    const auto* arc2 = dynamic_cast<const CArc2D*>(&s2);
    if (line1 != nullptr && line2 != nullptr)
        return lines(*line1, *line2);
    if (line1 != nullptr && arc2 != nullptr)
        return lineArc(*line1, *arc2);
    if (arc1 != nullptr && line2 != nullptr)
        return lineArc(*line2, *arc1);
    if (arc1 != nullptr && arc2 != nullptr)
        return arcs(*arc1, *arc2);
    return {};
}
