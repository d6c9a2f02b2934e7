/*
 * Implements the tolerance, angle and integer helpers; only the equality-like tests use EPSILON or
 * LOOSE_EPSILON, while IsGreater, IsLess and CompareDoubles compare exactly.
 */
#include "foundation/tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <utility>

bool IsZeroLoose(double x) { return std::fabs(x) < LOOSE_EPSILON; }
bool IsEqual(double a, double b) { return std::fabs(a - b) < EPSILON; }

bool IsSameAngle(double a, double b)
{
    return std::fabs(NormalizeAngle(a) - NormalizeAngle(b)) < EPSILON;
}

bool IsGreater(double a, double b) { return a > b; }
bool IsLess(double a, double b) { return a < b; }
// Tolerance applies only on the equal side: a = 1.000004, b = 1 counts as less or equal.
bool IsLessOrEqual(double a, double b) { return std::fabs(b - a) < EPSILON || a <= b; }

bool IsInRange(double x, double a, double b)
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    return x > low - EPSILON && x < high + EPSILON;
}

bool IsAngleInRange(double x, double a, double b)
{
    // Only adds one turn: x = 10 lies in [350, 380] through 370.
    return IsInRange(x, a, b) || IsInRange(x + 360.0, a, b);
}

int CompareDoubles(double a, double b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    return 0;
}

double DegToRad(double degrees) { return degrees * 0.017453292519943295; }
double RadToDeg(double radians) { return radians * 57.29577951308232; }

double NormalizeAngle(double degrees)
{
    // A multiplication by the double nearest 1/360, truncated to a 32-bit integer: the
    // results near whole turns depend on exactly this arithmetic.
    const double turns = degrees * 0.002777777777777778;
    // The cast truncates toward zero, so -30 gives turns 0, a = -30 and then 330, while 370 gives
    // turns 1 and 10.
    const double a = std::fabs(turns) < 2147483647.0
                         ? degrees - 360.0 * static_cast<std::int32_t>(turns)
                         : std::fmod(degrees, 360.0); // beyond 32 bits of turns, or not a number
    if (a < 0.0)
        return a + 360.0;
    if (a > 360.0)
        return a - 360.0;
    return a;
}

int Gcd(int a, int b)
{
    // Absolute values are taken in long long so that INT_MIN does not overflow; Gcd(-12, 18) is 6
    // and Gcd(0, 0) is 0.
    long long x = std::llabs(a);
    long long y = std::llabs(b);
    while (y != 0) {
        const long long r = x % y;
        x = y;
        y = r;
    }
    return static_cast<int>(x);
}

bool ReduceFraction(int& numerator, int& denominator)
{
    const int divisor = Gcd(numerator, denominator);
    // A divisor of 0 (both zero) or 1 leaves both unchanged; 12/16 becomes 3/4.
    if (divisor <= 1)
        return false;
    numerator /= divisor;
    denominator /= divisor;
    return true;
}

void SwapDoubles(double& a, double& b) { std::swap(a, b); }
