/*
 * Tests numeric helpers for tolerant comparison, angles, sorting and small integer arithmetic. The
 * cases show the tolerances: plain comparisons accept differences up to about 1e-5, IsZeroLoose up
 * to about 1e-3, and angle checks compare after normalising into one turn. The integer helpers
 * cover the sign and zero cases.
 */
#include "foundation/tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
struct AngleCase {
    double degrees;
    double normalised;
};

TEST(Tolerance, NormalizesAngles)
{
    const AngleCase cases[] = {
        {-90.0, 270.0}, {720.0, 0.0}, {360.0, 0.0},   {0.0, 0.0},     {370.0, 10.0},
        {-370.0, 350.0}, {-720.5, 359.5}, {1e-9, 1e-9}, {-1e-20, 360.0}, // adding 360 rounds to 360
    };
    for (const AngleCase& c : cases)
        EXPECT_DOUBLE_EQ(NormalizeAngle(c.degrees), c.normalised) << c.degrees;
}

TEST(Tolerance, NormalizesHugeAnglesIntoOneTurn)
{
    // Only the bounds are checked because the remainder of a value this large depends on
    // floating-point rounding.
    const double normalised = NormalizeAngle(1e12 + 90.0);
    EXPECT_GE(normalised, 0.0);
    // 360 is allowed because, as the -1e-20 case shows, a tiny negative angle can normalise to
    // exactly 360.
    EXPECT_LE(normalised, 360.0);
}

TEST(Tolerance, ComparesAnglesAfterNormalising)
{
    EXPECT_TRUE(IsSameAngle(-90.0, 270.0));
    EXPECT_TRUE(IsSameAngle(725.0, 5.000001));
    // 359.999999 stays at almost a full turn after normalising, so it does not match 0.
    EXPECT_FALSE(IsSameAngle(0.0, 359.999999));
    // -10 normalises to 350, which is inside 340 to 360, while -30 becomes 330 and falls outside.
    EXPECT_TRUE(IsAngleInRange(-10.0, 340.0, 360.0));
    EXPECT_FALSE(IsAngleInRange(-30.0, 340.0, 360.0));
}

struct RangeCase {
    double x, a, b;
    bool inside;
};

TEST(Tolerance, RangeAllowsEpsilonOnBothSides)
{
    const RangeCase cases[] = {
        {5.0, 10.0, 0.0, true},      {10.000009, 0.0, 10.0, true}, {10.00002, 0.0, 10.0, false},
        {-0.000009, 0.0, 10.0, true}, {-0.00002, 10.0, 0.0, false}, {3.0, 3.0, 3.0, true},
    };
    for (const RangeCase& c : cases)
        EXPECT_EQ(IsInRange(c.x, c.a, c.b), c.inside) << c.x << " in " << c.a << ".." << c.b;
}

TEST(Tolerance, OrderingComparisons)
{
    // IsLessOrEqual counts 1.000001 as equal to 1, but 1.00002 is too far above it.
    EXPECT_TRUE(IsLessOrEqual(1.000001, 1.0));
    EXPECT_FALSE(IsLessOrEqual(1.00002, 1.0));
    EXPECT_TRUE(IsLessOrEqual(-5.0, 1.0));
    EXPECT_FALSE(IsLess(1.000001, 1.0));
    EXPECT_TRUE(IsLess(0.999999, 1.0));
    EXPECT_TRUE(IsGreater(1.000001, 1.0));
    EXPECT_FALSE(IsGreater(1.0, 1.0));
}

TEST(Tolerance, ZeroAndEqualityUseStrictBounds)
{
    EXPECT_TRUE(IsZero(9e-6));
    EXPECT_FALSE(IsZero(1e-5));
    EXPECT_TRUE(IsZeroLoose(-0.0009));
    EXPECT_FALSE(IsZeroLoose(0.001));
    EXPECT_TRUE(IsEqual(2.0, 2.000009));
    EXPECT_FALSE(IsEqual(2.0, 2.00002));
}

TEST(Tolerance, ConvertsDegreesAndRadians)
{
    EXPECT_DOUBLE_EQ(DegToRad(180.0), M_PI);
    EXPECT_DOUBLE_EQ(RadToDeg(M_PI / 2.0), 90.0);
}

TEST(Tolerance, SortsRecordsLargestKeyFirst)
{
    // Ascending three-way result: -1, 0 or 1.
    EXPECT_EQ(CompareDoubles(1.0, 2.0), -1);
    EXPECT_EQ(CompareDoubles(2.0, 2.0), 0);
    EXPECT_EQ(CompareDoubles(2.0, 1.0), 1);
    // The keys sorted largest first are 7, 3, 1.5 and -2, which gives the order bdac.
    std::vector<SortRecord<char>> records = {{'a', 1.5}, {'b', 7.0}, {'c', -2.0}, {'d', 3.0}};
    std::sort(records.begin(), records.end(),
              [](const auto& p, const auto& q) { return CompareByValueDescending(p, q) < 0; });
    std::string order;
    for (const auto& record : records)
        order += record.item;
    EXPECT_EQ(order, "bdac");
}

struct GcdCase {
    int a, b, gcd;
};

TEST(Tolerance, GreatestCommonDivisor)
{
    // Negative inputs give positive divisors, a zero beside n gives |n|, and two zeros give 0.
    const GcdCase cases[] = {{-4, 6, 2}, {0, 7, 7}, {7, 0, 7}, {-7, 0, 7}, {0, 0, 0}, {-12, -18, 6}, {17, 5, 1}};
    for (const GcdCase& c : cases)
        EXPECT_EQ(Gcd(c.a, c.b), c.gcd) << c.a << ", " << c.b;
}

TEST(Tolerance, ReducesFractions)
{
    struct Case {
        int numerator, denominator;
        int reducedNumerator, reducedDenominator;
        bool reduced;
    };
    // ReduceFraction returns true only when it changed the values. The sign stays on the
    // numerator, and 0/0 is left as it is.
    const Case cases[] = {{6, 16, 3, 8, true}, {3, 8, 3, 8, false}, {0, 0, 0, 0, false}, {-6, 16, -3, 8, true},
                          {12, 4, 3, 1, true}};
    for (const Case& c : cases) {
        int numerator = c.numerator;
        int denominator = c.denominator;
        EXPECT_EQ(ReduceFraction(numerator, denominator), c.reduced) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(numerator, c.reducedNumerator);
        EXPECT_EQ(denominator, c.reducedDenominator);
    }
}

TEST(Tolerance, SwapsDoubles)
{
    double a = 1.0;
    double b = 2.0;
    SwapDoubles(a, b);
    EXPECT_EQ(a, 2.0);
    EXPECT_EQ(b, 1.0);
}
} // namespace
