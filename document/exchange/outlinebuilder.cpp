/*
 * Turns the plain values of DXF outlines into contours, either on the reading's own thread or on a
 * maker thread. Each Add call fills one Record of the current batch. A full batch is handed over:
 * inline it is made at once, otherwise it is queued under the mutex for the thread. Finish queues
 * the last batch with the end flag, joins the thread, rethrows any failure and joins the model and
 * paper lists. The polyline segments, contour lists and counters are touched only by the side that
 * makes contours, so they take no lock.
 */
#include "document/exchange/outlinebuilder.h"

#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MAX_USABLE_VALUE = 1e12;
// Records handed over at a time: enough that handing over costs nothing, few enough to
// stay in the cache between the two threads.
constexpr std::size_t BATCH_SIZE = 2048;

// The radius must also be positive. A zero or negative radius gives no arc or circle, yet it is
// not counted as unusable, since HasUsableValues checks the radius only as a coordinate.
bool IsUsableRadius(double radius) { return IsUsableCoordinate(radius) && radius > 0.0; }

bool AreUsableCoordinates(const double* values, int count)
{
    return std::all_of(values, values + count, [](double value) { return IsUsableCoordinate(value); });
}

} // namespace

bool IsUsableCoordinate(double value) { return std::isfinite(value) && std::fabs(value) <= MAX_USABLE_VALUE; }

bool IsUsablePoint(const CPoint2D& p) { return IsUsableCoordinate(p.x) && IsUsableCoordinate(p.y); }

std::unique_ptr<CCurve2D> MakeSegment(const CPoint2D& a, const CPoint2D& b, double bulge)
{
    // The points are checked before the length, so Distance is computed only for usable points.
    if (!IsUsablePoint(a) || !IsUsablePoint(b) || !std::isfinite(bulge) || Distance(a, b) < LOOSE_EPSILON)
        return nullptr;
    // A bulge that IsZero accepts gives a straight line. A bulge of 1 gives a half circle, since
    // tan(180°/4) = 1.
    if (IsZero(bulge))
        return std::make_unique<CLine2D>(a, b);
    return std::make_unique<CArc2D>(a, b, bulge);
}

COutlineBuilder::COutlineBuilder(Making making)
{
    m_filling.reserve(BATCH_SIZE);
    if (making == Making::BesideTheReading)
        m_maker = std::jthread([this](std::stop_token stop) { Make(stop); });
}

COutlineBuilder::~COutlineBuilder() = default;

COutlineBuilder::Record& COutlineBuilder::Next(Kind kind, bool paperSpace)
{
    // Handing over before adding keeps a batch at BATCH_SIZE records or fewer. The returned
    // reference stays valid only until the next call.
    if (m_filling.size() == BATCH_SIZE)
        HandOver();
    Record& record = m_filling.emplace_back();
    record.kind = kind;
    record.paperSpace = paperSpace;
    return record;
}

void COutlineBuilder::AddLine(const CPoint2D& a, const CPoint2D& b, bool paperSpace)
{
    double* values = Next(Kind::Line, paperSpace).values;
    values[0] = a.x, values[1] = a.y, values[2] = b.x, values[3] = b.y;
}

void COutlineBuilder::AddArc(const CPoint2D& centre, double radius, double start, double sweep, bool paperSpace)
{
    double* values = Next(Kind::Arc, paperSpace).values;
    values[0] = centre.x, values[1] = centre.y, values[2] = radius, values[3] = start, values[4] = sweep;
}

void COutlineBuilder::AddCircle(const CPoint2D& centre, double radius, bool paperSpace)
{
    double* values = Next(Kind::Circle, paperSpace).values;
    values[0] = centre.x, values[1] = centre.y, values[2] = radius;
}

void COutlineBuilder::AddPolylineSegment(const CPoint2D& a, const CPoint2D& b, double bulge)
{
    // Segments carry no space of their own: the whole polyline takes the space given to
    // EndPolyline.
    double* values = Next(Kind::PolylineSegment, false).values;
    values[0] = a.x, values[1] = a.y, values[2] = b.x, values[3] = b.y, values[4] = bulge;
}

void COutlineBuilder::EndPolyline(bool closed, const CPoint2D& last, double bulge, bool paperSpace)
{
    Record& record = Next(Kind::PolylineEnd, paperSpace);
    record.closed = closed;
    record.values[0] = last.x, record.values[1] = last.y, record.values[2] = bulge;
}

void COutlineBuilder::AddContour(std::unique_ptr<CContour2D> contour, bool paperSpace)
{
    Next(Kind::Contour, paperSpace).contour = std::move(contour);
}

void COutlineBuilder::HandOver()
{
    if (!m_maker.joinable()) {
        MakeAll(m_filling);
        return;
    }
    // A fresh batch with its room reserved takes the full one's place, so the reading goes on
    // filling without reallocating.
    Batch batch;
    batch.reserve(BATCH_SIZE);
    std::swap(batch, m_filling);
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(batch));
    }
    m_handedOver.notify_one();
}

ContourArray COutlineBuilder::Finish()
{
    if (m_maker.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            // The last batch and the end flag go in under one lock, so the thread sees the flag
            // only together with every batch before it.
            m_waiting.push_back(std::move(m_filling));
            m_lastHandedOver = true;
        }
        m_handedOver.notify_one();
        // After the join, m_failure and the contour lists are read without the lock, because the
        // join orders the thread's writes before these reads.
        m_maker.join();
        if (m_failure)
            std::rethrow_exception(m_failure);
    } else {
        MakeAll(m_filling);
    }
    ContourArray contours;
    contours.reserve(m_model.size() + m_paper.size());
    for (auto* made : {&m_model, &m_paper}) {
        for (auto& contour : *made)
            contours.push_back(std::move(contour));
        made->clear();
    }
    return contours;
}

