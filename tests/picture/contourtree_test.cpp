#include "picturetest.h"

#include "document/picture/contourtree.h"
#include "document/picture/edgedetection.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace {

using Polygon = std::vector<cv::Point>;

// A forest of contours whose links are given; next, previous, first child, parent.
//   0 ─ 1 ─ 2 ─ 3
//   │   └ 4
//   5 ─ 6
const std::vector<cv::Vec4i> FOREST{{5, -1, 1, -1}, {4, -1, 2, 0},  {-1, -1, 3, 1}, {-1, -1, -1, 2},
                                    {-1, 1, -1, 0}, {-1, 0, 6, -1}, {-1, -1, -1, 5}};

TEST(ContourTree, WalksDepthFirstDownToTheGivenDepth)
{
    EXPECT_EQ(WalkContourTree(FOREST, 0, 3), (std::vector<int>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(WalkContourTree(FOREST, 0, 100), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(WalkContourTree(FOREST, 0, 2), (std::vector<int>{0, 1, 4, 5, 6}));
    EXPECT_EQ(WalkContourTree(FOREST, 0, 1), (std::vector<int>{0, 5}));
    EXPECT_EQ(WalkContourTree(FOREST, 0, 0), (std::vector<int>{0}));
    EXPECT_EQ(WalkContourTree(FOREST, 5, 3), (std::vector<int>{5, 6}));
}

// The chain's corners: each segment's start, then the last end.
std::vector<CPoint2D> ChainPoints(const CContour2D& chain)
{
    std::vector<CPoint2D> points;
    for (int i = 0; i < chain.GetCount(); ++i)
        points.push_back(chain.GetAt(i)->GetStartPoint());
    if (chain.GetCount() > 0)
        points.push_back(chain.GetLast()->GetEndPoint());
    return points;
}

void ExpectPoints(const std::vector<CPoint2D>& actual, const std::vector<CPoint2D>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_DOUBLE_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

EdgeContours Chains(const std::vector<Polygon>& contours, int height, double scale)
{
    std::vector<cv::Vec4i> hierarchy;
    for (int i = 0; i < int(contours.size()); ++i)
        hierarchy.emplace_back(i + 1 < int(contours.size()) ? i + 1 : -1, i - 1, -1, -1);
    EdgeContours chains;
    ContourTreeToChains(contours, hierarchy, EDGE_TREE_DEPTH, height, chains, scale, scale);
    return chains;
}

// A closed square of pixels in a picture 100 pixels high at 2 pixels per millimetre: each
// point is the centre of its pixel as the picture is drawn (pixel 10 spans 10 to 11).
TEST(ContourTree, ClosedContourBecomesLinesInModelUnits)
{
    const EdgeContours chains = Chains({{{10, 10}, {20, 10}, {20, 20}, {10, 20}}}, 100, 2.0);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0]->GetCount(), 4);
    EXPECT_FALSE(chains[0]->HasArcs());
    ExpectPoints(ChainPoints(*chains[0]),
                 {{5.25, 44.75}, {10.25, 44.75}, {10.25, 39.75}, {5.25, 39.75}, {5.25, 44.75}});
    EXPECT_TRUE(chains[0]->IsClosed());
    EXPECT_DOUBLE_EQ(chains[0]->GetExtents().xmin, 5.25);
    EXPECT_DOUBLE_EQ(chains[0]->GetExtents().ymax, 44.75);
}

// An edge to the same or a directly neighbouring pixel is skipped, but the walk goes on
// from the neighbour: the chain keeps a one-pixel gap. A diagonal neighbour is kept.
TEST(ContourTree, EdgesToNeighbouringPixelsAreSkipped)
{
    const EdgeContours chains =
        Chains({{{10, 10}, {11, 10}, {20, 10}, {20, 20}, {20, 20}, {10, 20}}, {{50, 50}, {51, 51}, {60, 51}, {60, 60}}},
               100, 1.0);
    ASSERT_EQ(chains.size(), 2u);
    ExpectPoints(ChainPoints(*chains[0]), {{11.5, 89.5}, {20.5, 89.5}, {20.5, 79.5}, {10.5, 79.5}, {10.5, 89.5}});
    EXPECT_FALSE(chains[0]->IsClosed());
    EXPECT_EQ(chains[1]->GetCount(), 4);
    EXPECT_DOUBLE_EQ(chains[1]->GetAt(0)->GetLength(), std::sqrt(2.0));
}

// Chains of 2 mm or less are noise; contours without an edge give nothing.
TEST(ContourTree, ShortChainsAreDropped)
{
    // Two pixels apart: there and back, 2 x 1 mm at 2 pixels per mm, 2 x 1.005 mm at 1.99.
    EXPECT_TRUE(Chains({{{0, 0}, {2, 0}}}, 10, 2.0).empty());
    EXPECT_EQ(Chains({{{0, 0}, {2, 0}}}, 10, 1.99).size(), 1u);
    EXPECT_TRUE(Chains({{{5, 5}}, {}, {{7, 7}, {7, 8}}}, 10, 0.1).empty());
    EXPECT_TRUE(Chains({}, 10, 1.0).empty());
}

// Results are appended to what the array holds.
TEST(ContourTree, ChainsAreAppended)
{
    EdgeContours chains;
    chains.push_back(std::make_unique<CContour2D>());
    const std::vector<Polygon> square{{{10, 10}, {20, 10}, {20, 20}, {10, 20}}};
    ContourTreeToChains(square, {{-1, -1, -1, -1}}, EDGE_TREE_DEPTH, 100, chains, 1.0, 1.0);
    EXPECT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0]->GetCount(), 0);
}

// Dark and light squares nested five deep, traced on a real picture: the outer square,
// its hole and the square inside it are traced; the deeper ones are not.
TEST(EdgeDetection, TracesThreeLevelsOfNestedOutlines)
{
    QTemporaryDir dir;
    cv::Mat picture(600, 600, CV_8UC3, cv::Scalar::all(230));
    for (int level = 0; level < 5; ++level) {
        const int inset = 50 + 50 * level;
        cv::rectangle(picture, cv::Point(inset, inset), cv::Point(599 - inset, 599 - inset),
                      cv::Scalar::all(level % 2 == 0 ? 20 : 230), cv::FILLED);
    }
    const QString path = WriteImage(dir, QStringLiteral("nested.bmp"), picture);
    EdgeContours chains;
    ASSERT_TRUE(DetectEdges(path, chains, 1.0, 1.0));
    ASSERT_EQ(chains.size(), 3u);
    // Outer square, its hole, the square in the hole: half-widths 250, 200, 150 around
    // the centre, each traced a few pixels inside the dark region. The smoothing is
    // symmetric, so each outline is centred where the drawn picture has the squares'
    // centre: (300, 300), the corner between the middle four pixels.
    const double halfWidths[] = {250.0, 200.0, 150.0};
    for (std::size_t i = 0; i < chains.size(); ++i) {
        const CBox2D box = chains[i]->GetExtents();
        EXPECT_NEAR(box.GetWidth() / 2.0, halfWidths[i], 6.0) << "chain " << i;
        EXPECT_NEAR(box.GetCenter().x, 300.0, 0.2) << "chain " << i;
        EXPECT_NEAR(box.GetCenter().y, 300.0, 0.2) << "chain " << i;
    }
}

} // namespace
