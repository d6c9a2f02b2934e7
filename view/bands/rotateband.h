#pragma once

#include "entities/entity.h"
#include "view/bands/readoutband.h"
#include "view/bands/rubberband.h"

// The entities turned about the base point towards the cursor, with the angle read out
// (Rotate). The band draws turned copies; the entities themselves never change.
class CRotateBand : public CRubberBand {
public:
    // Active at once; keeps its own list of the entities, which it does not own.
    CRotateBand(const EntityPtrArray& entities, const CPoint2D& centre, CKestrovaView& view);

    void DragTo(const CPoint2D& cursor) override;

    const CReadoutBand& GetReadout() const { return m_readout; }

private:
    // The copies turned by the angle about the centre, drawn highlighted; an entity that
    // cannot be copied draws as it is.
    void DrawTurned(CDeviceContext& dc, const EntityList& copies) const;

    EntityPtrArray m_entities;
    CReadoutBand m_readout;
    CPoint2D m_lastCursor;
    double m_lastAngle = 0.0;
    // The turned copies on the image, one per entity (null where there is no copy).
    EntityList m_shownCopies;
};
