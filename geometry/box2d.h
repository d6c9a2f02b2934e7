#pragma once

#include "geometry/point2d.h"

#include <algorithm>
#include <cmath>

// An axis-aligned rectangle of the drawing plane.
class CBox2D {
public:
    constexpr CBox2D() = default;
    constexpr CBox2D(double xMin, double yMin, double xMax, double yMax)
        : xmin(xMin), xmax(xMax), ymin(yMin), ymax(yMax)
    {
    }
    // The box with these two opposite corners, in any order.
    CBox2D(const CPoint2D& a, const CPoint2D& b);

    // Exact tests: a point on the border is inside.
    bool Contains(const CPoint2D& p) const;
    bool Contains(const CBox2D& other) const;
    // Whether the two boxes share a point (touching borders do).
    bool Overlaps(const CBox2D& other) const;

    void Move(double dx, double dy);
    // Inline, as Union: a job's extents ask them of every entity.
    double GetWidth() const { return std::fabs(xmax - xmin); }
    double GetHeight() const { return std::fabs(ymax - ymin); }
    // Grows this box to cover other as well.
    void Union(const CBox2D& other)
    {
        xmin = std::min(xmin, other.xmin);
        ymin = std::min(ymin, other.ymin);
        xmax = std::max(xmax, other.xmax);
        ymax = std::max(ymax, other.ymax);
    }
    CPoint2D GetMinCorner() const { return CPoint2D(xmin, ymin); }
    CPoint2D GetCenter() const;
    void Inflate(double left, double bottom, double right, double top);
    void Inflate(double margin) { Inflate(margin, margin, margin, margin); }

    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
};
