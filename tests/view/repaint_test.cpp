// The drawing of a job as the view paints it, against images kept in tests/data/repaint:
// what makes the repaint faster (skipping entities outside the window, one painting call
// per entity, the pen set once, arcs in fewer chords) may move a pixel of an arc to the
// pixel next to it and must change nothing else.

#include "document/kestrovadoc.h"
#include "entities/devicecontext.h"
#include "entities/entarc.h"
#include "entities/entellipse.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpline.h"
#include "entities/entpolygon.h"
#include "entities/layer.h"
#include "entities/scaleddc.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"
#include "support/testdata.h"
#include "view/viewmapping.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const QSize CLIENT(400, 300);
const QRgb BACKGROUND = qRgb(0, 0, 0);

CLayer& NewLayer(CKestrovaDoc& doc, const QString& name, COLORREF color, int width)
{
    doc.AddLayer(std::make_unique<CLayer>(name, QString(), 0, int(color), width, PS_SOLID, false));
    return *doc.GetLayer(doc.GetLayerCount() - 1);
}

template <class Entity>
Entity& Add(CLayer& layer, std::unique_ptr<Entity> entity, int color = -1, int width = -1, int style = -1)
{
    Entity& added = *entity;
    entity->GetProp().Set(color, width, style);
    layer.AddEntity(std::move(entity));
    return added;
}

std::unique_ptr<CEntArc> Arc(double cx, double cy, double radius, double start, double sweep)
{
    return std::make_unique<CEntArc>(CArc2D(CPoint2D(cx, cy), radius, start, sweep));
}

std::unique_ptr<CEntLine> Line(double x1, double y1, double x2, double y2)
{
    return std::make_unique<CEntLine>(CPoint2D(x1, y1), CPoint2D(x2, y2));
}

// Lines, arcs, chains, markers and closed shapes with thin, wide and dashed pens, on the
// window 100..300 x 100..250; some lie across its edges, some just outside with a pen or
// a marker square that reaches in, some far away, and one layer is hidden.
void AddFixture(CKestrovaDoc& doc)
{
    CLayer& thin = NewLayer(doc, QStringLiteral("Thin"), RGB(0, 255, 0), 0);
    CLayer& wide = NewLayer(doc, QStringLiteral("Wide"), RGB(255, 128, 0), 2);
    CLayer& hidden = NewLayer(doc, QStringLiteral("Hidden"), RGB(255, 255, 255), 0);
    hidden.SetVisible(false);
    Add(hidden, Line(100, 100, 300, 250));

    for (int i = 0; i < 12; ++i) {
        const double x = 110 + 15 * i;
        Add(thin, Line(x, 110, x + 7 + i, 118 + 0.37 * i));
        Add(thin, Arc(x, 135, 0.3 + i * 0.6, 30 * i, 40 + 27 * i));
        Add(thin, Arc(x, 160, 5.5, 10 * i, -(35 + 25 * i)), int(RGB(0, 200, 255)));
        Add(wide, Arc(x, 185, 4.0, 20 * i, 120 + 20 * i));
    }
    Add(thin, Arc(200, 200, 30, 0, 360), int(RGB(255, 0, 255)));
    Add(thin, Arc(250, 175, 80, 100, 300)); // reaches beyond the window
    Add(thin, Line(90, 240, 320, 95));      // across the window
    Add(thin, Line(120, 230, 280, 230), -1, 0, PS_DASH);
    Add(thin, Arc(150, 215, 9, 0, 270), -1, 0, PS_DOT);
    Add(wide, Line(120, 95.5, 280, 95.5), -1, 5); // outside, its pen reaches in
    Add(wide, Line(130, 240, 270, 225), -1, 1);
    Add(wide, Line(180, 146, 220, 146), -1, 8); // outside the zoomed window, its pen reaches in
    Add(thin, std::make_unique<CEntMarker>(CPoint2D(99, 170), 0)); // outside, its square reaches in
    Add(thin, std::make_unique<CEntMarker>(CPoint2D(260, 210), 0));
    Add(thin, std::make_unique<CEntEllipse>(CPoint2D(230, 120), CPoint2D(280, 128), 9.0));
    Add(wide, std::make_unique<CEntPolygon>(CLine2D(CPoint2D(170, 120), CPoint2D(180, 120)), 6), int(RGB(255, 255, 0)));

    CurveArray chain;
    chain.push_back(std::make_unique<CLine2D>(CPoint2D(230, 140), CPoint2D(260, 140)));
    chain.push_back(std::make_unique<CArc2D>(CPoint2D(260, 150), 10.0, -90.0, 180.0));
    chain.push_back(std::make_unique<CLine2D>(CPoint2D(260, 160), CPoint2D(230.4, 160.7)));
    chain.push_back(std::make_unique<CArc2D>(CPoint2D(231, 150.3), 10.3, 90.0, 175.0));
    Add(thin, std::make_unique<CEntPline>(std::make_unique<CContour2D>(std::move(chain))), int(RGB(255, 0, 0)));

    Add(thin, Line(1000, 1000, 1100, 1100)); // far outside
    Add(thin, Arc(-500, 40, 20, 0, 360));
}

