#include "document/exchange/contourchaining.h"

#include "foundation/tolerance.h"
#include "geometry/line2d.h"
#include "platform/largearray.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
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
    LargeVector<int> groupOf;
    // Per group: its first line.
    LargeVector<int> first;
};

LineGroups GroupEqualLines(const LargeVector<const CLine2D*>& lines)
{
    using Ends = std::array<std::uint64_t, 4>;
    LineGroups groups;
    groups.groupOf.assign(lines.size(), -1);
    // Each group's ends, found through an open-addressing table of group numbers (-1 for
    // a free slot) with at most one slot in two taken. There is at most one group a line;
    // the room reserved for groups that never come is never touched.
    const auto lineCount = std::size_t(std::count_if(lines.begin(), lines.end(), [](auto* line) { return line; }));
    LargeVector<Ends> groupEnds;
    groupEnds.reserve(lineCount);
    groups.first.reserve(lineCount);
    std::size_t slotCount = 16;
    while (slotCount < 2 * lineCount)
        slotCount *= 2;
    const int shift = 64 - std::countr_zero(slotCount);
    LargeVector<int> table(slotCount, -1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CLine2D* line = lines[i];
        if (!line)
            continue;
        const CPoint2D start = line->GetStartPoint();
        const CPoint2D end = line->GetEndPoint();
        const Ends ends{std::bit_cast<std::uint64_t>(start.x), std::bit_cast<std::uint64_t>(start.y),
                        std::bit_cast<std::uint64_t>(end.x), std::bit_cast<std::uint64_t>(end.y)};
        std::uint64_t hash = 0;
        for (const std::uint64_t word : ends)
            hash = (hash ^ word ^ (word >> 29)) * 0x9E3779B97F4A7C15ull;
        std::size_t index = std::size_t(hash >> shift);
        while (table[index] >= 0 && groupEnds[std::size_t(table[index])] != ends)
            index = (index + 1) & (slotCount - 1);
        if (table[index] < 0) {
            table[index] = int(groupEnds.size());
            groupEnds.push_back(ends);
            groups.first.push_back(int(i));
        }
        groups.groupOf[i] = table[index];
    }
    return groups;
}

// Cells of a square grid over the plane, numbered by one key; coordinates are clamped to
// 32 bits, so that far-off points share cells, which costs time only.
class GridCells {
public:
    explicit GridCells(double size) : m_size(size > 0.0 && std::isfinite(size) ? size : 1.0) {}

