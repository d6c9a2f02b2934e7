#include "viewtest.h"

#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpline.h"
#include "entities/layer.h"
#include "entities/scaleddc.h"
#include "foundation/controls/infotip.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "platform/archive.h"
#include "view/bands/arc3pointband.h"
#include "view/bands/circleband.h"
#include "view/bands/displacementband.h"
#include "view/bands/dragselectionband.h"
#include "view/bands/lineband.h"
#include "view/bands/linefitband.h"
#include "view/bands/pointchainband.h"
#include "view/bands/readoutband.h"
#include "view/bands/rectangleband.h"
#include "view/bands/rotateband.h"
#include "view/bands/traceband.h"

#include <QByteArray>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The image's pixel bytes, so that comparisons see every bit, the unused alpha byte too.
QByteArray Bytes(const QImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// A band ready to be dragged, made on the view of the test.
using BandMaker = std::function<std::unique_ptr<CRubberBand>(CKestrovaView&)>;

struct BandCase {
    std::string name;
    BandMaker make;
    CPoint2D first;
    CPoint2D second;
};

void PrintTo(const BandCase& band, std::ostream* out) { *out << band.name; }

const CPoint2D BASE(200, 150);

// The entities of the view's current layer.
EntityPtrArray LayerEntities(CKestrovaView& view)
{
    EntityPtrArray entities;
    for (const auto& entity : view.GetCurrentLayer()->GetEntities())
        entities.push_back(entity.get());
    return entities;
}

// A band that starts not started, anchored at the base point by a restart.
template <class Band, class... Arguments>
BandMaker Restarted(Arguments... arguments)
{
    return [=](CKestrovaView& view) -> std::unique_ptr<CRubberBand> {
        auto band = std::make_unique<Band>(arguments..., view);
        band->Restart(CRubberBand::STARTED, BASE);
        return band;
    };
}

// A line band of the mode, anchored at the base point (which leaves its marker).
std::unique_ptr<CRubberBand> LineBand(CKestrovaView& view, int mode)
{
    auto band = std::make_unique<CLineBand>(BASE, view, mode);
    band->Restart(CRubberBand::STARTED, BASE);
    return band;
}

std::vector<BandCase> BandCases()
{
    const CPoint2D slanting(600, 400);
    const CPoint2D other(450, 520);
    const CPoint2D horizontal(650, BASE.y);
    const CPoint2D vertical(BASE.x, 480);
    return {
        {"Rectangle", Restarted<CRectangleBand>(BASE), slanting, other},
        {"Displacement", Restarted<CDisplacementBand>(BASE), slanting, other},
        {"LineSegment", [](CKestrovaView& v) { return LineBand(v, CLineBand::SEGMENT); }, slanting, other},
        {"LineThrough", [](CKestrovaView& v) { return LineBand(v, CLineBand::THROUGH); }, {230, 170}, {180, 160}},
        {"LineMirrored", [](CKestrovaView& v) { return LineBand(v, CLineBand::MIRRORED); }, {300, 250}, {250, 100}},
        {"Circle", Restarted<CCircleBand>(BASE), slanting, other},
        {"Arc3Point", Restarted<CArc3PointBand>(false, BASE, CPoint2D(400, 300)), slanting, other},
        {"Circle3Point", Restarted<CArc3PointBand>(true, BASE, CPoint2D(400, 300)), slanting, other},
        {"DragSelection",
         [](CKestrovaView& v) -> std::unique_ptr<CRubberBand> {
             auto band = std::make_unique<CDragSelectionBand>(LayerEntities(v), BASE, v);
             band->Restart(CRubberBand::STARTED, BASE);
             return band;
         },
         slanting, other},
        {"Rotate",
         [](CKestrovaView& v) { return std::make_unique<CRotateBand>(LayerEntities(v), BASE, v); }, slanting,
         other},
        {"ReadoutAngle", [](CKestrovaView& v) { return std::make_unique<CReadoutBand>(BASE, v, CReadoutBand::ANGLE); },
         horizontal, other},
        {"ReadoutDistance",
         [](CKestrovaView& v) { return std::make_unique<CReadoutBand>(BASE, v, CReadoutBand::DISTANCE); }, slanting,
         vertical},
        {"LineFit",
         [](CKestrovaView& v) -> std::unique_ptr<CRubberBand> {
             auto band = std::make_unique<CLineFitBand>(BASE, v, CLineFitBand::LEAST_SQUARES);
             band->AddPoint(0, BASE);
             band->AddPoint(1, CPoint2D(300, 250));
             band->AddPoint(2, CPoint2D(420, 330));
             return band;
         },
         slanting, other},
        {"PointChain",
         [](CKestrovaView& v) -> std::unique_ptr<CRubberBand> {
             auto band = std::make_unique<CPointChainBand>(BASE, v);
             band->AddPoint(BASE);
             return band;
         },
         slanting, other},
    };
}

// A drawing under the bands, so that exclusive-or meets more than the black background.
class BandTest : public ViewTest, public ::testing::WithParamInterface<BandCase> {
protected:
    BandTest()
    {
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(1000, 600)));
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 450), CPoint2D(1000, 450)));
        View().AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(500, 300), 120, 30, 200)));
        View().InvalidateAll();
    }

    std::unique_ptr<CRubberBand> MakeBand() { return GetParam().make(View()); }
    QByteArray Image() { return Bytes(View().GetImage()); }
    // A new band's figure for the point on the image rendered afresh before the band is
    // made, with what making the band draws (the line band's marker).
    QByteArray FreshBand(const CPoint2D& point)
    {
        View().InvalidateAll();
        auto band = MakeBand();
        band->DragTo(point);
        return Image();
    }
    // A new band's figure for the point alone on the image rendered afresh.
    QByteArray FreshFigure(const CPoint2D& point)
    {
        auto band = MakeBand();
        View().InvalidateAll();
        band->DragTo(point);
        return Image();
    }
};

