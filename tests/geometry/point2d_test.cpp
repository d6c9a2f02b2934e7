/*
 * Checks the small plane-geometry helpers: point coincidence and rotation, the transform applied
 * to output points, vectors, boxes, point arrays and the CTrans2D record. Several tests also pin
 * down byte layouts by sending an object through StoredBytes and LoadFromBytes and comparing with
 * HexBytes. Unit settings are global, so the tests that print text reset them before and after.
 */
#include "geometry/box2d.h"
#include "geometry/distancereport.h"
#include "geometry/point2d.h"
#include "geometry/pointarray.h"
#include "geometry/trans2d.h"
#include "geometry/vector3d.h"

#include "foundation/units.h"
#include "geometry/geometrytest.h"
#include "support/testdata.h"

#include <cmath>
#include <numbers>

namespace {

TEST(Point2D, CoincidenceTestsUseTheirOwnTolerances)
{
    const CPoint2D origin(0.0, 0.0);
    // An offset of 0.9e-6 each way lies 1.27e-6 from the origin yet still counts as the same
    // point, so the test is not one on straight-line distance at 1e-6. An offset of exactly 1e-6
    // on one axis already fails.
    EXPECT_FALSE(IsSamePoint(origin, CPoint2D(1e-6, 0.0)));
    EXPECT_TRUE(IsSamePoint(origin, CPoint2D(0.9e-6, -0.9e-6)));
    EXPECT_FALSE(IsSamePoint(origin, CPoint2D(0.0, -1e-6)));

    // IsEqual is looser: 0.9e-5 each way passes, while 1.1e-5 on one axis fails.
    EXPECT_TRUE(origin.IsEqual(CPoint2D(0.9e-5, -0.9e-5)));
    EXPECT_FALSE(origin.IsEqual(CPoint2D(0.0, 1.1e-5)));
}

TEST(Point2D, RotationsAboutTheOriginAndAboutACentre)
{
    ExpectNear(RotatePoint(CPoint2D(2.0, 1.0), 90.0), CPoint2D(-1.0, 2.0));

    CPoint2D p(4.0, 1.0);
    // (4, 1) turned 90 degrees about (1, 1) lands on (1, 4). The returned 3 equals its distance
    // from the centre here.
    EXPECT_DOUBLE_EQ(RotatePointAbout(CPoint2D(1.0, 1.0), p, 90.0), 3.0);
    ExpectNear(p, CPoint2D(1.0, 4.0));
    RotatePointAbout(CPoint2D(1.0, 1.0), p, -90.0);
    ExpectNear(p, CPoint2D(4.0, 1.0));
}

TEST(Point2D, OutputPointsTurnBeforeTheyMove)
{
    CPoint2D p(2.0, 1.0);
    // (2, 1) first turns to (-1, 2), then x gains 10 plus the extra 0.5 and y gains 20. Without
    // turning, (2, 1) simply becomes (12.5, 21).
    TransformOutputPoint(p, 10.0, 20.0, 0.5, true);
    ExpectNear(p, CPoint2D(-1.0 + 10.5, 2.0 + 20.0));

    CPoint2D q(2.0, 1.0);
    TransformOutputPoint(q, 10.0, 20.0, 0.5, false);
    ExpectNear(q, CPoint2D(12.5, 21.0));
}

TEST(Point2D, ArchiveFormIsTwoDoubles)
{
    CPoint2D p(1.5, -2.0);
    const QByteArray bytes = StoredBytes(p);
    // The archive form is sixteen bytes: x then y, each an eight-byte double, with nothing before
    // them.
    EXPECT_EQ(bytes, HexBytes("000000000000F83F 00000000000000C0"));

    CPoint2D loaded;
    LoadFromBytes(loaded, bytes);
    EXPECT_EQ(loaded.x, 1.5);
    EXPECT_EQ(loaded.y, -2.0);
}

TEST(Point2D, TextUsesTheDisplayUnit)
{
    ResetUnitSettings();
    EXPECT_EQ(CPoint2D(1.5, -20.0).ToString(), QStringLiteral("1.5, -20"));
    SetUnitsByName(QStringLiteral("cm"), QStringLiteral("cm\u00b2"));
    // With centimetres displayed, the stored 15 and 2 are shown as 1.5 and 0.2, a tenth of their
    // value.
    EXPECT_EQ(CPoint2D(15.0, 2.0).ToString(), QStringLiteral("1.5, 0.2"));
    ResetUnitSettings();
}

TEST(DistanceReport, ListsPointsDifferencesDistanceAndAngle)
{
    ResetUnitSettings();
    // Dy shows 4 for a fall of 4. The angle is atan2(-4, 3) = -53.13 degrees, carried into the
    // range 0 to 360 as 306.87.
    EXPECT_EQ(DistanceReport(CPoint2D(0.0, 0.0), CPoint2D(3.0, -4.0)),
              QStringLiteral(" Start Pt: (0, 0)\n End Pt: (3, -4)\n Dx=3\n Dy=4\n Dist=5\n CCW Angle=306.87"));
}

struct AngleCase {
    const char* name;
    CVector3D from;
    CVector3D to;
    double angle;
};

class AngleBetweenTest : public testing::TestWithParam<AngleCase> {};

TEST_P(AngleBetweenTest, CountsCounterClockwiseFromTheFirstVector)
{
    EXPECT_NEAR(AngleBetween(GetParam().from, GetParam().to), GetParam().angle, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Vector3D, AngleBetweenTest,
    testing::Values(AngleCase{"x to y", X_AXIS, Y_AXIS, 90.0}, AngleCase{"y to x", Y_AXIS, X_AXIS, 270.0},
                    AngleCase{"opposite", CVector3D(2, 0), CVector3D(-5, 0), 180.0},
                    AngleCase{"same direction", CVector3D(1, 1), CVector3D(3, 3), 0.0},
                    AngleCase{"from zero", CVector3D(), Y_AXIS, 0.0},
                    AngleCase{"both zero", CVector3D(), CVector3D(), 0.0},
                    AngleCase{"nearly parallel", X_AXIS, CVector3D(1, -1e-6), 0.0},
                    AngleCase{"nearly opposite", X_AXIS, CVector3D(-1, 1e-6), 180.0},
                    AngleCase{"third quadrant", X_AXIS, CVector3D(-1, -1), 225.0},
                    AngleCase{"quarter clockwise", CVector3D(1, 1), CVector3D(1, -1), 270.0}),
    CaseName());

TEST(Vector3D, UnitVectorOfAVeryShortVectorIsZero)
{
    // A vector of length 0.5e-5 gives the exact zero vector. Normalize, used below, changes v
    // itself and also returns the result.
    const CVector3D tiny = UnitVector(CVector3D(0.5e-5, 0.0));
    EXPECT_TRUE(VectorsEqual(tiny, CVector3D()));
    EXPECT_EQ(tiny.x, 0.0);

    CVector3D v(3.0, 4.0);
    const CVector3D copy = v.Normalize();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(copy.y, 0.8);
}

TEST(Vector3D, CrossProductOfPlaneVectorsLiesInZ)
{
    // z is 2 * 3 - 0 * 0 = 6, and swapping the operands flips its sign.
    const CVector3D c = CrossProduct(CVector3D(2, 0), CVector3D(0, 3));
    EXPECT_EQ(c.x, 0.0);
    EXPECT_EQ(c.y, 0.0);
    EXPECT_EQ(c.z, 6.0);
    EXPECT_EQ(CrossProduct(CVector3D(0, 3), CVector3D(2, 0)).z, -6.0);
}

TEST(Vector3D, RotatingKeepsTheLengthAndTurnsBack)
{
    // 725 covers more than a full turn and -47 is a clockwise turn. Turning back must restore the
    // vector to within 1e-12.
    for (double angle : {0.0, 30.0, 90.0, 181.5, -47.0, 725.0}) {
        CVector3D v(3.0, -4.0);
        v.Rotate(angle);
        EXPECT_NEAR(v.Length(), 5.0, 1e-12) << angle;
        v.Rotate(-angle);
        EXPECT_NEAR(v.x, 3.0, 1e-12) << angle;
        EXPECT_NEAR(v.y, -4.0, 1e-12) << angle;
    }
    EXPECT_NEAR(CVector3D(0, 2).AngleFromXAxis(), 90.0, 1e-9);
    // Angles from the y axis also run counter-clockwise, so the x axis lies at 270.
    EXPECT_NEAR(CVector3D(1, 0).AngleFromYAxis(), 270.0, 1e-9);
}

TEST(Vector3D, OppositeDirectionsIgnoreLength)
{
    EXPECT_TRUE(CVector3D(1, 1).IsOpposite(CVector3D(-7, -7)));
    EXPECT_FALSE(CVector3D(1, 1).IsOpposite(CVector3D(7, 7)));
    const CVector3D between(CPoint2D(1, 2), CPoint2D(4, -2));
    EXPECT_EQ(between.x, 3.0);
    EXPECT_EQ(between.y, -4.0);
    EXPECT_EQ(between.z, 0.0);
}

TEST(Box2D, BorderIsInsideWithoutTolerance)
{
    // Corners given in any order are sorted into min and max. The border counts as inside, but a
    // point 1e-9 beyond it does not.
    const CBox2D box(CPoint2D(10, 5), CPoint2D(0, -5));
    EXPECT_EQ(box.xmin, 0.0);
    EXPECT_EQ(box.xmax, 10.0);
    EXPECT_EQ(box.ymin, -5.0);
    EXPECT_EQ(box.ymax, 5.0);

    EXPECT_TRUE(box.Contains(CPoint2D(10.0, 5.0)));
    EXPECT_TRUE(box.Contains(CPoint2D(0.0, 0.0)));
    EXPECT_FALSE(box.Contains(CPoint2D(10.0 + 1e-9, 0.0)));
    EXPECT_FALSE(box.Contains(CPoint2D(5.0, -5.0 - 1e-9)));
    EXPECT_TRUE(box.Contains(CBox2D(0, -5, 10, 5)));
    EXPECT_FALSE(box.Contains(CBox2D(1, 1, 11, 2)));
}

TEST(Box2D, GrowingMovingAndMeasuring)
{
    CBox2D box(0, 0, 4, 2);
    // The union runs from (-1, 0) to (4, 5): 5 wide, 5 high, centred on (1.5, 2.5).
    box.Union(CBox2D(-1, 1, 2, 5));
    EXPECT_EQ(box.xmin, -1.0);
    EXPECT_EQ(box.ymax, 5.0);
    EXPECT_EQ(box.GetWidth(), 5.0);
    EXPECT_EQ(box.GetHeight(), 5.0);
    ExpectNear(box.GetCenter(), CPoint2D(1.5, 2.5));

    box.Move(1.0, -1.0);
    ExpectNear(box.GetMinCorner(), CPoint2D(0.0, -1.0));
    // After the move the box runs from (0, -1) to (5, 4). The four margins widen it left, bottom,
    // right and top, giving (-1, -3) to (8, 8).
    box.Inflate(1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(box.xmin, -1.0);
    EXPECT_EQ(box.ymin, -3.0);
    EXPECT_EQ(box.xmax, 8.0);
    EXPECT_EQ(box.ymax, 8.0);
    box.Inflate(0.5);
    EXPECT_EQ(box.GetWidth(), 10.0);
}

TEST(PointArrays, EmptyArraysLeaveBoxAndAnswerFalse)
{
    std::vector<CPoint2D> none;
    CBox2D box(1, 2, 3, 4);
    // An empty array leaves the box as it was, and mirroring it returns false.
    GetPointsExtents(none, box);
    EXPECT_EQ(box.xmin, 1.0);
    EXPECT_EQ(box.ymax, 4.0);
    EXPECT_FALSE(MirrorPoints(none, true));
}

TEST(PointArrays, ExtentsMirrorMoveAndScale)
{
    std::vector<CPoint2D> points{{1, 5}, {-2, 3}, {4, -1}};
    CBox2D box;
    GetPointsExtents(points, box);
    EXPECT_EQ(box.xmin, -2.0);
    EXPECT_EQ(box.xmax, 4.0);
    EXPECT_EQ(box.ymin, -1.0);
    EXPECT_EQ(box.ymax, 5.0);

    const std::vector<CPoint2D> original = points;
    // Mirroring negates x when the flag is false and y when it is true, so -2 becomes 2. Doing
    // each flip twice restores the points exactly.
    EXPECT_TRUE(MirrorPoints(points, false));
    EXPECT_EQ(points[1].x, 2.0);
    EXPECT_TRUE(MirrorPoints(points, false));
    EXPECT_TRUE(MirrorPoints(points, true));
    EXPECT_EQ(points[0].y, -5.0);
    EXPECT_TRUE(MirrorPoints(points, true));
    for (std::size_t i = 0; i < points.size(); ++i)
        ExpectNear(points[i], original[i], 0.0);

    EXPECT_TRUE(MovePoints(points, 1.0, -1.0));
    ExpectNear(points[2], CPoint2D(5.0, -2.0));
    // After the move, (1, 5) is (2, 4). Scaling by 2 about (5, -2) keeps that point fixed and
    // sends (2, 4) to (-1, 10).
    EXPECT_TRUE(ScalePoints(points, CPoint2D(5.0, -2.0), 2.0));
    ExpectNear(points[2], CPoint2D(5.0, -2.0));
    ExpectNear(points[0], CPoint2D(2.0 * (2.0 - 5.0) + 5.0, 2.0 * (4.0 + 2.0) - 2.0));
}

TEST(Trans2D, RecordIsKindAndTwoDoubles)
{
    CTrans2D record;
    EXPECT_EQ(record.kind, 0);
    EXPECT_EQ(record.first, 0.0);
    EXPECT_EQ(record.second, 0.0);

    record.kind = -2;
    record.first = 1.5;
    record.second = 10.0;
    // The record is twenty bytes: the kind as a four-byte integer, then the two doubles.
    const QByteArray bytes = StoredBytes(record);
    EXPECT_EQ(bytes, HexBytes("FEFFFFFF 000000000000F83F 0000000000002440"));

    CTrans2D loaded;
    LoadFromBytes(loaded, bytes);
    EXPECT_EQ(loaded.kind, -2);
    EXPECT_EQ(loaded.first, 1.5);
    EXPECT_EQ(loaded.second, 10.0);
}

TEST(Trans2D, ArchiveCreatesItByClassName)
{
    CTrans2D record;
    record.kind = 3;
    CArchive out = CArchive::ForStoring();
    out.WriteObject(&record);
    // New-class tag, schema 1, the class name, then the record.
    EXPECT_EQ(out.Data(), HexBytes("FFFF 0100 0800 43547261 6E733244 03000000 0000000000000000 0000000000000000"));

    CArchive in = CArchive::ForLoading(out.Data());
    // ReadObjectAs creates the object from the class name found in the stream, then loads the
    // record into it.
    const std::unique_ptr<CTrans2D> loaded = in.ReadObjectAs<CTrans2D>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->kind, 3);
}

} // namespace
