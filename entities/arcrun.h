#pragma once

#include <algorithm>
#include <limits>

// The angles in radians over which an arc in degrees is drawn, counter-clockwise for a
// positive sweep. More than a turn draws the same circle, so the start is kept within a
// turn and the sweep within one either way. The degrees are converted with 2 pi in
// single precision, as the chords have always been.
struct ArcRun {
    double from = 0.0;
    double to = 0.0;
};

// The angle between the chords an arc is drawn with, in radians, as a single-precision
// value.
inline constexpr double ARC_CHORD_STEP = 0.03999999910593033;

// The last angle the chords reach before the one to the end, and the steps it lies from
// the start: they run from the start by the step (ARC_CHORD_STEP, negative for a
// negative sweep) while the angle before stays a step short of the end. Another step
// gives the same answer, found more slowly.
struct LastChord {
    double angle = 0.0;
    int steps = 0;
};

LastChord LastChordOf(const ArcRun& run, double step);

// False for an angle that is not finite: such an arc draws nothing.
bool MakeArcRun(double startAngle, double sweepAngle, ArcRun& run);

// centre + trunc(r t) held within the int range: a point of an arc in logical units,
// with r t its distance from the centre along an axis.
inline int ArcCoordinate(int centre, double rt)
{
    // |r t| stays within the int range, where converting truncates toward zero.
    return int(std::clamp<long long>(centre + static_cast<long long>(rt), std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
}
