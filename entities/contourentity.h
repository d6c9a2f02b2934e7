#pragma once

#include "entities/entity.h"

class CContour2D;
class CScaledDC;
class CSnapCollector;

// What the entities that show their geometry as contours share.

// Strokes the contour with the current pen: a move to its start, then a line to the end
// of each line segment and the chords of each arc. An empty contour draws nothing.
void DrawContour(CScaledDC& dc, const CContour2D& contour);
// Offers the contour's point of the snap kind near the collector's cursor: the nearest
// vertex (endpoint), the nearest segment middle (midpoint) or the nearest point
// (perpendicular); other kinds and an empty contour offer nothing. True when taken.
bool SnapContour(CSnapCollector& collector, const CContour2D& contour, int kind);
// Appends a line entity for each line segment and an arc entity for each arc segment,
// in order, each with the source's layer and properties.
void ExplodeContour(const CContour2D& contour, const CEntity& source, EntityList& pieces);
