/*
 * Lets Fillet, Chamfer and Fillet Through Point work on a clone of the picked entity's segment or
 * open chain instead of on the entity itself. The constructor picks the segment and, for a chain
 * of more than one segment, records the point where it meets its neighbour. StaysJoined checks the
 * edited segment against that point. Apply writes the result back, or hands over the spline's
 * polyline, and clears m_segment so later calls do nothing.
 */
#include "view/commands/pickedsegment.h"

#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entpline.h"
#include "entities/entspline.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"

CPickedSegment::CPickedSegment(CEntity& entity, const CPoint2D& pick) : m_entity(entity), m_pick(pick)
{
    // m_segment points into m_chain, so the chain must stay alive until Apply moves it out. The
    // joint is the end that touches the neighbour: the end point of the first segment, or else the
    // start point of the last one.
    const auto takeEndSegment = [this](const CContour2D* chain) {
        if (chain == nullptr || chain->IsClosed())
            return;
        m_chain = chain->Clone();
        if (!m_chain)
            return;
        m_segment = m_chain->GetNearerEndSegment(m_pick);
        if (m_chain->GetCount() > 1)
            m_joint = m_segment == m_chain->GetFirst() ? m_segment->GetEndPoint() : m_segment->GetStartPoint();
    };
    switch (entity.GetKind()) {
    case KIND_LINE:
    case KIND_ARC:
        // Lines and arcs share CSegmentEntity, so one cast serves both. m_segment only borrows
        // from m_ownSegment.
        m_ownSegment = static_cast<const CSegmentEntity&>(entity).Segment().Clone();
        m_segment = m_ownSegment.get();
        break;
    case KIND_PLINE:
        takeEndSegment(static_cast<const CEntPline&>(entity).GetContour());
        break;
    case KIND_SPLINE:
        // The polyline is kept because Apply puts the edited chain into it and returns it.
        m_splinePolyline = static_cast<const CEntSpline&>(entity).ToPolyline();
        if (m_splinePolyline)
            takeEndSegment(m_splinePolyline->GetContour());
        break;
    default:
        break;
    }
}

CPickedSegment::~CPickedSegment() = default;

bool CPickedSegment::StaysJoined() const
{
    // False only when a joint exists and neither end of the edited segment still equals it, as
    // when the corner trimmed the joined end away.
    return !m_joint || m_segment == nullptr || m_segment->GetStartPoint().IsEqual(*m_joint) ||
           m_segment->GetEndPoint().IsEqual(*m_joint);
}

std::unique_ptr<CEntPline> CPickedSegment::Apply()
{
    if (m_segment == nullptr)
        return nullptr;
    switch (m_entity.GetKind()) {
    case KIND_LINE:
        static_cast<CEntLine&>(m_entity).SetPoints(m_segment->GetStartPoint(), m_segment->GetEndPoint());
        break;
    case KIND_ARC:
        static_cast<CEntArc&>(m_entity).SetArc(static_cast<const CArc2D&>(*m_segment));
        break;
    case KIND_PLINE:
        m_chain->RecalcExtents();
        static_cast<CEntPline&>(m_entity).SetContour(std::move(m_chain));
        break;
    case KIND_SPLINE:
        m_chain->RecalcExtents();
        m_splinePolyline->SetContour(std::move(m_chain));
        m_splinePolyline->RecalcExtents();
        // Cleared before returning, so ReplacesEntity turns false and a repeated Apply returns
        // null.
        m_segment = nullptr;
        return std::move(m_splinePolyline);
    default:
        break;
    }
    m_segment = nullptr;
    m_entity.RecalcExtents();
    return nullptr;
}
