/*
 * Keeps one process-wide tolerance source in a function-local static and falls back to a fixed
 * default when none is installed.
 */
#include "entities/curvetolerance.h"

#include <utility>

namespace {
constexpr double NEW_DOCUMENT_TOLERANCE = 0.2 * 0.1;

CurveToleranceSource& Source()
{
    static CurveToleranceSource source;
    return source;
}
} // namespace

CurveToleranceSource SetCurveToleranceSource(CurveToleranceSource source)
{
    // The previous source is answered so that it can be reinstalled.
    return std::exchange(Source(), std::move(source));
}

double GetActiveCurveTolerance() { return Source() ? Source()() : NEW_DOCUMENT_TOLERANCE; }