TEST_P(BandTest, DraggingToTheSamePointAgainChangesNothing)
{
    auto band = MakeBand();
    const QByteArray untouched = Image();
    band->DragTo(GetParam().first);
    const QByteArray drawn = Image();
    EXPECT_NE(drawn, untouched);
    band->DragTo(GetParam().first);
    EXPECT_EQ(Image(), drawn);
}

TEST_P(BandTest, DraggingToANewPointErasesTheOldFigure)
{
    // The figures a new band draws at each point, taken first: a band drawn later leaves its
    // figure on the image for good, since bands do not erase one another.
    const QByteArray atSecond = FreshBand(GetParam().second);
    const QByteArray atFirst = FreshBand(GetParam().first);
    View().InvalidateAll();
    auto band = MakeBand();
    band->DragTo(GetParam().first);
    band->DragTo(GetParam().second);
    EXPECT_EQ(Image(), atSecond);
    band->DragTo(GetParam().first);
    EXPECT_EQ(Image(), atFirst);
}

TEST_P(BandTest, TheSameFigureDrawnTwiceLeavesTheImageUntouched)
{
    auto band = MakeBand();
    auto twin = MakeBand();
    const QByteArray untouched = Image();
    band->DragTo(GetParam().first);
    twin->DragTo(GetParam().first);
    EXPECT_EQ(Image(), untouched);
}

TEST_P(BandTest, ARenderUnderTheBandLeavesNoGhost)
{
    auto band = MakeBand();
    band->DragTo(GetParam().first);
    View().InvalidateAll(); // a nested zoom or any invalidation renders the image afresh
    band->DragTo(GetParam().second);
    const QByteArray afterRender = Image();
    EXPECT_EQ(afterRender, FreshFigure(GetParam().second));
}

