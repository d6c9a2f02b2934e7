#pragma once

#include "geometry/ncmove.h"
#include "platform/filereplacement.h"

#include <QString>

class QIODevice;

// The hand-over of a job's tool paths to the NC program: the NC job file and the start of
// the program on it.

// The NC program runs for at most this long; the program waits for it meanwhile.
inline constexpr int NC_PROGRAM_TIMEOUT_MS = 600000;

// What the NC job file says of the job besides its moves.
struct CutSequenceHeader {
    int version = 0;        // the program version number, 152 for 1.52
    QString title;          // the job file's name without folder and extension
    double thickness = 0.0; // of the part
    QString material;       // of the part
    double width = 0.0;     // of the job's extents
    double height = 0.0;
};

// Appends the two moves along the job's extents: the top edge from (0, H) to (W, H) and
// the right edge from (W, H) to (W, 0).
void MakeExtentMoves(NcMoveArray& moves, double width, double height);

// Writes the NC job file: the version, the title, a fixed header text, "1::1", the sheet
// size line, every layer move, then the layout block (WriteLayoutBlock). Text is code
// page 1252 with CR LF line ends and C-locale numbers. The file is replaced only once it
// has been written completely; when it cannot be written, the answer says why.
FileWriteStatus WriteCutSequence(const QString& path, const CutSequenceHeader& header, NcMoveArray& layerMoves,
                      const NcMoveArray& extentMoves);
// The file from the line "LAYOUT" on, with "\n" line ends: the sheet line, the two
// extent moves numbered 1 and 2, then the layer moves again, numbered from 3 on (their
// numbers are set here).
void WriteLayoutBlock(QIODevice& file, const CutSequenceHeader& header, NcMoveArray& layerMoves,
                      const NcMoveArray& extentMoves);

// Starts the NC program with the one argument "FILE=" followed by the job file's path and
// waits until it ends, at most NC_PROGRAM_TIMEOUT_MS. False, without starting anything,
// when the program is not an executable file; what the program does is its own affair.
bool RunNcProgram(const QString& program, const QString& jobFile);