QImage Render(const CKestrovaDoc& doc, const CBox2D& window)
{
    QImage image(CLIENT, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    CDeviceContext dc(&painter);
    CViewMapping::ForScreen(window, CLIENT).Apply(dc);
    doc.DrawLayers(dc);
    return image;
}

struct RepaintCase {
    const char* golden;
    CBox2D window;
};

void PrintTo(const RepaintCase& c, std::ostream* out) { *out << c.golden; }

class RepaintTest : public ::testing::TestWithParam<RepaintCase> {};

// The fixture's arcs alone, those of chains and outlines among them: the only
// curves whose pixels may move.
void KeepOnlyArcs(CKestrovaDoc& doc)
{
    for (int i = 0; i < doc.GetLayerCount(); ++i) {
        CLayer& layer = *doc.GetLayer(i);
        std::vector<const CEntity*> others;
        EntityList arcs;
        for (const auto& entity : layer.GetEntities()) {
            if (dynamic_cast<const CEntArc*>(entity.get()) != nullptr)
                continue;
            others.push_back(entity.get());
            EntityList pieces;
            if (entity->Explode(pieces) > 0) {
                for (auto& piece : pieces) {
                    if (dynamic_cast<const CEntArc*>(piece.get()) != nullptr)
                        arcs.push_back(std::move(piece));
                }
            }
        }
        for (const CEntity* other : others)
            layer.RemoveEntity(other);
        for (auto& arc : arcs)
            layer.AddEntity(std::move(arc));
    }
}

bool ShowsWithinOnePixel(const QImage& image, int x, int y, QRgb colour)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour)
                return true;
        }
    }
    return false;
}

bool PaintedWithinOnePixel(const QImage& image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.valid(x + dx, y + dy) && image.pixel(x + dx, y + dy) != BACKGROUND)
                return true;
        }
    }
    return false;
}

// The pixels where the two pictures differ by more than an arc moved by one pixel: a
// pixel may differ only next to a pixel the arcs paint (arcs on a black image), and then
// its colour in either picture must show in the other on that pixel or one next to it.
// Another entity's colour does not stand in for the one that went away.
std::string DifferencesBeyondOnePixel(const QImage& painted, const QImage& expected, const QImage& arcs)
{
    if (painted.size() != expected.size() || arcs.size() != expected.size())
        return "another size";
    std::string differences;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const QRgb now = painted.pixel(x, y);
            const QRgb before = expected.pixel(x, y);
            if (now == before)
                continue;
            const char* what = !PaintedWithinOnePixel(arcs, x, y)           ? "off the arcs"
                               : !ShowsWithinOnePixel(expected, x, y, now)  ? "painted"
                               : !ShowsWithinOnePixel(painted, x, y, before) ? "gone"
                                                                              : nullptr;
            if (what != nullptr)
                differences += std::string(what) + " (" + std::to_string(x) + ", " + std::to_string(y) + ") ";
        }
    }
    return differences;
}

QImage Blank()
{
    QImage image(CLIENT, QImage::Format_RGB32);
    image.fill(BACKGROUND);
    return image;
}

