// A screen arc's chain of pixels waits as the pixels that the hairline would paint for
// it; the picture must be the one painted with the chain as a polyline, pixel for pixel.

#include "arccase.h"
#include "entities/devicecontext.h"
#include "entities/hairlinechain.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const QSize IMAGE_SIZE(160, 120);
const QPen HAIRLINE = [] {
    QPen pen(QColor(0, 255, 0));
    pen.setWidthF(0.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}();

QImage Paint(const std::function<void(QPainter&)>& draw,
             QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver)
{
    QImage image(IMAGE_SIZE, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setCompositionMode(mode);
    draw(painter);
    return image;
}

std::string FirstDifference(const QImage& painted, const QImage& expected)
{
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (painted.pixel(x, y) != expected.pixel(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return "";
}

std::string ChainText(const std::vector<QPoint>& chain)
{
    std::string text;
    for (const QPoint& pixel : chain)
        text += "(" + std::to_string(pixel.x()) + "," + std::to_string(pixel.y()) + ")";
    return text;
}

// Walks that step to a pixel beside the last one they have not been on, in every turn,
// some with spikes (a step out and straight back), some ending with a step across a
// corner.
std::vector<QPoint> RandomSteppedChain(std::mt19937& random)
{
    const QPoint sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const QPoint corners[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    std::vector<QPoint> chain{QPoint(80, 60)};
    std::set<std::pair<int, int>> seen{{80, 60}};
    const int steps = 2 + int(random() % 14);
    for (int i = 0; i < steps; ++i) {
        const QPoint step = sides[random() % 4];
        const QPoint next = chain.back() + step;
        if (!seen.insert({next.x(), next.y()}).second)
            continue;
        chain.push_back(next);
        if (random() % 4 == 0)
            chain.push_back(next - step);
    }
    const QPoint end = chain.back() + corners[random() % 4];
    if (random() % 3 == 0 && seen.insert({end.x(), end.y()}).second)
        chain.push_back(end);
    return chain;
}

TEST(SteppedChainTest, ThePixelsAreThoseTheHairlinePaintsForThePolyline)
{
    std::mt19937 random(7);
    std::string differences;
    int tried = 0;
    int spiked = 0;
    while (tried < 20000) {
        const std::vector<QPoint> chain = RandomSteppedChain(random);
        if (!IsSteppedChainWithin(chain, QRect(QPoint(0, 0), IMAGE_SIZE)))
            continue;
        ++tried;
        for (std::size_t i = 2; i < chain.size(); ++i) {
            if (chain[i] == chain[i - 2]) {
                ++spiked;
                break;
            }
        }
        std::vector<QPoint> pixels;
        AppendSteppedChainPixels(chain, pixels);
        const QImage expected = Paint([&](QPainter& painter) {
            painter.setPen(HAIRLINE);
            painter.drawPolyline(chain.data(), int(chain.size()));
        });
        const QImage painted = Paint([&](QPainter& painter) {
            painter.setPen(HAIRLINE);
            painter.drawPoints(pixels.data(), int(pixels.size()));
        });
        const std::string found = FirstDifference(painted, expected);
        if (!found.empty() && differences.size() < 2000)
            differences += ChainText(chain) + " at " + found + "\n";
    }
    EXPECT_EQ(differences, "");
    EXPECT_GT(spiked, tried / 4);
}

TEST(SteppedChainTest, TakesSideStepsSpikesAndALastCornerWithinTheArea)
{
    const auto takes = [](const std::vector<QPoint>& chain) {
        return IsSteppedChainWithin(chain, QRect(0, 0, 10, 10));
    };
    EXPECT_TRUE(takes({{1, 1}, {2, 1}, {2, 2}, {3, 3}}));
    EXPECT_FALSE(takes({{1, 1}, {2, 1}}));                                 // too short
    EXPECT_FALSE(takes({{1, 1}, {2, 2}, {2, 3}}));                         // a corner before the end
    EXPECT_FALSE(takes({{1, 1}, {3, 1}, {3, 2}}));                         // a pixel left out
    EXPECT_FALSE(takes({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}));         // closed
    EXPECT_FALSE(takes({{8, 1}, {9, 1}, {10, 1}}));                        // leaves the area
    EXPECT_TRUE(takes({{3, 3}, {4, 3}, {4, 2}, {4, 3}, {5, 3}}));          // a spike
    EXPECT_TRUE(takes({{3, 3}, {4, 3}, {3, 3}, {3, 4}}));                  // one at the start
    EXPECT_FALSE(takes({{3, 3}, {4, 3}, {3, 3}, {2, 3}, {3, 3}, {3, 4}})); // two on one pixel
    EXPECT_FALSE(takes({{3, 3}, {4, 3}, {4, 4}, {3, 4}, {3, 3}, {3, 2}})); // round over its start
}

// How the arcs are painted: each on its own, or its chain continued by a line that stays
// on its end pixel, which makes it a polyline as it has always been painted.
enum class ArcEnd { AsItIs, ContinuedOnItsEndPixel };

// Arcs up to 25 pixels in radius and some larger, of every sweep, full circles and arcs
// under a pixel among them, some across the image's edges.
std::vector<ArcCase> RandomArcs(std::mt19937& random, int unitsPerPixel, int count)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<ArcCase> arcs;
    for (int i = 0; i < count; ++i) {
        const double pixelRadius =
            i % 10 == 0 ? 0.05 + unit(random) : (i % 23 == 0 ? 26.0 : 0.3 + 25.0 * unit(random) * unit(random));
        const double sweep = i % 11 == 0   ? (i % 2 == 0 ? 360.0 : -360.0)
                             : i % 13 == 0 ? 0.5 + 5.0 * unit(random)
                                           : -360.0 + 720.0 * unit(random);
        arcs.push_back({int((-20.0 + 200.0 * unit(random)) * unitsPerPixel),
                        int((-20.0 + 160.0 * unit(random)) * unitsPerPixel), int(pixelRadius * unitsPerPixel),
                        -400.0 + 800.0 * unit(random), sweep});
    }
    return arcs;
}

struct Mapping {
    int unitsPerPixel;
    bool flipY;
};

void PrintTo(const Mapping& mapping, std::ostream* out)
{
    *out << mapping.unitsPerPixel << (mapping.flipY ? " flipped" : "");
}

void Prepare(CDeviceContext& dc, const Mapping& mapping)
{
    dc.SetWindowExt(mapping.unitsPerPixel, mapping.unitsPerPixel);
    dc.SetViewportExt(1, mapping.flipY ? -1 : 1);
    dc.SetViewportOrg(0, mapping.flipY ? IMAGE_SIZE.height() : 0);
    dc.SelectPen(LogicalPen{PS_SOLID, 0, RGB(0, 255, 0)});
}

QImage PaintArcs(const std::vector<ArcCase>& arcs, const Mapping& mapping, ArcEnd end, QPainter::CompositionMode mode,
                 const std::function<void(CDeviceContext&, const ArcCase&)>& before = {})
{
    return Paint(
        [&](QPainter& painter) {
            CDeviceContext dc(&painter);
            Prepare(dc, mapping);
            for (const ArcCase& arc : arcs) {
                if (before)
                    before(dc, arc);
                dc.Arc(arc.cx, arc.cy, arc.radius, arc.start, arc.sweep);
                if (end == ArcEnd::ContinuedOnItsEndPixel)
                    dc.LineTo(dc.GetCurrentPosition().x(), dc.GetCurrentPosition().y());
            }
        },
        mode);
}

class ArcAsPixelsTest : public ::testing::TestWithParam<Mapping> {};

// Many arcs, each alone in its picture, drawn over what is there and exclusive-or (which
// keeps the polyline).
TEST_P(ArcAsPixelsTest, PaintsWhatTheArcsPolylinesPaint)
{
    std::mt19937 random(GetParam().unitsPerPixel);
    std::string differences;
    for (int round = 0; round < 1500; ++round) {
        const std::vector<ArcCase> arcs = RandomArcs(random, GetParam().unitsPerPixel, 1);
        for (const auto mode : {QPainter::CompositionMode_SourceOver, QPainter::RasterOp_SourceXorDestination}) {
            const QImage expected = PaintArcs(arcs, GetParam(), ArcEnd::ContinuedOnItsEndPixel, mode);
            const QImage painted = PaintArcs(arcs, GetParam(), ArcEnd::AsItIs, mode);
            const std::string found = FirstDifference(painted, expected);
            if (!found.empty() && differences.size() < 2000) {
                const ArcCase& arc = arcs.front();
                differences +=
                    "arc " + std::to_string(arc.cx) + " " + std::to_string(arc.cy) + " " + std::to_string(arc.radius) +
                    " " + std::to_string(arc.start) + " " + std::to_string(arc.sweep) +
                    (mode == QPainter::CompositionMode_SourceOver ? " over" : " xor") + " at " + found + "\n";
            }
        }
    }
    EXPECT_EQ(differences, "");
}

// Many arcs painted together (their pixels wait together), alone and after lines whose
// chains they continue or not.
TEST_P(ArcAsPixelsTest, PaintsWhatThePolylinesPaintWithOthersAndAfterLines)
{
    std::mt19937 random(GetParam().unitsPerPixel + 1);
    const auto lineToStart = [](CDeviceContext& dc, const ArcCase& arc) {
        const double angle = arc.start * 3.14159265358979 / 180.0;
        const int x = arc.cx + int(arc.radius * std::cos(angle));
        const int y = arc.cy + int(arc.radius * std::sin(angle));
        dc.MoveTo(x - 7 * arc.radius / 5 - 3, y + arc.radius / 2);
        dc.LineTo(x, y);
    };
    for (int round = 0; round < 20; ++round) {
        const std::vector<ArcCase> arcs = RandomArcs(random, GetParam().unitsPerPixel, 40);
        for (const auto mode : {QPainter::CompositionMode_SourceOver, QPainter::RasterOp_SourceXorDestination}) {
            EXPECT_EQ(FirstDifference(PaintArcs(arcs, GetParam(), ArcEnd::AsItIs, mode),
                                      PaintArcs(arcs, GetParam(), ArcEnd::ContinuedOnItsEndPixel, mode)),
                      "")
                << "round " << round << " mode " << mode;
            EXPECT_EQ(FirstDifference(PaintArcs(arcs, GetParam(), ArcEnd::AsItIs, mode, lineToStart),
                                      PaintArcs(arcs, GetParam(), ArcEnd::ContinuedOnItsEndPixel, mode, lineToStart)),
                      "")
                << "round " << round << " mode " << mode;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mappings, ArcAsPixelsTest,
                         ::testing::Values(Mapping{1, false}, Mapping{7, true}, Mapping{37, false}, Mapping{100, true},
                                           Mapping{251, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.unitsPerPixel) +
                                    (info.param.flipY ? "Flipped" : "Upright");
                         });

} // namespace
