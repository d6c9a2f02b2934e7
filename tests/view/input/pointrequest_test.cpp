/*
 * Table-driven tests of a single point request, followed by tests of band dragging, the typed
 * step, the reference point, the wheel count, function-key zooms, Delete and the one-shot snap.
 * Each PointCase scripts events into m_input and gives what GetPoint must return, its status, the
 * point and the messages shown. The entry point is (50, 60), and it is kept when the request is
 * cancelled. A band based at (100, 100) is passed only when withBand is set, and typed steps and
 * Close then start from its base.
 */
#include "pointinputtest.h"

#include "entities/entline.h"
#include "resources/stringids.h"
#include "view/commandtable.h"
#include "view/bands/rubberband.h"

#include <vector>

namespace {

using script::Key;
using script::LeftDouble;
using script::LeftDown;
using script::LeftUp;
using script::Move;
using script::RightDown;
using script::RightUp;

// A band that remembers where it was dragged and restarted.
class RecordingBand : public CRubberBand {
public:
    using CRubberBand::CRubberBand;
    // Only records the point; the base band is never moved, so nothing is drawn.
    void DragTo(const CPoint2D& point) override { drags.push_back(point); }
    void Restart(int how, const CPoint2D& point) override
    {
        CRubberBand::Restart(how, point);
        restarts.push_back(point);
    }
    std::vector<CPoint2D> drags;
    std::vector<CPoint2D> restarts;
};

struct PointCase {
    const char* name;
    std::vector<InputEvent> events;
    bool withBand; // base point (100, 100); without a band the point enters as (50, 60)
    // What GetPoint returns: false only for the cancelled cases.
    bool result;
    int status;
    CPoint2D point;
    // The messages shown: a typed step that is no number is refused.
    std::vector<int> messages = {};
};

class PointRequestTable : public PointInputTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointRequestTable, EndsWithTheStatusAndPoint)
{
    const PointCase& c = GetParam();
    for (const InputEvent& event : c.events)
        m_input.Add({event});
    // The band is built for every case, but only cases with withBand pass it to GetPoint.
    RecordingBand band(CPoint2D(100, 100), View(), CRubberBand::STARTED);
    CPoint2D point(50, 60);
    int status = POINT_WAITING;
    EXPECT_EQ(View().GetPoint(point, c.withBand ? &band : nullptr, status), c.result);
    EXPECT_EQ(status, c.status);
    ExpectPoint(point, c.point.x, c.point.y);
    // Whatever ends the request, the view's request mark must be cleared.
    EXPECT_EQ(View().GetInputRequest(), INPUT_NONE);
    EXPECT_EQ(m_messages.Ids(), c.messages);
}

