#include "entities/hairlinechain.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

const QPoint RIGHT(1, 0);
const QPoint LEFT(-1, 0);
const QPoint UP(0, -1);
const QPoint DOWN(0, 1);

// The stroker paints a line from its first pixel up to but without its last when the
// line runs right or down, and from its last when it runs left or up; the end of the
// polyline gets its cap. A step to the left across a corner right after one to the
// right turns back along that line and keeps its end.
bool PaintsEnd(const QPoint& stepInto, const QPoint& lastStep)
{
    if (lastStep.x() < 0)
        return lastStep.y() != 0 && stepInto == RIGHT;
    return lastStep.x() > 0 || lastStep.y() > 0;
}

bool PaintsOneBeforeEnd(const QPoint& stepBefore, const QPoint& stepInto, const QPoint& lastStep)
{
    if (stepInto == DOWN && lastStep.x() < 0)
        return stepBefore == LEFT;
    if (stepInto == RIGHT && lastStep == UP)
        return stepBefore == UP;
    return true;
}

// Whether the chain within the box from low to high comes back to a pixel only from a
// spike, a step out and straight back: each row of the box is a mask of the pixels met
// on it (a box of more than 64 pixels either way answers false).
bool ComesBackOnlyFromSpikes(const std::vector<QPoint>& chain, const QPoint& low, const QPoint& high)
{
    constexpr int SIDE = 64;
    if (high.x() - low.x() >= SIDE || high.y() - low.y() >= SIDE)
        return false;
    std::array<std::uint64_t, SIDE> rows;
    std::fill_n(rows.begin(), high.y() - low.y() + 1, 0);
    // Whether the pixels one and two before were met before.
    bool backBefore = false;
    bool backTwoBefore = false;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        std::uint64_t& row = rows[chain[i].y() - low.y()];
        const std::uint64_t bit = std::uint64_t(1) << (chain[i].x() - low.x());
        const bool back = (row & bit) != 0;
        if (back && (i < 2 || chain[i - 2] != chain[i] || backTwoBefore))
            return false;
        row |= bit;
        backTwoBefore = std::exchange(backBefore, back);
    }
    return true;
}

} // namespace

bool IsSteppedChainWithin(const std::vector<QPoint>& chain, const QRect& area)
{
    const std::size_t n = chain.size();
    if (n < 3 || chain.front() == chain.back())
        return false;
    QPoint low = chain.front();
    QPoint high = chain.front();
    for (std::size_t i = 1; i < n; ++i) {
        if (!Beside(chain[i - 1], chain[i]) && !(i == n - 1 && AcrossCorner(chain[i - 1], chain[i])))
            return false;
        low = QPoint(std::min(low.x(), chain[i].x()), std::min(low.y(), chain[i].y()));
        high = QPoint(std::max(high.x(), chain[i].x()), std::max(high.y(), chain[i].y()));
    }
    if (!area.contains(low) || !area.contains(high))
        return false;
    return ComesBackOnlyFromSpikes(chain, low, high);
}

void AppendSteppedChainPixels(const std::vector<QPoint>& chain, std::vector<QPoint>& pixels)
{
    const std::size_t n = chain.size();
    const QPoint lastStep = chain[n - 1] - chain[n - 2];
    const QPoint stepInto = chain[n - 2] - chain[n - 3];
    const QPoint stepBefore = n >= 4 ? chain[n - 3] - chain[n - 4] : QPoint();
    pixels.insert(pixels.end(), chain.begin(), chain.end() - 2);
    if (PaintsOneBeforeEnd(stepBefore, stepInto, lastStep))
        pixels.push_back(chain[n - 2]);
    if (PaintsEnd(stepInto, lastStep))
        pixels.push_back(chain[n - 1]);
}
