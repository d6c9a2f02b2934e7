#include "document/exchange/contourchaining.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::unique_ptr<CContour2D> LineContour(double x1, double y1, double x2, double y2)
{
    return std::make_unique<CContour2D>(std::make_unique<CLine2D>(CPoint2D(x1, y1), CPoint2D(x2, y2)));
}

// Each contour by the x of its first point and its length: enough to tell them apart here.
std::string Describe(const ContourArray& contours)
{
    std::string text;
    for (const auto& contour : contours)
        text += "(" + std::to_string(int(contour->GetFirst()->GetStartPoint().x)) + ","
                + std::to_string(int(contour->GetLength())) + ")";
    return text;
}

} // namespace

TEST(ContourChaining, CoveringLineTakesTheLaterPlace)
{
    {
        ContourArray contours;
        contours.push_back(LineContour(0, 0, 10, 0));   // covers the third
        contours.push_back(LineContour(50, 5, 53, 5));
        contours.push_back(LineContour(2, 0, 4, 0));
        RemoveCoveredLines(contours);
        EXPECT_EQ(Describe(contours), "(50,3)(0,10)");
    }
    {
        ContourArray contours;
        contours.push_back(LineContour(2, 0, 4, 0));    // lies on the third
        contours.push_back(LineContour(50, 5, 53, 5));
        contours.push_back(LineContour(0, 0, 10, 0));
        contours.push_back(LineContour(10, 0, 0, 0));   // equal to the third, reversed
        RemoveCoveredLines(contours);
        // Of two equal lines the earlier counts as covering: it moves to the later place.
        EXPECT_EQ(Describe(contours), "(50,3)(0,10)");
    }
    {
        // Lines that only touch or run side by side stay; an arc is never compared.
        ContourArray contours;
        contours.push_back(LineContour(0, 0, 10, 0));
        contours.push_back(LineContour(10, 0, 20, 0));
        contours.push_back(LineContour(0, 0.001, 10, 0.001));
        contours.push_back(std::make_unique<CContour2D>(std::make_unique<CArc2D>(CPoint2D(5, 0), 5.0, 180.0, 180.0)));
        RemoveCoveredLines(contours);
        EXPECT_EQ(contours.size(), 4u);
    }
}

TEST(ContourChaining, ChainsFromTheFirstPieceAndContinuesAtTheOtherEnd)
{
    ContourArray contours;
    contours.push_back(LineContour(10, 0, 20, 0));
    contours.push_back(LineContour(0, 0, 10, 0));    // joins the first one's start
    contours.push_back(LineContour(30, 0, 20, 0));   // joins its end, turned round
    ChainContours(contours, 0.025);
    ASSERT_EQ(contours.size(), 1u);
    const CContour2D& chain = *contours[0];
    ASSERT_EQ(chain.GetCount(), 3);
    EXPECT_FALSE(chain.IsClosed());
    EXPECT_DOUBLE_EQ(chain.GetLength(), 30.0);
    // Grown at the end first, then turned round and grown at the other end.
    EXPECT_TRUE(chain.GetFirst()->GetStartPoint().IsEqual(CPoint2D(30, 0)));
    EXPECT_TRUE(chain.GetLast()->GetEndPoint().IsEqual(CPoint2D(0, 0)));
}

TEST(ContourChaining, OrdersByAreaAndTurnsLaterCounterClockwiseContours)
{
    ContourArray contours;
    contours.push_back(LineContour(0, 50, 5, 50));
    contours.push_back(std::make_unique<CContour2D>(std::vector<CPoint2D>{{0, 0}, {1, 0}, {1, 1}}, true));
    contours.push_back(std::make_unique<CContour2D>(std::vector<CPoint2D>{{0, 0}, {0, 10}, {10, 10}}, true));
    contours.push_back(std::make_unique<CContour2D>(std::vector<CPoint2D>{{20, 0}, {30, 0}, {30, 4}}, true));
    OrderByArea(contours);
    ASSERT_EQ(contours.size(), 4u);
    EXPECT_DOUBLE_EQ(contours[0]->GetArea(), -50.0); // the largest keeps its direction
    EXPECT_DOUBLE_EQ(contours[1]->GetArea(), -20.0); // turned clockwise
    EXPECT_DOUBLE_EQ(contours[2]->GetArea(), 0.5);   // too small to be turned
    EXPECT_FALSE(contours[3]->IsClosed());
}
