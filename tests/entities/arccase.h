#pragma once

// An arc of the drawing tests' tables: its centre and radius in logical units, its start
// and sweep in degrees.
struct ArcCase {
    int cx;
    int cy;
    int radius;
    double start;
    double sweep;
};
