/*
 * Tests the ellipse entity, whose data are an axis line and a second-axis length, and whose
 * outline is a closed chain of eight pieces built from them. EllipseValue and ExpectOnEllipse
 * check that chain against the implicit equation of the ellipse. The tests cover loading a record,
 * the lazily built and cached chain, edit points, transforms, trim, break and explode, the
 * properties text, and a chain entity with no chain at all.
 */
#include "entities/entellipse.h"

#include "chaintest.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "geometry/arc2d.h"

#include <cmath>

namespace {

class Ellipse : public ChainEntityTest {};

// The record of an ellipse with the axis (0, 0)-(10, 0) and the second axis 4, whose
// stored extents (width 99) are not those of its geometry.
QByteArray EllipseRecord()
{
    return HexBytes("0400 FFFEFF00"
                    "0000000000C05840 0000000000001040"  // width 99, height 4
                    "0000000000000000 0000000000000000"  // reference point
                    "0000000000000000 00000000000000C0") // extents origin (0, -2)
           + HexBytes(DEFAULT_PROP_HEX)
           + HexBytes("0000000000001040"                      // second axis 4
                      "0000000000000000 0000000000000000"     // axis start
                      "0000000000002440 0000000000000000");   // axis end (10, 0)
}

// Where a point lies relative to the ellipse of the axis and second axis: 1 on it.
double EllipseValue(const CEntEllipse& e, const CPoint2D& p)
{
    // The point is expressed in a frame centred on the axis middle: along is its projection on the
    // unit axis, across its projection on the left normal. The semi-axes are half the axis length
    // and half the second axis, so the sum is 1 on the ellipse, below 1 inside and above 1
    // outside; for axis (0, 0)-(10, 0) and second axis 4, the point (5, 2) gives 0 + 4 / 4 = 1.
    const CLine2D& axis = e.GetAxis();
    const CPoint2D m = axis.GetMidPoint();
    const CVector3D u = UnitVector(axis.GetVector());
    const double along = (p.x - m.x) * u.x + (p.y - m.y) * u.y;
    const double across = -(p.x - m.x) * u.y + (p.y - m.y) * u.x;
    const double a = axis.GetLength() / 2.0;
    const double b = e.GetSecondAxis() / 2.0;
    return along * along / (a * a) + across * across / (b * b);
}

void ExpectOnEllipse(const CEntEllipse& e)
{
    // The chain must exist, have eight pieces and be closed, and every vertex must satisfy the
    // ellipse equation to within 1e-6.
    const CContour2D* chain = e.GetChain();
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetCount(), 8);
    EXPECT_TRUE(chain->IsClosed());
    for (const CPoint2D& p : ChainVertices(*chain))
        EXPECT_NEAR(EllipseValue(e, p), 1.0, 1e-6);
}

TEST_F(Ellipse, RecordHasSecondAxisBeforeAxisAndLoadingKeepsTheStoredExtents)
{
    const QByteArray record = EllipseRecord();
    // The entity is created empty by kind and filled from the archive, so every field comes from
    // the record.
    std::unique_ptr<CEntity> loaded = CreateEntity(KIND_ELLIPSE);
    CArchive archive = CArchive::ForLoading(record);
    loaded->Serialize(archive);
    auto& ellipse = static_cast<CEntEllipse&>(*loaded);
    EXPECT_EQ(ellipse.GetSecondAxis(), 4.0);
    ExpectNear(ellipse.GetAxis().GetEndPoint(), CPoint2D(10, 0));
    // Loading keeps the stored extents rather than recomputing them, and writing the entity back
    // reproduces the record byte for byte.
    EXPECT_EQ(ellipse.GetExtents().GetWidth(), 99.0);
    EXPECT_EQ(StoredBytes(ellipse), record);

    // The chain is built at its first use, from the loaded data.
    ExpectOnEllipse(ellipse);
    // Building the chain does not replace the loaded extents.
    EXPECT_EQ(ellipse.GetExtents().GetWidth(), 99.0);
}

TEST_F(Ellipse, ChainIsTheEllipseTurnedAlongTheAxisAndCentredOnItsMiddle)
{
    // For the axis (1, 2)-(7, 10) the centre is the axis middle (4, 6) and the reference point is
    // the axis start.
    const CEntEllipse ellipse(CPoint2D(1, 2), CPoint2D(7, 10), 4.0);
    ExpectOnEllipse(ellipse);
    ExpectNear(ellipse.GetCenter(), CPoint2D(4, 6), 1e-6);
    ExpectNear(ellipse.GetRefPoint(), CPoint2D(1, 2));
}

