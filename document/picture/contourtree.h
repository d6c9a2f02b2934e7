#pragma once

#include "geometry/contour2d.h"
#include "geometry/point2d.h"

#include <opencv2/core.hpp>

#include <memory>
#include <vector>

// Turning the contour tree that OpenCV traces in a binary picture into chains of lines
// in model units.

// Traced outlines, owned by whoever holds the array.
using EdgeContours = std::vector<std::unique_ptr<CContour2D>>;

// Outer outlines, their holes and the outlines inside those holes: three levels.
inline constexpr int EDGE_TREE_DEPTH = 3;
// Chains of this length or shorter, in model units, are dropped as noise.
inline constexpr double MIN_EDGE_CHAIN_LENGTH = 2.0;

// The nodes of an OpenCV contour hierarchy (next, previous, first child, parent) in
// depth-first order from first: each node, then its children down to depth levels
// (first's level counting as one), then its next sibling. Depth 0 gives first alone.
std::vector<int> WalkContourTree(const std::vector<cv::Vec4i>& hierarchy, int first, int depth);

// (x1 - x2)^2 + (y1 - y2)^2 in integer arithmetic.
long long SquaredPixelDistance(const cv::Point& a, const cv::Point& b);

// The model point of pixel coordinates: (x / scaleX, y / scaleY).
CPoint2D PixelToModelPoint(double x, double y, double scaleX, double scaleY);

// Appends a chain for each closed contour that WalkContourTree reaches from the first
// top-level contour. Pixel rows are flipped (y' = height - y) so that y runs upwards, and
// each point stands for its pixel's centre, as the picture is drawn (pixel x spanning x
// to x + 1): pixel (x, y) becomes (x + 0.5, height - y - 0.5) before the scaling.
// Each edge between consecutive points becomes a line, except that an edge to the same
// or a directly neighbouring pixel (squared distance at most 1) is left out, leaving a
// gap of at most one pixel. Chains not longer than MIN_EDGE_CHAIN_LENGTH are dropped.
void ContourTreeToChains(const std::vector<std::vector<cv::Point>>& contours, const std::vector<cv::Vec4i>& hierarchy,
                         int depth, int height, EdgeContours& result, double scaleX, double scaleY);
