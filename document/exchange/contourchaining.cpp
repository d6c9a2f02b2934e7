#include "document/exchange/contourchaining.h"

#include "foundation/tolerance.h"
#include "geometry/line2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace {

// Lines within this distance of each other's boxes may cover one another: a covered
// line's ends lie within EPSILON of the covering line.
constexpr double COVER_SLACK = 2.0 * EPSILON;
// Counter-clockwise contours after the first are reversed from this area on.
constexpr double REVERSE_AREA = 1.0;

const CLine2D* SingleLine(const CContour2D& contour)
{
    if (contour.GetCount() != 1 || contour.GetFirst()->GetKind() != CURVE_LINE)
        return nullptr;
    return static_cast<const CLine2D*>(contour.GetFirst());
}

// For each line, the other lines that it covers or that cover it. A sweep along x
// compares only lines whose grown boxes overlap, and only covering pairs are kept: lines
// that merely cross (hatching, long frame lines) would otherwise fill memory with the
// square of their number.
std::vector<std::vector<int>> CoveringLines(const std::vector<const CLine2D*>& lines, const std::vector<CBox2D>& boxes,
                                            std::vector<int> indices)
{
    std::vector<std::vector<int>> partners(boxes.size());
    std::sort(indices.begin(), indices.end(), [&](int a, int b) { return boxes[a].xmin < boxes[b].xmin; });
    for (std::size_t a = 0; a < indices.size(); ++a) {
        const int first = indices[a];
        for (std::size_t b = a + 1; b < indices.size() && boxes[indices[b]].xmin <= boxes[first].xmax; ++b) {
            const int second = indices[b];
            if (boxes[second].ymin <= boxes[first].ymax && boxes[first].ymin <= boxes[second].ymax
                && CompareLineCover(*lines[first], *lines[second]) != 0) {
                partners[first].push_back(second);
                partners[second].push_back(first);
            }
        }
    }
    return partners;
}

// The segments' end points filed by cells as large as the tolerance, so that the points
// near a point are found in the nine cells around it.
class EndpointGrid {
public:
    EndpointGrid(const CurveArray& segments, double tolerance)
        : m_segments(segments), m_cellSize(tolerance > 0.0 ? tolerance : 1.0),
          m_toleranceSquared(tolerance * tolerance)
    {
        for (int i = 0; i < int(segments.size()); ++i) {
            m_cells[Key(Cell(segments[i]->GetStartPoint().x), Cell(segments[i]->GetStartPoint().y))].push_back(i);
            m_cells[Key(Cell(segments[i]->GetEndPoint().x), Cell(segments[i]->GetEndPoint().y))].push_back(i);
        }
    }

    bool IsNear(const CPoint2D& a, const CPoint2D& b) const { return DistanceSquared(a, b) < m_toleranceSquared; }

    // The first unused segment after the index that has an end near p; -1 when none has.
    int FindNext(const CPoint2D& p, int after, const std::vector<char>& used) const
    {
        int found = -1;
        const std::int64_t cx = Cell(p.x);
        const std::int64_t cy = Cell(p.y);
        for (std::int64_t x = cx - 1; x <= cx + 1; ++x) {
            for (std::int64_t y = cy - 1; y <= cy + 1; ++y) {
                const auto cell = m_cells.find(Key(x, y));
                if (cell == m_cells.end())
                    continue;
                for (const int i : cell->second) {
                    if (i > after && (found < 0 || i < found) && !used[std::size_t(i)]
                        && (IsNear(m_segments[i]->GetStartPoint(), p) || IsNear(m_segments[i]->GetEndPoint(), p)))
                        found = i;
                }
            }
        }
        return found;
    }

private:
    // Cells are clamped to 32 bits: far-off points then share cells, which costs time only.
    std::int64_t Cell(double v) const
    {
        constexpr double LIMIT = 2147483647.0;
        return std::int64_t(std::clamp(std::floor(v / m_cellSize), -LIMIT, LIMIT - 1.0));
    }
    static std::uint64_t Key(std::int64_t x, std::int64_t y)
    {
        return (std::uint64_t(x + 2147483648LL) << 32) ^ std::uint64_t(y + 2147483648LL);
    }

    const CurveArray& m_segments;
    double m_cellSize;
    double m_toleranceSquared;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
};

class SegmentChainer {
public:
    SegmentChainer(CurveArray& segments, double tolerance)
        : m_segments(segments), m_grid(segments, tolerance), m_used(segments.size(), 0)
    {
    }

    void Chain(ContourArray& chains)
    {
        const int count = int(m_segments.size());
        for (int seed = 0; seed < count; ++seed) {
            if (m_used[std::size_t(seed)])
                continue;
            m_used[std::size_t(seed)] = 1;
            auto chain = std::make_unique<CContour2D>(std::move(m_segments[std::size_t(seed)]));
            // The last segment has nothing after it to join and stays as it is.
            if (seed + 1 < count)
                Grow(*chain, seed);
            chain->RecalcExtents();
            chains.push_back(std::move(chain));
        }
    }

private:
    // Scans the later segments for pieces that continue the chain's end, again while a
    // scan finds any, then once more from the chain's other end; stops when it closes.
    void Grow(CContour2D& chain, int seed)
    {
        for (bool turned = false;;) {
            bool grown = false;
            for (int next = Find(chain, seed); next >= 0; next = Find(chain, next)) {
                grown = true;
                if (Append(chain, next))
                    return;
            }
            if (grown)
                continue;
            if (turned)
                return;
            chain.Reverse();
            turned = true;
        }
    }

