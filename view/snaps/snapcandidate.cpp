#include "view/snaps/snapcandidate.h"

#include "geometry/coordinaterange.h"

CSnapCandidate::CSnapCandidate(const CPoint2D& cursor, const CPoint2D* base)
    : m_cursor(cursor), m_best(cursor)
{
    if (base)
        m_base = *base;
}

bool CSnapCandidate::Offer(const CPoint2D& point, int kind)
{
    // A point no entity could hold (beyond the range, or no number) is never taken.
    if (!IsInCoordinateRange(point))
        return false;
    const double distance = DistanceSquared(point, m_cursor);
    // A centre is worth taking however far the cursor is from it: the arc itself was
    // near enough to be found.
    if (kind != SNAP_CENTRE && distance > g_snapTolerance)
        return false;
    if (HasCandidate() && !(distance < m_bestDistance))
        return false;
    m_best = point;
    m_bestKind = kind;
    m_bestDistance = distance;
    return true;
}
