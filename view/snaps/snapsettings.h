#pragma once

#include "entities/snapcollector.h"

#include <array>

// Kind 9 has a flag but no command.
inline constexpr int SNAP_KIND9 = 9;

// The snaps of one view: a kind armed for the next point only, and a persistent flag per
// kind.
class CSnapSettings {
public:
    void Clear() { *this = CSnapSettings(); }
    // True when the kind is armed or its flag is set.
    bool IsOn(int kind) const;
    // One shot arms the kind (on) or disarms whatever is armed (off); otherwise the
    // kind's flag becomes on. Answers on.
    bool Set(int kind, bool on, bool oneShot);
    void Disarm() { m_armed = SNAP_NONE; }
    int GetArmed() const { return m_armed; }
    // The kind's persistent flag alone, whatever is armed.
    bool IsFlagOn(int kind) const { return HasFlag(kind) && m_flags[std::size_t(kind)]; }

private:
    static bool HasFlag(int kind) { return kind >= SNAP_GRID && kind <= SNAP_INTERSECTION; }

    int m_armed = SNAP_NONE;
    std::array<bool, SNAP_INTERSECTION + 1> m_flags{};
};
