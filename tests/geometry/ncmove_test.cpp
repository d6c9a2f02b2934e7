/*
 * Checks how a contour turns each of its segments into a CNcMove, and how a move writes itself as
 * one line of "::"-separated fields. MovesOf builds a one-segment contour and calls ToNcMoves on
 * it. Written captures a move's Write output in memory. CompactForm switches the global
 * compact-number setting for one test and then puts it back, so the output format never carries
 * over between tests. The tests compare written lines with GOLDEN, check which kind each line
 * gets, trace rotation and offsets into move points and codes, and check option parsing and
 * appending.
 */
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"
#include "geometry/ncmove.h"

#include "foundation/units.h"
#include "geometry/geometrytest.h"

#include <QBuffer>

#include <clocale>
#include <string>

namespace {

// Runs with the compact-number setting given, restoring it afterwards.
class CompactForm {
public:
    // The old value is read before the new one is set, and the destructor restores it even when an
    // ASSERT ends the test early.
    explicit CompactForm(bool on) : m_saved(GetFracReduceForm()) { SetFracReduceForm(on); }
    ~CompactForm() { SetFracReduceForm(m_saved); }
    CompactForm(const CompactForm&) = delete;
    CompactForm& operator=(const CompactForm&) = delete;

private:
    bool m_saved;
};

QByteArray Written(const CNcMove& move)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(move.Write(buffer));
    return bytes;
}

// The moves of a contour of the one segment, with no offset and the usual codes.
NcMoveArray MovesOf(std::unique_ptr<CCurve2D> segment, const QStringList& options = {}, bool rotate = false,
                    double dx = 0.0, double dy = 0.0, double extraX = 0.0)
{
    const CContour2D contour(std::move(segment));
    NcMoveArray moves;
    // The fixed arguments 0 and 1 become each move's Code3 and EntityNo, as
    // ContoursAppendOneMovePerSegment shows with 3 and 4.
    contour.ToNcMoves(moves, dx, dy, extraX, rotate, 0, 1, options);
    return moves;
}

// This is the line for a move from (0, 0) to (10, 0) with options {"2", ""} and compact form off.
// Numbers have six decimals, the empty option text gives an empty field, and the six options never
// given are written as -9999.000000.
const char* const GOLDEN = "C::-1::1::100::20::1::-9999.000000::0::-9999.000000::-9999.000000::0.000000::0.000000::"
                           "10.000000::0.000000::0.000000::0.000000::0.000000::0.000000::0.000000::42::2.000000::::"
                           "-9999.000000::-9999.000000::-9999.000000::-9999.000000::-9999.000000::-9999.000000::\n";

TEST(NcMove, WritesTheLineOfAHorizontalMove)
{
    const CompactForm off(false);
    const NcMoveArray moves = MovesOf(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(10, 0)), {"2", ""});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(Written(*moves[0]).toStdString(), GOLDEN);
}

TEST(NcMove, CompactFormDropsTrailingZeros)
{
    const CompactForm on(true);
    // With compact form on, 10.25 and 2.5 lose their trailing zeros, -9999 loses its decimals and
    // the option "0" comes out as an empty field.
    const NcMoveArray moves = MovesOf(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(10.25, 0)), {"2.5", "0"});
    EXPECT_EQ(Written(*moves[0]).toStdString(),
              "C::-1::1::100::20::1::-9999::0::-9999::-9999::0::0::10.25::0::0::0::0::0::0::42::2.5::::"
              "-9999::-9999::-9999::-9999::-9999::-9999::\n");
}

TEST(NcMove, WritesCLocaleNumbersWhateverTheLocale)
{
    const CompactForm off(false);
    const NcMoveArray moves = MovesOf(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(10, 0)), {"2", ""});
    // The name is copied into a std::string because the pointer that setlocale returns may be
    // overwritten by the next setlocale call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    // Locale names vary between systems, so several are tried, and the loop stops at the first one
    // whose decimal point is a comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
            comma = true;
            break;
        }
    }
    const QByteArray line = Written(*moves[0]);
    // The locale is restored before any assertion or skip, so a failure here cannot leave later
    // tests running in a comma locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(line.toStdString(), GOLDEN);
}

struct KindCase {
    const char* name;
    CPoint2D start;
    CPoint2D end;
    bool rotate;
    int kind;
};

class NcLineKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(NcLineKindTest, InclinedLinesAreKindTwo)
{
    const KindCase& c = GetParam();
    const NcMoveArray moves = MovesOf(std::make_unique<CLine2D>(c.start, c.end), {}, c.rotate);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->Kind, c.kind);
}

// A 3-4 line is inclined whether or not it is turned. A diagonal shorter than 0.001 still counts
// as straight. A horizontal line turned a quarter turn becomes vertical, so it stays straight.
INSTANTIATE_TEST_SUITE_P(
    NcMove, NcLineKindTest,
    testing::Values(KindCase{"horizontal", {0, 1}, {5, 1}, false, NC_MOVE_STRAIGHT},
                    KindCase{"vertical", {2, 0}, {2, -5}, false, NC_MOVE_STRAIGHT},
                    KindCase{"shorter than 0.001", {0, 0}, {0.0005, 0.0005}, false, NC_MOVE_STRAIGHT},
                    KindCase{"inclined", {0, 0}, {3, 4}, false, NC_MOVE_INCLINED},
                    KindCase{"inclined and turned", {0, 0}, {3, 4}, true, NC_MOVE_INCLINED},
                    KindCase{"horizontal and turned", {0, 0}, {3, 0}, true, NC_MOVE_STRAIGHT}),
    CaseName());

