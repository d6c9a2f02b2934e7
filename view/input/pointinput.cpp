/*
 * Runs the view's waiting for input. RunInputRequest takes events from the view's input source and
 * feeds them to one CInputRequest. It stops when the request ends, or when a cancel or the Input
 * Bar's OK ends it from outside. The Get methods and PickEntity wrap it and mark what the view
 * waits for. SubmitInputBar copies the bar's texts into m_submittedFields and sets
 * g_inputBarSubmitted; the Get methods clear that flag before reading the texts. CancelInput wakes
 * every nested request and runs its callbacks after the outermost one has unwound.
 */
#include "view/input/pointinput.h"

#include "entities/devicecontext.h"
#include "entities/layer.h"
#include "entities/scaleddc.h"
#include "foundation/tolerance.h"
#include "geometry/coordinaterange.h"
#include "platform/messages.h"
#include "resources/stringids.h"
#include "view/commandtable.h"
#include "view/input/dragrequest.h"
#include "view/input/eventloopinput.h"
#include "view/input/inputbar.h"
#include "view/input/inputrequestscope.h"
#include "view/kestrovaview.h"
#include "view/input/pointrequest.h"
#include "view/bands/rubberband.h"
#include "view/input/typedinput.h"

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <utility>

// Set by SubmitInputBar; cleared by the Get methods that read the typed texts, and by
// InputRequestScope when no outer request is left.
bool g_inputBarSubmitted = false;
CPoint2D g_lastReferencePoint;
// CPointRequest writes this on each wheel turn and resets it to zero when it starts.
int g_wheelSteps = 0;

namespace {
// Half the side of the circle that marks a reference point, in pixels.
constexpr int REFERENCE_MARK_PIXELS = 5;

// Whether the texts hold what a request of that kind reads.
bool HoldsInputFor(int request, const TypedTexts& texts)
{
    switch (request) {
    case INPUT_POINT:
        return HoldsTypedPoint(texts);
    case INPUT_DISTANCE:
        return HoldsTypedDistance(texts);
    default:
        // Every other request, INPUT_ANGLE among them, is checked for an angle.
        return HoldsTypedAngle(texts);
    }
}
} // namespace

IInputSource& CKestrovaView::InputSource()
{
    // The event-loop source is made on first use when no source was set; SetInputSource (a test's
    // list) replaces it, and null brings the event-loop source back.
    if (!m_inputSource) {
        if (!m_eventLoopInput)
            m_eventLoopInput = new CEventLoopInput(*this);
        m_inputSource = m_eventLoopInput;
    }
    return *m_inputSource;
}

void CKestrovaView::SetInputSource(IInputSource* source) { m_inputSource = source; }

void CKestrovaView::RunInputRequest(CInputRequest& request)
{
    IInputSource& source = InputSource();
    // A command's request starts from fields that hold nothing left over; one nested in a
    // waiting request (a transparent command's) leaves that request's typing alone.
    if (!IsInputHeld()) {
        if (CInputBar* bar = GetInputBar())
            bar->DropLeftoverText();
    }
    const InputHold hold;
    // CancelInput and SubmitInputBar go through the source only while this depth is above zero.
    ++m_requestDepth;
    source.BeginRequest();
    // Cancelling, and then an OK of the Input Bar, end the request before anything else.
    const auto endedFromOutside = [&] {
        if (m_cancellingInput)
            request.Cancel();
        else if (g_inputBarSubmitted && request.TakesInputBar())
            request.EndTyped();
        return !request.IsWaiting();
    };
    while (!endedFromOutside()) {
        InputEvent event = source.NextEvent();
        // Checked again after NextEvent, because a WakeAll or a posted OK may be what woke it;
        // that event is then dropped.
        if (endedFromOutside())
            break;
        // An action runs whatever request waits, and may start a transparent command whose request
        // nests inside this one.
        if (event.kind == InputEvent::Action)
            event.action();
        else if (!TypeIntoPrompt(event))
            request.Feed(event);
    }
    source.EndRequest();
    // Only the end of the outermost request runs the cancel callbacks.
    if (--m_requestDepth == 0)
        RequestsUnwound();
}

