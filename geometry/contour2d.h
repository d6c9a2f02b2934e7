#pragma once

#include "geometry/box2d.h"
#include "geometry/curve2d.h"
#include "geometry/ncmove.h"
#include "geometry/point2d.h"
#include "platform/smallblockpool.h"

#include <QStringList>

#include <memory>
#include <span>
#include <vector>

class CArchive;
class CContour2D;

// A contour record counts its segments in a word, so a stored contour holds at most this
// many.
inline constexpr int MAX_CONTOUR_SEGMENTS = 65535;

// Owned contours, such as the pieces of a broken contour.
using ContourArray = std::vector<std::unique_ptr<CContour2D>>;

// An ordered chain of lines and arcs that the contour owns. A contour parameter is the
// index of a segment plus that segment's parameter, from 0 at the start of the first
// segment to the segment count at the end of the last.
//
// The extents and the signed area are caches: see each operation for whether it
// renews them. Callers that change the chain segment by segment call RecalcExtents
// (and ComputeArea) themselves.
class CContour2D {
public:
    // Contours take their memory from the small-block pool, as their segments do.
    static void* operator new(std::size_t size) { return AllocateSmallBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeSmallBlock(block, size); }

    CContour2D() = default;
    // A chain of that one segment; the extents stay at 0 until recalculated.
    explicit CContour2D(std::unique_ptr<CCurve2D> first);
    // Lines through the points, skipping points closer than LOOSE_EPSILON to the last
    // accepted one. close ends the chain exactly on the first point, dropping final
    // points closer than LOOSE_EPSILON to it, so that no closing line is shorter than
    // the others may be. Extents recalculated, area 0.
    CContour2D(std::span<const CPoint2D> points, bool close);
    // Takes over the segments in order; extents and area computed.
    explicit CContour2D(CurveArray segments);

    CContour2D(const CContour2D&) = delete;
    CContour2D& operator=(const CContour2D&) = delete;

    int GetCount() const { return static_cast<int>(m_segments.size()); }
    // index in [0, GetCount()).
    CCurve2D* GetAt(int index) const { return m_segments[static_cast<std::size_t>(index)].get(); }
    // Null for an empty chain.
    CCurve2D* GetFirst() const;
    CCurve2D* GetLast() const;
    bool HasArcs() const;

    // Appends without checking continuity; answers the new count.
    int Add(std::unique_ptr<CCurve2D> segment);
    // Appends after making the segment start where the chain ends; answers the new count.
    int AddJoined(std::unique_ptr<CCurve2D> segment);
    // Appends the line a-b unless it is shorter than LOOSE_EPSILON; 1 when added, else 0.
    int AddLine(const CPoint2D& a, const CPoint2D& b);
    void RemoveAt(int index);
    // Empties the chain and hands its segments to the caller.
    CurveArray RemoveAll();
    // Makes the chain end where it starts; answers IsClosed.
    bool Close();
    // Reverses the order of the segments and each segment.
    void Reverse();

    // The last end point on the first start point within 1e-6; never for an empty chain.
    bool IsClosed() const;
    CBox2D GetExtents() const;
    double GetLength() const;
    // The chain's corner points and the middle points of its arcs (for a closed chain
    // without the repeated first point); answers their number.
    int GetVertices(std::vector<CPoint2D>& points) const;
    // The point at contour parameter u in [0, count].
    CPoint2D PointAt(double u) const;
    // The nearest point of the chain to p and its contour parameter; ties keep the
    // earlier segment. An empty chain answers p itself and the parameter 0.
    CPoint2D GetNearestPoint(const CPoint2D& p, double& parameter) const;
    // Within LOOSE_EPSILON of the chain.
    bool IsPointOn(const CPoint2D& p) const;
    // The nearest of the segments' start points and the last end point.
    CPoint2D GetNearestVertex(const CPoint2D& p) const;
    // The nearest of the segments' midpoints.
    CPoint2D GetNearestMidPoint(const CPoint2D& p) const;
    // The first segment when its start is strictly nearer to p than the last end point,
    // else the last segment; null for an empty chain.
    CCurve2D* GetNearerEndSegment(const CPoint2D& p) const;

