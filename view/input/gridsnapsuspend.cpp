/*
 * Turns the persistent grid snap off for a scope and restores it afterwards.
 */
#include "view/input/gridsnapsuspend.h"

namespace {
bool GridFlag(const CSnapSettings& snaps)
{
    // Disarming a copy drops any one-point arming, so only the persistent flag is read and the
    // caller's settings stay untouched.
    CSnapSettings flags = snaps;
    flags.Disarm();
    return flags.IsOn(SNAP_GRID);
}
} // namespace

GridSnapSuspend::GridSnapSuspend(CSnapSettings& snaps) : m_snaps(snaps), m_wasOn(GridFlag(snaps))
{
    m_snaps.Set(SNAP_GRID, false, false);
}

GridSnapSuspend::~GridSnapSuspend() { m_snaps.Set(SNAP_GRID, m_wasOn, false); }