    // A number that is no number falls in cell 0.
    std::int64_t Cell(double v) const
    {
        constexpr double LIMIT = 2147483647.0;
        const double cell = std::floor(v / m_size);
        return std::isnan(cell) ? 0 : std::int64_t(std::clamp(cell, -LIMIT, LIMIT - 1.0));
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
// per key and without sorting. The keys' ranges follow one another in the order the keys
// first came, so that keys given close together find their values close together. Only
// what the one use asks for is kept: the table and the entries' ranges cost a pass over
// memory each and take more room than the values themselves.
class KeyedRanges {
    // How many entries ahead their slots are fetched.
    static constexpr std::size_t LOOK_AHEAD = 16;

public:
    enum class Use {
        // Every key's values in the order the keys first came (ForEachKey).
        KeysInOrder,
        // The values of any key (Find) and of the key of any entry (ValuesOfEntry).
        Lookup,
    };

    KeyedRanges(const LargeVector<std::pair<std::uint64_t, int>>& entries, Use use)
    {
        // At most two slots in three are taken, even when every key differs.
        std::size_t slotCount = 16;
        while (2 * slotCount < 3 * entries.size())
            slotCount *= 2;
        m_mask = slotCount - 1;
        m_hashShift = 64 - std::countr_zero(slotCount);
        m_slots.assign(slotCount, Slot{});
        const bool lookup = use == Use::Lookup;
        if (lookup)
            m_marks.assign(slotCount / 16, 0);
        // Count the values of each key, give each key its range, then fill the ranges.
        // The slots of the entries a few ahead are fetched while one is filed: the slots
        // of neighbouring entries lie scattered over the table.
        const std::size_t count = entries.size();
        LargeVector<std::uint32_t> slotOfEntry(count);
        LargeVector<std::uint32_t> firstCome;
        for (std::size_t e = 0; e < count; ++e) {
            if (e + LOOK_AHEAD < count) {
                const std::uint64_t ahead = entries[e + LOOK_AHEAD].first;
                __builtin_prefetch(&m_slots[Hash(ahead)]);
                if (lookup)
                    __builtin_prefetch(&m_marks[MarkOf(ahead) / 64]);
            }
            const std::uint64_t key = entries[e].first;
            Slot& slot = SlotOf(key);
            slotOfEntry[e] = std::uint32_t(&slot - m_slots.data());
            if (slot.end++ == 0)
                firstCome.push_back(slotOfEntry[e]);
            if (lookup) {
                const std::size_t mark = MarkOf(key);
                m_marks[mark / 64] |= std::uint64_t(1) << (mark % 64);
            }
        }
        std::uint32_t next = 1;
        for (const std::uint32_t index : firstCome) {
            Slot& slot = m_slots[index];
            slot.begin = next;
            next += slot.end;
            slot.end = slot.begin;
        }
        m_values.resize(count);
        for (std::size_t e = 0; e < count; ++e) {
            if (e + LOOK_AHEAD < count)
                __builtin_prefetch(&m_slots[slotOfEntry[e + LOOK_AHEAD]]);
            m_values[m_slots[slotOfEntry[e]].end++ - 1] = entries[e].second;
        }
        if (!lookup) {
            m_keysInOrder.reserve(firstCome.size());
            for (const std::uint32_t index : firstCome)
                m_keysInOrder.push_back(m_slots[index]);
            m_slots = {};
            return;
        }
        m_entryRanges.resize(count);
        for (std::size_t e = 0; e < count; ++e) {
            if (e + LOOK_AHEAD < count)
                __builtin_prefetch(&m_slots[slotOfEntry[e + LOOK_AHEAD]]);
            const Slot& slot = m_slots[slotOfEntry[e]];
            m_entryRanges[e] = {slot.begin, slot.end};
        }
    }

    // The values of the key of the entry given at that place: found without a look into
    // the table, whose slots lie scattered over memory. For Use::Lookup.
    std::span<const int> ValuesOfEntry(std::size_t entry) const
    {
        const auto [begin, end] = m_entryRanges[entry];
        return std::span(m_values.data() + (begin - 1), end - begin);
    }

    // The values of the key. For Use::Lookup.
    std::span<const int> Find(std::uint64_t key) const
    {
        // Most keys looked for have no values: the marks, four bits a slot and small enough
        // to stay in the cache, tell most of them without a look into the table.
        const std::size_t mark = MarkOf(key);
        if ((m_marks[mark / 64] & (std::uint64_t(1) << (mark % 64))) == 0)
            return {};
        const Slot* slot = FindSlot(key);
        return slot ? Values(*slot) : std::span<const int>();
    }
    // Calls f(key, values) for every key, in the order the keys first came: values given
    // close together are met close together. For Use::KeysInOrder.
    template <typename F>
    void ForEachKey(F&& f) const
    {
        for (const Slot& slot : m_keysInOrder)
            f(slot.key, Values(slot));
    }

private:
    // A key's slot holds its range of values, counted from 1 so that a taken slot never
    // ends at 0; while the values are counted, end is the count.
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        bool IsUsed() const { return end != 0; }
    };
    std::span<const int> Values(const Slot& slot) const
    {
        return std::span(m_values.data() + (slot.begin - 1), slot.end - slot.begin);
    }
    // The top bits of the product, which every bit of the key reaches: the cells of one
    // row or column of the grid spread over the table.
    std::size_t Hash(std::uint64_t key) const { return std::size_t((key * 0x9E3779B97F4A7C15ull) >> m_hashShift); }
    // The key's mark: four marks a slot, placed by another product than the slot.
    std::size_t MarkOf(std::uint64_t key) const
    {
        return std::size_t((key * 0xC2B2AE3D27D4EB4Full) >> (m_hashShift - 2));
    }
    // The key's slot, taken when the key has none yet.
    Slot& SlotOf(std::uint64_t key)
    {
        std::size_t index = Hash(key);
        while (m_slots[index].IsUsed() && m_slots[index].key != key)
            index = (index + 1) & m_mask;
        Slot& slot = m_slots[index];
        slot.key = key;
        return slot;
    }
    const Slot* FindSlot(std::uint64_t key) const
    {
        for (std::size_t index = Hash(key); m_slots[index].IsUsed(); index = (index + 1) & m_mask) {
            if (m_slots[index].key == key)
                return &m_slots[index];
        }
        return nullptr;
    }

    LargeVector<int> m_values;
    // Per entry given, the range of its key's values.
    LargeVector<std::pair<std::uint32_t, std::uint32_t>> m_entryRanges;
    // The slots of the keys in the order the keys first came.
    LargeVector<Slot> m_keysInOrder;
    LargeVector<Slot> m_slots;
    LargeVector<std::uint64_t> m_marks;
    std::size_t m_mask = 0;
    int m_hashShift = 64;
};

// For each group, the other groups whose lines its lines cover or that cover them, all
// in one array, group after group.
class CoverPartners {
public:
    // From the covering pairs, each given once.
    CoverPartners(std::size_t groupCount, const std::vector<std::pair<int, int>>& pairs)
        : m_begin(groupCount + 1, 0), m_partners(2 * pairs.size())
    {
        for (const auto& [first, second] : pairs) {
            ++m_begin[std::size_t(first) + 1];
            ++m_begin[std::size_t(second) + 1];
        }
        std::partial_sum(m_begin.begin(), m_begin.end(), m_begin.begin());
        LargeVector<int> filled(m_begin.begin(), m_begin.end() - 1);
        for (const auto& [first, second] : pairs) {
            m_partners[std::size_t(filled[std::size_t(first)]++)] = second;
            m_partners[std::size_t(filled[std::size_t(second)]++)] = first;
        }
    }

