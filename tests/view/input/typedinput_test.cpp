/*
 * Checks how the view's point, distance, angle and pick requests use scripted input, above all the
 * six texts that the Input Bar's OK submits. Each test queues events and OKs in m_input before it
 * calls a request, and the request then plays them back while it waits. Results are judged by the
 * returned point or value and the status. They are also judged by the message ids gathered in
 * m_messages and by g_inputBarSubmitted, which must stay false once a request has taken or dropped
 * an OK. Two tests change the shared g_lengthUnit and set it back when they end.
 */
#include "pointinputtest.h"

#include "entities/entline.h"
#include "foundation/units.h"
#include "resources/stringids.h"
#include "view/bands/rubberband.h"
#include "view/input/typedinput.h"

#include <optional>
#include <vector>

namespace {

using script::Key;
using script::LeftDown;
using script::RightUp;
using script::Submit;

// What the Input Bar's OK gives a waiting point request.
struct TypedPointCase {
    const char* name;
    // The field order, as the cases bear out, is x, y, dx, dy, radius and angle in degrees. An
    // empty text leaves its field unused.
    std::array<QString, 6> texts;
    bool withBand; // base point (100, 100)
    bool reference; // R and a click at (30, 40) before the OK
    // The expected result, compared to within 1e-9.
    CPoint2D point;
};

class TypedPointTable : public PointInputTest, public ::testing::WithParamInterface<TypedPointCase> {};

TEST_P(TypedPointTable, GivesThePoint)
{
    const TypedPointCase& c = GetParam();
    // The R key and then a click set (30, 40) as the reference point. The cases show that it
    // outranks the band: dx 10 gives (40, 40) with or without the band.
    if (c.reference)
        m_input.Add({Key(Qt::Key_R), LeftDown(30, 40)});
    m_input.Add({Submit(View(), c.texts)});
    // The band is built in every case but passed only when withBand is set, so its start (100,
    // 100) is the base point just for those cases.
    CRubberBand band(CPoint2D(100, 100), View(), CRubberBand::STARTED);
    // A starting value that the typed point must overwrite.
    CPoint2D point(50, 60);
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, c.withBand ? &band : nullptr, status));
    EXPECT_EQ(status, POINT_TYPED);
    ExpectPoint(point, c.point.x, c.point.y, 1e-9);
    // Still false, so the waiting request took the OK.
    EXPECT_FALSE(g_inputBarSubmitted);
    EXPECT_TRUE(m_messages.Ids().empty());
}

// AbsoluteTakesPrecedence: x 10 together with dx 5 gives (10, 0), so absolute input wins and an
// empty y counts as 0. PolarFromTheBand: a radius of 10 at 90 degrees from (100, 100) gives (100,
// 110). Without a band, polar input starts from the origin, so 10 at 180 gives (-10, 0). ±1e7 is
// still inside the range of coordinates.
const TypedPointCase TYPED_POINT_CASES[] = {
    {"AbsoluteTakesPrecedence", Texts("10", "", "5", "", "", ""), true, false, {10, 0}},
    {"AbsoluteBoth", Texts("-10", "20.5", "", "", "", ""), false, false, {-10, 20.5}},
    {"RelativeToTheBand", Texts("", "", "5", "-5", "", ""), true, false, {105, 95}},
    {"RelativeToTheReferencePoint", Texts("", "", "10", "", "", ""), true, true, {40, 40}},
    {"ReferencePointWithoutBand", Texts("", "", "10", "", "", ""), false, true, {40, 40}},
    {"PolarFromTheBand", Texts("", "", "", "", "10", "90"), true, false, {100, 110}},
    {"PolarFromTheOrigin", Texts("", "", "", "", "10", "180"), false, false, {-10, 0}},
    {"AtTheEdgesOfTheRangeOfCoordinates", Texts("-10000000", "1e7", "", "", "", ""), false, false, {-1e7, 1e7}},
};

// Each case's name becomes its test name, so the names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Texts, TypedPointTable, ::testing::ValuesIn(TYPED_POINT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Typed texts that give no point: a message, and the request goes on waiting.
struct RefusedCase {
    const char* name;
    std::array<QString, 6> texts;
    // The one message id that the refusal must show.
    int message;
};

class RefusedPointTable : public PointInputTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPointTable, ShowsAMessageAndWaits)
{
    const RefusedCase& c = GetParam();
    // The click after the refused OK shows that the request kept waiting: it ends with the clicked
    // point (7, 8) and POINT_ACCEPTED, not POINT_TYPED.
    m_input.Add({Submit(View(), c.texts), LeftDown(7, 8)});
    CPoint2D point(50, 60);
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_ACCEPTED);
    ExpectPoint(point, 7, 8);
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{c.message});
}