TEST_F(Ellipse, EqualAxesMakeTheCircleAboutTheAxisMiddle)
{
    // A second axis equal to the axis length 10 makes every piece an arc of radius 5 about (5, 0),
    // giving the box 0..10 by -5..5.
    const CEntEllipse circle(CPoint2D(0, 0), CPoint2D(10, 0), 10.0);
    const CBox2D box = circle.GetExtents();
    EXPECT_NEAR(box.xmin, 0.0, 1e-9);
    EXPECT_NEAR(box.xmax, 10.0, 1e-9);
    EXPECT_NEAR(box.ymin, -5.0, 1e-9);
    EXPECT_NEAR(box.ymax, 5.0, 1e-9);
    for (int i = 0; i < circle.GetChain()->GetCount(); ++i) {
        const auto* arc = dynamic_cast<const CArc2D*>(circle.GetChain()->GetAt(i));
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->GetRadius(), 5.0, 1e-9);
    }
}

TEST_F(Ellipse, UpdateRebuildsTheCachedChainFromTheNewData)
{
    CEntEllipse ellipse(CPoint2D(0, 0), CPoint2D(10, 0), 4.0);
    // Two calls return the same pointer while nothing changes; Move discards it, and the rebuilt
    // chain is centred at 5 + 5 = 10.
    const CContour2D* before = ellipse.GetChain();
    EXPECT_EQ(ellipse.GetChain(), before) << "the chain is cached";
    ellipse.Move(5.0, 1.0);
    ExpectOnEllipse(ellipse);
    EXPECT_NEAR(ellipse.GetChain()->GetExtents().GetCenter().x, 10.0, 1e-9);
    EXPECT_NEAR(ellipse.GetExtents().xmin, 5.0, 1e-9);
    ExpectNear(ellipse.GetRefPoint(), CPoint2D(5, 1));
}

TEST_F(Ellipse, EditPointsAreTheAxisEndsAndTheMinorPointOnTheLeft)
{
    // The axis runs from (10, 0) to (-10, 0), so its left side is -y, and the minor point sits
    // half the second axis, 5, below the middle.
    CEntEllipse ellipse(CPoint2D(10, 0), CPoint2D(-10, 0), 10.0);
    std::vector<CPoint2D> points;
    ASSERT_EQ(ellipse.GetEditPoints(points), 3);
    ExpectNear(points[0], CPoint2D(10, 0));
    ExpectNear(points[1], CPoint2D(-10, 0));
    ExpectNear(points[2], CPoint2D(0, -5), 1e-12);

    points[2] = CPoint2D(3, 8);
    // Moving only the minor point leaves the axis ends alone and sets the second axis to twice its
    // distance from the axis line: (3, 8) is 8 away, giving 16.
    ellipse.SetEditPoints(points, 2);
    EXPECT_NEAR(ellipse.GetSecondAxis(), 16.0, 1e-12);
    ExpectNear(ellipse.GetAxis().GetStartPoint(), CPoint2D(10, 0));
    ExpectNear(ellipse.GetAxis().GetEndPoint(), CPoint2D(-10, 0));
    EXPECT_NEAR(ellipse.GetExtents().GetHeight(), 16.0, 1e-6);
}

TEST_F(Ellipse, AFlatEllipseWidensByItsMinorPoint)
{
    // A zero second axis yields no chain; dragging the minor point to (5, 3) makes the second axis
    // 2 × 3 = 6 and builds a valid chain.
    CEntEllipse flat(CPoint2D(0, 0), CPoint2D(10, 0), 0.0);
    EXPECT_EQ(flat.GetChain(), nullptr) << "no second axis, no ellipse";
    std::vector<CPoint2D> points;
    flat.GetEditPoints(points);
    points[2] = CPoint2D(5, 3);
    flat.SetEditPoints(points, 2);
    EXPECT_NEAR(flat.GetSecondAxis(), 6.0, 1e-12);
    ExpectOnEllipse(flat);
}

TEST_F(Ellipse, TransformsMoveTheAxisAndKeepTheReferenceOnItsStart)
{
    CEntEllipse ellipse(CPoint2D(2, 0), CPoint2D(12, 0), 4.0);
    // Rotating 90 about the axis start (2, 0) takes the end (12, 0) to (2, 10); scaling by 2 about
    // that point doubles the axis, to (2, 20), and the second axis, to 8, while the reference
    // point stays on the fixed start.
    ellipse.Rotate(90.0, CPoint2D(2, 0));
    ExpectNear(ellipse.GetAxis().GetEndPoint(), CPoint2D(2, 10), 1e-9);
    ExpectOnEllipse(ellipse);

    ellipse.Scale(CPoint2D(2, 0), 2.0);
    ExpectNear(ellipse.GetAxis().GetEndPoint(), CPoint2D(2, 20), 1e-9);
    EXPECT_EQ(ellipse.GetSecondAxis(), 8.0);
    ExpectNear(ellipse.GetRefPoint(), CPoint2D(2, 0), 1e-9);
}

