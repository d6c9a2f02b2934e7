#pragma once

#include <memory>
#include <span>

class CCurve2D;

// One line or one arc that replaces a run of consecutive segments, or null when neither
// fits. A single segment is answered as a copy of itself. Otherwise the run's points
// (its start, each end, and the middle of each arc) are tried against the line from the
// first to the last point, then, with at least 4 points, against a fitted arc; either
// fits when the mean distance of the points from it is below the tolerance. count is 1
// with a result, else 0; deviation is the fitted element's mean distance (the line's
// when nothing fits).
std::unique_ptr<CCurve2D> FitSegmentRun(std::span<const CCurve2D* const> segments, double tolerance, int& count,
                                        double& deviation);