    std::span<const int> Of(int group) const
    {
        const auto g = std::size_t(group);
        return std::span(m_partners.data() + m_begin[g], std::size_t(m_begin[g + 1] - m_begin[g]));
    }

private:
    LargeVector<int> m_begin;
    std::vector<int> m_partners;
};

// A box that would be filed in more cells than this is compared with every other box.
constexpr std::int64_t MAX_BOX_CELLS = 1024;

// For each group, the other groups whose lines its lines cover or that cover them. Only
// groups whose grown boxes overlap are compared: through a grid of cells at least as large
// as the boxes are on average, each pair in the one cell that holds the lower left corner
// of the two boxes' overlap; a box that spans very many cells (a long frame line) is
// compared with every box. Only covering pairs are kept: lines that merely cross (hatching, long frame
// lines) would otherwise fill memory with the square of their number.
CoverPartners CoveringGroups(const LargeVector<const CLine2D*>& lines, const LineGroups& groups)
{
    const std::size_t count = groups.first.size();
    LargeVector<const CLine2D*> line(count);
    LargeVector<CBox2D> boxes(count);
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
    std::vector<std::pair<int, int>> covering;
    const auto compare = [&](int first, int second) {
        if (boxes[first].Overlaps(boxes[second]) && CompareLineCover(*line[first], *line[second]) != 0)
            covering.emplace_back(first, second);
    };

    const double perBox = double(std::max<std::size_t>(count, 1));
    const GridCells grid(std::max(sizes / perBox, std::sqrt(all.GetWidth() * all.GetHeight() / perBox)));
    // The cells of each box are counted first, so that the entries take their memory once.
    const auto cellsOf = [&](std::size_t g) {
        return (grid.Cell(boxes[g].xmax) - grid.Cell(boxes[g].xmin) + 1)
               * (grid.Cell(boxes[g].ymax) - grid.Cell(boxes[g].ymin) + 1);
    };
    std::size_t filedCount = 0;
    for (std::size_t g = 0; g < count; ++g) {
        if (const std::int64_t cells = cellsOf(g); cells <= MAX_BOX_CELLS)
            filedCount += std::size_t(cells);
    }
    LargeVector<std::pair<std::uint64_t, int>> filed;
    filed.reserve(filedCount);
    std::vector<int> large;
    for (std::size_t g = 0; g < count; ++g) {
        if (cellsOf(g) > MAX_BOX_CELLS) {
            large.push_back(int(g));
            continue;
        }
        const std::int64_t x0 = grid.Cell(boxes[g].xmin), x1 = grid.Cell(boxes[g].xmax);
        const std::int64_t y0 = grid.Cell(boxes[g].ymin), y1 = grid.Cell(boxes[g].ymax);
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t y = y0; y <= y1; ++y)
                filed.emplace_back(GridCells::Key(x, y), int(g));
    }
    KeyedRanges(filed, KeyedRanges::Use::KeysInOrder).ForEachKey([&](std::uint64_t cell, std::span<const int> here) {
        for (std::size_t a = 0; a < here.size(); ++a) {
            for (std::size_t b = a + 1; b < here.size(); ++b) {
                const CBox2D& first = boxes[std::size_t(here[a])];
                const CBox2D& second = boxes[std::size_t(here[b])];
                const std::uint64_t home = GridCells::Key(grid.Cell(std::max(first.xmin, second.xmin)),
                                                          grid.Cell(std::max(first.ymin, second.ymin)));
                if (home == cell)
                    compare(here[a], here[b]);
            }
        }
    });

