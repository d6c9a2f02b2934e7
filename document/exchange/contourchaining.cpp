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
#include <span>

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

// Cells of a square grid over the plane, numbered by one key; coordinates are clamped to
// 32 bits, so that far-off points share cells, which costs time only.
class GridCells {
public:
    explicit GridCells(double size) : m_size(size > 0.0 && std::isfinite(size) ? size : 1.0) {}

    std::int64_t Cell(double v) const
    {
        constexpr double LIMIT = 2147483647.0;
        return std::int64_t(std::clamp(std::floor(v / m_size), -LIMIT, LIMIT - 1.0));
    }
    static std::uint64_t Key(std::int64_t x, std::int64_t y)
    {
        return (std::uint64_t(x + 2147483648LL) << 32) ^ std::uint64_t(y + 2147483648LL);
    }

private:
    double m_size;
};

// Values filed by a key: every key's values lie together, in the order they were
// given, and are found through a hash table of the keys' ranges, without an allocation
// per key and without sorting.
class KeyedRanges {
public:
    explicit KeyedRanges(const std::vector<std::pair<std::uint64_t, int>>& entries)
    {
        std::size_t slotCount = 16;
        while (slotCount < 2 * entries.size())
            slotCount *= 2;
        m_mask = slotCount - 1;
        m_hashShift = 64 - std::countr_zero(slotCount);
        m_slots.assign(slotCount, Slot{});
        // Count the values of each key, give each key its range, then fill the ranges.
        for (const auto& [key, value] : entries)
            ++SlotOf(key).end;
        std::size_t next = 0;
        for (Slot& slot : m_slots) {
            if (!slot.used)
                continue;
            slot.begin = next;
            next += slot.end;
            slot.end = slot.begin;
        }
        m_entries.resize(entries.size());
        for (const auto& entry : entries)
            m_entries[SlotOf(entry.first).end++] = entry;
    }

    // The entries of the key, as a range of (key, value) pairs.
    std::span<const std::pair<std::uint64_t, int>> Find(std::uint64_t key) const
    {
        const Slot* slot = FindSlot(key);
        return slot ? std::span(m_entries.data() + slot->begin, slot->end - slot->begin)
                    : std::span<const std::pair<std::uint64_t, int>>();
    }
    // Every entry, each key's together.
    const std::vector<std::pair<std::uint64_t, int>>& Entries() const { return m_entries; }

private:
    // A key's slot holds its range of entries; while they are counted, end is the count.
    struct Slot {
        std::uint64_t key = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
        bool used = false;
    };
    // The top bits of the product, which every bit of the key reaches: the cells of one
    // row or column of the grid spread over the table.
    std::size_t Hash(std::uint64_t key) const { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> m_hashShift); }
    // The key's slot, taken when the key has none yet.
    Slot& SlotOf(std::uint64_t key)
    {
        std::size_t index = Hash(key);
        while (m_slots[index].used && m_slots[index].key != key)
            index = (index + 1) & m_mask;
        Slot& slot = m_slots[index];
        slot.used = true;
        slot.key = key;
        return slot;
    }
    const Slot* FindSlot(std::uint64_t key) const
    {
        for (std::size_t index = Hash(key); m_slots[index].used; index = (index + 1) & m_mask) {
            if (m_slots[index].key == key)
                return &m_slots[index];
        }
        return nullptr;
    }

    std::vector<std::pair<std::uint64_t, int>> m_entries;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    int m_hashShift = 64;
};

// A box that would be filed in more cells than this is compared with every other box.
constexpr std::int64_t MAX_BOX_CELLS = 1024;

