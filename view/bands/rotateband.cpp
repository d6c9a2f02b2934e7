/*
 * Previews a rotation by drawing turned clones of the entities with exclusive-or, swapping the
 * previous clones for new ones on each cursor move while a readout band shows the angle.
 */
#include "view/bands/rotateband.h"

#include "foundation/tolerance.h"

#include <cmath>

CRotateBand::CRotateBand(const EntityPtrArray& entities, const CPoint2D& centre, CKestrovaView& view)
    : CRubberBand(centre, view, STARTED), m_entities(entities), m_readout(centre, view, CReadoutBand::ANGLE)
{
}

void CRotateBand::DragTo(const CPoint2D& cursor)
{
    if (m_state == NOT_STARTED)
        return;
    // The readout is dragged before the early returns, so its value keeps up even when the copies
    // need no redraw.
    m_readout.DragTo(cursor);
    const bool shown = IsShown();
    if (shown && cursor.IsEqual(m_lastCursor))
        return;
    // Degrees counter-clockwise from the x axis: a cursor straight above the centre gives 90.
    const double angle = RadToDeg(std::atan2(cursor.y - m_base.y, cursor.x - m_base.x));
    if (shown && std::fabs(angle - m_lastAngle) < EPSILON)
        return;

    EntityList copies;
    copies.reserve(m_entities.size());
    for (const CEntity* entity : m_entities) {
        std::unique_ptr<CEntity> copy = entity->Clone();
        if (copy)
            copy->Rotate(angle, m_base);
        copies.push_back(std::move(copy));
    }
    // The old copies are erased only while still on the image; after a render they are already
    // gone and drawing them again would bring them back.
    DrawXor(BLUE, [&](CDeviceContext& dc) {
        if (shown)
            DrawTurned(dc, m_shownCopies);
        DrawTurned(dc, copies);
    });
    m_shownCopies = std::move(copies);
    m_state = SHOWN;
    m_lastCursor = cursor;
    m_lastAngle = angle;
}

void CRotateBand::DrawTurned(CDeviceContext& dc, const EntityList& copies) const
{
    for (std::size_t i = 0; i < m_entities.size(); ++i) {
        const CEntity* entity = copies[i] ? copies[i].get() : m_entities[i];
        entity->DrawHighlighted(dc);
    }
}
