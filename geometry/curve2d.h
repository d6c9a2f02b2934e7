#pragma once

#include "geometry/point2d.h"
#include "geometry/vector3d.h"
#include "platform/smallblockpool.h"

#include <memory>
#include <vector>

class CArchive;
class CCurve2D;

// Kinds of segment; the contour archive stores them as 16-bit words.
inline constexpr int CURVE_LINE = 1;
inline constexpr int CURVE_ARC = 2;

// Owned segments in chain order.
using CurveArray = std::vector<std::unique_ptr<CCurve2D>>;

// A straight or circular piece of geometry. Callers work through this interface and ask
// GetKind where lines and arcs behave differently. A segment's parameter runs from 0 at
// its start to 1 at its end; values outside lie beyond the ends.
class CCurve2D {
public:
    virtual ~CCurve2D() = default;

    // Segments take their memory from the small-block pool: an imported or traced
    // drawing holds a million of them.
    static void* operator new(std::size_t size) { return AllocateSmallBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeSmallBlock(block, size); }

    // A new default segment of that kind; null for a kind without a segment class.
    static std::unique_ptr<CCurve2D> Create(int kind);

    virtual std::unique_ptr<CCurve2D> Clone() const = 0;
    virtual int GetKind() const = 0;
    // The start of a line, the centre of an arc.
    virtual CPoint2D GetRefPoint() const = 0;
    virtual CPoint2D GetStartPoint() const = 0;
    virtual CPoint2D GetEndPoint() const = 0;
    virtual double GetLength() const = 0;
    virtual void Move(double dx, double dy) = 0;
    // Scales about the origin.
    virtual void Scale(double factor) = 0;
    virtual bool IsPointOn(const CPoint2D& p) const = 0;
    // Runs the other way over the same points.
    virtual void Reverse() = 0;
    // The direction of travel at the start or the end: for a line end - start (not
    // normalised, the same at both ends).
    virtual CVector3D GetDirection(bool atStart) const;
    virtual void SetStartPoint(const CPoint2D& p) = 0;
    virtual void SetEndPoint(const CPoint2D& p) = 0;
    // The segment's fields without tag or version.
    virtual void Serialize(CArchive& archive) = 0;
    virtual double GetParameter(const CPoint2D& p) const = 0;
    virtual CPoint2D GetNearestPoint(const CPoint2D& p) const = 0;
    virtual CPoint2D GetMidPoint() const = 0;
    // The piece between two parameters; null when they are equal.
    virtual std::unique_ptr<CCurve2D> SubSegment(double t0, double t1) const = 0;
    virtual CPoint2D PointAt(double t) const = 0;

    // End point minus start point.
    CVector3D GetVector() const;
    // The end nearer to p; a tie goes to the end point.
    CPoint2D GetNearerEnd(const CPoint2D& p) const;
    // Appends to pieces what remains when the part between the points nearest to p1 and
    // p2 is cut out, and answers the number appended (0 to 2). This segment is unchanged.
    int Break(const CPoint2D& p1, const CPoint2D& p2, CurveArray& pieces) const;

protected:
    CCurve2D() = default;
    CCurve2D(const CCurve2D&) = default;
    CCurve2D& operator=(const CCurve2D&) = default;
};