// Texts of blanks count as empty. 1e400 and -2e308 cannot be held as a double, so they are out of
// the range of numbers. 1e300 parses but lies past the 1e7 limit of coordinates, and so does
// -10000000.001, by 0.001. A dx with neither a band nor a reference point has no base to add to.
const RefusedCase REFUSED_CASES[] = {
    {"NothingTyped", Texts("", "", "", "", "", ""), IDP_PARSE_REAL},
    {"OnlyBlanks", Texts(" ", "", "", "", "  ", ""), IDP_PARSE_REAL},
    {"UnreadableX", Texts("abc", "5", "", "", "", ""), IDP_PARSE_REAL},
    {"UnreadableY", Texts("5", "x1", "", "", "", ""), IDP_PARSE_REAL},
    {"UnreadablePolar", Texts("", "", "", "", "10", "north"), IDP_PARSE_REAL},
    {"RadiusWithoutDirection", Texts("", "", "", "", "10", ""), IDS_POLAR_NEEDS_BOTH},
    {"DirectionWithoutRadius", Texts("", "", "", "", "", "45"), IDS_POLAR_NEEDS_BOTH},
    {"XBeyondTheRangeOfNumbers", Texts("1e400", "5", "", "", "", ""), IDS_NUMBER_OUT_OF_RANGE},
    {"DxBeyondTheRangeOfNumbers", Texts("", "", "-2e308", "", "", ""), IDS_NUMBER_OUT_OF_RANGE},
    {"RelativeWithoutBasePoint", Texts("", "", "10", "", "", ""), IDS_RELATIVE_INPUT_WITHOUT_BASE},
    // A number every part of the program cannot hold as a coordinate.
    {"XBeyondTheRangeOfCoordinates", Texts("1e300", "0", "", "", "", ""), IDS_POINT_BEYOND_RANGE},
    {"YJustBeyondTheRangeOfCoordinates", Texts("0", "-10000000.001", "", "", "", ""), IDS_POINT_BEYOND_RANGE},
    {"PolarBeyondTheRangeOfCoordinates", Texts("", "", "", "", "1e200", "45"), IDS_POINT_BEYOND_RANGE},
    // A number is the field's whole text.
    {"XWithAUnit", Texts("7mm", "5", "", "", "", ""), IDP_PARSE_REAL},
    {"YWithADecimalComma", Texts("5", "2,5", "", "", "", ""), IDP_PARSE_REAL},
    {"DxHexadecimal", Texts("", "", "0x10", "", "", ""), IDP_PARSE_REAL},
    {"AngleWithTrailingText", Texts("", "", "", "", "10", "45deg"), IDP_PARSE_REAL},
    {"FractionOutsideFractionalInches", Texts("1 3/8", "", "", "", "", ""), IDP_PARSE_REAL},
};

INSTANTIATE_TEST_SUITE_P(Texts, RefusedPointTable, ::testing::ValuesIn(REFUSED_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointInputTest, TypedLengthsAreInTheDisplayUnitAndTheKeyStepInMillimetres)
{
    const int unit = g_lengthUnit;
    // In decimal inches, the typed 1 and 2 become 25.4 and 50.8 millimetres.
    g_lengthUnit = UNIT_DECIMAL_INCH;
    // After the OK, the digit 2 and Right make the second request.
    m_input.Add({Submit(View(), Texts("1", "2", "", "", "", "")), Key(Qt::Key_2), Key(Qt::Key_Right)});
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    ExpectPoint(point, 25.4, 50.8, 1e-9);
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    // The point passed in moves 2 millimetres along x (25.4 + 2 = 27.4), not 2 inches, although
    // the display unit is inches.
    ExpectPoint(point, 27.4, 50.8, 1e-9);
    // g_lengthUnit is shared by all tests, so it is restored here.
    g_lengthUnit = unit;
}

// A length that the display unit can hold but millimetres cannot is refused as too large.
TEST_F(PointInputTest, ALengthBeyondTheRangeInMillimetresIsRefused)
{
    const int unit = g_lengthUnit;
    g_lengthUnit = UNIT_DECIMAL_INCH;
    // 1e307 fits a double, but 1e307 × 25.4 ≈ 2.5e308 does not, so the refusal comes only after
    // the conversion.
    m_input.Add({Submit(View(), Texts("1e307", "0", "", "", "", "")), LeftDown(7, 8)});
    CPoint2D point;
    int status = POINT_WAITING;
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    ExpectPoint(point, 7, 8);
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_NUMBER_OUT_OF_RANGE});
    g_lengthUnit = unit;
}

