#pragma once

#include "geometry/contour2d.h"

// Tidying of the loose pieces of an imported drawing into contours.

// Removes each contour of one open line that lies on the line of a later such contour,
// or on which the later one lies: of the two, the covering line stays, in the later
// place. Two equal lines leave one. Other contours keep their order.
void RemoveCoveredLines(ContourArray& contours);

// Joins the pieces into chains. Closed contours are kept as they are; the open ones are
// taken apart into their segments, which are chained in order: each chain starts with
// the first unused segment and takes, again and again, the first unused later segment
// with an end within the tolerance of the chain's end (turned round when needed, its start
// moved onto the chain's end), then continues from the chain's other end; it is closed
// when its ends come within the tolerance. Distances count when strictly below the
// tolerance. The chains come first, then the closed contours, and all are ordered as
// OrderByArea orders them.
void ChainContours(ContourArray& contours, double tolerance);

// Sorts the contours by the size of their area, largest first (open contours count as
// 0, equal sizes keep their order), and turns every counter-clockwise contour after the
// first (area above 1) clockwise. Areas and extents are renewed.
void OrderByArea(ContourArray& contours);