    std::vector<char> isLarge(count, 0);
    for (const int g : large)
        isLarge[std::size_t(g)] = 1;
    for (const int g : large) {
        for (int other = 0; other < int(count); ++other) {
            if (other != g && (!isLarge[std::size_t(other)] || other > g))
                compare(g, other);
        }
    }
    return CoverPartners(count, covering);
}

// The first place after p that holds a line of the group or of one of its partner
// groups; -1 when there is none. placesOf(g) holds the places of group g.
template <typename PlacesOf>
int NextCoveringPlace(const PlacesOf& placesOf, std::span<const int> partners, int group, int p)
{
    int next = -1;
    const auto consider = [&](int g) {
        const std::set<int>& places = placesOf(g);
        const auto found = places.upper_bound(p);
        if (found != places.end() && (next < 0 || *found < next))
            next = *found;
    };
    consider(group);
    for (const int partner : partners)
        consider(partner);
    return next;
}

// The segments' end points filed by cells twice as large as the tolerance, so that the
// points near a point are found in the two by two cells (rarely three) its reach
// touches. The end points are kept beside the cells: a segment's ends do not change
// while it is unused, and only unused segments are looked for.
class EndpointGrid {
public:
    EndpointGrid(const CurveArray& segments, double tolerance)
        : m_ends(EndsOf(segments)), m_grid(2.0 * tolerance), m_tolerance(tolerance),
          m_toleranceSquared(tolerance * tolerance), m_cells(FileEnds(m_ends, m_grid))
    {
    }

    bool IsNear(const CPoint2D& a, const CPoint2D& b) const { return DistanceSquared(a, b) < m_toleranceSquared; }

    // The end of a segment: twice its index, plus one for its end point.
    static int EndOf(int segment, bool endPoint) { return 2 * segment + (endPoint ? 1 : 0); }