// Worked steps: 2, 5 and Right give 100 + 25 = 125 from the band base, or 50 + 25 = 75 from the
// entry point without a band. An arrow with no typed step moves 1. In
// RefusedStepIsPutRightWithBackspace, "1..2" is refused; two Backspaces leave "1.", and 2 makes
// "1.2", so the point is 101.2. A zero step moves nothing, so Esc still finds the entry point.
// Once the script runs out, the request ends cancelled.
const PointCase POINT_CASES[] = {
    {"Click", {Move(1, 2), LeftDown(10, 20)}, false, true, POINT_ACCEPTED, {10, 20}},
    {"ReleaseAndDoubleClickAreSwallowed",
     {LeftUp(1, 1), LeftDouble(2, 2), RightDown(3, 3), LeftDown(10, 20)},
     false,
     true,
     POINT_ACCEPTED,
     {10, 20}},
    {"TypedStepMovesFromTheBase", {Key(Qt::Key_2), Key(Qt::Key_5), Key(Qt::Key_Right)}, true, true,
     POINT_ACCEPTED, {125, 100}},
    {"WithoutBandTheEntryPointIsTheBase", {Key(Qt::Key_2), Key(Qt::Key_5), Key(Qt::Key_Right)}, false, true,
     POINT_ACCEPTED, {75, 60}},
    {"UntypedStepIsOne", {Key(Qt::Key_Right)}, true, true, POINT_ACCEPTED, {101, 100}},
    {"EachArrow", {Key(Qt::Key_3), Key(Qt::Key_Up)}, true, true, POINT_ACCEPTED, {100, 103}},
    {"LeftArrow", {Key(Qt::Key_3), Key(Qt::Key_Left)}, true, true, POINT_ACCEPTED, {97, 100}},
    {"DownArrow", {Key(Qt::Key_3), Key(Qt::Key_Down)}, true, true, POINT_ACCEPTED, {100, 97}},
    {"ZeroStepIsIgnored", {Key(Qt::Key_0), Key(Qt::Key_Right), Key(Qt::Key_Escape)}, true, false,
     POINT_CANCELLED, {50, 60}},
    // The step is read whole, as every number: a step that is no number moves nothing, is
    // refused, and stays to be put right.
    {"BarePointIsNoNumber", {Key(Qt::Key_Period), Key(Qt::Key_Up), LeftDown(7, 8)}, true, true, POINT_ACCEPTED,
     {7, 8}, {IDP_PARSE_REAL}},
    {"TwoPointsAreNoNumber",
     {Key(Qt::Key_1), Key(Qt::Key_Period), Key(Qt::Key_Period), Key(Qt::Key_2), Key(Qt::Key_Right), LeftDown(7, 8)},
     true, true, POINT_ACCEPTED, {7, 8}, {IDP_PARSE_REAL}},
    {"TwoPointsTypedWithCtrlAreNoNumber",
     {Key(Qt::Key_1, Qt::ControlModifier), Key(Qt::Key_Period, Qt::ControlModifier),
      Key(Qt::Key_Period, Qt::ControlModifier), Key(Qt::Key_2, Qt::ControlModifier), Key(Qt::Key_Right),
      LeftDown(7, 8)},
     true, true, POINT_ACCEPTED, {7, 8}, {IDP_PARSE_REAL}},
    {"RefusedStepIsPutRightWithBackspace",
     {Key(Qt::Key_1), Key(Qt::Key_Period), Key(Qt::Key_Period), Key(Qt::Key_2), Key(Qt::Key_Right),
      Key(Qt::Key_Backspace), Key(Qt::Key_Backspace), Key(Qt::Key_2), Key(Qt::Key_Right)},
     true, true, POINT_ACCEPTED, {101.2, 100}, {IDP_PARSE_REAL}},
    {"DecimalStep", {Key(Qt::Key_2), Key(Qt::Key_Period), Key(Qt::Key_5), Key(Qt::Key_Up)}, true, true,
     POINT_ACCEPTED, {100, 102.5}},
    {"BackspaceTakesTheLastCharacterBack",
     {Key(Qt::Key_3), Key(Qt::Key_4), Key(Qt::Key_Backspace), Key(Qt::Key_Right)},
     true,
     true,
     POINT_ACCEPTED,
     {103, 100}},
    {"KeypadDigitsAndDecimal",
     {Key(Qt::Key_1, Qt::KeypadModifier), Key(Qt::Key_Comma, Qt::KeypadModifier), Key(Qt::Key_5, Qt::KeypadModifier),
      Key(Qt::Key_Right)},
     true,
     true,
     POINT_ACCEPTED,
     {101.5, 100}},
    {"ShiftedDigitsCount", {Key(Qt::Key_4, Qt::ShiftModifier), Key(Qt::Key_Right)}, true, true, POINT_ACCEPTED,
     {104, 100}},
    // Ctrl with the digits types the step where a command shows a value of its own in the
    // Input Bar (which takes the plain digits there).
    {"DigitsWithCtrlCount", {Key(Qt::Key_4, Qt::ControlModifier), Key(Qt::Key_Right)}, true, true, POINT_ACCEPTED,
     {104, 100}},
    {"ShortcutsAreNoRequestKeys",
     {Key(Qt::Key_4, Qt::AltModifier), Key(Qt::Key_C, Qt::ControlModifier), Key(Qt::Key_Right)},
     true,
     true,
     POINT_ACCEPTED,
     {101, 100}},
    {"CloseGivesTheBandsBase", {Move(3, 3), Key(Qt::Key_C)}, true, true, POINT_CLOSE, {100, 100}},
    {"CloseWithoutBandGivesTheEntryPoint", {Key(Qt::Key_C)}, false, true, POINT_CLOSE, {50, 60}},
    {"RightButtonFinishesAtTheCursor", {RightDown(5, 6), RightUp(7, 8)}, true, true, POINT_FINISH, {7, 8}},
    {"EscCancels", {Move(3, 3), Key(Qt::Key_Escape)}, true, false, POINT_CANCELLED, {50, 60}},
    {"DeleteDoesNothing", {Key(Qt::Key_Delete), LeftDown(1, 2)}, false, true, POINT_ACCEPTED, {1, 2}},
    {"ReferenceClickIsNoPoint", {Key(Qt::Key_R), LeftDown(30, 40), LeftUp(30, 40), LeftDown(1, 2)}, false, true,
     POINT_ACCEPTED, {1, 2}},
    {"EndOfTheApplicationCancels", {Move(3, 3)}, true, false, POINT_CANCELLED, {50, 60}},
};

// Each case's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(Events, PointRequestTable, ::testing::ValuesIn(POINT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The move and the wheel event each drag the band to their own position, so there are two drags.
// The press that ends the request drags nothing.
TEST_F(PointInputTest, TheBandFollowsTheCursor)
{
    m_input.Add({Move(1, 2), script::Wheel(3, 4, 240), LeftDown(5, 6)});
    RecordingBand band(CPoint2D(0, 0), View(), CRubberBand::STARTED);
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, &band, status));
    ASSERT_EQ(band.drags.size(), 2u);
    ExpectPoint(band.drags[0], 1, 2);
    ExpectPoint(band.drags[1], 3, 4);
}