// For each group, the other groups whose lines its lines cover or that cover them. Only
// groups whose grown boxes overlap are compared: through a grid of cells at least as large
// as the boxes are on average, each pair in the one cell that holds the lower left corner
// of the two boxes' overlap; a box that spans very many cells (a long frame line) is
// compared with every box. Only covering pairs are kept: lines that merely cross (hatching, long frame
// lines) would otherwise fill memory with the square of their number.
std::vector<std::vector<int>> CoveringGroups(const std::vector<const CLine2D*>& lines, const LineGroups& groups)
{
    const std::size_t count = groups.first.size();
    std::vector<const CLine2D*> line(count);
    std::vector<CBox2D> boxes(count);
    CBox2D all;
    double sizes = 0.0;
    for (std::size_t g = 0; g < count; ++g) {
        line[g] = lines[std::size_t(groups.first[g])];
        boxes[g] = CBox2D(line[g]->GetStartPoint(), line[g]->GetEndPoint());
        boxes[g].Inflate(COVER_SLACK);
        sizes += std::max(boxes[g].GetWidth(), boxes[g].GetHeight());
        if (g == 0)
            all = boxes[g];
        else
            all.Union(boxes[g]);
    }
    std::vector<std::vector<int>> partners(count);
    const auto compare = [&](int first, int second) {
        if (boxes[first].Overlaps(boxes[second]) && CompareLineCover(*line[first], *line[second]) != 0) {
            partners[first].push_back(second);
            partners[second].push_back(first);
        }
    };

    const double perBox = double(std::max<std::size_t>(count, 1));
    const GridCells grid(std::max(sizes / perBox, std::sqrt(all.GetWidth() * all.GetHeight() / perBox)));
    std::vector<std::pair<std::uint64_t, int>> filed;
    std::vector<int> large;
    for (std::size_t g = 0; g < count; ++g) {
        const std::int64_t x0 = grid.Cell(boxes[g].xmin), x1 = grid.Cell(boxes[g].xmax);
        const std::int64_t y0 = grid.Cell(boxes[g].ymin), y1 = grid.Cell(boxes[g].ymax);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > MAX_BOX_CELLS) {
            large.push_back(int(g));
            continue;
        }
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t y = y0; y <= y1; ++y)
                filed.emplace_back(GridCells::Key(x, y), int(g));
    }
    const KeyedRanges cells(filed);
    const auto& entries = cells.Entries();
    for (std::size_t begin = 0; begin < entries.size();) {
        std::size_t end = begin + 1;
        while (end < entries.size() && entries[end].first == entries[begin].first)
            ++end;
        for (std::size_t a = begin; a < end; ++a) {
            for (std::size_t b = a + 1; b < end; ++b) {
                const CBox2D& first = boxes[std::size_t(entries[a].second)];
                const CBox2D& second = boxes[std::size_t(entries[b].second)];
                const std::uint64_t home = GridCells::Key(grid.Cell(std::max(first.xmin, second.xmin)),
                                                          grid.Cell(std::max(first.ymin, second.ymin)));
                if (home == entries[begin].first)
                    compare(entries[a].second, entries[b].second);
            }
        }
        begin = end;
    }

    std::vector<char> isLarge(count, 0);
    for (const int g : large)
        isLarge[std::size_t(g)] = 1;
    for (const int g : large) {
        for (int other = 0; other < int(count); ++other) {
            if (other != g && (!isLarge[std::size_t(other)] || other > g))
                compare(g, other);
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
        : m_segments(segments), m_grid(tolerance), m_toleranceSquared(tolerance * tolerance),
          m_cells(FileEnds(segments, m_grid))
    {
    }

    bool IsNear(const CPoint2D& a, const CPoint2D& b) const { return DistanceSquared(a, b) < m_toleranceSquared; }

    // The first unused segment after the index that has an end near p; -1 when none has.
    int FindNext(const CPoint2D& p, int after, const std::vector<char>& used) const
    {
        int found = -1;
        const std::int64_t cx = m_grid.Cell(p.x);
        const std::int64_t cy = m_grid.Cell(p.y);
        for (std::int64_t x = cx - 1; x <= cx + 1; ++x) {
            for (std::int64_t y = cy - 1; y <= cy + 1; ++y) {
                for (const auto& [key, i] : m_cells.Find(GridCells::Key(x, y))) {
                    if (i > after && (found < 0 || i < found) && !used[std::size_t(i)]
                        && (IsNear(m_segments[i]->GetStartPoint(), p) || IsNear(m_segments[i]->GetEndPoint(), p)))
                        found = i;
                }
            }
        }
        return found;
    }

private:
    static KeyedRanges FileEnds(const CurveArray& segments, const GridCells& grid)
    {
        std::vector<std::pair<std::uint64_t, int>> ends;
        ends.reserve(2 * segments.size());
        for (int i = 0; i < int(segments.size()); ++i) {
            for (const CPoint2D& end : {segments[i]->GetStartPoint(), segments[i]->GetEndPoint()})
                ends.emplace_back(GridCells::Key(grid.Cell(end.x), grid.Cell(end.y)), i);
        }
        return KeyedRanges(ends);
    }

    const CurveArray& m_segments;
    GridCells m_grid;
    double m_toleranceSquared;
    KeyedRanges m_cells;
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