TEST(NcMove, LineMovesArePlacedAndCoded)
{
    // Traced: (1, 0) turned a quarter turn counter-clockwise is (0, 1). Then dx 5 plus extraX 1 is
    // added to x, giving (6, 1), and (2, 0) likewise becomes (6, 2).
    const NcMoveArray moves =
        MovesOf(std::make_unique<CLine2D>(CPoint2D(1, 0), CPoint2D(2, 0)), {"7"}, true, 5.0, 0.0, 1.0);
    const CNcMove& move = *moves[0];
    ExpectNear(move.GetStartPoint(), CPoint2D(6, 1));
    ExpectNear(move.GetEndPoint(), CPoint2D(6, 2));
    EXPECT_EQ(move.Number, -1);
    EXPECT_EQ(move.Code1, 100);
    EXPECT_EQ(move.Code2, 20);
    EXPECT_EQ(move.Code3, 0);
    EXPECT_EQ(move.Code4, 42);
    EXPECT_EQ(move.EntityNo, 1);
    EXPECT_EQ(move.Value1, NC_NOT_SET);
    EXPECT_EQ(move.Value2, NC_NOT_SET);
    EXPECT_EQ(move.Value3, NC_NOT_SET);
    EXPECT_EQ(move.Radius, 0.0);
    EXPECT_EQ(move.Options[0], 7.0);
    EXPECT_EQ(move.Options[1], NC_NOT_SET);
}

TEST(NcMove, ArcMovesCarryThePlacedArc)
{
    // The centre (1, 0) turns to (0, 1) and moves by (5 + 1, 3) to (6, 4). The start angle 300
    // turned by 90 gives 390, which wraps to 30, while the radius and included angle are
    // unchanged.
    const NcMoveArray moves =
        MovesOf(std::make_unique<CArc2D>(CPoint2D(1, 0), 2.0, 300.0, -45.0), {}, true, 5.0, 3.0, 1.0);
    const CNcMove& move = *moves[0];
    const CArc2D placed(CPoint2D(6, 4), 2.0, 30.0, -45.0); // (1, 0) turned to (0, 1), then moved
    EXPECT_EQ(move.Kind, NC_MOVE_ARC);
    ExpectNear(move.Centre, CPoint2D(6, 4));
    EXPECT_EQ(move.Radius, 2.0);
    EXPECT_NEAR(move.StartAngle, 30.0, 1e-9);
    EXPECT_EQ(move.IncludedAngle, -45.0);
    ExpectNear(move.Start, placed.GetStartPoint());
    ExpectNear(move.End, placed.GetEndPoint());
    EXPECT_EQ(move.Value1, NC_NOT_SET);
    EXPECT_EQ(move.Code2, 20);
}

TEST(NcMove, OptionsTakeAtMostEightTexts)
{
    const CompactForm on(true);
    CNcMove move;
    move.Centre = CPoint2D(3, 4);
    // Nine option texts are passed but only the first eight are kept, so "9" is dropped and
    // Options[7] is 6. The value 12.5 becomes Value1.
    move.Init(7, NC_MOVE_STRAIGHT, 100, 0, 5, CPoint2D(), CPoint2D(1, 1),
              {"1", "abc", "0", "-2", "3", "4", "5", "6", "9"}, 12.5, 2, 42);
    EXPECT_EQ(move.Options[7], 6.0);
    EXPECT_EQ(move.Value1, 12.5);
    EXPECT_EQ(move.Value2, NC_NOT_SET);
    ExpectNear(move.Centre, CPoint2D(3, 4), 0.0); // left as it was
    const std::string line = Written(move).toStdString();
    // In the written options, "abc" and "0" both give empty fields.
    EXPECT_EQ(line.substr(line.find("::42::")), "::42::1::::::-2::3::4::5::6::\n");
}

TEST(NcMove, ContoursAppendOneMovePerSegment)
{
    CContour2D contour(std::make_unique<CLine2D>(CPoint2D(0, 0), CPoint2D(10, 0)));
    contour.Add(std::make_unique<CArc2D>(CPoint2D(10, 5), 5.0, 270.0, 180.0));
    NcMoveArray moves;
    // The move already in the array shows that ToNcMoves appends after existing entries rather
    // than replacing them.
    moves.push_back(std::make_unique<CNcMove>());
    contour.ToNcMoves(moves, 0.0, 0.0, 0.0, false, 3, 4, {});
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[1]->Kind, NC_MOVE_STRAIGHT);
    EXPECT_EQ(moves[2]->Kind, NC_MOVE_ARC);
    EXPECT_EQ(moves[2]->Code3, 3);
    EXPECT_EQ(moves[2]->EntityNo, 4);

    // An empty contour adds nothing, and FreeNcMoves leaves the array empty.
    CContour2D().ToNcMoves(moves, 0.0, 0.0, 0.0, false, 0, 1, {});
    EXPECT_EQ(moves.size(), 3u);
    FreeNcMoves(moves);
    EXPECT_TRUE(moves.empty());
}

TEST(NcMove, ConstructorDefaults)
{
    // A default move differs from one made by ToNcMoves: Code2 is 1 rather than 20, and Code3 is
    // -10 rather than the value passed in.
    const CNcMove move;
    EXPECT_EQ(move.Number, 0);
    EXPECT_EQ(move.Kind, 1);
    EXPECT_EQ(move.Code1, 100);
    EXPECT_EQ(move.Code2, 1);
    EXPECT_EQ(move.Code3, -10);
    EXPECT_EQ(move.Code4, 42);
    for (const double option : move.Options)
        EXPECT_EQ(option, NC_NOT_SET);
}

} // namespace
