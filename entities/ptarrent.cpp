/*
 * Keeps an ordered list of points and derives the cached chain from it as an open run of lines,
 * which feeds the chain-based operations inherited from CPlineRepEnt. A command fills the list
 * through AddPoint, which sets the collecting state and drops the chain. FinishPoints then marks
 * the list finished, sets the reference point and computes the extents. Geometric edits change
 * m_points and then call Update or DropChain, so the next GetChain rebuilds from the points. Break
 * and trim turn the remaining pieces back into entities through EntityFromPiece, which chooses
 * between a standard entity and a new entity of this class.
 */
#include "entities/ptarrent.h"

#include "entities/entpline.h"
#include "foundation/tolerance.h"
#include "geometry/contour2d.h"
#include "geometry/extendedintersect.h"
#include "geometry/pointarray.h"

#include <cmath>
#include <limits>
#include <string>

IMPLEMENT_SERIAL(CPtArrEnt, 1)

namespace {
// Pieces of fewer segments become lines, arcs or polylines.
constexpr int MIN_PIECE_SEGMENTS = 4;
// The count is written as a 16-bit word, so 65535 is the largest list Serialize can store.
constexpr std::size_t MAX_POINT_COUNT = std::numeric_limits<std::uint16_t>::max();

// Only the parameter along the contour is wanted; the nearest point itself is discarded. It orders
// crossings and the pick along the chain.
double ParameterOf(const CContour2D& contour, const CPoint2D& p)
{
    double t = 0.0;
    contour.GetNearestPoint(p, t);
    return t;
}
} // namespace

// A copy starts finished whatever the source's state, and it takes the first copied point as its
// reference point.
CPtArrEnt::CPtArrEnt(const CPtArrEnt& other) : CPlineRepEnt(other), m_points(other.m_points), m_state(STATE_FINISHED)
{
    if (!m_points.empty())
        StoreRefPoint(m_points.front());
}

CPtArrEnt::~CPtArrEnt() = default;

void CPtArrEnt::Serialize(CArchive& archive)
{
    CEntity::Serialize(archive);
    if (archive.IsStoring()) {
        // Checked before the count is written, so a list too long for the count word fails instead
        // of being stored with a cut-down count.
        if (m_points.size() > MAX_POINT_COUNT)
            throw CArchiveException(CArchiveException::badData, "A point list holds at most 65535 points, not "
                                                                     + std::to_string(m_points.size()));
        archive << std::uint16_t(m_points.size()) << m_state;
        for (CPoint2D& p : m_points)
            p.Serialize(archive);
        return;
    }
    std::uint16_t count = 0;
    archive >> count >> m_state;
    // The points load into a local vector and replace m_points only after all of them are read, so
    // a throw partway leaves the old points.
    std::vector<CPoint2D> points;
    for (std::uint16_t i = 0; i < count; ++i) {
        CPoint2D p;
        p.Serialize(archive);
        points.push_back(p);
    }
    m_points = std::move(points);
    // The old chain described the old points; dropping it makes the next GetChain rebuild from the
    // loaded ones.
    DropChain();
}

bool CPtArrEnt::BuildChain() const
{
    // Answers true for any list, an empty one included; callers that need segments test GetCount.
    SetChain(std::make_unique<CContour2D>(m_points, false));
    return true;
}

void CPtArrEnt::RecalcExtents()
{
    // When the chain gives no extents, the points' own box serves; with no points at all, the base
    // computation serves.
    if (!TakeChainExtents()) {
        if (m_points.empty()) {
            CEntity::RecalcExtents();
            return;
        }
        CBox2D box;
        GetPointsExtents(m_points, box);
        SetExtents(box);
    }
    // Reached from the chain path and the point-box path, but not from the empty path, which
    // returns early.
    EnsureMinExtents();
}

void CPtArrEnt::Move(double dx, double dy)
{
    CEntity::Move(dx, dy);
    MovePoints(m_points, dx, dy);
    Update();
}

void CPtArrEnt::Rotate(double angle, const CPoint2D& centre)
{
    // Only the points turn. CEntity::Rotate is not called, so the base's data, the reference point
    // among them, stays where it was.
    for (CPoint2D& p : m_points)
        RotatePointAbout(centre, p, angle);
    Update();
}

void CPtArrEnt::Mirror(double axisAngle)
{
    if (m_points.empty())
        return;
    // The centre is taken before any point moves, so every point reflects across the same line.
    const CPoint2D c = GetCenter();
    const bool aboutHorizontal = MirrorsAboutHorizontal(axisAngle);
    for (CPoint2D& p : m_points)
        p = MirrorThrough(p, c, aboutHorizontal);
    Update();
}

void CPtArrEnt::Scale(const CPoint2D& centre, double factor)
{
    // Update runs only when ScalePoints reports a change.
    if (ScalePoints(m_points, centre, factor))
        Update();
}

int CPtArrEnt::GetEditPoints(std::vector<CPoint2D>& points) const
{
    points = m_points;
    return int(points.size());
}

void CPtArrEnt::SetEditPoints(const std::vector<CPoint2D>& points, int /*index*/)
{
    // The whole list is replaced; the index of the edited point is not used.
    m_points = points;
    Update();
}

