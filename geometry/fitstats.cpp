/*
 * Keeps running sums of the distances and their squares, the largest distance and the count of
 * distances added.
 */
#include "geometry/fitstats.h"

#include <algorithm>
#include <cmath>

void CFitStats::Reset(std::int32_t expected)
{
    *this = CFitStats();
    m_expected = expected;
}

bool CFitStats::AddSquaredDistance(double squared)
{
    const double distance = std::sqrt(squared);
    m_sumDistance += distance;
    m_sumSquares += squared;
    ++m_count;
    // The negated test also turns away NaN, which leaves the maximum as it was.
    if (!(distance > m_maxDistance))
        return false;
    m_maxDistance = distance;
    return true;
}

// Dividing by at least 1 makes the mean 0 when no distance was added.
double CFitStats::GetMean() const { return m_sumDistance / std::max<std::int32_t>(m_count, 1); }
