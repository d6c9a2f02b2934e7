#pragma once

#include <QPoint>
#include <QRect>

#include <cstdlib>
#include <vector>

// Whether two pixels share a side.
inline bool Beside(const QPoint& a, const QPoint& b) { return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) == 1; }

// Whether two pixels share only a corner.
inline bool AcrossCorner(const QPoint& a, const QPoint& b)
{
    return std::abs(a.x() - b.x()) == 1 && std::abs(a.y() - b.y()) == 1;
}

// The pixels that the raster engine's one-pixel cosmetic pen (Qt 6.4) paints for a
// polyline through device pixels that steps to a pixel beside the one before, perhaps
// across a corner in its last step, and never comes back to a pixel it has been on but
// from a spike (a step out and straight back), nor ends where it starts: a stepped
// chain, as a small screen arc is drawn (where it grazes the next row or column of
// pixels, its chain has a spike). The hairline paints every pixel of the chain but for a
// few at its end. The stroker leaves out the end pixel when the last step goes straight up
// or to the left (but for a step to the left across a corner right after one to the
// right), and the pixel before it after a step down followed by one to the left (unless
// the step before those went left too) or a step right followed by one straight up
// (unless the step before those went up too).
//
// Drawing over what is there, those pixels painted as points give the picture of the
// polyline; exclusive-or does not, for the stroker paints some pixels of such a chain
// twice.

// Whether the chain is a stepped chain of three pixels or more within the area.
bool IsSteppedChainWithin(const std::vector<QPoint>& chain, const QRect& area);

// Adds to pixels those that the hairline paints for a stepped chain.
void AppendSteppedChainPixels(const std::vector<QPoint>& chain, std::vector<QPoint>& pixels);