TEST_F(PointInputTest, OkWhileNoRequestWaitsHasNoEffect)
{
    // No request is waiting when this OK comes.
    View().SubmitInputBar(Texts("1", "2", "", "", "", ""));
    EXPECT_FALSE(g_inputBarSubmitted);
    m_input.Add({LeftDown(5, 6)});
    CPoint2D point;
    int status = POINT_WAITING;
    // The earlier OK does not end this request; the click does, with POINT_ACCEPTED.
    EXPECT_TRUE(View().GetPoint(point, nullptr, status));
    EXPECT_EQ(status, POINT_ACCEPTED);
}

TEST_F(PointInputTest, AnOkNoRequestTookDoesNotEndTheNextOne)
{
    // A drag takes no typed values; its OK is forgotten when it ends.
    m_input.Add({Submit(View(), Texts("1", "2", "", "", "", "")), script::LeftDown(0, 0), script::LeftUp(5, 5),
                 LeftDown(7, 8)});
    CPoint2D first;
    CPoint2D second;
    int status = POINT_WAITING;
    // The drag takes the press and release at (0, 0) and (5, 5). The earlier OK must not be left
    // over for the next request.
    EXPECT_TRUE(View().GetDragPoints(first, second, nullptr, status));
    EXPECT_FALSE(g_inputBarSubmitted);
    EXPECT_TRUE(View().GetPoint(first, nullptr, status));
    EXPECT_EQ(status, POINT_ACCEPTED);
}

// One step of a table's script: an event, or the Input Bar's OK with texts.
struct Step {
    InputEvent event;
    // When set, the step is an OK with these texts, and event is unused.
    std::optional<std::array<QString, 6>> ok;
};
Step E(InputEvent event) { return {std::move(event), std::nullopt}; }
Step Ok(std::array<QString, 6> texts) { return {InputEvent(), std::move(texts)}; }

// Distance and angle requests: two points, or the typed value. Without a given first
// point the first point enters as (1, 1).
struct ValueCase {
    const char* name;
    std::vector<Step> steps;
    // When set, (10, 10) is passed as the first point, so the request waits only for the second
    // point.
    bool givenFirst; // (10, 10)
    bool result;
    double value;
    // Every expected message id, in order.
    std::vector<int> messages;
};

class ValueRequestTest : public PointInputTest, public ::testing::WithParamInterface<ValueCase> {
protected:
    void Play(const std::vector<Step>& steps)
    {
        // Each OK is built with Submit when it is queued, not when it is played.
        for (const Step& step : steps)
            m_input.Add({step.ok ? Submit(View(), *step.ok) : step.event});
    }
};

using DistanceTable = ValueRequestTest;

TEST_P(DistanceTable, GivesTheDistance)
{
    const ValueCase& c = GetParam();
    Play(c.steps);
    const CPoint2D given(10, 10);
    CPoint2D first(1, 1);
    CPoint2D second;
    // -1 shows whether a distance was written.
    double distance = -1;
    int status = POINT_WAITING;
    EXPECT_EQ(View().GetDistanceInput(distance, first, second, c.givenFirst ? &given : nullptr, nullptr, status),
              c.result);
    if (c.result) {
        EXPECT_NEAR(distance, c.value, 1e-9);
    }
    EXPECT_EQ(m_messages.Ids(), c.messages);
    // The request is cleared both after success and after failure.
    EXPECT_EQ(View().GetInputRequest(), INPUT_NONE);
}

// TwoClicks: (0, 0) to (30, 40) is 50. FromTheGivenPoint: (10, 10) to (13, 14) is 5. A typed
// direction does not change a typed radius, and a typed dx and dy of -3 and 4 give a length of 5.
// A refused value still leaves the request waiting: after a negative radius, the click at (10, 13)
// gives 3. An absolute point gives IDP_PARSE_REAL, and the click at (10, 12) then gives 2.
const ValueCase DISTANCE_CASES[] = {
    {"TwoClicks", {E(LeftDown(0, 0)), E(LeftDown(30, 40))}, false, true, 50, {}},
    {"FromTheGivenPoint", {E(LeftDown(13, 14))}, true, true, 5, {}},
    {"RightClickAtTheFirstPointFails", {E(RightUp(0, 0))}, false, false, 0, {}},
    {"RightClickAtTheSecondPointFails", {E(LeftDown(0, 0)), E(RightUp(3, 4))}, false, false, 0, {}},
    {"EscFails", {E(Key(Qt::Key_Escape))}, true, false, 0, {}},
    {"TypedRadius", {Ok(Texts("", "", "", "", "12", ""))}, true, true, 12, {}},
    {"TypedRadiusAndDirection", {Ok(Texts("", "", "", "", "12", "30"))}, true, true, 12, {}},
    {"TypedDisplacement", {Ok(Texts("", "", "-3", "4", "", ""))}, true, true, 5, {}},
    {"TypedDuringTheFirstPointEndsBoth", {Ok(Texts("", "", "", "", "7", ""))}, false, true, 7, {}},
    {"NegativeRadiusIsRefused",
     {Ok(Texts("", "", "", "", "-12", "")), E(LeftDown(10, 13))},
     true,
     true,
     3,
     {IDS_NEGATIVE_DISTANCE}},
    {"UnreadableRadiusIsRefused",
     {Ok(Texts("", "", "", "", "twelve", "")), Ok(Texts("", "", "", "", "8", ""))},
     true,
     true,
     8,
     {IDP_PARSE_REAL}},
    {"RadiusBeyondTheRangeOfNumbers",
     {Ok(Texts("", "", "", "", "1e400", "")), Ok(Texts("", "", "", "", "8", ""))},
     true,
     true,
     8,
     {IDS_NUMBER_OUT_OF_RANGE}},
    {"AbsolutePointGivesNoDistance",
     {Ok(Texts("5", "5", "", "", "", "")), E(LeftDown(10, 12))},
     true,
     true,
     2,
     {IDP_PARSE_REAL}},
};

