#pragma once

#include "entities/entity.h"
#include "entities/layer.h"
#include "geometry/coordinaterange.h"

#include <functional>

// Whether the entity lies wholly within the range of coordinates: its outline (else its
// box) and its key points (a box of min and max alone would pass a point that is no
// number).
bool IsEntityInCoordinateRange(const CEntity& entity);

// Whether every entity of the layers lies within the range.
bool AreLayersInCoordinateRange(const LayerList& layers);

// Whether the entities, each point carried by map (a move, a scale or a turn), stay
// within the range: the corners of the box of each entity's outline (else of its own
// box), carried, bound where it goes.
bool StayInCoordinateRange(const EntityPtrArray& entities,
                           const std::function<CPoint2D(const CPoint2D&)>& map);
