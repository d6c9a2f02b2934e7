#pragma once

#include "geometry/point2d.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CArc2D;
class QIODevice;

// The value of a real field or an option of a move that is not set.
inline constexpr double NC_NOT_SET = -9999.0;
inline constexpr int NC_OPTION_COUNT = 8;

// Move kinds.
inline constexpr int NC_MOVE_STRAIGHT = 1; // horizontal, vertical or shorter than LOOSE_EPSILON
inline constexpr int NC_MOVE_INCLINED = 2;
inline constexpr int NC_MOVE_ARC = 3;

// One tool-path move of the NC job file: a straight or an arc move between two points
// with the codes and values the NC program reads. A plain record; the fields are those
// of the line that Write produces, in the same order.
class CNcMove {
public:
    CNcMove() = default;

    // Sets the fields given; Value2 and Value3 become not set, and the options are read
    // from the texts (ParseDouble, at most eight, the others not set). Centre, radius
    // and angles stay as they are.
    void Init(int number, int kind, int code1, int entityNo, int code3, CPoint2D start, CPoint2D end,
              const QStringList& options, double value1, int code2, int code4);
    // As Init with Value1 not set, the points, centre, radius and angles taken from arc.
    void InitFromSegment(int number, int kind, int code1, int entityNo, int code3, const CArc2D& arc,
                         const QStringList& options, int code2, int code4);

    const CPoint2D& GetStartPoint() const { return Start; }
    const CPoint2D& GetEndPoint() const { return End; }

    // One line: "C" and the 27 fields, each token followed by "::", then "\n". Numbers
    // are C-locale text whatever the user's locale, reals with six decimals (trailing
    // zeros dropped in the compact form); an option below EPSILON in size is an empty
    // token. Always true: the file reports its own errors.
    bool Write(QIODevice& file) const;

    std::int32_t Number = 0;
    std::int32_t Kind = NC_MOVE_STRAIGHT;
    std::int32_t Code1 = 100;
    std::int32_t Code2 = 1;
    std::int32_t EntityNo = 0;
    double Value1 = 0.0;
    std::int32_t Code3 = -10;
    double Value2 = 0.0;
    double Value3 = 0.0;
    CPoint2D Start;
    CPoint2D End;
    CPoint2D Centre;
    double Radius = 0.0;
    double StartAngle = 0.0;
    double IncludedAngle = 0.0; // degrees, negative clockwise
    std::int32_t Code4 = 42;
    std::array<double, NC_OPTION_COUNT> Options{NC_NOT_SET, NC_NOT_SET, NC_NOT_SET, NC_NOT_SET,
                                                NC_NOT_SET, NC_NOT_SET, NC_NOT_SET, NC_NOT_SET};

private:
    void SetOptions(const QStringList& options);
};

// Moves owned by the array that collects them.
using NcMoveArray = std::vector<std::unique_ptr<CNcMove>>;

// Deletes every move and empties the array.
void FreeNcMoves(NcMoveArray& moves);
