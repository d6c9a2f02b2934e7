#pragma once

#include <cmath>

// Program-wide tolerances, comparisons of doubles, angles in degrees, and small integer
// helpers.

// Equal lengths, coordinates and angles.
constexpr double EPSILON = 1e-5;
// Coarser tests.
constexpr double LOOSE_EPSILON = 0.001;

// Inline: asked of every entity when a job's extents are worked out.
inline bool IsZero(double x) { return std::fabs(x) < EPSILON; }
bool IsZeroLoose(double x);
bool IsEqual(double a, double b);
// Same direction after normalising both to [0, 360]; 0 and 359.999999 differ.
bool IsSameAngle(double a, double b);
// Exact comparisons, no tolerance.
bool IsGreater(double a, double b);
bool IsLess(double a, double b);
bool IsLessOrEqual(double a, double b);
// x between a and b (either order), with EPSILON of slack on both sides.
bool IsInRange(double x, double a, double b);
bool IsAngleInRange(double x, double a, double b);

// -1, 0 or 1; equality is exact.
int CompareDoubles(double a, double b);

// A sort record: the item being sorted and its key.
template <class T>
struct SortRecord {
    T item;
    double key;
};

template <class T>
int CompareByValue(const SortRecord<T>& p, const SortRecord<T>& q)
{
    return CompareDoubles(p.key, q.key);
}

// Largest key first.
template <class T>
int CompareByValueDescending(const SortRecord<T>& p, const SortRecord<T>& q)
{
    return CompareByValue(q, p);
}

double DegToRad(double degrees);
double RadToDeg(double radians);
// Into [0, 360]; see the source for the exact arithmetic the rest of the program relies on.
double NormalizeAngle(double degrees);

int Gcd(int a, int b);
// Divides both by their gcd; true when the gcd was greater than 1.
bool ReduceFraction(int& numerator, int& denominator);
void SwapDoubles(double& a, double& b);
