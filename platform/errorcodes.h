#pragma once

// The Windows error codes that the program's callers test for; our stand-ins for the
// registry and for child processes report their failures with these numbers.
inline constexpr int ERROR_SUCCESS = 0;
inline constexpr int ERROR_FILE_NOT_FOUND = 2;
inline constexpr int ERROR_ACCESS_DENIED = 5;
inline constexpr int ERROR_MORE_DATA = 234;

// The exit code of a process that has not ended yet.
inline constexpr int STILL_ACTIVE = 259;
