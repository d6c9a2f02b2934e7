/*
 * Tells whether a snap kind is armed or flagged, and switches a kind by arming it once or by
 * setting its flag.
 */
#include "view/snaps/snapsettings.h"

bool CSnapSettings::IsOn(int kind) const
{
    if (kind == m_armed && kind != SNAP_NONE)
        return true;
    return IsFlagOn(kind);
}

bool CSnapSettings::Set(int kind, bool on, bool oneShot)
{
    if (oneShot)
        m_armed = on ? kind : SNAP_NONE;
    else if (HasFlag(kind))
        m_flags[std::size_t(kind)] = on;
    return on;
}
