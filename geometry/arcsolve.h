#pragma once

// Relations between the included angle, radius, chord, height (sagitta) and arc length
// of a circular arc. Angles are degrees unless the name says radians; lengths are
// millimetres. Where noted, an angle above 180 is folded to 360 - angle.

// The counter-clockwise sweep in radians from angle a to angle b (radians); equal
// angles give a full turn.
double SweepRadians(double a, double b);

double ChordFromAngleRadius(double angle, double radius);       // folded
double RadiusFromAngleChord(double angle, double chord);        // folded
double RadiusFromAngleArcLength(double angle, double arcLength);
double RadiusFromAngleHeight(double angle, double height);      // not folded
double HeightFromAngleRadius(double angle, double radius);
double ArcLengthFromAngleChord(double angle, double chord);
double ChordFromAngleArcLength(double angle, double arcLength);
double ChordFromAngleHeight(double angle, double height);
double HeightFromAngleChord(double angle, double chord);
double HeightFromAngleArcLength(double angle, double arcLength);

// The included angle in degrees that fits the two lengths, searched in whole-degree
// brackets from 0 to 360 and then in steps of 0.001 degree; 0 when none fits.
double AngleFromHeightChord(double height, double chord);
double AngleFromHeightArcLength(double height, double arcLength);
double AngleFromChordArcLength(double chord, double arcLength);
