#pragma once

#include "geometry/point2d.h"

// Snap kinds.
inline constexpr int SNAP_NONE = 0;
inline constexpr int SNAP_GRID = 2;
inline constexpr int SNAP_ORTHO = 3;
inline constexpr int SNAP_POINT = 4;
inline constexpr int SNAP_ENDPOINT = 5;
inline constexpr int SNAP_MIDPOINT = 6;
inline constexpr int SNAP_CENTRE = 7;
inline constexpr int SNAP_PERPENDICULAR = 8;
inline constexpr int SNAP_INTERSECTION = 10;

// What collects the candidate points of one snap: entities read the cursor point to
// find their characteristic point near it and offer that point.
class CSnapCollector {
public:
    virtual ~CSnapCollector() = default;
    // The point being snapped.
    virtual CPoint2D GetCursorPoint() const = 0;
    // Offers a point of that snap kind; true when it became the best candidate.
    virtual bool Offer(const CPoint2D& point, int kind) = 0;
};
