/*
 * Turns dxflib's callbacks into COutlineBuilder calls. processCodeValuePair sees each group first
 * and records, for the object being handed over, whether it is a vertex, its group 70 flags and
 * whether it lies outside the drawing, and every add callback checks that record. Lines, arcs and
 * circles go to the builder at once, while polylines and splines gather state over several
 * callbacks and are flushed by the next one, endEntity, endSequence or TakeContours.
 */
#include "document/exchange/dxfcreationadapter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int VERTEX_SPLINE_FRAME = 16;
constexpr int CLOSED_POLYLINE_FLAG = 1;

double ReducedDegrees(double angle)
{
    const double reduced = std::fmod(angle, 360.0);
    // fmod keeps the sign of the angle: -90 gives -90, then 270; 450 gives 90.
    return reduced < 0.0 ? reduced + 360.0 : reduced;
}

// The counter-clockwise sweep from start to end; a full turn when they are equal.
double SweepDegrees(double start, double end)
{
    const double from = ReducedDegrees(start);
    const double to = ReducedDegrees(end);
    // Start 350, end 10: 10 - 350 + 360 = 20 degrees.
    return to > from ? to - from : to - from + 360.0;
}

} // namespace

void CDxfCreationAdapter::processCodeValuePair(unsigned int groupCode, const std::string& groupValue)
{
    // dxflib starts a new object at codes 0 and 9, and only then hands the previous one
    // over: that one becomes the object being completed.
    if (groupCode == 0 || groupCode == 9) {
        // Views compare their lengths before their bytes.
        using namespace std::string_view_literals;
        const std::string_view value = groupValue;
        m_completing = m_current;
        // ENDBLK is cleared before its own record is made and BLOCK is set after its own, so only
        // the objects between them count as outside the drawing.
        if (value == "ENDBLK"sv || value == "ENDSEC"sv)
            m_inBlock = false;
        // Never cleared: every object after EOF counts as outside the drawing.
        if (groupCode == 0 && value == "EOF"sv)
            m_reachedEnd = true;
        m_current = ObjectInfo{value == "VERTEX"sv, 0, m_inBlock || m_reachedEnd};
        if (value == "BLOCK"sv)
            m_inBlock = true;
    } else if (groupCode == 70) {
        // Text that is no number gives 0; a later group 70 of the same object overwrites the
        // earlier one.
        m_current.flags = int(std::strtol(groupValue.c_str(), nullptr, 10));
    }
}

void CDxfCreationAdapter::setVariableString(const std::string& key, const std::string& value, int /*code*/)
{
    if (key == "$ACADVER")
        m_release = value;
}

void CDxfCreationAdapter::addLine(const DL_LineData& data)
{
    if (IsDrawingEntity())
        m_builder.AddLine(CPoint2D(data.x1, data.y1), CPoint2D(data.x2, data.y2), IsInPaperSpace());
}

void CDxfCreationAdapter::addArc(const DL_ArcData& data)
{
    if (IsDrawingEntity())
        m_builder.AddArc(CPoint2D(data.cx, data.cy), data.radius, ReducedDegrees(data.angle1),
                         SweepDegrees(data.angle1, data.angle2), IsInPaperSpace());
}

void CDxfCreationAdapter::addCircle(const DL_CircleData& data)
{
    if (IsDrawingEntity())
        m_builder.AddCircle(CPoint2D(data.cx, data.cy), data.radius, IsInPaperSpace());
}

void CDxfCreationAdapter::addPolyline(const DL_PolylineData& data)
{
    // A polyline still open is flushed first, so its last vertex and closing are not lost when the
    // state is reset.
    FinishPolyline();
    m_polyline = PolylineState{};
    m_polyline.active = IsDrawingEntity();
    m_polyline.closed = (data.flags & CLOSED_POLYLINE_FLAG) != 0;
    m_polyline.paperSpace = IsInPaperSpace();
}

void CDxfCreationAdapter::addVertex(const DL_VertexData& data)
{
    if (!m_polyline.active || !IsDrawingEntity())
        return;
    // m_completing is the VERTEX being handed over; its flags come only from the group 70 seen in
    // processCodeValuePair.
    if (m_completing.isVertex && (m_completing.flags & VERTEX_SPLINE_FRAME) != 0)
        return;
    const CPoint2D point(data.x, data.y);
    // Segments lag one vertex behind: A (bulge 0.5), B, C give A-B with 0.5 and B-C with B's
    // bulge, leaving C and its bulge for EndPolyline.
    if (m_polyline.firstVertexSeen)
        m_builder.AddPolylineSegment(m_polyline.lastPoint, point, m_polyline.lastBulge);
    m_polyline.firstVertexSeen = true;
    m_polyline.lastPoint = point;
    m_polyline.lastBulge = data.bulge;
}

void CDxfCreationAdapter::FinishPolyline()
{
    if (!m_polyline.active)
        return;
    m_polyline.active = false;
    m_builder.EndPolyline(m_polyline.closed, m_polyline.lastPoint, m_polyline.lastBulge, m_polyline.paperSpace);
}

void CDxfCreationAdapter::addSpline(const DL_SplineData& /*data*/)
{
    FinishSpline();
    m_spline = SplineState{};
    m_spline.active = IsDrawingEntity();
    m_spline.paperSpace = IsInPaperSpace();
}

void CDxfCreationAdapter::addControlPoint(const DL_ControlPointData& data)
{
    if (m_spline.active)
        m_spline.controlPoints.emplace_back(data.x, data.y);
}

void CDxfCreationAdapter::addFitPoint(const DL_FitPointData& data)
{
    if (m_spline.active)
        m_spline.fitPoints.emplace_back(data.x, data.y);
}

void CDxfCreationAdapter::FinishSpline()
{
    if (!m_spline.active)
        return;
    m_spline.active = false;
    // Unusable fit points are dropped before counting: with only one left, the spline falls back
    // to its control points.
    std::erase_if(m_spline.fitPoints, [](const CPoint2D& p) { return !IsUsablePoint(p); });
    if (m_spline.fitPoints.size() >= 2) {
        auto contour = std::make_unique<CContour2D>(m_spline.fitPoints, false);
        if (contour->GetCount() > 0)
            m_builder.AddContour(std::move(contour), m_spline.paperSpace);
    } else if (m_spline.controlPoints.size() >= 2) {
        // Only the first and last control points are used, as one straight segment with bulge 0.
        if (auto line = MakeSegment(m_spline.controlPoints.front(), m_spline.controlPoints.back(), 0.0))
            m_builder.AddContour(std::make_unique<CContour2D>(std::move(line)), m_spline.paperSpace);
    }
}

void CDxfCreationAdapter::endEntity()
{
    FinishPolyline();
    FinishSpline();
}

void CDxfCreationAdapter::endSequence() { FinishPolyline(); }

ContourArray CDxfCreationAdapter::TakeContours()
{
    // Pending shapes are flushed before Finish, so a file ending without endEntity keeps its last
    // polyline or spline.
    FinishPolyline();
    FinishSpline();
    return m_builder.Finish();
}