TEST_P(BandTest, ARenderUnderTheBandLetsItDrawAgainAtTheSamePoint)
{
    auto band = MakeBand();
    band->DragTo(GetParam().first);
    View().InvalidateAll();
    band->DragTo(GetParam().first);
    const QByteArray afterRender = Image();
    EXPECT_EQ(afterRender, FreshFigure(GetParam().first));
}

INSTANTIATE_TEST_SUITE_P(EveryBand, BandTest, ::testing::ValuesIn(BandCases()),
                         [](const ::testing::TestParamInfo<BandCase>& info) { return info.param.name; });

using BandEdgeTest = ViewTest;

QByteArray Image(CKestrovaView& view) { return Bytes(view.GetImage()); }

// The entity's record as the job file stores it.
QByteArray Record(CEntity& entity)
{
    CArchive archive = CArchive::ForStoring();
    entity.Serialize(archive);
    return archive.Data();
}

TEST_F(BandEdgeTest, ANestedZoomUnderTheBandLeavesNoGhost)
{
    CRectangleBand band(BASE, View());
    band.Restart(CRubberBand::STARTED, BASE);
    band.DragTo(CPoint2D(600, 400));
    const CBox2D window = Window();
    View().OnViewZoomIn();
    View().GetImage();
    View().OnViewZoomPrevious();
    ExpectBox(Window(), window.xmin, window.ymin, window.xmax, window.ymax);
    band.DragTo(CPoint2D(450, 520));
    const QByteArray afterZoom = Image(View());

    View().InvalidateAll();
    CRectangleBand fresh(BASE, View());
    fresh.Restart(CRubberBand::STARTED, BASE);
    fresh.DragTo(CPoint2D(450, 520));
    EXPECT_EQ(afterZoom, Image(View()));
}

TEST_F(BandEdgeTest, ALineBandDrawsNothingBeforeItsRestartWhichLeavesAMarker)
{
    CLineBand band(BASE, View(), CLineBand::SEGMENT);
    const QByteArray untouched = Image(View());
    band.DragTo(CPoint2D(600, 400));
    EXPECT_EQ(Image(View()), untouched);
    EXPECT_EQ(band.GetState(), CRubberBand::NOT_STARTED);

    band.Restart(CRubberBand::STARTED, BASE);
    const QByteArray marked = Image(View());
    EXPECT_NE(marked, untouched);
    View().InvalidateAll();
    View().DrawOver([](CDeviceContext& dc) { CEntMarker(BASE, 0).Draw(dc); });
    EXPECT_EQ(Image(View()), marked);

    band.DragTo(CPoint2D(600, 400));
    EXPECT_EQ(band.GetState(), CRubberBand::SHOWN);
    EXPECT_NE(Image(View()), marked);
}

TEST_F(BandEdgeTest, ACircleBandWithTheCursorOnTheCentreDrawsAndErasesACircleOfRadiusZero)
{
    CCircleBand band(BASE, View());
    band.Restart(CRubberBand::STARTED, BASE);
    const QByteArray untouched = Image(View());
    band.DragTo(BASE);
    EXPECT_EQ(band.GetState(), CRubberBand::SHOWN);
    band.DragTo(CPoint2D(300, 150));

    CCircleBand fresh(BASE, View());
    fresh.Restart(CRubberBand::STARTED, BASE);
    fresh.DragTo(CPoint2D(300, 150));
    EXPECT_EQ(Image(View()), untouched); // the two circles of radius 100 cancel
}

