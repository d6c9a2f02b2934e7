#pragma once

#include "document/exchange/outlinebuilder.h"
#include "geometry/contour2d.h"
#include "geometry/point2d.h"

#include <dl_creationadapter.h>

#include <memory>
#include <string>
#include <vector>

// Collects the outlines of a DXF drawing while dxflib reads it. Every LINE, ARC, CIRCLE,
// POLYLINE, LWPOLYLINE and SPLINE of model or paper space becomes one contour, in file
// order; everything else (texts, blocks, inserts, hatches, ...) is passed over, and so
// is whatever lies inside a block definition, which belongs to the blocks rather than to
// the drawing. Only x and y count. Whatever layer an entity names, declared or not, it is
// read. The drawing ends at the end-of-file marker (group 0 "EOF"): whatever follows it is
// not part of the drawing, and a file without it was cut short (see ReachedEnd). A
// COutlineBuilder makes the contours, inline or beside the reading.
//
// dxflib hands an entity over once the next one has begun, and it does not pass on the
// flags of a VERTEX: the code/value hook follows the objects as they start and keeps the
// type, the flags (group 70) and the block state of the one being handed over.
class CDxfCreationAdapter : public DL_CreationAdapter {
public:
    explicit CDxfCreationAdapter(COutlineBuilder::Making making) : m_builder(making) {}

    void processCodeValuePair(unsigned int groupCode, const std::string& groupValue) override;
    void setVariableString(const std::string& key, const std::string& value, int code) override;

    void addLine(const DL_LineData& data) override;
    // DXF angles are degrees, counter-clockwise from the start to the end angle; equal
    // angles make a full circle.
    void addArc(const DL_ArcData& data) override;
    void addCircle(const DL_CircleData& data) override;
    // Bit 1 of the flags closes the polyline. The bulge of a vertex shapes the segment to
    // the next vertex.
    void addPolyline(const DL_PolylineData& data) override;
    // A VERTEX with flag 16 is a control point of a spline frame, not part of the curve.
    void addVertex(const DL_VertexData& data) override;
    // Two or more fit points give the lines through them; without fit points, two or
    // more control points give the line from the first to the last.
    void addSpline(const DL_SplineData& data) override;
    void addControlPoint(const DL_ControlPointData& data) override;
    void addFitPoint(const DL_FitPointData& data) override;
    void endEntity() override;
    void endSequence() override;

    // The model-space contours in file order, then the paper-space ones, once all are
    // made; called once, at the end of the reading.
    ContourArray TakeContours();
    // After TakeContours: the outlines dropped for values that are no numbers or too far.
    int GetUnusableOutlineCount() const { return m_builder.GetUnusableCount(); }
    // The file's release ($ACADVER), such as "AC1009"; empty when the file names none.
    const std::string& GetRelease() const { return m_release; }
    // Whether the end-of-file marker was read: without it the file is no DXF drawing or
    // was cut off, and what was read of it is not the whole drawing.
    bool ReachedEnd() const { return m_reachedEnd; }

private:
    struct ObjectInfo {
        bool isVertex = false;
        int flags = 0;
        // Inside a block definition or after the end-of-file marker.
        bool outsideDrawing = false;
    };
    struct PolylineState {
        bool active = false;
        bool closed = false;
        bool paperSpace = false;
        bool firstVertexSeen = false;
        CPoint2D lastPoint;
        double lastBulge = 0.0;
    };
    struct SplineState {
        bool active = false;
        bool paperSpace = false;
        std::vector<CPoint2D> controlPoints;
        std::vector<CPoint2D> fitPoints;
    };

    // The entity being handed over lies in the drawing, not in a block definition nor
    // after the end of the file.
    bool IsDrawingEntity() const { return !m_completing.outsideDrawing; }
    // Read in place: getAttributes answers a copy, layer and line type names included.
    bool IsInPaperSpace() const { return attributes.isInPaperSpace(); }
    void FinishPolyline();
    void FinishSpline();

    ObjectInfo m_current;
    ObjectInfo m_completing;
    bool m_inBlock = false;
    bool m_reachedEnd = false;
    PolylineState m_polyline;
    SplineState m_spline;
    std::string m_release;
    COutlineBuilder m_builder;
};
