#pragma once

#include <cstdint>

// How far the points of a chain lie from the line, arc or circle fitted to them: the
// sum, the sum of squares and the largest of the distances, and their number.
class CFitStats {
public:
    // Clears the sums, the maximum and the count; expected is the number of points the
    // caller is about to add.
    void Reset(std::int32_t expected);
    // Adds the distance whose square is given; true when it is a new maximum.
    bool AddSquaredDistance(double squared);
    // The mean distance; 0 without samples.
    double GetMean() const;

    double GetSumDistance() const { return m_sumDistance; }
    double GetSumSquares() const { return m_sumSquares; }
    double GetMaxDistance() const { return m_maxDistance; }
    std::int32_t GetCount() const { return m_count; }
    std::int32_t GetExpected() const { return m_expected; }

private:
    double m_sumDistance = 0.0;
    double m_sumSquares = 0.0;
    double m_maxDistance = 0.0;
    std::int32_t m_count = 0;
    std::int32_t m_expected = 0;
};
