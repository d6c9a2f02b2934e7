/*
 * Turns off read-only protection and drawing for the guard's lifetime; it keeps whether the grid
 * drew before, so the destructor can put drawing back and repaint once.
 */
#include "foundation/grids/gridupdateguard.h"

#include "foundation/grids/editgridwnd.h"

CGridUpdateGuard::CGridUpdateGuard(CEditGridWnd& grid) : m_grid(grid), m_wasDrawing(grid.updatesEnabled())
{
    m_grid.Model().SetProtectReadOnly(false);
    m_grid.setUpdatesEnabled(false);
}

CGridUpdateGuard::~CGridUpdateGuard()
{
    m_grid.setUpdatesEnabled(m_wasDrawing);
    m_grid.Model().SetProtectReadOnly(true);
    m_grid.viewport()->update();
}
