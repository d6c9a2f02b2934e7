/*
 * Checks that GridSnapSuspend switches the grid snap off for its lifetime and then restores it,
 * bringing back a one-point arming without making it lasting.
 */
#include "view/input/gridsnapsuspend.h"

#include <gtest/gtest.h>

namespace {

// Works on a copy; disarming it leaves only the lasting flag for IsOn.
bool GridFlag(CSnapSettings snaps)
{
    snaps.Disarm();
    return snaps.IsOn(SNAP_GRID);
}

TEST(GridSnapSuspendTest, SwitchesTheGridSnapOffAndBackOn)
{
    CSnapSettings snaps;
    snaps.Set(SNAP_GRID, true, false);
    {
        const GridSnapSuspend suspend(snaps);
        EXPECT_FALSE(snaps.IsOn(SNAP_GRID));
    }
    EXPECT_TRUE(GridFlag(snaps));
}

TEST(GridSnapSuspendTest, AGridSnapArmedForOnePointDoesNotBecomePersistent)
{
    CSnapSettings snaps;
    snaps.Set(SNAP_GRID, true, true);
    {
        const GridSnapSuspend suspend(snaps);
    }
    EXPECT_FALSE(GridFlag(snaps));
    EXPECT_EQ(snaps.GetArmed(), SNAP_GRID);
}

} // namespace
