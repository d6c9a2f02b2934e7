#include "view/viewextents.h"

#include "entities/devicecontext.h"
#include "view/viewmapping.h"

#include <algorithm>
#include <limits>

namespace {
// The widest window the limits allow, grown by the mapping's margin, still maps into int
// logical units.
static_assert((CViewExtents::MAX_REACH + 2 * CViewMapping::MARGIN * CViewExtents::MAX_SPAN) * DRAW_SCALE_SCREEN <
              std::numeric_limits<int>::max());
static_assert((1 + 2 * CViewMapping::MARGIN) * CViewExtents::MAX_SPAN * DRAW_SCALE_SCREEN <
              std::numeric_limits<int>::max());

// One axis of a window within MAX_REACH and MAX_SPAN. Not a number stays so, and the
// window is refused.
void LimitToReach(double& low, double& high)
{
    low = std::clamp(low, -CViewExtents::MAX_REACH, CViewExtents::MAX_REACH);
    high = std::clamp(high, -CViewExtents::MAX_REACH, CViewExtents::MAX_REACH);
    if (high - low > CViewExtents::MAX_SPAN) {
        const double middle = low / 2 + high / 2;
        low = middle - CViewExtents::MAX_SPAN / 2;
        high = middle + CViewExtents::MAX_SPAN / 2;
    }
}
} // namespace

bool CViewExtents::GetPreviousWindow(CBox2D& box) const
{
    if (m_hasPrevious)
        box = m_previous;
    return m_hasPrevious;
}

bool CViewExtents::SetWindow(const CBox2D& box, bool keepPrevious)
{
    CBox2D shown = box;
    LimitToReach(shown.xmin, shown.xmax);
    LimitToReach(shown.ymin, shown.ymax);
    if (!(shown.GetWidth() > MIN_WINDOW_SIZE && shown.GetHeight() > MIN_WINDOW_SIZE))
        return false;
    if (keepPrevious) {
        m_previous = m_window;
        m_hasPrevious = true;
    }
    m_window = shown;
    return true;
}
