#include "geometry/contour2d.h"

#include "foundation/tolerance.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The pieces of a broken chain: the part before the first cut, the part between the
// cuts and the part after the second; a part that does not exist is null.
struct BrokenParts {
    std::unique_ptr<CContour2D> head;
    std::unique_ptr<CContour2D> middle;
    std::unique_ptr<CContour2D> tail;
};

// Splits the contour at p and answers the split-off part as a contour of its own; null
// when p falls on either end.
std::unique_ptr<CContour2D> SplitOff(CContour2D& contour, const CPoint2D& p)
{
    CurveArray rest;
    if (!contour.SplitAt(p, rest))
        return nullptr;
    return std::make_unique<CContour2D>(std::move(rest));
}

int Append(ContourArray& pieces, std::unique_ptr<CContour2D> piece)
{
    if (piece == nullptr)
        return 0;
    piece->RecalcExtents();
    pieces.push_back(std::move(piece));
    return 1;
}

// The pieces of a closed chain on both sides of its start become one piece that runs
// from the second cut through the start to the first cut.
void JoinAcrossStart(BrokenParts& parts)
{
    if (!parts.head || !parts.tail ||
        !parts.head->GetFirst()->GetStartPoint().IsEqual(parts.tail->GetLast()->GetEndPoint()))
        return;
    for (auto& segment : parts.head->RemoveAll())
        parts.tail->Add(std::move(segment));
    parts.head.reset();
}

} // namespace

bool CContour2D::SplitAt(const CPoint2D& p, CurveArray& rest)
{
    const int n = GetCount();
    double u = 0.0;
    GetNearestPoint(p, u);
    if (n == 0 || IsEqual(u, 0.0) || IsEqual(u, n))
        return false;

    // A cut within EPSILON of a vertex (from either side) falls on it.
    const double vertex = std::round(u);
    auto kept = m_segments.begin() + static_cast<std::ptrdiff_t>(vertex);
    if (!IsEqual(u, vertex)) {
        const int i = static_cast<int>(std::floor(u));
        const double f = u - i;
        rest.push_back(GetAt(i)->SubSegment(f, 1.0));
        m_segments[static_cast<std::size_t>(i)] = GetAt(i)->SubSegment(0.0, f);
        kept = m_segments.begin() + i + 1;
    }
    std::move(kept, m_segments.end(), std::back_inserter(rest));
    m_segments.erase(kept, m_segments.end());
    return true;
}

int CContour2D::Break(const CPoint2D& p1, const CPoint2D& p2, ContourArray& pieces, bool keepAll) const
{
    const int n = GetCount();
    double u1 = 0.0;
    double u2 = 0.0;
    CPoint2D q1 = GetNearestPoint(p1, u1);
    CPoint2D q2 = GetNearestPoint(p2, u2);
    if (u2 < u1) {
        std::swap(q1, q2);
        std::swap(u1, u2);
    }
    const bool atStart = IsZero(u1);
    const bool atEnd = IsZero(u2 - n);
    if (atStart && atEnd)
        return 0;
    const bool onePoint = IsEqual(u1, u2);
    if ((atStart || atEnd) && onePoint)
        return Append(pieces, Clone());

    BrokenParts parts;
    parts.middle = Clone();
    if (auto after = SplitOff(*parts.middle, q1)) {
        parts.head = std::move(parts.middle);
        parts.middle = std::move(after);
    }
    // Both cuts at one inner point: a split there, which removes nothing.
    if (!onePoint)
        parts.tail = SplitOff(*parts.middle, q2);
    if (!keepAll && !onePoint)
        parts.middle.reset();
    else if (IsClosed())
        JoinAcrossStart(parts);

    int count = Append(pieces, std::move(parts.head));
    count += Append(pieces, std::move(parts.middle));
    count += Append(pieces, std::move(parts.tail));
    return count;
}
