#pragma once

// The program's version number as files and the about box carry it: major × 100 + minor
// of the product version 1.52.
inline constexpr int PROGRAM_VERSION = 152;