TEST(RepaintToleranceTest, TakesAnArcPixelMovedByOneAndNothingElse)
{
    const QRgb green = qRgb(0, 255, 0);
    QImage arcs = Blank();
    arcs.setPixel(5, 5, green);
    QImage before = Blank();
    before.setPixel(4, 4, green);
    QImage moved = Blank();
    moved.setPixel(5, 5, green);
    EXPECT_EQ(DifferencesBeyondOnePixel(moved, before, arcs), "");

    QImage twoAway = Blank();
    twoAway.setPixel(6, 4, green);
    EXPECT_NE(DifferencesBeyondOnePixel(twoAway, before, arcs), ""); // neither shows next to the other
    twoAway.setPixel(4, 4, green);
    EXPECT_NE(DifferencesBeyondOnePixel(twoAway, before, arcs), ""); // a pixel more, two away

    QImage covered = Blank();
    covered.setPixel(5, 5, qRgb(255, 128, 0));
    EXPECT_NE(DifferencesBeyondOnePixel(covered, before, arcs), ""); // another colour took its place

    before.setPixel(41, 41, green); // a line's pixel, away from the arcs
    QImage lineMoved = moved;
    lineMoved.setPixel(40, 40, green);
    EXPECT_NE(DifferencesBeyondOnePixel(lineMoved, before, arcs), ""); // the line moved by one
}

// Arcs of many sizes up to 25 pixels across, in every direction, each alone: the view
// paints them as the chain of their pixels, and the picture may differ from that of the
// arc's chords of 0.04 radians (as it was painted before) only by a pixel moved to the
// next one.
TEST(ArcPixelChainTest, PaintsTheArcsChordsButPixelsMovedByOne)
{
    const auto paint = [](int unitsPerPixel, bool chords, const auto& draw) {
        QImage image = Blank();
        QPainter painter(&image);
        CDeviceContext dc(&painter);
        dc.SetWindowExt(unitsPerPixel, unitsPerPixel);
        dc.SetViewportExt(1, -1);
        dc.SetViewportOrg(200, 150);
        dc.SelectPen(LogicalPen{PS_SOLID, 0, RGB(0, 255, 0)});
        draw(dc, chords);
        dc.Flush();
        painter.end();
        return image;
    };
    std::string differences;
    for (const int unitsPerPixel : {7, 37, 100, 251}) {
        for (int i = 0; i < 120; ++i) {
            const double pixelRadius = 0.3 + 0.21 * i;
            const int radius = int(pixelRadius * unitsPerPixel);
            const int cx = 13 * i + unitsPerPixel / 3;
            const int cy = -29 * i;
            const double start = 37.0 * i - 180.0;
            const double sweep = i % 9 == 0 ? 360.0 : (i % 2 == 0 ? 1.0 : -1.0) * (20.0 + 11.0 * i);
            const auto draw = [&](CDeviceContext& dc, bool chords) {
                if (chords)
                    DrawArcChords(dc, cx, cy, radius, start, sweep);
                else
                    dc.Arc(cx, cy, radius, start, sweep);
            };
            const QImage before = paint(unitsPerPixel, true, draw);
            const QImage now = paint(unitsPerPixel, false, draw);
            const std::string found = DifferencesBeyondOnePixel(now, before, now);
            if (!found.empty())
                differences += "arc " + std::to_string(i) + " at " + std::to_string(unitsPerPixel) + ": " + found;
        }
    }
    EXPECT_EQ(differences, "");
}

TEST_P(RepaintTest, PaintsWhatItPaintedBeforeButArcsMovedByOnePixel)
{
    CKestrovaDoc doc;
    AddFixture(doc);
    const QImage painted = Render(doc, GetParam().window);
    KeepOnlyArcs(doc);
    const QImage arcs = Render(doc, GetParam().window);
    const QString golden = TestDataPath(QStringLiteral("repaint/%1.png").arg(QLatin1String(GetParam().golden)));
    const QImage expected = QImage(golden).convertToFormat(painted.format());
    const std::string differences = DifferencesBeyondOnePixel(painted, expected, arcs);
    if (!differences.empty()) {
        const QString actual = QDir::temp().filePath(QStringLiteral("%1.png").arg(QLatin1String(GetParam().golden)));
        painted.save(actual);
        FAIL() << "the painted image differs from " << golden.toStdString() << " by more than arcs moved by a pixel; it is in "
               << actual.toStdString() << ": " << differences;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RepaintTest,
                         ::testing::Values(RepaintCase{"whole", CBox2D(100, 100, 300, 250)},
                                           RepaintCase{"zoomed", CBox2D(185, 150, 215, 172.5)},
                                           RepaintCase{"edge", CBox2D(60, 60, 140, 120)},
                                           RepaintCase{"far", CBox2D(154, 0, 1154, 750)}),
                         [](const auto& info) { return std::string(info.param.golden); });

} // namespace