void CPtArrEnt::AddPoint(const CPoint2D& point)
{
    m_points.push_back(point);
    // The first point becomes the reference point at once, so the entity has one while points are
    // still being collected.
    if (m_points.size() == 1)
        StoreRefPoint(point);
    m_state = STATE_COLLECTING;
    DropChain();
}

void CPtArrEnt::FinishPoints()
{
    m_state = STATE_FINISHED;
    if (!m_points.empty())
        StoreRefPoint(m_points.front());
    // The chain is dropped before RecalcExtents, so the extents come from a chain rebuilt with
    // every collected point.
    DropChain();
    RecalcExtents();
}

std::unique_ptr<CPtArrEnt> CPtArrEnt::MakePieceEntity(const CContour2D& piece, std::vector<CPoint2D>& points) const
{
    // The piece's start point comes first, then each segment's end point, so n segments give n + 1
    // points: four lines give five points. The piece must hold at least one segment.
    points = {piece.GetFirst()->GetStartPoint()};
    for (int i = 0; i < piece.GetCount(); ++i)
        points.push_back(piece.GetAt(i)->GetEndPoint());
    // Only the kind carries over; the caller adds the points and the properties.
    return std::make_unique<CPtArrEnt>(GetKind());
}

std::unique_ptr<CEntity> CPtArrEnt::EntityFromPiece(const CContour2D& piece) const
{
    // A piece of fewer than four segments becomes a standard entity built from a clone. Four or
    // more become a point-list entity of this class.
    if (piece.GetCount() < MIN_PIECE_SEGMENTS) {
        std::unique_ptr<CEntity> entity = CreateEntityFromContour(piece.Clone());
        if (entity)
            entity->CopyProperties(*this);
        return entity;
    }
    std::vector<CPoint2D> points;
    std::unique_ptr<CPtArrEnt> entity = MakePieceEntity(piece, points);
    // Points go in through AddPoint, so an override sees each one. FinishPoints runs after
    // CopyProperties and sets the reference point and the extents last.
    for (const CPoint2D& p : points)
        entity->AddPoint(p);
    entity->CopyProperties(*this);
    entity->FinishPoints();
    return entity;
}

bool CPtArrEnt::DoBreak(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const
{
    const CContour2D* chain = GetChain();
    if (chain == nullptr || chain->GetCount() == 0)
        return false;
    ContourArray remaining;
    chain->Break(first, second, remaining, false);
    for (const auto& piece : remaining) {
        // Pieces whose length IsZeroLoose takes as zero are skipped rather than turned into
        // degenerate entities.
        if (IsZeroLoose(piece->GetLength()))
            continue;
        if (std::unique_ptr<CEntity> entity = EntityFromPiece(*piece))
            pieces.push_back(std::move(entity));
    }
    return true;
}

void CPtArrEnt::DoTrim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const
{
    const CContour2D* chain = GetChain();
    if (chain == nullptr || chain->GetCount() == 0)
        return;
    // The pick's position along the chain decides which side of each crossing is removed.
    const double tPick = ParameterOf(*chain, pick);
    const std::unique_ptr<CContour2D> edge = CreateContour(boundary);
    if (edge == nullptr)
        return;
    std::vector<CPoint2D> crossings;
    if (IntersectContours(*chain, *edge, crossings) == 0)
        return;

    // With one crossing, the chain splits there, the side holding the pick is dropped and the
    // other side is kept. A crossing at t 2.5 with the pick at t 3.1 keeps before, the part up to
    // the crossing.
    if (crossings.size() == 1) {
        const CPoint2D c = crossings.front();
        std::unique_ptr<CContour2D> before = chain->Clone();
        const double t = ParameterOf(*before, c);
        CurveArray rest;
        // If the split fails, no piece is produced.
        if (!before->SplitAt(c, rest))
            return;
        auto after = std::make_unique<CContour2D>(std::move(rest));
        before->RecalcExtents();
        const CContour2D& kept = tPick > t ? *before : *after;
        if (std::unique_ptr<CEntity> entity = EntityFromPiece(kept))
            pieces.push_back(std::move(entity));
        return;
    }

    // The cut runs between the nearest crossings on either side of the pick, or from
    // the chain's end where there is none on that side.
    double tA = 0.0;
    // tB starts at the segment count, used as the parameter of the chain's end; tA starts at 0,
    // its start. With crossings at 1.2, 2.7 and 4.5 and the pick at 3.0, tA becomes 2.7 and tB
    // becomes 4.5.
    double tB = chain->GetCount();
    for (const CPoint2D& c : crossings) {
        const double t = ParameterOf(*chain, c);
        // The comparisons are strict, so a crossing exactly at the pick, or at parameter 0, never
        // moves a bound.
        if (t < tPick && t > tA)
            tA = t;
        if (t > tPick && t < tB)
            tB = t;
    }
    // Where one side of the pick has no crossing, the cut runs to that end of the chain, so only
    // the other side survives.
    DoBreak(chain->PointAt(tA), chain->PointAt(tB), pieces);
}
