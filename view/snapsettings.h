#pragma once

#include <array>

// Snap kinds. Kind 9 has a flag but no command.
inline constexpr int SNAP_NONE = 0;
inline constexpr int SNAP_GRID = 2;
inline constexpr int SNAP_ORTHO = 3;
inline constexpr int SNAP_POINT = 4;
inline constexpr int SNAP_ENDPOINT = 5;
inline constexpr int SNAP_MIDPOINT = 6;
inline constexpr int SNAP_CENTRE = 7;
inline constexpr int SNAP_PERPENDICULAR = 8;
inline constexpr int SNAP_KIND9 = 9;
inline constexpr int SNAP_INTERSECTION = 10;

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

private:
    static bool HasFlag(int kind) { return kind >= SNAP_GRID && kind <= SNAP_INTERSECTION; }

    int m_armed = SNAP_NONE;
    std::array<bool, SNAP_INTERSECTION + 1> m_flags{};
};