    // The cached signed area (positive counter-clockwise), recomputed first when it is
    // below one square millimetre in size.
    double GetArea() const;
    // Recomputes the signed area of a closed chain and caches it; 0 for an open chain,
    // which leaves the cache as it was.
    double ComputeArea() const;
    void RecalcExtents();

    // Rotates every point about the origin by angle degrees, then moves it by (dx, dy).
    void Transform(double angle, double dx, double dy);
    // aboutX negates every y, else every x; arcs run the other way afterwards.
    void Mirror(bool aboutX);
    void Scale(const CPoint2D& base, double factor);
    // A copy with new segments and area 0; null for an empty chain.
    std::unique_ptr<CContour2D> Clone() const;

    // Cuts the chain at its point nearest to p: this contour keeps the part before the
    // cut and the segments after it are appended to rest. false, nothing changed, when
    // the cut falls on the start or the end. Extents and area are not renewed.
    bool SplitAt(const CPoint2D& p, CurveArray& rest);
    // Cuts a copy of the chain at its points nearest to p1 and p2 and appends the pieces
    // to pieces, each with its extents renewed; answers their number. keepAll clear
    // removes the part between the points, keepAll set keeps it as a piece of its own
    // (a closed chain's pieces on both sides of its start are then joined). Both points
    // at one inner point split the chain there and remove nothing. Both points at the
    // two ends give no piece, both at the same end one whole copy.
    int Break(const CPoint2D& p1, const CPoint2D& p2, ContourArray& pieces, bool keepAll) const;

    // Replaces each longest run of consecutive segments that one line or one arc fits
    // within the tolerance (mean distance) by that line or arc; extents and area renewed.
    void Simplify(double tolerance);
    // An open chain of lines whose corners all lie closer than the tolerance to their
    // least-squares line becomes that line; true then and for a single segment.
    bool FitToLine(double tolerance);
    // A chain whose corners and arc middles a circle fits becomes that arc (a full
    // circle when the chain is closed): fitted when the largest distance is below the
    // tolerance, or the mean is and there are more than 8 points. true then, and
    // unchanged for a single segment or 4 points or fewer, too few to judge.
    bool FitToArc(double tolerance);
    // Makes the chain one line or one arc when it fits, else resamples it at 100 times
    // the tolerance, smooths the points and rebuilds it as lines between the same end
    // points. Always true.
    bool Smooth(double tolerance);
    // Points at equal distances along the chain from its start, at most step apart in at
    // least 6 intervals (a step so small that it would take more than 100001 intervals
    // takes that many); answers their number. A step that is not positive, or a chain
    // without length, gives none.
    int Resample(std::vector<CPoint2D>& points, double step) const;

    // Appends one NC move per segment: points placed by TransformOutputPoint (a quarter
    // turn when rotate is set, then the offset), the caller's code3, entity number and
    // option texts.
    void ToNcMoves(NcMoveArray& out, double dx, double dy, double extraX, bool rotate, int code3, int entityNo,
                   const QStringList& options) const;

    // Count, then per segment its kind and record (16-bit count and kinds). Loading
    // appends the segments read, only once all of them have been read; an unknown
    // segment kind throws CArchiveException.
    void Serialize(CArchive& archive);

private:
    void SimplifyRuns(double tolerance);
    // Replaces the segments by the one given; extents renewed.
    void ReplaceBy(std::unique_ptr<CCurve2D> segment);

    double m_width = 0.0;
    double m_height = 0.0;
    CPoint2D m_origin;
    mutable double m_area = 0.0;
    CurveArray m_segments;
};

// The contour's area, 0 for none.
double ContourArea(const CContour2D* contour);
// The shoelace area of the polygon (positive counter-clockwise); false and 0 for fewer
// than three points.
bool PolygonArea(std::span<const CPoint2D> points, double& area);
// p rotated about the origin by angle degrees, then moved by (dx, dy).
void RotateMovePoint(CPoint2D& p, double angle, double dx, double dy);