TEST_F(BandEdgeTest, ARotateBandStraightRightShows360AndTheEntitiesUnrotated)
{
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(250, 100), CPoint2D(700, 380)));
    View().AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(500, 300), 120, 30, 200)));
    View().InvalidateAll();
    const EntityPtrArray entities = LayerEntities(View());
    const CPoint2D right(BASE.x + 300, BASE.y);

    CRotateBand band(entities, BASE, View());
    band.DragTo(right);
    EXPECT_EQ(band.GetReadout().ValueText(right), QStringLiteral("360"));
    const QByteArray rotated = Image(View());

    View().InvalidateAll();
    View().DrawXor([&](CDeviceContext& dc) {
        for (const CEntity* entity : entities)
            entity->DrawHighlighted(dc);
    });
    CReadoutBand(BASE, View(), CReadoutBand::ANGLE).DragTo(right);
    EXPECT_EQ(Image(View()), rotated);
}

TEST_F(BandEdgeTest, TheAngleReadoutCountsClockwiseFrom360)
{
    const CReadoutBand band(BASE, View(), CReadoutBand::ANGLE);
    EXPECT_EQ(band.ValueText(CPoint2D(BASE.x, BASE.y + 50)), QStringLiteral("270"));
    EXPECT_EQ(band.ValueText(CPoint2D(BASE.x - 50, BASE.y)), QStringLiteral("180"));
    EXPECT_EQ(band.ValueText(CPoint2D(BASE.x, BASE.y - 50)), QStringLiteral("90"));
}

TEST_F(BandEdgeTest, TheRotateBandNeverChangesTheDocumentsEntities)
{
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(123.456, 78.9), CPoint2D(654.321, 345.67)));
    View().AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(500.1, 300.3), 120.7, 30, 200)));
    const EntityPtrArray entities = LayerEntities(View());
    std::vector<QByteArray> before;
    for (CEntity* entity : entities)
        before.push_back(Record(*entity));

    CRotateBand band(entities, BASE, View());
    for (int i = 1; i < 50; ++i)
        band.DragTo(CPoint2D(BASE.x + 100.0 - i * 3.1, BASE.y + i * 7.3));
    for (std::size_t i = 0; i < entities.size(); ++i)
        EXPECT_EQ(Record(*entities[i]), before[i]) << "entity " << i;
}

TEST_F(BandEdgeTest, ALineFitBandShowsNothingWithItsBasePointAloneThenTheLineThroughTwoPoints)
{
    CLineFitBand band(BASE, View(), CLineFitBand::LEAST_SQUARES);
    band.AddPoint(0, BASE);
    const QByteArray untouched = Image(View());
    band.DragTo(CPoint2D(600, 400));
    EXPECT_EQ(Image(View()), untouched);

    band.AddPoint(1, CPoint2D(400, 300));
    band.DragTo(CPoint2D(600, 400));
    const QByteArray fitted = Image(View());
    EXPECT_NE(fitted, untouched);
    View().DrawXor([](CDeviceContext& dc) { CEntLine(BASE, CPoint2D(600, 400)).Draw(dc); });
    EXPECT_EQ(Image(View()), untouched);
}

TEST_F(BandEdgeTest, APointChainKeepsTheSegmentsUpToItsPoints)
{
    CPointChainBand band(BASE, View());
    const QByteArray untouched = Image(View());
    band.DragTo(CPoint2D(600, 400));
    EXPECT_EQ(Image(View()), untouched); // no point given yet
    band.AddPoint(BASE);
    band.DragTo(CPoint2D(500, 500));
    band.DragTo(CPoint2D(400, 300));
    band.AddPoint(CPoint2D(400, 300));
    band.DragTo(CPoint2D(700, 200));
    EXPECT_EQ(band.GetPoints().size(), 2u);

    const QByteArray chain = Image(View());

    View().InvalidateAll();
    const auto segment = [](const CPoint2D& from, const CPoint2D& to) {
        return [=](CDeviceContext& dc) {
            const CPenSelection pen(dc, LogicalPen{PS_SOLID, 0, CRubberBand::WHITE});
            CScaledDC scaled(dc);
            scaled.MoveTo(from.x, from.y);
            scaled.LineTo(to.x, to.y);
        };
    };
    View().DrawXor(segment(BASE, CPoint2D(400, 300)));
    View().DrawXor(segment(CPoint2D(400, 300), CPoint2D(700, 200)));
    EXPECT_EQ(Image(View()), chain);
}

