#pragma once

#include "geometry/point2d.h"

// How a point request ended.
inline constexpr int POINT_WAITING = 9;   // the request still waits
inline constexpr int POINT_CANCELLED = 0; // Esc, or the program is ending
inline constexpr int POINT_ACCEPTED = 1;  // a click, or an arrow key, gave the point
inline constexpr int POINT_TYPED = 2;     // the Input Bar was submitted
inline constexpr int POINT_CLOSE = 4;     // C: the point is the base point
inline constexpr int POINT_FINISH = 5;    // right button: no more points

// Set when the Input Bar's OK is pressed while a request waits; the request that reads
// the typed value clears it.
extern bool g_inputBarSubmitted;
// The last point stored with R.
extern CPoint2D g_lastReferencePoint;
// Mouse-wheel notches of the running request, held to -23..23.
extern int g_wheelSteps;
