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

// The Extend command's edit: the end of the target's outline nearer to pick grows up to
// the boundary's outline (ExtendToBoundary), and the result is written back into the
// target (ApplyExtension), which must not lie on a locked layer; an arc's continuation lines are appended to newEntities. The
// arc's continuation runs along its tangent when tangent is set. false, nothing changed,
// when either entity is a marker or a picture or has no outline, when the target is on a
// locked layer, or when no crossing of the boundary lies ahead of that end.
bool ExtendEntity(const CEntity& boundary, CEntity& target, const CPoint2D& pick, EntityList& newEntities,
                  bool tangent);