// The smallest rectangle holding every pixel in which the images differ; empty when none do.
QRect ChangedPixels(const QImage& before, const QImage& after)
{
    QRect changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

// The pixels the outline of the text covers in the font, drawn with a one-pixel pen.
QRect TextOutlineInk(const QFont& font, const QString& text)
{
    QImage image(1000, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QImage blank = image;
    QPainter painter(&image);
    QPainterPath path;
    path.addText(QPointF(10.0, 200.0), font, text);
    painter.strokePath(path, QPen(Qt::white, 0));
    painter.end();
    return ChangedPixels(blank, image);
}

TEST_F(BandEdgeTest, TheReadoutWritesItsValueBesideTheCursor)
{
    // Whatever fonts stand in for the readout's and the tip's faces, the value reads at
    // least as large as the hover tip would write it and at most about three times as
    // large, just above and to the right of the cursor and inside the view, zoomed far
    // out, at the first zoom, zoomed close in and zoomed in to 15 mm across the view.
    const CPoint2D cursor(450, 250);
    const CBox2D zooms[] = {{-4000, -2000, 6000, 4000},
                            CKestrovaView::DEFAULT_WINDOW,
                            {430, 240, 480, 270},
                            {443, 245, 458, 255}};
    for (const CBox2D& zoom : zooms) {
        SCOPED_TRACE(zoom.GetWidth());
        View().SetZoomWindow(zoom);
        const QImage untouched = View().GetImage();
        CReadoutBand band(BASE, View(), CReadoutBand::DISTANCE);
        band.DragTo(cursor);
        // The slanting line goes again, as the band draws it, which leaves the text alone.
        View().DrawXor([&](CDeviceContext& dc) {
            const CPenSelection pen(dc, LogicalPen{PS_SOLID, 0, CRubberBand::WHITE});
            CScaledDC scaled(dc);
            scaled.MoveTo(BASE.x, BASE.y);
            scaled.LineTo(cursor.x, cursor.y);
        });
        const QRect text = ChangedPixels(untouched, View().GetImage());
        const QRect tip = TextOutlineInk(CInfoTip::TipFont(), band.ValueText(cursor));
        EXPECT_GE(text.height(), tip.height() - 1); // a pixel less where the faces' digits differ
        EXPECT_GE(text.width(), tip.width() * 3 / 4); // the whole value, in any sans face
        EXPECT_LE(text.height(), 3 * tip.height() + 3); // a pixel more of each where the faces differ
        EXPECT_TRUE(View().GetImage().rect().adjusted(1, 1, -1, -1).contains(text)) << "cut off by the view's edge";

        const QPoint at = View().GetMapping().ModelToDevice(cursor);
        EXPECT_GT(text.left(), at.x());
        EXPECT_LT(text.bottom(), at.y());
        EXPECT_LE(QLineF(at, text.bottomLeft()).length(), 40.0);
    }
}

// The pixels the readout's value covers with the cursor at the pixel: the band's drawing
// without its line, which is drawn again to leave only the text.
QRect ReadoutTextAt(CKestrovaView& view, const QPoint& pixel)
{
    const CPoint2D cursor = view.ClientToModel(pixel);
    view.InvalidateAll();
    const QImage untouched = view.GetImage();
    CReadoutBand band(BASE, view, CReadoutBand::ANGLE);
    band.DragTo(cursor);
    view.DrawXor([&](CDeviceContext& dc) {
        const CPenSelection pen(dc, LogicalPen{PS_SOLID, 0, CRubberBand::WHITE});
        CScaledDC scaled(dc);
        scaled.MoveTo(BASE.x, BASE.y);
        scaled.LineTo(cursor.x, cursor.y);
    });
    return ChangedPixels(untouched, view.GetImage());
}

TEST_F(BandEdgeTest, TheReadoutStaysWholeInsideTheViewNearItsEdges)
{
    // Where the view's edge would cut the value off, it stands on the other side of the
    // cursor: to the left of it near the right edge, below it near the top.
    const QSize view = View().GetImage().size();
    const struct {
        const char* where;
        QPoint pixel;
        bool left;
        bool below;
    } cases[] = {
        {"in the middle", {view.width() / 2, view.height() / 2}, false, false},
        {"near the right edge", {view.width() - 12, view.height() / 2}, true, false},
        {"near the top", {view.width() / 2, 6}, false, true},
        {"near the top right corner", {view.width() - 12, 6}, true, true},
        {"near the left edge", {3, view.height() / 2}, false, false},
        {"near the bottom", {view.width() / 2, view.height() - 3}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QRect text = ReadoutTextAt(View(), c.pixel);
        if (text.isEmpty()) {
            ADD_FAILURE() << "no value shown";
            continue;
        }
        EXPECT_TRUE(View().GetImage().rect().adjusted(1, 1, -1, -1).contains(text)) << "cut off by the view's edge";
        EXPECT_EQ(text.right() < c.pixel.x(), c.left);
        EXPECT_EQ(text.left() > c.pixel.x(), !c.left);
        EXPECT_EQ(text.top() > c.pixel.y(), c.below);
        EXPECT_EQ(text.bottom() < c.pixel.y(), !c.below);
    }
}

// Moved along the edges, the readout erases every value it wrote, whichever side of the
// cursor it stood on.
TEST_F(BandEdgeTest, TheReadoutErasesItsValueOnEitherSideOfTheCursor)
{
    const QSize view = View().GetImage().size();
    const QPoint pixels[] = {{view.width() - 12, view.height() / 2}, {view.width() / 2, 6}, {view.width() - 12, 6},
                             {view.width() / 2, view.height() / 2}};
    const CPoint2D last = View().ClientToModel(pixels[std::size(pixels) - 1]);
    View().InvalidateAll();
    CReadoutBand alone(BASE, View(), CReadoutBand::ANGLE);
    alone.DragTo(last);
    const QByteArray lastAlone = Image(View());

    View().InvalidateAll();
    CReadoutBand band(BASE, View(), CReadoutBand::ANGLE);
    for (const QPoint& pixel : pixels)
        band.DragTo(View().ClientToModel(pixel));
    EXPECT_EQ(Image(View()), lastAlone);
}

TEST_F(BandEdgeTest, ATraceBandAddsNothingUnderTheMinimumStep)
{
    const std::vector<CPoint2D> edge{{100, 100}, {500, 100}, {500, 400}};
    View().AddEntity(std::make_unique<CEntPline>(std::make_unique<CContour2D>(edge, false)));
    View().InvalidateAll();
    const double step = 5.0;
    CTraceBand band(CPoint2D(100, 100), View(), step, *View().GetCurrentLayer());
    const QByteArray untouched = Image(View());

    band.DragTo(CPoint2D(103, 102)); // nearest edge point (103, 100) is 3 from the start
    EXPECT_EQ(band.GetTracedPoints().size(), 1u);
    EXPECT_EQ(Image(View()), untouched);

    band.DragTo(CPoint2D(160, 104));
    ASSERT_EQ(band.GetTracedPoints().size(), 2u);
    EXPECT_NEAR(band.GetTracedPoints().back().x, 160.0, 1e-9);
    EXPECT_NEAR(band.GetTracedPoints().back().y, 100.0, 1e-9);
    const QByteArray traced = Image(View());
    EXPECT_NE(traced, untouched);

    band.DragTo(CPoint2D(162, 97));
    EXPECT_EQ(band.GetTracedPoints().size(), 2u);
    EXPECT_EQ(Image(View()), traced);
}

} // namespace
