#pragma once

#include "geometry/contour2d.h"
#include "geometry/point2d.h"
#include "platform/largearray.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

// Makes the contours of the outlines a DXF reading finds. The reading hands over the
// plain values of each outline in file order; the contours come out in the same order,
// those of model space first, then those of paper space (see Finish). An outline whose
// values are not usable gives no contour, and neither does a segment of no length.
//
// Beside the reading, the contours are made on a thread of its own, so that the reading
// goes on while the geometry is made. Inline, the reading makes them itself, a batch at a
// time: where only one processor is free, a thread would take turns with the reading
// and add the cost of handing over.
class COutlineBuilder {
public:
    enum class Making { Inline, BesideTheReading };

    // Starts the thread, if any.
    explicit COutlineBuilder(Making making);
    COutlineBuilder(const COutlineBuilder&) = delete;
    COutlineBuilder& operator=(const COutlineBuilder&) = delete;
    // Stops the thread; what is not yet made is dropped.
    ~COutlineBuilder();

    void AddLine(const CPoint2D& a, const CPoint2D& b, bool paperSpace);
    // A counter-clockwise arc of the sweep from the start angle, in degrees.
    void AddArc(const CPoint2D& centre, double radius, double start, double sweep, bool paperSpace);
    void AddCircle(const CPoint2D& centre, double radius, bool paperSpace);
    // The next segment of the polyline being made (see MakeSegment).
    void AddPolylineSegment(const CPoint2D& a, const CPoint2D& b, double bulge);
    // Ends the polyline being made, if it has any segment. A closed polyline that does
    // not end where it starts gets the segment from its last point with the bulge.
    void EndPolyline(bool closed, const CPoint2D& last, double bulge, bool paperSpace);
    // A contour made already, which takes its turn.
    void AddContour(std::unique_ptr<CContour2D> contour, bool paperSpace);

    // Waits until every contour handed over is made and answers them: those of model
    // space in order, then those of paper space. Rethrows what making them threw (such as
    // std::bad_alloc). Nothing may be added afterwards.
    ContourArray Finish();
    // After Finish: how many outlines lost a part, or gave no geometry, because a value
    // is no number or lies too far to compute with (see IsUsableCoordinate).
    int GetUnusableCount() const { return m_unusableCount; }

private:
    enum class Kind : unsigned char { Line, Arc, Circle, PolylineSegment, PolylineEnd, Contour };
    // One outline or part of one: the values of its kind, in the order of the Add
    // functions' parameters.
    struct Record {
        Kind kind;
        bool paperSpace = false;
        bool closed = false;
        double values[5] = {};
        std::unique_ptr<CContour2D> contour;
    };
    using Batch = std::vector<Record>;

    Record& Next(Kind kind, bool paperSpace);
    void HandOver();
    // The thread: makes the contours of each batch handed over until the last one.
    void Make(std::stop_token stop);
    void MakeAll(Batch& batch);
    void MakeFrom(Record& record);
    static bool HasUsableValues(const Record& record);
    void CountUnusable(const Record& record);
    // Makes the polyline of the segments gathered, closed as the record says.
    void EndPolylineFrom(const Record& record);
    void Emit(std::unique_ptr<CContour2D> contour, bool paperSpace);

    // The batch being filled by the reading.
    Batch m_filling;
    // Shared under the mutex: batches handed over and not yet taken, and whether the
    // last one has been handed over.
    std::mutex m_mutex;
    std::condition_variable_any m_handedOver;
    std::vector<Batch> m_waiting;
    bool m_lastHandedOver = false;
    // Owned by the thread until it ends: the segments of the polyline being made, and the
    // contours made.
    CurveArray m_polyline;
    LargeVector<std::unique_ptr<CContour2D>> m_model;
    LargeVector<std::unique_ptr<CContour2D>> m_paper;
    std::exception_ptr m_failure;
    int m_unusableCount = 0;
    bool m_polylineUnusable = false;
    // Declared last: it stops and joins the thread before the rest goes; none inline.
    std::jthread m_maker;
};

// The segment from a to b: a line for a bulge of zero, else the arc whose bulge (the
// tangent of a quarter of its included angle) is given. Null when the points lie closer
// together than LOOSE_EPSILON or a value is not usable (see IsUsableCoordinate).
std::unique_ptr<CCurve2D> MakeSegment(const CPoint2D& a, const CPoint2D& b, double bulge);
// Finite and within 1e12 of the origin: larger values would overflow the geometry. The
// reader counts what it drops for them, and the import refuses such a file.
bool IsUsableCoordinate(double value);
// A point both of whose coordinates are usable.
bool IsUsablePoint(const CPoint2D& p);
