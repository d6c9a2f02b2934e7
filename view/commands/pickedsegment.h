#pragma once

#include "geometry/point2d.h"

#include <memory>
#include <optional>

class CContour2D;
class CCurve2D;
class CEntity;
class CEntPline;

// The segment of a picked entity that Fillet, Chamfer and Fillet Through Point round or
// bevel: a line's or an arc's own segment; for an open polyline the end segment whose free
// end lies nearer to the pick; for a spline the same end segment of the polyline made from
// it. A corner is thus only ever made at the free end of an open chain. The segment is a
// working copy: the drawing changes only when the corner has been made and Apply writes it
// back, so a corner that cannot be made leaves the entity exactly as it was.
class CPickedSegment {
public:
    CPickedSegment(CEntity& entity, const CPoint2D& pick);
    ~CPickedSegment();
    CPickedSegment(const CPickedSegment&) = delete;
    CPickedSegment& operator=(const CPickedSegment&) = delete;

    // Null for a closed polyline and for every kind without such a segment.
    CCurve2D* GetSegment() const { return m_segment; }
    const CPoint2D& GetPick() const { return m_pick; }
    CEntity& GetEntity() const { return m_entity; }

    // Whether the working segment still meets the rest of its chain: a corner made on
    // the piece of an end segment beyond a crossing would part it from the chain. Always
    // true for a line, an arc and a chain of one segment.
    bool StaysJoined() const;
    // Writes the working segment into a line, arc or polyline (extents recomputed).
    // A spline is not changed: it answers the polyline that is to replace it, which
    // holds the working segment.
    std::unique_ptr<CEntPline> Apply();
    // Whether Apply answers an entity to take the picked entity's place (a spline's
    // polyline) rather than changing the picked entity itself.
    bool ReplacesEntity() const { return m_splinePolyline != nullptr && m_segment != nullptr; }

private:
    CEntity& m_entity;
    CPoint2D m_pick;
    // The copy of a line's or an arc's segment.
    std::unique_ptr<CCurve2D> m_ownSegment;
    // The copy of a polyline's chain, or the chain of a spline's polyline.
    std::unique_ptr<CContour2D> m_chain;
    std::unique_ptr<CEntPline> m_splinePolyline;
    CCurve2D* m_segment = nullptr;
    // Where the end segment meets the rest of its chain, for a chain of more segments.
    std::optional<CPoint2D> m_joint;
};
