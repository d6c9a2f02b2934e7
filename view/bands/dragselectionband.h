#pragma once

#include "entities/entity.h"
#include "view/bands/figureband.h"

// The entities moved by the displacement from the base point to the cursor (drag-move,
// Move, Text, Paste, symbol placement). The entities are not moved: they draw themselves
// highlighted with the viewport shifted by the displacement.
class CDragSelectionBand : public CFigureBand {
public:
    // The band keeps its own list of the entities, which it does not own.
    CDragSelectionBand(const EntityPtrArray& entities, const CPoint2D& base, CKestrovaView& view)
        : CFigureBand(base, view, BLUE), m_entities(entities)
    {
    }

protected:
    void DrawFigure(CDeviceContext& dc, const CPoint2D& cursor) const override;

private:
    EntityPtrArray m_entities;
};
