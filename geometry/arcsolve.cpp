/*
 * Converts between the included angle, radius, chord, height and arc length of a circular arc.
 * Each two-step conversion goes through the radius. A pair of lengths has no closed form for the
 * angle, so SolveAngle searches it instead. It scans whole-degree brackets for a sign change of a
 * residual, then samples that bracket finely.
 */
#include "geometry/arcsolve.h"

#include "foundation/tolerance.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// For example, 270 folds to 90.
double Folded(double angle) { return angle > 180.0 ? 360.0 - angle : angle; }

double HalfAngleRadians(double angle) { return DegToRad(angle) / 2.0; }

using Residual = std::function<double(double angleDegrees)>;

// The angle 0 is evaluated a hair above it, away from the division by zero and the
// trivial root there.
double ResidualAt(const Residual& f, double angle) { return f(angle == 0.0 ? 1e-7 : angle); }

// Finds the first whole-degree bracket in [0, 360] where f changes sign, then the angle
// of that bracket, in steps of 0.001, with the smallest residual (the later one of equal
// residuals).
double SolveAngle(const Residual& f)
{
    // Only the first bracket with a sign change is refined; any later roots are ignored.
    for (int low = 0; low + 1 <= 360; ++low) {
        const bool lowPositive = ResidualAt(f, low) > 0.0;
        const bool highPositive = ResidualAt(f, low + 1) > 0.0;
        if (lowPositive == highPositive)
            continue;
        double best = 1e32;
        double bestAngle = 0.0;
        // There are 1001 samples, from low to low + 1 inclusive.
        for (int step = 0; step <= 1000; ++step) {
            const double angle = low + step * 0.001;
            const double r = ResidualAt(f, angle);
            if (std::fabs(r) < std::fabs(best) || r == best) {
                best = r;
                bestAngle = angle;
            }
        }
        return bestAngle;
    }
    // Without any sign change the result is 0.
    return 0.0;
}

} // namespace

// For example, a = 3 pi / 2 and b = pi / 2 give pi / 2 + 2 pi - 3 pi / 2 = pi.
double SweepRadians(double a, double b) { return b > a ? b - a : b + 2.0 * std::numbers::pi - a; }

double ChordFromAngleRadius(double angle, double radius)
{
    // chord = 2 r sin(theta / 2). For example, 60 degrees at radius 10 gives a chord of 10.
    return 2.0 * radius * std::sin(HalfAngleRadians(Folded(angle)));
}

double RadiusFromAngleChord(double angle, double chord)
{
    return (chord / 2.0) / std::sin(HalfAngleRadians(Folded(angle)));
}

// Arc length is the radius times the angle in radians: 15.708 over 90 degrees gives a radius of
// 10.
double RadiusFromAngleArcLength(double angle, double arcLength) { return arcLength / DegToRad(angle); }

double RadiusFromAngleHeight(double angle, double height)
{
    // Unfolded, an angle above 180 makes cos(theta / 2) negative. The height then exceeds the
    // radius, as for a major arc.
    return height / (1.0 - std::cos(HalfAngleRadians(angle)));
}

double HeightFromAngleRadius(double angle, double radius)
{
    if (angle <= 180.0)
        return radius * (1.0 - std::cos(HalfAngleRadians(angle)));
    // This is the diameter less the height of the minor arc. For 270 degrees at radius 10: 20 - 10
    // (1 - cos 45) = 17.07.
    return 2.0 * radius - radius * (1.0 - std::cos(HalfAngleRadians(360.0 - angle)));
}

double ArcLengthFromAngleChord(double angle, double chord)
{
    return DegToRad(angle) * RadiusFromAngleChord(angle, chord);
}

double ChordFromAngleArcLength(double angle, double arcLength)
{
    return ChordFromAngleRadius(angle, RadiusFromAngleArcLength(angle, arcLength));
}

double ChordFromAngleHeight(double angle, double height)
{
    return ChordFromAngleRadius(angle, RadiusFromAngleHeight(angle, height));
}

double HeightFromAngleChord(double angle, double chord)
{
    return HeightFromAngleRadius(angle, RadiusFromAngleChord(angle, chord));
}

double HeightFromAngleArcLength(double angle, double arcLength)
{
    return HeightFromAngleRadius(angle, RadiusFromAngleArcLength(angle, arcLength));
}

double AngleFromHeightChord(double height, double chord)
{
    return SolveAngle([=](double angle) {
        const double half = HalfAngleRadians(angle);
        // The height is (chord / 2) tan(theta / 4). For example, chord 10 and height 5 reach 0 at
        // 180 degrees, a half circle.
        return chord * (1.0 - std::cos(half)) / (2.0 * std::sin(half)) - height;
    });
}

double AngleFromHeightArcLength(double height, double arcLength)
{
    return SolveAngle([=](double angle) {
        // The term arcLength * (1 - cos) / theta is the height r (1 - cos(theta / 2)) with r =
        // arcLength / theta.
        return arcLength * (1.0 - std::cos(HalfAngleRadians(angle))) / DegToRad(angle) - height;
    });
}

double AngleFromChordArcLength(double chord, double arcLength)
{
    return SolveAngle([=](double angle) {
        // This follows from chord = 2 r sin(theta / 2) and arcLength = r theta, once r is removed.
        return chord / (2.0 * arcLength) * DegToRad(angle) - std::sin(HalfAngleRadians(angle));
    });
}