void CKestrovaView::RequestsUnwound()
{
    // Without a cancel there are no callbacks waiting to run.
    if (!m_cancellingInput)
        return;
    // The commands whose requests were cancelled finish before the event loop runs this.
    QTimer::singleShot(0, this, [this] {
        m_cancellingInput = false;
        // exchange empties the list before it runs, so a callback that cancels again queues its
        // work for a later turn instead of this one.
        for (const auto& afterwards : std::exchange(m_afterCancel, {}))
            afterwards();
    });
}

void CKestrovaView::CancelInput(std::function<void()> afterwards)
{
    const bool wasCancelling = m_cancellingInput;
    m_cancellingInput = true;
    m_afterCancel.push_back(std::move(afterwards));
    // Waking the requests lets each loop see m_cancellingInput and unwind; the callbacks run once
    // the depth reaches zero.
    if (m_requestDepth > 0)
        InputSource().WakeAll();
    else if (!wasCancelling)
        RequestsUnwound();
}

bool CKestrovaView::RunPointInputLoop(CPoint2D& point, CRubberBand* band, int& status, int)
{
    CPointRequest request(*this, point, band);
    RunInputRequest(request);
    status = request.GetStatus();
    // After an R click, the next typed point is read relative to g_lastReferencePoint
    // (ApplyTypedPoint).
    m_referencePointStored = request.HasReferencePoint();
    return status != POINT_CANCELLED;
}

bool CKestrovaView::RunDragInputLoop(CPoint2D& first, CPoint2D& second, CRubberBand* band, int& status)
{
    CDragRequest request(*this, first, second, band);
    RunInputRequest(request);
    status = request.GetStatus();
    return status != POINT_CANCELLED;
}

bool CKestrovaView::GetPoint(CPoint2D& point, CRubberBand* band, int& status, int mode)
{
    const InputRequestScope scope(*this, INPUT_POINT);
    for (;;) {
        if (!RunPointInputLoop(point, band, status, mode))
            return false;
        // A click, C, an arrow key or the right button give the point; only an OK needs the texts
        // read.
        if (status != POINT_TYPED)
            return true;
        // Cleared before reading, so a refused text does not end the next run at once; the loop
        // waits again with the texts given back.
        g_inputBarSubmitted = false;
        if (ApplyTypedPoint(point, band ? &band->GetBasePoint() : nullptr))
            return true;
    }
}

bool CKestrovaView::GetDragPoints(CPoint2D& first, CPoint2D& second, CRubberBand* band, int& status)
{
    const InputRequestScope scope(*this, INPUT_POINT);
    return RunDragInputLoop(first, second, band, status);
}

bool CKestrovaView::GetTwoPointValue(int request, CPoint2D& first, CPoint2D& second, const CPoint2D* givenFirst,
                                     CRubberBand* band, int& status, const std::function<bool()>& readTyped)
{
    const InputRequestScope scope(*this, request);
    // A given first point skips the first click.
    if (givenFirst)
        first = *givenFirst;
    else if (!RunPointInputLoop(first, nullptr, status) || status == POINT_FINISH)
        return false;
    if (band)
        band->Restart(CRubberBand::STARTED, first);
    for (;;) {
        if (!RunPointInputLoop(second, band, status) || status == POINT_FINISH)
            return false;
        // Any end other than an OK takes the value from the two points.
        if (!g_inputBarSubmitted)
            return true;
        g_inputBarSubmitted = false;
        // A typed value that cannot be read has been reported; the request goes on.
        if (readTyped()) {
            status = POINT_TYPED;
            return true;
        }
    }
}

bool CKestrovaView::GetDistanceInput(double& distance, CPoint2D& first, CPoint2D& second, const CPoint2D* givenFirst,
                                     CRubberBand* band, int& status)
{
    double typed = 0.0;
    const auto readTyped = [&] {
        double dx = 0.0;
        double dy = 0.0;
        return ReadTypedDistance(dx, dy, typed);
    };
    if (!GetTwoPointValue(INPUT_DISTANCE, first, second, givenFirst, band, status, readTyped))
        return false;
    // From two points, e.g. (0,0) and (3,4), the distance is 5.
    distance = status == POINT_TYPED ? typed : Distance(first, second);
    return true;
}

bool CKestrovaView::GetAngleInput(double& angle, CPoint2D& first, CPoint2D& second, const CPoint2D* givenFirst,
                                  CRubberBand* band, int& status)
{
    double typed = 0.0;
    if (!GetTwoPointValue(INPUT_ANGLE, first, second, givenFirst, band, status, [&] { return ReadTypedAngle(typed); }))
        return false;
    // Degrees counterclockwise from +x, in (-180, 180]: from (0,0) to (0,2) gives 90, to (-1,0)
    // gives 180.
    angle = status == POINT_TYPED ? typed : RadToDeg(std::atan2(second.y - first.y, second.x - first.x));
    return true;
}

