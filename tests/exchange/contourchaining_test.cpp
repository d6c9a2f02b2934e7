#include "document/exchange/contourchaining.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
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

// RemoveCoveredLines on the contours; answers the kept ones as their indices in the input.
std::vector<int> KeptByRemoval(ContourArray& contours)
{
    std::vector<const CContour2D*> input;
    for (const auto& contour : contours)
        input.push_back(contour.get());
    RemoveCoveredLines(contours);
    std::vector<int> kept;
    for (const auto& contour : contours)
        kept.push_back(int(std::find(input.begin(), input.end(), contour.get()) - input.begin()));
    return kept;
}

// The covering rule the plain way: the line at each place in turn meets every later
// line in place order until one covers it or lies on it. Answers the kept contours as
// their indices in the input.
std::vector<int> PlainCoveredLineRemoval(const ContourArray& contours)
{
    const int count = int(contours.size());
    std::vector<int> slot(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        slot[std::size_t(i)] = i;
    // Only contours of one line with ends that are numbers take part.
    const auto lineAt = [&](int index) -> const CLine2D* {
        const CContour2D& contour = *contours[std::size_t(index)];
        if (contour.GetCount() != 1 || contour.GetFirst()->GetKind() != CURVE_LINE)
            return nullptr;
        const CPoint2D a = contour.GetFirst()->GetStartPoint();
        const CPoint2D b = contour.GetFirst()->GetEndPoint();
        return std::isfinite(a.x + a.y + b.x + b.y) ? static_cast<const CLine2D*>(contour.GetFirst()) : nullptr;
    };
    for (int p = 0; p < count; ++p) {
        const int earlier = slot[std::size_t(p)];
        if (earlier < 0 || !lineAt(earlier))
            continue;
        for (int q = p + 1; q < count; ++q) {
            const int later = slot[std::size_t(q)];
            if (later < 0 || !lineAt(later))
                continue;
            const int cover = CompareLineCover(*lineAt(earlier), *lineAt(later));
            if (cover == 0)
                continue;
            if (cover == 1)
                slot[std::size_t(q)] = earlier;
            slot[std::size_t(p)] = -1;
            break;
        }
    }
    std::vector<int> kept;
    for (const int index : slot) {
        if (index >= 0)
            kept.push_back(index);
    }
    return kept;
}

// Equal, reversed, nested, overlapping, touching and zero-length lines on a small grid,
// a line without numbers, and arcs between them: the quick removal keeps exactly the
// contours, in exactly the places, that the plain rule keeps.
TEST(ContourChaining, CoveredLinesGoAsThePlainRuleSays)
{
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> coordinate(0, 4);
    std::uniform_int_distribution<int> count(2, 40);
    std::uniform_int_distribution<int> kind(0, 19);
    for (int round = 0; round < 2000; ++round) {
        ContourArray contours;
        const int size = count(random);
        for (int i = 0; i < size; ++i) {
            const int k = kind(random);
            if (k == 0) {
                contours.push_back(std::make_unique<CContour2D>(
                    std::make_unique<CArc2D>(CPoint2D(2, 2), 2.0, 0.0, 90.0 * coordinate(random))));
            } else if (k == 1) {
                const double nan = std::numeric_limits<double>::quiet_NaN();
                contours.push_back(LineContour(nan, 0, 2, 0));
            } else if (k < 6 && !contours.empty()) {
                // A copy of an earlier contour, some of them turned round.
                const CCurve2D& copied = *contours[std::uniform_int_distribution<std::size_t>(0, contours.size() - 1)(random)]->GetFirst();
                const CPoint2D a = copied.GetStartPoint();
                const CPoint2D b = copied.GetEndPoint();
                contours.push_back(k < 4 ? LineContour(a.x, a.y, b.x, b.y) : LineContour(b.x, b.y, a.x, a.y));
            } else {
                // Lines along the x axis, the y axis and the diagonal, so that many overlap.
                const int direction = coordinate(random) % 3;
                const double from = coordinate(random);
                const double to = coordinate(random);
                const double offset = coordinate(random) % 2;
                if (direction == 0)
                    contours.push_back(LineContour(from, offset, to, offset));
                else if (direction == 1)
                    contours.push_back(LineContour(offset, from, offset, to));
                else
                    contours.push_back(LineContour(from, from, to, to));
            }
        }
        const std::vector<int> expected = PlainCoveredLineRemoval(contours);
        ASSERT_EQ(KeptByRemoval(contours), expected) << "round " << round;
    }
}

// Many short lines on a wide plane, some lying across the cells that the quick removal
// files them in, with long frame and diagonal lines over them that cover some: the quick
// removal keeps what the plain rule keeps.
TEST(ContourChaining, LongAndShortLinesOnAWidePlaneGoAsThePlainRuleSays)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> step(0, 100);
    std::uniform_int_distribution<int> length(1, 6);
    std::uniform_int_distribution<int> kind(0, 29);
    for (int round = 0; round < 40; ++round) {
        ContourArray contours;
        for (int i = 0; i < 300; ++i) {
            const double at = 4.0 * step(random);
            const double to = at + length(random);
            switch (kind(random)) {
            case 0: // a frame line along the bottom or up the left side
                contours.push_back(step(random) % 2 ? LineContour(0, 0, 400, 0) : LineContour(0, 0, 0, 400));
                break;
            case 1: // the long diagonal, or a piece of it
                contours.push_back(step(random) % 2 ? LineContour(0, 0, 400, 400) : LineContour(at, at, to, to));
                break;
            case 2:
            case 3:
            case 4:
                contours.push_back(LineContour(at, 0, to, 0)); // on the bottom frame line
                break;
            case 5:
            case 6:
                contours.push_back(LineContour(0, at, 0, to)); // on the left one
                break;
            default:
                contours.push_back(LineContour(at, 4.0 * (step(random) % 5), to, 4.0 * (step(random) % 5)));
                break;
            }
        }
        const std::vector<int> expected = PlainCoveredLineRemoval(contours);
        ASSERT_EQ(KeptByRemoval(contours), expected) << "round " << round;
    }
}

// Thousands of copies of a few lines, as a careless exporter writes them: each set
// leaves one line, without comparing the copies pair by pair. Of equal lines the earlier
// moves on to the later place, so the second line stays the way it was first written.
TEST(ContourChaining, ManyCopiesOfALineLeaveOne)
{
    constexpr int COPIES = 60000;
    ContourArray contours;
    for (int i = 0; i < COPIES; ++i) {
        contours.push_back(LineContour(0, 0, 100, 0));
        contours.push_back(LineContour(0, 10, 100, 10));
        contours.push_back(LineContour(100, 10, 0, 10));
    }
    RemoveCoveredLines(contours);
    EXPECT_EQ(Describe(contours), "(0,100)(0,100)");
    EXPECT_EQ(contours[1]->GetFirst()->GetStartPoint().y, 10.0);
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
