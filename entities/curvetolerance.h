#pragma once

#include <functional>

// The tolerance with which curves are approximated by lines, which belongs to the active
// document. The document installs the function that answers it.
using CurveToleranceSource = std::function<double()>;

// Installs the source and answers the one it replaces; an empty function removes it.
CurveToleranceSource SetCurveToleranceSource(CurveToleranceSource source);
// The source's answer; without a source that of a new document (0.2 times its pixel
// size of 0.1 mm).
double GetActiveCurveTolerance();
