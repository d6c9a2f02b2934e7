/*
 * Shared inline helpers for the contour tests. They build line chains, read back corners, place
 * points on circles, and make gtest checks on corners, chaining and distance to sample points.
 */
#pragma once

#include "geometry/contour2d.h"
#include "geometry/point2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

// An open or closed chain of lines through the points.
inline std::unique_ptr<CContour2D> Polyline(const std::vector<CPoint2D>& points, bool close = false)
{
    // Closing adds a segment back to the first point, so n points give n segments when closed and
    // n - 1 when open.
    return std::make_unique<CContour2D>(points, close);
}

// The start of every segment, then the last end.
inline std::vector<CPoint2D> Corners(const CContour2D& contour)
{
    std::vector<CPoint2D> corners;
    for (int i = 0; i < contour.GetCount(); ++i)
        corners.push_back(contour.GetAt(i)->GetStartPoint());
    // Only a non-empty contour has a last end, so an empty one gives no corners.
    if (contour.GetCount() > 0)
        corners.push_back(contour.GetLast()->GetEndPoint());
    return corners;
}

inline CPoint2D OnCircle(const CPoint2D& centre, double radius, double degrees)
{
    // Angles are in degrees, measured counterclockwise from the +x axis; for example, OnCircle((5,
    // 5), 10, 90) gives (5, 15).
    const double a = degrees * std::numbers::pi / 180.0;
    return CPoint2D(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
}

inline void ExpectCorners(const CContour2D& contour, const std::vector<CPoint2D>& expected, double tolerance = 1e-9)
{
    const std::vector<CPoint2D> corners = Corners(contour);
    // A count mismatch ends this helper at once, before any corner is indexed.
    ASSERT_EQ(corners.size(), expected.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, tolerance) << "corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, tolerance) << "corner " << i;
    }
}

// Every segment starts where the one before ends.
inline void ExpectChained(const CContour2D& contour, double tolerance = 1e-6)
{
    for (int i = 0; i + 1 < contour.GetCount(); ++i)
        EXPECT_LT(Distance(contour.GetAt(i)->GetEndPoint(), contour.GetAt(i + 1)->GetStartPoint()), tolerance) << i;
}

// The largest distance of the points from the contour.
inline double LargestDistance(const CContour2D& contour, const std::vector<CPoint2D>& points)
{
    // Measures from each point to the contour, not from the contour to the points, so parts of the
    // contour far from every point go unnoticed.
    double largest = 0.0;
    for (const CPoint2D& p : points) {
        double parameter = 0.0;
        largest = std::max(largest, Distance(p, contour.GetNearestPoint(p, parameter)));
    }
    return largest;
}
