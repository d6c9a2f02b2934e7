/*
 * Converts an arc given in degrees into a run in radians, then finds the last chord point that
 * lies a whole number of steps from the start and at or before the end. The step count begins as
 * an estimate from ARC_CHORD_STEP, and two loops then move it down or up until it is exact.
 */
#include "entities/arcrun.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double TWO_PI_SINGLE = 6.283184051513672;

} // namespace

bool MakeArcRun(double startAngle, double sweepAngle, ArcRun& run)
{
    if (!std::isfinite(startAngle) || !std::isfinite(sweepAngle))
        return false;
    // fmod keeps the sign, so -450 becomes -90.
    if (std::fabs(startAngle) > 360.0)
        startAngle = std::fmod(startAngle, 360.0);
    // 500 becomes 360 and -720 becomes -360.
    sweepAngle = std::clamp(sweepAngle, -360.0, 360.0);
    const double k = (1.0 / 360.0) * TWO_PI_SINGLE;
    run.from = startAngle * k;
    run.to = (startAngle + sweepAngle) * k;
    return true;
}

LastChord LastChordOf(const ArcRun& run, double step)
{
    const double limit = run.to - step;
    const auto shortOfEnd = [&](double k) {
        const double m = run.from + k * step;
        return step > 0.0 ? m <= limit : m >= limit;
    };
    // A run shorter than one step has no chord points after its start; for example, from 0 to 0.03
    // with a step of 0.04 answers {0, 0}.
    if (!shortOfEnd(0.0))
        return {run.from, 0};
    // A first guess of the steps, put right by the loops: the angles grow with k.
    const double perStep = step > 0.0 ? 1.0 / ARC_CHORD_STEP : -1.0 / ARC_CHORD_STEP;
    double k = std::floor((limit - run.from) * perStep);
    while (k > 0.0 && !shortOfEnd(k))
        --k;
    while (shortOfEnd(k + 1.0))
        ++k;
    // k is now the largest count that still ends a step short of the end, so k + 1 steps reach the
    // last chord point at or before the end.
    return {run.from + (k + 1.0) * step, int(k) + 1};
}
