#pragma once

#include "entities/plinerepent.h"

#include <cstdint>
#include <vector>

// An entity defined by an ordered list of points that a command supplies one by one
// (AddPoint) and then closes (FinishPoints). Its chain is derived from the points; this
// class draws them joined by lines. The reference point is the first point.
//
// Record: the entity base record, the point count (16-bit), the state (16-bit), then the
// points (x, y doubles).
class CPtArrEnt : public CPlineRepEnt {
    DECLARE_SERIAL(CPtArrEnt)
public:
    // Collection states.
    static constexpr std::int16_t STATE_NEW = -1;
    static constexpr std::int16_t STATE_COLLECTING = 0;
    static constexpr std::int16_t STATE_FINISHED = 1;

    CPtArrEnt() = default;
    explicit CPtArrEnt(std::uint16_t kind) : CPlineRepEnt(kind) {}
    ~CPtArrEnt() override;

    // More than 65535 points cannot be stored and fail with CArchiveException.
    void Serialize(CArchive& archive) override;

    // The chain's box, at least 2 x 2; without a chain the points' box.
    void RecalcExtents() override;
    void Move(double dx, double dy) override;
    // The points turn; the reference point stays.
    void Rotate(double angle, const CPoint2D& centre) override;
    // About the horizontal (axis 0) or the vertical (any other axis) line through the box
    // centre; nothing without points.
    void Mirror(double axisAngle) override;
    void Scale(const CPoint2D& centre, double factor) override;
    // The points, in order.
    int GetEditPoints(std::vector<CPoint2D>& points) const override;
    // The points are replaced by the array's.
    void SetEditPoints(const std::vector<CPoint2D>& points, int index) override;

    // Appends the point; the first one is also the reference point.
    virtual void AddPoint(const CPoint2D& point);
    // Ends the collection: the reference point becomes the first point and the extents
    // are computed.
    virtual void FinishPoints();

    const std::vector<CPoint2D>& GetPoints() const { return m_points; }
    std::int16_t GetState() const { return m_state; }

    // The entity that a piece of the chain left by Break or Trim becomes, with this
    // entity's layer and properties: a line, an arc or a polyline for fewer than four
    // segments, else an entity of this class through points along the piece.
    std::unique_ptr<CEntity> EntityFromPiece(const CContour2D& piece) const;

protected:
    // The points and properties of the source, finished; the class finishes the copy.
    CPtArrEnt(const CPtArrEnt& other);

    // An open chain of lines through the points (lines shorter than 0.001 left out).
    bool BuildChain() const override;
    // Removes the part of the chain between the points; pieces shorter than 0.001 are
    // dropped.
    bool DoBreak(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const override;
    // Removes the part of the chain that holds the pick, up to the crossings with the
    // boundary on either side of it.
    void DoTrim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const override;

    // A new, empty entity of this class for a piece of at least four segments, and the
    // points it is to run through.
    virtual std::unique_ptr<CPtArrEnt> MakePieceEntity(const CContour2D& piece, std::vector<CPoint2D>& points) const;

private:
    std::vector<CPoint2D> m_points;
    std::int16_t m_state = STATE_NEW;
};
