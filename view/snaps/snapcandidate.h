#pragma once

#include "entities/snapcollector.h"
#include "geometry/point2d.h"

#include <optional>

// Candidates farther from the cursor than this squared distance (10 mm) are refused,
// except centres.
inline constexpr double g_snapTolerance = 100.0;
inline double GetSnapTolerance() { return g_snapTolerance; }

// The collector of one snap: of all points offered, the nearest to the cursor wins, and
// the first offered among equally near ones.
class CSnapCandidate : public CSnapCollector {
public:
    explicit CSnapCandidate(const CPoint2D& cursor, const CPoint2D* base = nullptr);

    CPoint2D GetCursorPoint() const override { return m_cursor; }
    bool Offer(const CPoint2D& point, int kind) override;

    // The base point the snap starts from (ortho needs it); none when not given.
    const std::optional<CPoint2D>& GetBasePoint() const { return m_base; }
    // The kind of the point taken; SNAP_NONE while no point was taken.
    int GetBestKind() const { return m_bestKind; }
    bool HasCandidate() const { return m_bestKind != SNAP_NONE; }
    // The point taken, or the cursor point while none was.
    CPoint2D GetResult() const { return HasCandidate() ? m_best : m_cursor; }

private:
    int m_bestKind = SNAP_NONE;
    CPoint2D m_cursor;
    CPoint2D m_best;
    double m_bestDistance = 0.0;
    std::optional<CPoint2D> m_base;
};
