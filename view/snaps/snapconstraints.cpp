#include "view/snaps/snapconstraints.h"

#include <algorithm>
#include <cmath>

namespace {
// Below this offset along either axis the direction is taken as horizontal or vertical.
constexpr double MIN_DIAGONAL_OFFSET = 1.0;
// The ratios of the two offsets that count as diagonal.
constexpr double MIN_DIAGONAL_RATIO = 0.75;
constexpr double MAX_DIAGONAL_RATIO = 1.25;
} // namespace

CPoint2D NearestGridPoint(const CPoint2D& point, double sx, double sy)
{
    return CPoint2D(sx * std::floor((point.x + sx / 2.0) / sx), sy * std::floor((point.y + sy / 2.0) / sy));
}

CPoint2D OrthoPoint(const CPoint2D& base, const CPoint2D& cursor)
{
    const double dx = base.x - cursor.x;
    const double dy = base.y - cursor.y;
    const double ax = std::abs(dx);
    const double ay = std::abs(dy);
    if (ax > MIN_DIAGONAL_OFFSET && ay > MIN_DIAGONAL_OFFSET) {
        const double ratio = ax / ay;
        if (ratio > MIN_DIAGONAL_RATIO && ratio < MAX_DIAGONAL_RATIO) {
            const double m = std::min(ax, ay);
            return CPoint2D(base.x - m * dx / ax, base.y - m * dy / ay);
        }
    }
    return ax > ay ? CPoint2D(cursor.x, base.y) : CPoint2D(base.x, cursor.y);
}