TEST_F(Ellipse, MirrorGivesTheMirrorImageInPlace)
{
    for (const double axis : {0.0, 90.0}) {
        SCOPED_TRACE(axis);
        CEntEllipse ellipse(CPoint2D(1, 2), CPoint2D(7, 10), 4.0);
        const CPoint2D centre = ellipse.GetCenter();
        const CPoint2D end = ellipse.GetAxis().GetEndPoint();
        // The reflection line of the given angle passes through the ellipse's own centre, so the
        // centre stays; at 0 the axis end flips in y about the centre, at 90 it flips in x.
        ellipse.Mirror(axis);
        ExpectNear(ellipse.GetCenter(), centre, 1e-9);
        const CPoint2D expected = axis == 0.0 ? CPoint2D(end.x, 2 * centre.y - end.y)
                                              : CPoint2D(2 * centre.x - end.x, end.y);
        ExpectNear(ellipse.GetAxis().GetEndPoint(), expected, 1e-9);
        ExpectNear(ellipse.GetRefPoint(), ellipse.GetAxis().GetStartPoint(), 1e-9);
        ExpectOnEllipse(ellipse);
    }
}

TEST_F(Ellipse, TrimAgainstALineCrossingTwiceKeepsThePartAwayFromThePick)
{
    auto ellipse = OnLayer(std::make_unique<CEntEllipse>(CPoint2D(-10, 0), CPoint2D(10, 0), 10.0));
    const CBox2D before = ellipse->GetExtents();
    const CEntLine cutter(CPoint2D(0, -10), CPoint2D(0, 10));
    EntityList pieces;
    // The vertical cutter crosses the circle at (0, ±10); picking at (10, 0) removes the right
    // half, so the single piece spans x from -10 to 0, and the source keeps its extents.
    ellipse->Trim(cutter, CPoint2D(10, 0), pieces);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectInherited(pieces);
    const std::unique_ptr<CContour2D> piece = CreateContour(*pieces[0]);
    ASSERT_NE(piece, nullptr);
    EXPECT_LE(piece->GetExtents().xmax, 1e-6);
    EXPECT_NEAR(piece->GetExtents().xmin, -10.0, 1e-6);
    EXPECT_EQ(ellipse->GetExtents().xmax, before.xmax);
}

TEST_F(Ellipse, BreakAndExplodeMakeLinesArcsAndPolylinesWithTheProperties)
{
    auto ellipse = OnLayer(std::make_unique<CEntEllipse>(CPoint2D(-10, 0), CPoint2D(10, 0), 10.0));
    EntityList pieces;
    // The two picks cut part of the outline away, so the pieces together are shorter than the
    // whole ellipse.
    ASSERT_TRUE(ellipse->Break(CPoint2D(10, 0), CPoint2D(0, 5), pieces));
    ASSERT_FALSE(pieces.empty());
    ExpectInherited(pieces);
    double length = 0.0;
    for (const auto& piece : pieces) {
        double value = 0.0;
        ASSERT_TRUE(piece->GetAttribute(LoadString(IDS_LENGTH), value));
        length += value;
    }
    EXPECT_LT(length, ellipse->GetLength());

    EntityList parts;
    // Exploding gives one arc entity per chain piece, eight, each carrying the ellipse's
    // properties.
    EXPECT_EQ(ellipse->Explode(parts), 8);
    ExpectInherited(parts);
    for (const auto& part : parts)
        EXPECT_EQ(part->GetKind(), KIND_ARC);
}

TEST_F(Ellipse, PropertiesNameBothAxes)
{
    const CEntEllipse ellipse(CPoint2D(0, 0), CPoint2D(10.5, 0), 4.25);
    // With no layer the text ends after the minor axis, with neither a layer line nor a trailing
    // newline.
    EXPECT_EQ(ellipse.PropertiesText().toStdString(),
              std::string(" Ellipse Properties\n Type:  Ellipse. \n Major Axis: 10.5\n Minor Axis: 4.25"));
}

TEST_F(Ellipse, ABareChainEntityHasNoChainAndDoesNothingWithIt)
{
    // Built by kind alone, this entity has no chain, so every chain-based operation draws, creates
    // and returns nothing.
    CPlineRepEnt bare(KIND_ELLIPSE);
    RecordingDC dc;
    bare.Draw(dc);
    EXPECT_TRUE(dc.calls.empty());
    EntityList pieces;
    EXPECT_EQ(bare.Explode(pieces), 0);
    EXPECT_FALSE(bare.Break(CPoint2D(0, 0), CPoint2D(1, 0), pieces));
    FakeDxfWriter writer;
    EXPECT_FALSE(bare.WriteDxf(writer, 0));
    FakeSnapCollector snap(CPoint2D(0, 0));
    EXPECT_FALSE(bare.Snap(snap, SNAP_ENDPOINT));
    double value = 0.0;
    EXPECT_FALSE(bare.GetAttribute(LoadString(IDS_LENGTH), value));
    EXPECT_EQ(CreateContour(bare), nullptr);
    EXPECT_TRUE(pieces.empty());
}

} // namespace