CEntity* CKestrovaView::PickEntity(CPoint2D* point, int kindFilter)
{
    CPoint2D picked = point ? *point : CPoint2D();
    int status = POINT_WAITING;
    // A cancel or the right button gives no point to search from.
    if (!RunPointInputLoop(picked, nullptr, status) || status == POINT_FINISH)
        return nullptr;
    if (point)
        *point = picked;
    const CLayer* layer = GetCurrentLayer();
    // Only the current layer is searched; with no current layer the result is null.
    return layer ? layer->FindNearestEntity(picked, kindFilter, false) : nullptr;
}

bool CKestrovaView::TypedTextsTaken(int messageId)
{
    // Zero is a read that succeeded.
    if (messageId == 0)
        return true;
    // The refused texts go back into the fields before the message shows, so the user can put them
    // right.
    if (CInputBar* bar = GetInputBar())
        bar->GiveBackRefusedTexts(m_submittedFields);
    // Only the beyond-range message takes an argument, the coordinate range.
    ShowMessage(messageId, messageId == IDS_POINT_BEYOND_RANGE ? QStringList{CoordinateRangeText()} : QStringList{});
    return false;
}

bool CKestrovaView::TypeIntoPrompt(const InputEvent& event)
{
    if (event.kind != InputEvent::Key)
        return false;
    const QString text = ValueKeyText(event.key, event.modifiers);
    CInputBar* bar = GetInputBar();
    return !text.isEmpty() && bar && bar->TypeIntoPrompt(text);
}

bool CKestrovaView::ApplyTypedPoint(CPoint2D& point, const CPoint2D* base)
{
    // A stored reference point replaces the band's base point for one typed point and is then
    // forgotten.
    if (m_referencePointStored) {
        m_referencePointStored = false;
        base = &g_lastReferencePoint;
    }
    return TypedTextsTaken(::ReadTypedPoint(m_submittedFields, base, point));
}

bool CKestrovaView::ReadTypedDistance(double& dx, double& dy, double& distance)
{
    return TypedTextsTaken(::ReadTypedDistance(m_submittedFields, dx, dy, distance));
}

bool CKestrovaView::ReadTypedAngle(double& angle)
{
    return TypedTextsTaken(::ReadTypedAngle(m_submittedFields, angle));
}

void CKestrovaView::SubmitInputBar() { SubmitInputBar(GetInputBarFields()); }

void CKestrovaView::SubmitInputBar(const std::array<QString, 6>& fields)
{
    // An OK while no request waits is ignored.
    if (m_inputRequest == INPUT_NONE)
        return;
    // A command's prompt holds the command's own value, which it reads when it needs it
    // (the sides of a polygon at its second point): texts that give the waiting request
    // nothing of its kind leave it waiting, without a word.
    const CInputBar* bar = GetInputBar();
    // Empty texts pass this check, so an OK with empty fields still reaches the request.
    if (bar && bar->IsPromptShown() && HoldsAnyText(fields) && !HoldsInputFor(m_inputRequest, fields))
        return;
    m_submittedFields = fields;
    g_inputBarSubmitted = true;
    setFocus();
    // With no run under way, only the flag is set; the next run's first check ends that run as
    // typed.
    if (m_requestDepth > 0)
        InputSource().Post(InputEvent::Submitted());
}

void CKestrovaView::PostRequestKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys are posted only while a request runs.
    if (m_requestDepth == 0)
        return;
    setFocus();
    InputSource().Post(InputEvent::KeyPress(key, modifiers));
}

void CKestrovaView::MarkReferencePoint(const CPoint2D& point)
{
    GetImage();
    QPainter painter(&m_image);
    CDeviceContext dc(&painter);
    OnPrepareDC(dc);
    CScaledDC scaled(dc);
    // The view's own mapping turns 5 pixels into a model length, so the mark keeps its size on
    // screen at any zoom.
    const double half = scaled.PixelsToLength(REFERENCE_MARK_PIXELS);
    scaled.Ellipse(CBox2D(point.x - half, point.y - half, point.x + half, point.y + half));
    viewport()->update();
}
