#pragma once

#include "view/snaps/snapsettings.h"

// Switches the persistent grid snap off for its life and then gives the flag back as it
// was; a grid snap armed for one point stays armed and is not made persistent.
class GridSnapSuspend {
public:
    explicit GridSnapSuspend(CSnapSettings& snaps);
    ~GridSnapSuspend();
    GridSnapSuspend(const GridSnapSuspend&) = delete;
    GridSnapSuspend& operator=(const GridSnapSuspend&) = delete;

private:
    CSnapSettings& m_snaps;
    bool m_wasOn;
};