// The step 25 is used up by the first request: (0, 0) becomes (25, 0). The second request starts
// from that point, and a bare Right moves it by 1 to (26, 0).
TEST_F(PointInputTest, TheTypedStepServesOneRequest)
{
    m_input.Add({Key(Qt::Key_2), Key(Qt::Key_5), Key(Qt::Key_Right), Key(Qt::Key_Right)});
    CPoint2D point;
    int status = POINT_WAITING;
    ASSERT_TRUE(View().GetPoint(point, nullptr, status));
    ExpectPoint(point, 25, 0);
    ASSERT_TRUE(View().GetPoint(point, nullptr, status));
    ExpectPoint(point, 26, 0);
}

// R makes the next click the reference point rather than the answer: it is stored, and its mark
// changes the view's image. LeftDown(1, 2) then ends the request.
TEST_F(PointInputTest, TheReferencePointIsStoredAndMarked)
{
    const QImage before = View().GetImage().copy();
    m_input.Add({Key(Qt::Key_R), LeftDown(500, 300), LeftDown(1, 2)});
    CPoint2D point;
    int status = POINT_WAITING;
    ASSERT_TRUE(View().GetPoint(point, nullptr, status));
    ExpectPoint(g_lastReferencePoint, 500, 300);
    EXPECT_NE(View().GetImage(), before);
}

// 360 is three notches of 120, and −119, less than one notch, leaves the count at 3. Forty more
// notches stop at 23, and fifty notches back stop at −23.
TEST_F(PointInputTest, TheWheelSumIsHeldTo23Notches)
{
    m_input.Add({script::Wheel(0, 0, 360), script::Wheel(0, 0, -119), script::Act([] { EXPECT_EQ(g_wheelSteps, 3); }),
                 script::Wheel(0, 0, 120 * 40), script::Act([] { EXPECT_EQ(g_wheelSteps, 23); }),
                 script::Wheel(0, 0, -120 * 50), script::Act([] { EXPECT_EQ(g_wheelSteps, -23); })});
    CPoint2D point;
    int status = POINT_WAITING;
    // The script runs out with no answer, so this request ends; the count is then checked as 0
    // after a second, answered request.
    View().GetPoint(point, nullptr, status);
    EXPECT_EQ(m_input.Remaining(), 0u);
    m_input.Add({LeftDown(0, 0)});
    View().GetPoint(point, nullptr, status);
    EXPECT_EQ(g_wheelSteps, 0);
}

// With the cursor at (200, 300), F5 gives a 100-wide window centred on it, from 150 to 250 and
// from 250 to 350. F6 returns to the starting window, all while the request keeps waiting.
TEST_F(PointInputTest, FunctionKeysZoomWhileTheRequestWaits)
{
    const CBox2D start = Window();
    m_input.Add({Move(200, 300), Key(Qt::Key_F5),
                 script::Act([this] { ExpectBox(Window(), 150, 250, 250, 350); }), Key(Qt::Key_F6),
                 LeftDown(1, 2)});
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_ACCEPTED);
    ExpectBox(Window(), start.xmin, start.ymin, start.xmax, start.ymax);
}

// Delete during a request removes no entity and leaves the undo list as it was: it can still undo
// and has nothing to redo.
TEST_F(PointInputTest, DeleteDuringARequestLeavesTheUndoListAlone)
{
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 0)));
    ASSERT_TRUE(Doc().GetUndoManager().TakeSnapshot(CMD_LINE));
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 5), CPoint2D(10, 5)));
    const int entities = View().GetCurrentLayer()->GetCount();
    m_input.Add({Key(Qt::Key_Delete), LeftDown(1, 2)});
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(View().GetCurrentLayer()->GetCount(), entities);
    EXPECT_TRUE(Doc().GetUndoManager().CanUndo());
    EXPECT_FALSE(Doc().GetUndoManager().CanRedo());
}

// Endpoint snap is armed for one pick. Esc and a lone right release leave it armed, and only a
// left click uses it up, returning it to SNAP_NONE.
TEST_F(PointInputTest, LeftClickDisarmsTheOneShotSnapAndEscLeavesIt)
{
    View().GetSnapSettings().Set(SNAP_ENDPOINT, true, true);
    m_input.Add({Key(Qt::Key_Escape)});
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_FALSE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(View().GetSnapSettings().GetArmed(), SNAP_ENDPOINT);
    m_input.Add({RightUp(1, 1)});
    View().GetPoint(point, nullptr, status);
    EXPECT_EQ(View().GetSnapSettings().GetArmed(), SNAP_ENDPOINT);
    m_input.Add({LeftDown(1, 1)});
    View().GetPoint(point, nullptr, status);
    EXPECT_EQ(View().GetSnapSettings().GetArmed(), SNAP_NONE);
}

} // namespace
