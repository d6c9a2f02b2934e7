#include "document/exchange/contourchaining.h"

#include "foundation/tolerance.h"
#include "geometry/line2d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>

namespace {

// Lines within this distance of each other's boxes may cover one another: a covered
// line's ends lie within EPSILON of the covering line.
constexpr double COVER_SLACK = 2.0 * EPSILON;
// Counter-clockwise contours after the first are reversed from this area on.
constexpr double REVERSE_AREA = 1.0;

// The line of a contour that is one line with ends that are numbers; null for any other
// contour. A line with an end that is no number neither covers nor is covered.
const CLine2D* SingleLine(const CContour2D& contour)
{
    if (contour.GetCount() != 1 || contour.GetFirst()->GetKind() != CURVE_LINE)
        return nullptr;
    const auto* line = static_cast<const CLine2D*>(contour.GetFirst());
    const CPoint2D start = line->GetStartPoint();
    const CPoint2D end = line->GetEndPoint();
    const bool finite = std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(end.x) && std::isfinite(end.y);
    return finite ? line : nullptr;
}

// Lines with the same start and end points, bit for bit, answer every covering test
// alike and cover one another, so each set of them is one group: the group is compared
// with other lines once, and its members meet one another only in the order of their
// places. A drawing with
// thousands of copies of one line would otherwise be compared pair by pair.
struct LineGroups {
    // Per contour: its group, or -1 for a contour that is not a single line.
    std::vector<int> groupOf;
    // Per group: its first line.
    std::vector<int> first;
};

LineGroups GroupEqualLines(const std::vector<const CLine2D*>& lines)
{
    LineGroups groups;
    groups.groupOf.assign(lines.size(), -1);
    std::map<std::array<std::uint64_t, 4>, int> byEnds;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CLine2D* line = lines[i];
        if (!line)
            continue;
        const CPoint2D start = line->GetStartPoint();
        const CPoint2D end = line->GetEndPoint();
        const std::array<std::uint64_t, 4> ends{std::bit_cast<std::uint64_t>(start.x), std::bit_cast<std::uint64_t>(start.y),
                                                std::bit_cast<std::uint64_t>(end.x), std::bit_cast<std::uint64_t>(end.y)};
        const int newGroup = int(groups.first.size());
        const int group = byEnds.try_emplace(ends, newGroup).first->second;
        if (group == newGroup)
            groups.first.push_back(int(i));
        groups.groupOf[i] = group;
    }
    return groups;
}

// For each group, the other groups whose lines its lines cover or that cover them. A
// sweep along x compares only groups whose grown boxes overlap, and only covering pairs
// are kept: lines that merely cross (hatching, long frame lines) would otherwise fill
// memory with the square of their number.
std::vector<std::vector<int>> CoveringGroups(const std::vector<const CLine2D*>& lines, const LineGroups& groups)
{
    const std::size_t count = groups.first.size();
    std::vector<const CLine2D*> line(count);
    std::vector<CBox2D> boxes(count);
    std::vector<int> order(count);
    for (std::size_t g = 0; g < count; ++g) {
        line[g] = lines[std::size_t(groups.first[g])];
        boxes[g] = CBox2D(line[g]->GetStartPoint(), line[g]->GetEndPoint());
        boxes[g].Inflate(COVER_SLACK);
        order[g] = int(g);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return boxes[a].xmin < boxes[b].xmin; });
    std::vector<std::vector<int>> partners(count);
    for (std::size_t a = 0; a < count; ++a) {
        const int first = order[a];
        for (std::size_t b = a + 1; b < count && boxes[order[b]].xmin <= boxes[first].xmax; ++b) {
            const int second = order[b];
            if (boxes[second].ymin <= boxes[first].ymax && boxes[first].ymin <= boxes[second].ymax
                && CompareLineCover(*line[first], *line[second]) != 0) {
                partners[first].push_back(second);
                partners[second].push_back(first);
            }
        }
    }
    return partners;
}

// The first place after p that holds a line of the group or of one of its partner
// groups; -1 when there is none. alive holds each group's places.
int NextCoveringPlace(const std::vector<std::set<int>>& alive, const std::vector<int>& partners, int group, int p)
{
    int next = -1;
    const auto consider = [&](int g) {
        const auto found = alive[std::size_t(g)].upper_bound(p);
        if (found != alive[std::size_t(g)].end() && (next < 0 || *found < next))
            next = *found;
    };
    consider(group);
    for (const int partner : partners)
        consider(partner);
    return next;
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
    for (std::size_t i = 0; i < count; ++i)
        lines[i] = SingleLine(*contours[i]);
    const LineGroups groups = GroupEqualLines(lines);
    const auto partners = CoveringGroups(lines, groups);
    // slot[p]: the contour now at place p (-1 once deleted); alive[g]: the places of the
    // lines of group g that are left.
    std::vector<int> slot(count);
    std::iota(slot.begin(), slot.end(), 0);
    std::vector<std::set<int>> alive(groups.first.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (groups.groupOf[i] >= 0)
            alive[std::size_t(groups.groupOf[i])].insert(int(i));
    }
    for (int p = 0; p < int(count); ++p) {
        const int earlier = slot[std::size_t(p)];
        if (earlier < 0 || !lines[std::size_t(earlier)])
            continue;
        const int group = groups.groupOf[std::size_t(earlier)];
        const int q = NextCoveringPlace(alive, partners[std::size_t(group)], group, p);
        if (q < 0)
            continue;
        const int later = slot[std::size_t(q)];
        alive[std::size_t(group)].erase(p);
        if (CompareLineCover(*lines[std::size_t(earlier)], *lines[std::size_t(later)]) == 1) {
            // The later line lies on the earlier one, which takes the later place.
            alive[std::size_t(groups.groupOf[std::size_t(later)])].erase(q);
            alive[std::size_t(group)].insert(q);
            slot[std::size_t(q)] = earlier;
        }
        slot[std::size_t(p)] = -1;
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
