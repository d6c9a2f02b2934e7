#pragma once

#include <optional>

// The lock keys' states, as the status bar's indicators show them.
struct KeyboardLocks {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The states read from the X server's keyboard indicators; none where the program does
// not run on X (the states are then unknown).
std::optional<KeyboardLocks> ReadKeyboardLocks();