    // The first unused segment after the index that has an end near p; -1 when none has.
    // p lies at or next to the end `home`, whose cell's segments are known without a look
    // into the table.
    int FindNext(const CPoint2D& p, int home, int after, const LargeVector<char>& used) const
    {
        const auto& [homeStart, homeEnd] = m_ends[std::size_t(home / 2)];
        const CPoint2D& homePoint = home % 2 == 0 ? homeStart : homeEnd;
        const std::uint64_t homeCell = GridCells::Key(m_grid.Cell(homePoint.x), m_grid.Cell(homePoint.y));
        // A little more than the tolerance, so that rounding cannot leave out a cell that
        // holds a near point, even far from the origin; an end at infinity is near nothing.
        double reach = m_tolerance * (1.0 + 1e-6) + 4.0 * DBL_EPSILON * std::max(std::fabs(p.x), std::fabs(p.y));
        if (!std::isfinite(reach))
            reach = m_tolerance;
        int found = -1;
        const std::int64_t x1 = m_grid.Cell(p.x + reach);
        const std::int64_t y0 = m_grid.Cell(p.y - reach);
        const std::int64_t y1 = m_grid.Cell(p.y + reach);
        for (std::int64_t x = m_grid.Cell(p.x - reach); x <= x1; ++x) {
            for (std::int64_t y = y0; y <= y1; ++y) {
                const std::uint64_t cell = GridCells::Key(x, y);
                for (const int i : cell == homeCell ? m_cells.ValuesOfEntry(std::size_t(home)) : m_cells.Find(cell)) {
                    const auto& [start, end] = m_ends[std::size_t(i)];
                    if (i > after && (found < 0 || i < found) && !used[std::size_t(i)]
                        && (IsNear(start, p) || IsNear(end, p)))
                        found = i;
                }
            }
        }
        return found;
    }

private:
    using Ends = std::pair<CPoint2D, CPoint2D>;

    static LargeVector<Ends> EndsOf(const CurveArray& segments)
    {
        LargeVector<Ends> ends;
        ends.reserve(segments.size());
        for (const auto& segment : segments)
            ends.emplace_back(segment->GetStartPoint(), segment->GetEndPoint());
        return ends;
    }
    static KeyedRanges FileEnds(const LargeVector<Ends>& ends, const GridCells& grid)
    {
        LargeVector<std::pair<std::uint64_t, int>> filed;
        filed.reserve(2 * ends.size());
        for (int i = 0; i < int(ends.size()); ++i) {
            for (const CPoint2D& end : {ends[std::size_t(i)].first, ends[std::size_t(i)].second})
                filed.emplace_back(GridCells::Key(grid.Cell(end.x), grid.Cell(end.y)), i);
        }
        return KeyedRanges(filed, KeyedRanges::Use::Lookup);
    }

    LargeVector<Ends> m_ends;
    GridCells m_grid;
    double m_tolerance;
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
            m_chainEnd = EndpointGrid::EndOf(seed, true);
            // The last segment has nothing after it to join and stays as it is.
            if (seed + 1 < count)
                Grow(*chain, seed);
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
            m_chainEnd = EndpointGrid::EndOf(seed, false);
            turned = true;
        }
    }

    int Find(const CContour2D& chain, int after) const
    {
        return m_grid.FindNext(chain.GetLast()->GetEndPoint(), m_chainEnd, after, m_used);
    }

    // Appends the segment, turned round when its end meets the chain; true when the chain
    // has closed.
    bool Append(CContour2D& chain, int index)
    {
        m_used[std::size_t(index)] = 1;
        std::unique_ptr<CCurve2D> segment = std::move(m_segments[std::size_t(index)]);
        const bool turn = m_grid.IsNear(segment->GetEndPoint(), chain.GetLast()->GetEndPoint());
        if (turn)
            segment->Reverse();
        m_chainEnd = EndpointGrid::EndOf(index, !turn);
        chain.AddJoined(std::move(segment));
        return m_grid.IsNear(chain.GetLast()->GetEndPoint(), chain.GetFirst()->GetStartPoint()) && chain.Close();
    }

    CurveArray& m_segments;
    EndpointGrid m_grid;
    LargeVector<char> m_used;
    // The segment end that the chain's end was taken from (see EndpointGrid::EndOf).
    int m_chainEnd = 0;
};

} // namespace