    int Find(const CContour2D& chain, int after) const
    {
        return m_grid.FindNext(chain.GetLast()->GetEndPoint(), after, m_used);
    }

    // Appends the segment, turned round when its end meets the chain; true when the chain
    // has closed.
    bool Append(CContour2D& chain, int index)
    {
        m_used[std::size_t(index)] = 1;
        std::unique_ptr<CCurve2D> segment = std::move(m_segments[std::size_t(index)]);
        if (m_grid.IsNear(segment->GetEndPoint(), chain.GetLast()->GetEndPoint()))
            segment->Reverse();
        chain.AddJoined(std::move(segment));
        return m_grid.IsNear(chain.GetLast()->GetEndPoint(), chain.GetFirst()->GetStartPoint()) && chain.Close();
    }

    CurveArray& m_segments;
    EndpointGrid m_grid;
    std::vector<char> m_used;
};

} // namespace

void RemoveCoveredLines(ContourArray& contours)
{
    const std::size_t count = contours.size();
    if (count < 2)
        return;
    std::vector<const CLine2D*> lines(count, nullptr);
    std::vector<CBox2D> boxes(count);
    std::vector<int> lineIndices;
    for (std::size_t i = 0; i < count; ++i) {
        lines[i] = SingleLine(*contours[i]);
        if (!lines[i])
            continue;
        boxes[i] = CBox2D(lines[i]->GetStartPoint(), lines[i]->GetEndPoint());
        boxes[i].Inflate(COVER_SLACK);
        lineIndices.push_back(int(i));
    }
    const auto partners = CoveringLines(lines, boxes, lineIndices);
    // slot[p]: the contour now at place p (-1 once deleted); place[c]: where contour c is.
    std::vector<int> slot(count);
    std::vector<int> place(count);
    std::iota(slot.begin(), slot.end(), 0);
    std::iota(place.begin(), place.end(), 0);
    std::vector<int> later;
    for (int p = 0; p < int(count); ++p) {
        const int earlier = slot[std::size_t(p)];
        if (earlier < 0 || !lines[std::size_t(earlier)])
            continue;
        later.clear();
        for (const int other : partners[std::size_t(earlier)]) {
            if (slot[std::size_t(place[std::size_t(other)])] == other && place[std::size_t(other)] > p)
                later.push_back(other);
        }
        std::sort(later.begin(), later.end(),
                  [&](int a, int b) { return place[std::size_t(a)] < place[std::size_t(b)]; });
        for (const int other : later) {
            const int cover = CompareLineCover(*lines[std::size_t(earlier)], *lines[std::size_t(other)]);
            if (cover == 0)
                continue;
            if (cover == 1) {
                // The later line lies on the earlier one, which takes the later place.
                const int q = place[std::size_t(other)];
                slot[std::size_t(q)] = earlier;
                place[std::size_t(earlier)] = q;
            }
            slot[std::size_t(p)] = -1;
            break;
        }
    }
    ContourArray kept;
    for (const int index : slot) {
        if (index >= 0)
            kept.push_back(std::move(contours[std::size_t(index)]));
    }
    contours = std::move(kept);
}

void ChainContours(ContourArray& contours, double tolerance)
{
    ContourArray closed;
    CurveArray segments;
    for (auto& contour : contours) {
        if (contour->GetCount() == 0)
            continue;
        if (contour->IsClosed()) {
            closed.push_back(std::move(contour));
            continue;
        }
        for (auto& segment : contour->RemoveAll())
            segments.push_back(std::move(segment));
    }
    contours.clear();
    SegmentChainer(segments, tolerance).Chain(contours);
    for (auto& contour : closed)
        contours.push_back(std::move(contour));
    OrderByArea(contours);
}

void OrderByArea(ContourArray& contours)
{
    std::vector<std::pair<double, std::unique_ptr<CContour2D>>> sized;
    for (auto& contour : contours) {
        const double area = contour->IsClosed() ? contour->ComputeArea() : 0.0;
        sized.emplace_back(area, std::move(contour));
    }
    std::stable_sort(sized.begin(), sized.end(),
                     [](const auto& a, const auto& b) { return std::fabs(a.first) > std::fabs(b.first); });
    contours.clear();
    for (std::size_t i = 0; i < sized.size(); ++i) {
        auto& contour = sized[i].second;
        if (i > 0 && sized[i].first > REVERSE_AREA)
            contour->Reverse();
        contour->ComputeArea();
        contour->RecalcExtents();
        contours.push_back(std::move(contour));
    }
}
