#include "view/viewextents.h"

bool CViewExtents::GetPreviousWindow(CBox2D& box) const
{
    if (m_hasPrevious)
        box = m_previous;
    return m_hasPrevious;
}

bool CViewExtents::SetWindow(const CBox2D& box, bool keepPrevious)
{
    if (!(box.GetWidth() > MIN_WINDOW_SIZE && box.GetHeight() > MIN_WINDOW_SIZE))
        return false;
    if (keepPrevious) {
        m_previous = m_window;
        m_hasPrevious = true;
    }
    m_window = box;
    return true;
}
