#pragma once

// The program's version number as files, web addresses and the about box carry it:
// major × 100 + minor, held in 16 bits (version 1.52 gives 152). A minor number of 100
// or more would collide with the next major number, and a number beyond 16 bits would
// be cut off in the files, so such a version does not compile.

template <int Major, int Minor>
    requires(Major >= 0 && Minor >= 0 && Minor < 100 && Major * 100 + Minor <= 0xFFFF)
inline constexpr int MakeProgramVersion = Major * 100 + Minor;

inline constexpr int PROGRAM_VERSION_MAJOR = 1;
inline constexpr int PROGRAM_VERSION_MINOR = 52;
inline constexpr int PROGRAM_VERSION = MakeProgramVersion<PROGRAM_VERSION_MAJOR, PROGRAM_VERSION_MINOR>;