void RemoveCoveredLines(ContourArray& contours)
{
    const std::size_t count = contours.size();
    if (count < 2)
        return;
    LargeVector<const CLine2D*> lines(count, nullptr);
    for (std::size_t i = 0; i < count; ++i)
        lines[i] = SingleLine(*contours[i]);
    const LineGroups groups = GroupEqualLines(lines);
    const CoverPartners partners = CoveringGroups(lines, groups);
    // A line alone in its group and without partners covers nothing and is covered by
    // nothing: it keeps its place and needs no record of places.
    LargeVector<int> members(groups.first.size(), 0);
    for (const int group : groups.groupOf) {
        if (group >= 0)
            ++members[std::size_t(group)];
    }
    const auto isAlone = [&](int group) { return members[std::size_t(group)] == 1 && partners.Of(group).empty(); };
    // slot[p]: the contour now at place p (-1 once deleted); the places of the lines of
    // each group not alone that are left, found through its record's index (a group's
    // partners are not alone either).
    LargeVector<int> slot(count);
    std::iota(slot.begin(), slot.end(), 0);
    LargeVector<int> record(groups.first.size(), -1);
    std::vector<std::set<int>> places;
    for (std::size_t i = 0; i < count; ++i) {
        const int group = groups.groupOf[i];
        if (group < 0 || isAlone(group))
            continue;
        if (record[std::size_t(group)] < 0) {
            record[std::size_t(group)] = int(places.size());
            places.emplace_back();
        }
        places[std::size_t(record[std::size_t(group)])].insert(int(i));
    }
    const auto placesOf = [&](int group) -> std::set<int>& { return places[std::size_t(record[std::size_t(group)])]; };
    std::size_t removed = 0;
    for (int p = 0; p < int(count); ++p) {
        const int earlier = slot[std::size_t(p)];
        if (earlier < 0 || !lines[std::size_t(earlier)])
            continue;
        const int group = groups.groupOf[std::size_t(earlier)];
        if (isAlone(group))
            continue;
        const int q = NextCoveringPlace(placesOf, partners.Of(group), group, p);
        if (q < 0)
            continue;
        const int later = slot[std::size_t(q)];
        placesOf(group).erase(p);
        if (CompareLineCover(*lines[std::size_t(earlier)], *lines[std::size_t(later)]) == 1) {
            // The later line lies on the earlier one, which takes the later place.
            placesOf(groups.groupOf[std::size_t(later)]).erase(q);
            placesOf(group).insert(q);
            slot[std::size_t(q)] = earlier;
        }
        slot[std::size_t(p)] = -1;
        ++removed;
    }
    // A line moves only where another is removed.
    if (removed == 0)
        return;
    ContourArray kept;
    kept.reserve(count - removed);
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
    segments.reserve(contours.size());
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
    // The contours are renewed in their own order, in which they lie in memory, and only
    // their places are sorted.
    const std::size_t count = contours.size();
    LargeVector<double> areas(count);
    for (std::size_t i = 0; i < count; ++i)
        areas[i] = contours[i]->ComputeArea();
    LargeVector<std::pair<double, std::uint32_t>> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = {std::fabs(areas[i]), std::uint32_t(i)};
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    for (std::size_t i = 0; i < count; ++i) {
        auto& contour = contours[i];
        // The area of a contour left as it is was renewed above.
        if (i != order.front().second && areas[i] > REVERSE_AREA) {
            contour->Reverse();
            contour->ComputeArea();
        }
        contour->RecalcExtents();
    }
    ContourArray sorted;
    sorted.reserve(count);
    for (const auto& [size, index] : order)
        sorted.push_back(std::move(contours[index]));
    contours = std::move(sorted);
}