INSTANTIATE_TEST_SUITE_P(Steps, DistanceTable, ::testing::ValuesIn(DISTANCE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

using AngleTable = ValueRequestTest;

TEST_P(AngleTable, GivesTheAngle)
{
    const ValueCase& c = GetParam();
    Play(c.steps);
    const CPoint2D given(10, 10);
    CPoint2D first(1, 1);
    CPoint2D second;
    double angle = 0;
    int status = POINT_WAITING;
    // The angle, in degrees, runs from the first point to the second.
    EXPECT_EQ(View().GetAngleInput(angle, first, second, c.givenFirst ? &given : nullptr, nullptr, status), c.result);
    if (c.result) {
        EXPECT_NEAR(angle, c.value, 1e-9);
    }
    EXPECT_EQ(m_messages.Ids(), c.messages);
}

// From (10, 10), a click at (10, 20) gives 90, and (0, 10) gives 180. From (0, 0), (-5, -5) gives
// -135. In the last case, the typed x and y are refused and the click at (20, 10) gives 0.
const ValueCase ANGLE_CASES[] = {
    {"Up", {E(LeftDown(10, 20))}, true, true, 90, {}},
    {"Left", {E(LeftDown(0, 10))}, true, true, 180, {}},
    {"Down", {E(LeftDown(10, 0))}, true, true, -90, {}},
    {"TwoClicks", {E(LeftDown(0, 0)), E(LeftDown(-5, -5))}, false, true, -135, {}},
    {"RightClickFails", {E(RightUp(3, 3))}, true, false, 0, {}},
    {"TypedDuringTheFirstPointEndsBoth", {Ok(Texts("", "", "", "", "", "33"))}, false, true, 33, {}},
    {"WithoutOTheRequestWaits", {Ok(Texts("1", "2", "", "", "", "")), E(LeftDown(20, 10))}, true, true, 0,
     {IDP_PARSE_REAL}},
};

INSTANTIATE_TEST_SUITE_P(Steps, AngleTable, ::testing::ValuesIn(ANGLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointInputTest, TypedDuringTheFirstPointKeepsItsEntryValue)
{
    // The OK arrives while the first point is still awaited. The typed angle ends the request
    // without asking for either point.
    m_input.Add({Submit(View(), Texts("", "", "", "", "", "33"))});
    CPoint2D first(1, 1);
    CPoint2D second(2, 2);
    double angle = 0;
    int status = POINT_WAITING;
    ASSERT_TRUE(View().GetAngleInput(angle, first, second, nullptr, nullptr, status));
    // The first point keeps the (1, 1) that it held on entry.
    ExpectPoint(first, 1, 1);
    EXPECT_EQ(m_input.Endings(), 0);
}

TEST_F(PointInputTest, PickGivesTheNearestEntityOfTheCurrentLayer)
{
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(100, 0)));
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 50), CPoint2D(100, 50)));
    // Each script event serves one of the three PickEntity calls in turn.
    m_input.Add({LeftDown(40, 48), RightUp(40, 48), Key(Qt::Key_Escape)});
    CPoint2D point;
    // (40, 48) lies 2 from the line at y = 50 and 48 from the line at y = 0. So the second line
    // added, at index 1, is picked.
    EXPECT_EQ(View().PickEntity(&point, 0), View().GetCurrentLayer()->GetEntity(1));
    ExpectPoint(point, 40, 48);
    // A right click, and then Esc, each end a pick with no entity.
    EXPECT_EQ(View().PickEntity(nullptr, 0), nullptr);
    EXPECT_EQ(View().PickEntity(nullptr, 0), nullptr);
}

} // namespace
