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
    if (std::fabs(startAngle) > 360.0)
        startAngle = std::fmod(startAngle, 360.0);
    sweepAngle = std::clamp(sweepAngle, -360.0, 360.0);
    const double k = (1.0 / 360.0) * TWO_PI_SINGLE;
    run.from = startAngle * k;
    run.to = (startAngle + sweepAngle) * k;
    return true;
}

double LastChordAngle(const ArcRun& run, double step)
{
    const double limit = run.to - step;
    const auto shortOfEnd = [&](double k) {
        const double m = run.from + k * step;
        return step > 0.0 ? m <= limit : m >= limit;
    };
    if (!shortOfEnd(0.0))
        return run.from;
    double k = std::floor((limit - run.from) / step);
    while (k > 0.0 && !shortOfEnd(k))
        --k;
    while (shortOfEnd(k + 1.0))
        ++k;
    return run.from + (k + 1.0) * step;
}
