#include "viewtest.h"

#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "geometry/arc2d.h"
#include "platform/profile.h"
#include "resources/commandids.h"
#include "view/commandtable.h"
#include "view/snaps/snapcandidate.h"

#include <cmath>
#include <initializer_list>
#include <ostream>

namespace {

// A view whose current layer ("Part") holds the entities a test adds; snaps are switched
// on through the view's own commands.
class ViewSnapTest : public ViewTest {
protected:
    void AddLine(const CPoint2D& a, const CPoint2D& b) { View().AddEntity(std::make_unique<CEntLine>(a, b)); }
    void AddArc(const CPoint2D& centre, double radius, double start, double included)
    {
        View().AddEntity(std::make_unique<CEntArc>(CArc2D(centre, radius, start, included)));
    }
    void AddMarker(const CPoint2D& point) { View().AddEntity(std::make_unique<CEntMarker>(point, 0)); }

    bool Execute(int id) { return CCommandRoute({&View()}).Execute(id); }
    CCmdUI Update(int id) { return CCommandRoute({&View()}).Update(id); }

    // Switches the snap kinds on through their commands (no request waits).
    void SwitchOn(std::initializer_list<int> commands)
    {
        for (const int id : commands)
            ASSERT_TRUE(Execute(id));
    }

    CPoint2D Snapped(const CPoint2D& cursor, const CPoint2D* base = nullptr)
    {
        CPoint2D point = cursor;
        View().SnapPoint(point, base);
        return point;
    }
};

void ExpectSnapped(const CPoint2D& point, double x, double y)
{
    EXPECT_NEAR(point.x, x, 1e-9);
    EXPECT_NEAR(point.y, y, 1e-9);
}

TEST_F(ViewSnapTest, NothingOnLeavesThePoint)
{
    AddLine({0, 0}, {10, 0});
    ExpectSnapped(Snapped({1, 1}), 1, 1);
}

// One line from (-sqrt 5, 0) to (sqrt 5, 0): from (0, 2) its midpoint is 2 mm away and
// its end points 3 mm; from (2, 0.5) an end point is nearer than the midpoint.
TEST_F(ViewSnapTest, NearestCandidateOfAllKindsWins)
{
    const double half = std::sqrt(5.0);
    AddLine({-half, 0}, {half, 0});
    SwitchOn({ID_SNAP_ENDPOINT, ID_SNAP_MIDPOINT});
    ExpectSnapped(Snapped({0, 2}), 0, 0);
    ExpectSnapped(Snapped({2, 0.5}), half, 0);
}

struct TieCase {
    std::vector<int> commands;
    CPoint2D expected;
};

std::ostream& operator<<(std::ostream& out, const TieCase& c) { return out << c.commands.size() << " kinds"; }

class SnapTieCases : public ViewSnapTest, public ::testing::WithParamInterface<TieCase> {};

// A quarter arc of radius 5 about the origin: from (2.5, 0) its centre and its end point
// (5, 0) are equally near, as are the end point (2, 0) and the midpoint (0, 0) of a line
// from (-2, 0) to (2, 0) from (1, 1).
TEST_P(SnapTieCases, KindSearchedFirstWinsATie)
{
    AddArc({0, 0}, 5, 0, 90);
    for (const int id : GetParam().commands)
        ASSERT_TRUE(Execute(id));
    ExpectSnapped(Snapped({2.5, 0}), GetParam().expected.x, GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(ViewSnap, SnapTieCases,
                         ::testing::Values(TieCase{{ID_SNAP_ENDPOINT, ID_SNAP_CENTRE}, {0, 0}},
                                           TieCase{{ID_SNAP_CENTRE, ID_SNAP_ENDPOINT}, {0, 0}},
                                           TieCase{{ID_SNAP_ENDPOINT}, {5, 0}}));

TEST_F(ViewSnapTest, EndpointIsSearchedBeforeMidpoint)
{
    AddLine({-2, 0}, {2, 0});
    SwitchOn({ID_SNAP_MIDPOINT, ID_SNAP_ENDPOINT});
    ExpectSnapped(Snapped({1, 1}), 2, 0);
}

TEST_F(ViewSnapTest, CentreHasNoCaptureLimitButEndPointsDo)
{
    AddArc({0, 0}, 52, 0, 180);
    SwitchOn({ID_SNAP_CENTRE});
    ExpectSnapped(Snapped({0, 50}), 0, 0);
}

struct ReachCase {
    CPoint2D start;
    CPoint2D end;
    CPoint2D expected; // from the cursor (0, 0)
};

std::ostream& operator<<(std::ostream& out, const ReachCase& c)
{
    return out << "line from " << c.start.x << " to " << c.end.x;
}

class EndpointReachCases : public ViewSnapTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(EndpointReachCases, EndPointWithinTenMillimetresIsTaken)
{
    AddLine(GetParam().start, GetParam().end);
    SwitchOn({ID_SNAP_ENDPOINT});
    ExpectSnapped(Snapped({0, 0}), GetParam().expected.x, GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(ViewSnap, EndpointReachCases,
                         ::testing::Values(ReachCase{{-11, 0}, {11, 0}, {0, 0}}, ReachCase{{-10, 0}, {30, 0}, {-10, 0}},
                                           ReachCase{{-9.9, 0}, {30, 0}, {-9.9, 0}}));

TEST_F(ViewSnapTest, PointPerpendicularAndIntersectionSnaps)
{
    AddMarker({3, 3});
    SwitchOn({ID_SNAP_POINT});
    ExpectSnapped(Snapped({4, 4}), 3, 3);

    AddLine({-50, 20}, {50, 20});
    SwitchOn({ID_SNAP_PERPENDICULAR});
    ExpectSnapped(Snapped({7, 22}), 7, 20);

    AddLine({10, -50}, {10, 50});
    SwitchOn({ID_SNAP_PERPENDICULAR, ID_SNAP_INTERSECTION});
    ExpectSnapped(Snapped({9, 21}), 10, 20);
}

struct GridSnapCase {
    CPoint2D cursor;
    CPoint2D expected;
};

std::ostream& operator<<(std::ostream& out, const GridSnapCase& c)
{
    return out << "(" << c.cursor.x << ", " << c.cursor.y << ")";
}

class GridSnapCases : public ViewSnapTest, public ::testing::WithParamInterface<GridSnapCase> {};

// The grid spacing is 100 unless the profile says otherwise.
TEST_P(GridSnapCases, GridPointIsTakenWithinTenMillimetres)
{
    View().OnGridOnOff();
    ExpectSnapped(Snapped(GetParam().cursor), GetParam().expected.x, GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(ViewSnap, GridSnapCases,
                         ::testing::Values(GridSnapCase{{-97, 3}, {-100, 0}}, GridSnapCase{{-103, 96}, {-100, 100}},
                                           GridSnapCase{{-70, 30}, {-70, 30}}, GridSnapCase{{195, 308}, {200, 300}}));

TEST_F(ViewSnapTest, GridSnapsOnlyWhileTheGridShowsAndItsKindIsOn)
{
    // Shown but the kind switched off.
    View().OnGridOnOff();
    ASSERT_TRUE(Execute(ID_SNAP_GRID));
    ASSERT_FALSE(View().GetSnapSettings().IsOn(SNAP_GRID));
    ExpectSnapped(Snapped({97, 3}), 97, 3);
    // The kind on, the grid hidden.
    View().OnGridOnOff();
    ASSERT_TRUE(Execute(ID_SNAP_GRID));
    ASSERT_TRUE(View().GetSnapSettings().IsOn(SNAP_GRID));
    ASSERT_EQ(View().GetGridSettings().GetShow(), 0);
    ExpectSnapped(Snapped({97, 3}), 97, 3);
}

TEST_F(ViewSnapTest, DrawingCandidatesComeBeforeTheGridAndTheGridBeforeOrtho)
{
    View().OnGridOnOff();
    SwitchOn({ID_SNAP_ENDPOINT, ID_ORTHO_ON_OFF});
    AddLine({104, 4}, {300, 4});
    // The grid point (100, 0) is nearer than the end point, which still wins.
    ExpectSnapped(Snapped({101, 1}), 104, 4);
    // No end point in reach: the grid point, although ortho would give (-95, 0).
    const CPoint2D base(0, 0);
    ExpectSnapped(Snapped({-95, 3}, &base), -100, 0);
    // No grid point in reach: ortho.
    ExpectSnapped(Snapped({-60, 3}, &base), -60, 0);
}

struct OrthoSnapCase {
    CPoint2D cursor;
    CPoint2D expected;
};

std::ostream& operator<<(std::ostream& out, const OrthoSnapCase& c)
{
    return out << "(" << c.cursor.x << ", " << c.cursor.y << ")";
}

class OrthoSnapCases : public ViewSnapTest, public ::testing::WithParamInterface<OrthoSnapCase> {};

TEST_P(OrthoSnapCases, OrthoFromTheBasePointWithinTenMillimetres)
{
    SwitchOn({ID_ORTHO_ON_OFF});
    const CPoint2D base(0, 0);
    ExpectSnapped(Snapped(GetParam().cursor, &base), GetParam().expected.x, GetParam().expected.y);
    // Without a base point there is nothing to constrain to.
    ExpectSnapped(Snapped(GetParam().cursor), GetParam().cursor.x, GetParam().cursor.y);
}

INSTANTIATE_TEST_SUITE_P(ViewSnap, OrthoSnapCases,
                         ::testing::Values(OrthoSnapCase{{30, 5}, {30, 0}}, OrthoSnapCase{{30, 12}, {30, 12}},
                                           OrthoSnapCase{{-20, 21}, {-20, 20}}, OrthoSnapCase{{0.5, 0.9}, {0, 0.9}}));

// While a request waits, a snap command arms its kind for the next point only.
class ArmedSnapTest : public ViewSnapTest {
protected:
    ArmedSnapTest() { View().SetInputRequest(INPUT_POINT); }
    ~ArmedSnapTest() override { View().SetInputRequest(INPUT_NONE); }

    // A line from (-sqrt 5, 0) to (sqrt 5, 0) as in NearestCandidateOfAllKindsWins, with
    // the midpoint snap on for good.
    void SetUp() override
    {
        m_half = std::sqrt(5.0);
        AddLine({-m_half, 0}, {m_half, 0});
        View().SetInputRequest(INPUT_NONE);
        ASSERT_TRUE(Execute(ID_SNAP_MIDPOINT));
        View().SetInputRequest(INPUT_POINT);
    }

    double m_half = 0.0;
    const CommandScope m_line{CMD_LINE};
};

TEST_F(ArmedSnapTest, ArmedKindIsSearchedAloneFirst)
{
    ASSERT_TRUE(Execute(ID_SNAP_ENDPOINT));
    EXPECT_EQ(View().GetSnapSettings().GetArmed(), SNAP_ENDPOINT);
    EXPECT_FALSE(View().GetSnapSettings().IsFlagOn(SNAP_ENDPOINT));
    // The midpoint is nearer, but the armed end point is taken.
    ExpectSnapped(Snapped({0.1, 2}), m_half, 0);
    // No end point in reach: the kinds that are on.
    AddLine({100, 0}, {140, 0});
    ExpectSnapped(Snapped({120, 3}), 120, 0);
}

TEST_F(ArmedSnapTest, SameCommandAgainDisarmsAndAnotherReplacesIt)
{
    ASSERT_TRUE(Execute(ID_SNAP_ENDPOINT));
    EXPECT_TRUE(Update(ID_SNAP_ENDPOINT).GetCheck().value_or(false));
    ASSERT_TRUE(Execute(ID_SNAP_ENDPOINT));
    EXPECT_EQ(View().GetSnapSettings().GetArmed(), SNAP_NONE);
    EXPECT_FALSE(Update(ID_SNAP_ENDPOINT).GetCheck().value_or(true));

    ASSERT_TRUE(Execute(ID_SNAP_CENTRE));
    ASSERT_TRUE(Execute(ID_SNAP_ENDPOINT));
    EXPECT_EQ(View().GetSnapSettings().GetArmed(), SNAP_ENDPOINT);
    EXPECT_FALSE(Update(ID_SNAP_CENTRE).GetCheck().value_or(true));
    // A kind whose flag is on is disarmed rather than armed: the command turns it off
    // for the next point, which is what its check mark promises.
    ASSERT_TRUE(Execute(ID_SNAP_MIDPOINT));
    EXPECT_EQ(View().GetSnapSettings().GetArmed(), SNAP_NONE);
    EXPECT_TRUE(View().GetSnapSettings().IsFlagOn(SNAP_MIDPOINT));
}

TEST_F(ArmedSnapTest, DisarmAfterTheClickLeavesTheFlags)
{
    ASSERT_TRUE(Execute(ID_SNAP_ENDPOINT));
    View().GetSnapSettings().Disarm();
    ExpectSnapped(Snapped({0, 2}), 0, 0);
    EXPECT_TRUE(View().GetSnapSettings().IsOn(SNAP_MIDPOINT));
    EXPECT_FALSE(View().GetSnapSettings().IsOn(SNAP_ENDPOINT));
}

// Every snap command, its kind and whether the update handler checks it.
struct SnapCommand {
    int id;
    int kind;
};

const SnapCommand SNAP_COMMAND_KINDS[] = {
    {ID_ORTHO_ON_OFF, SNAP_ORTHO},       {ID_SNAP_GRID, SNAP_GRID},         {ID_SNAP_POINT, SNAP_POINT},
    {ID_SNAP_ENDPOINT, SNAP_ENDPOINT},   {ID_SNAP_MIDPOINT, SNAP_MIDPOINT}, {ID_SNAP_CENTRE, SNAP_CENTRE},
    {ID_SNAP_PERPENDICULAR, SNAP_PERPENDICULAR}, {ID_SNAP_INTERSECTION, SNAP_INTERSECTION},
};

TEST_F(ViewSnapTest, CommandsSwitchFlagsAndTheirCheckMarksFollow)
{
    for (const auto& [id, kind] : SNAP_COMMAND_KINDS) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Update(id).GetCheck(), false);
        ASSERT_TRUE(Execute(id));
        EXPECT_TRUE(View().GetSnapSettings().IsFlagOn(kind));
        EXPECT_EQ(View().GetSnapSettings().GetArmed(), SNAP_NONE);
        EXPECT_EQ(Update(id).GetCheck(), true);
        ASSERT_TRUE(Execute(id));
        EXPECT_EQ(Update(id).GetCheck(), false);
    }
}

TEST_F(ViewSnapTest, CommandsRunAndArmWhileACommandWaits)
{
    const CommandScope line(CMD_LINE);
    View().SetInputRequest(INPUT_DISTANCE);
    for (const auto& [id, kind] : SNAP_COMMAND_KINDS) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Update(id).IsEnabled());
        ASSERT_TRUE(Execute(id));
        EXPECT_EQ(View().GetSnapSettings().GetArmed(), kind);
        EXPECT_FALSE(View().GetSnapSettings().IsFlagOn(kind));
        EXPECT_EQ(Update(id).GetCheck(), true);
    }
    View().SetInputRequest(INPUT_NONE);
}

const QString SNAP_PROFILE_SECTION = QStringLiteral("GridSettings");
const QString SNAP_PROFILE_ENTRY = QStringLiteral("GridSnap");

TEST_F(ViewSnapTest, SnapGridStoresThePersistentFlag)
{
    ASSERT_TRUE(Execute(ID_SNAP_GRID));
    EXPECT_EQ(GetProfileInt(SNAP_PROFILE_SECTION, SNAP_PROFILE_ENTRY, -1), 1);
    ASSERT_TRUE(Execute(ID_SNAP_GRID));
    EXPECT_EQ(GetProfileInt(SNAP_PROFILE_SECTION, SNAP_PROFILE_ENTRY, -1), 0);
}

// A grid snap armed for the next point is not a setting: the profile keeps the flag.
TEST_F(ViewSnapTest, SnapGridDuringARequestDoesNotStoreTheArmedSnap)
{
    View().SetInputRequest(INPUT_POINT);
    ASSERT_TRUE(Execute(ID_SNAP_GRID));
    ASSERT_EQ(View().GetSnapSettings().GetArmed(), SNAP_GRID);
    EXPECT_EQ(GetProfileInt(SNAP_PROFILE_SECTION, SNAP_PROFILE_ENTRY, -1), 0);
    View().WriteGridSettings();
    EXPECT_EQ(GetProfileInt(SNAP_PROFILE_SECTION, SNAP_PROFILE_ENTRY, -1), 0);
    View().SetInputRequest(INPUT_NONE);
}

} // namespace
