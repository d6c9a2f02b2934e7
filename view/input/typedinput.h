#pragma once

#include "geometry/point2d.h"

#include <QString>

#include <array>

// What the values typed into the Input Bar's six fields (X, Y, Dx, Dy, R, O) give a
// waiting request. Lengths are read in the display unit, angles in degrees. Each function
// answers 0 when the texts give a value, else the string id of the message that tells the
// user why they do not (the value is then left as it was, and the request goes on waiting):
// a field the value needs holds text that is not one number whole (ReadTypedLength,
// ReadTypedNumber) or a number beyond the range of numbers, no field that the request can
// use is filled (or only one of R and O for a point), relative input has no point to start
// from, a distance is negative, or a point lies beyond the range of coordinates.

enum class TypedField { X, Y, Dx, Dy, R, O };
using TypedTexts = std::array<QString, 6>;

// X or Y filled: the absolute point (an empty one reads 0). Else Dx or Dy: the base point
// moved by them, refused without a base point. Else R and O both: the point at that
// distance and direction from the base point, or from the origin without one. A point
// beyond the range of coordinates is refused.
int ReadTypedPoint(const TypedTexts& texts, const CPoint2D* base, CPoint2D& point);
// R filled: that distance (not negative) in the direction O (0 when empty). Else Dx or Dy:
// the length of that displacement.
int ReadTypedDistance(const TypedTexts& texts, double& dx, double& dy, double& distance);
// O filled: that angle.
int ReadTypedAngle(const TypedTexts& texts, double& angle);

// Whether the texts hold what a request of that kind reads, readable or not: for a point X
// or Y, Dx or Dy, or R and O; for a distance R, or Dx or Dy; for an angle O.
bool HoldsTypedPoint(const TypedTexts& texts);
bool HoldsTypedDistance(const TypedTexts& texts);
bool HoldsTypedAngle(const TypedTexts& texts);
// Whether any of the texts holds more than blanks.
bool HoldsAnyText(const TypedTexts& texts);
