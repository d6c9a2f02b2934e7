#pragma once

#include "entities/entity.h"
#include "geometry/curve2d.h"

class CContour2D;

// Writes the result of extending the target's contour back into the target: a line
// takes the end points of the contour's first segment; an arc stays as it is and every
// line among the pieces (the continuations of its ends) becomes a new line entity with
// the target's properties, appended to newEntities; a polyline takes a copy of the
// contour as its chain; a spline's first and last points move to the contour's ends.
// The target's extents are then recomputed. A null target or contour does nothing.
void ApplyExtension(CEntity* target, const CContour2D* contour, const CurveArray& pieces, EntityList& newEntities);