void COutlineBuilder::Make(std::stop_token stop)
{
    try {
        for (;;) {
            std::vector<Batch> taken;
            bool last = false;
            {
                std::unique_lock lock(m_mutex);
                // The wait answers false only when a stop is requested with nothing waiting, as
                // when the builder is destroyed before Finish.
                if (!m_handedOver.wait(lock, stop, [this] { return !m_waiting.empty() || m_lastHandedOver; }))
                    return;
                std::swap(taken, m_waiting);
                // This is read under the same lock as the swap, so when it is true every batch,
                // the last one included, is in taken.
                last = m_lastHandedOver;
            }
            for (Batch& batch : taken)
                MakeAll(batch);
            if (last)
                return;
        }
    } catch (...) {
        m_failure = std::current_exception();
    }
}

void COutlineBuilder::MakeAll(Batch& batch)
{
    for (Record& record : batch)
        MakeFrom(record);
    batch.clear();
}

bool COutlineBuilder::HasUsableValues(const Record& record)
{
    const double* v = record.values;
    switch (record.kind) {
    case Kind::Line:
        return AreUsableCoordinates(v, 4);
    case Kind::Arc:
        return AreUsableCoordinates(v, 3) && std::isfinite(v[3]) && std::isfinite(v[4]);
    case Kind::Circle:
        return AreUsableCoordinates(v, 3);
    case Kind::PolylineSegment:
        return AreUsableCoordinates(v, 4) && std::isfinite(v[4]);
    case Kind::PolylineEnd:
        // The end values of an open polyline are never used, so only a closed polyline needs them.
        return !record.closed || (AreUsableCoordinates(v, 2) && std::isfinite(v[2]));
    case Kind::Contour:
        return true;
    }
    return true;
}

void COutlineBuilder::CountUnusable(const Record& record)
{
    // A polyline counts once, at its end, however many of its parts are unusable.
    const bool usable = HasUsableValues(record);
    if (record.kind == Kind::PolylineSegment) {
        // For example, three segments, two of them with a NaN, set the flag; their end then adds
        // one, and the flag is cleared for the next polyline.
        m_polylineUnusable = m_polylineUnusable || !usable;
        return;
    }
    if (!usable || (record.kind == Kind::PolylineEnd && m_polylineUnusable))
        ++m_unusableCount;
    if (record.kind == Kind::PolylineEnd)
        m_polylineUnusable = false;
}

void COutlineBuilder::MakeFrom(Record& record)
{
    CountUnusable(record);
    const double* v = record.values;
    switch (record.kind) {
    case Kind::Line:
        if (auto segment = MakeSegment(CPoint2D(v[0], v[1]), CPoint2D(v[2], v[3]), 0.0))
            Emit(std::make_unique<CContour2D>(std::move(segment)), record.paperSpace);
        break;
    case Kind::Arc:
        if (IsUsablePoint(CPoint2D(v[0], v[1])) && IsUsableRadius(v[2]) && std::isfinite(v[3]) && std::isfinite(v[4]))
            Emit(std::make_unique<CContour2D>(std::make_unique<CArc2D>(CPoint2D(v[0], v[1]), v[2], v[3], v[4])),
                 record.paperSpace);
        break;
    case Kind::Circle:
        if (IsUsablePoint(CPoint2D(v[0], v[1])) && IsUsableRadius(v[2]))
            Emit(std::make_unique<CContour2D>(std::make_unique<CArc2D>(CPoint2D(v[0], v[1]), v[2])),
                 record.paperSpace);
        break;
    case Kind::PolylineSegment:
        if (auto segment = MakeSegment(CPoint2D(v[0], v[1]), CPoint2D(v[2], v[3]), v[4]))
            m_polyline.push_back(std::move(segment));
        break;
    case Kind::PolylineEnd:
        EndPolylineFrom(record);
        break;
    case Kind::Contour:
        Emit(std::move(record.contour), record.paperSpace);
        break;
    }
}

void COutlineBuilder::EndPolylineFrom(const Record& record)
{
    // A polyline whose segments were all dropped gives no contour.
    if (m_polyline.empty())
        return;
    const CPoint2D start = m_polyline.front()->GetStartPoint();
    // The closing segment runs from the record's last point, not from the last segment's end, and
    // uses the record's bulge. When MakeSegment answers null, the contour stays open.
    if (record.closed && !IsSamePoint(start, m_polyline.back()->GetEndPoint())) {
        const double* v = record.values;
        if (auto segment = MakeSegment(CPoint2D(v[0], v[1]), start, v[2]))
            m_polyline.push_back(std::move(segment));
    }
    // The segments gathered in a buffer that keeps its room move to an array of their
    // number: one block for the contour's segments, however many it has.
    CurveArray segments(std::make_move_iterator(m_polyline.begin()), std::make_move_iterator(m_polyline.end()));
    m_polyline.clear();
    Emit(std::make_unique<CContour2D>(std::move(segments)), record.paperSpace);
}

void COutlineBuilder::Emit(std::unique_ptr<CContour2D> contour, bool paperSpace)
{
    (paperSpace ? m_paper : m_model).push_back(std::move(contour));
}
