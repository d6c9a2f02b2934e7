#pragma once

#include "geometry/curve2d.h"

#include <memory>

class CContour2D;

// Joining loose segments into one closed contour (Auto Corner).

// Longest first; equal lengths keep their order.
void SortByLength(CurveArray& segments);
// Sorts the segments by length, then from the longest on (in its own direction) takes
// as next segment the one whose start or end lies nearest to the end reached so far
// (the earlier of equal ones), reversed when its end is strictly nearer. false, the
// array unchanged, for fewer than three segments.
bool OrderIntoChain(CurveArray& segments);
// For two consecutive segments of a chain whose extended curves do not meet. When they
// continue each other (lines in one straight run, circles or a line and a circle that
// touch within LOOSE_EPSILON) the end of s1 and the start of s2 move to the middle of
// the gap and nothing is answered; otherwise the new line from s1's end to s2's start.
std::unique_ptr<CCurve2D> BridgeGap(CCurve2D& s1, CCurve2D& s2);
// Orders the segments into a chain and makes each meet the next, the last the first:
// at the crossing of their extended curves (of two, the one that moves the two ends
// least; the middle of the gap when the crossing lies well behind either end), or
// across a bridged gap. The joined chain, with runs that one line or arc replaces
// within LOOSE_EPSILON simplified, becomes the answered contour, which owns the
// segments: the array is left empty. Null, the array unchanged, for fewer than three
// segments.
std::unique_ptr<CContour2D> AutoCorner(CurveArray& segments);
// The Auto Corner command's entry: AutoCorner.
std::unique_ptr<CContour2D> AutoCornerSegments(CurveArray& segments);
