/*
 * Writes the NC job file and starts the NC program on it. MakeExtentMoves appends the top and
 * right edge moves. WriteCutSequence writes the job's header lines and every layer move into a
 * memory buffer, then calls WriteLayoutBlock, which writes the extent moves and writes the layer
 * moves again with new numbers from 3. The buffer's line ends then become CR LF, and the file is
 * replaced with the whole text at once.
 */
#include "document/exchange/ncjob.h"

#include "foundation/numbertext.h"
#include "foundation/stringutils.h"
#include "platform/cnumber.h"
#include "platform/codepage.h"
#include "platform/process.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

// Fixed values of the two extent moves: both share the kind and the first and fourth codes, and
// differ only in their second and third codes.
constexpr int EXTENT_KIND = 1;
constexpr int EXTENT_CODE1 = 100;
constexpr int EXTENT_CODE4 = 42;
constexpr int TOP_EDGE_CODE2 = 2;
constexpr int TOP_EDGE_CODE3 = -10;
constexpr int RIGHT_EDGE_CODE2 = 3;
constexpr int RIGHT_EDGE_CODE3 = 1;
// The layer moves follow the two extent moves in the layout block.
constexpr int FIRST_LAYOUT_NUMBER = 3;
const QString SEPARATOR = QStringLiteral("::");

// Reals of the file: C-locale text with six decimals, trimmed in the compact form.
QString Real(double value)
{
    QString text = FormatCNumber(value);
    TrimTrailingZeros(text);
    return text;
}

void WriteLine(QIODevice& file, const QString& text) { file.write(ToCp1252(text) + '\n'); }

// One extent move as a "::"-separated line: "C", its number, the fixed kind and first code, the
// move's second code, "0", its first value, its third code, its second and third values, then its
// start and end points. Five unset values, the fixed fourth code and NC_OPTION_COUNT unset options
// follow.
QString ExtentMoveLine(const CNcMove& move, int number)
{
    QStringList tokens{QStringLiteral("C"), QString::number(number), QString::number(EXTENT_KIND),
                       QString::number(EXTENT_CODE1), QString::number(move.Code2), QStringLiteral("0"),
                       Real(move.Value1), QString::number(move.Code3), Real(move.Value2), Real(move.Value3),
                       Real(move.Start.x), Real(move.Start.y), Real(move.End.x), Real(move.End.y)};
    for (int i = 0; i < 5; ++i)
        tokens.append(Real(NC_NOT_SET)); // centre, radius and angles
    tokens.append(QString::number(EXTENT_CODE4));
    for (int i = 0; i < NC_OPTION_COUNT; ++i)
        tokens.append(Real(NC_NOT_SET));
    return JoinStrings(tokens, SEPARATOR);
}

} // namespace

void MakeExtentMoves(NcMoveArray& moves, double width, double height)
{
    auto top = std::make_unique<CNcMove>();
    top->Init(1, EXTENT_KIND, EXTENT_CODE1, 0, TOP_EDGE_CODE3, CPoint2D(0.0, height), CPoint2D(width, height), {},
              height, TOP_EDGE_CODE2, EXTENT_CODE4);
    top->Value2 = width;
    top->Value3 = 0.0;
    auto right = std::make_unique<CNcMove>();
    right->Init(1, EXTENT_KIND, EXTENT_CODE1, 0, RIGHT_EDGE_CODE3, CPoint2D(width, height), CPoint2D(width, 0.0), {},
                width, RIGHT_EDGE_CODE2, EXTENT_CODE4);
    right->Value2 = 0.0;
    right->Value3 = height;
    moves.push_back(std::move(top));
    moves.push_back(std::move(right));
}

void WriteLayoutBlock(QIODevice& file, const CutSequenceHeader& header, NcMoveArray& layerMoves,
                      const NcMoveArray& extentMoves)
{
    WriteLine(file, QStringLiteral("LAYOUT"));
    // The sheet line holds the thickness, 0, the width and height each plus 1, two 1s and the
    // count of moves in the block, which is the two extent moves plus the layer moves (4 layer
    // moves give 6). Numbers here are not trimmed, unlike those written by Real.
    const QString sheet = QStringList{FormatCNumber(header.thickness), FormatCNumber(0.0),
                                      FormatCNumber(header.width + 1.0), FormatCNumber(header.height + 1.0),
                                      QStringLiteral("1"), QStringLiteral("1"),
                                      QString::number(layerMoves.size() + 2)}
                              .join(u' ');
    file.write(ToCp1252(sheet) + ' ');
    WriteQuotedField(file, QStringLiteral("S1"));
    WriteQuotedField(file, header.material);
    file.write("\n");
    // Extent moves are numbered from 1 in order; the two from MakeExtentMoves end at 2, just
    // before FIRST_LAYOUT_NUMBER.
    int number = 1;
    for (const auto& move : extentMoves)
        WriteLine(file, ExtentMoveLine(*move, number++));
    number = FIRST_LAYOUT_NUMBER;
    for (const auto& move : layerMoves) {
        move->Number = number++;
        move->Write(file);
    }
}

FileWriteStatus WriteCutSequence(const QString& path, const CutSequenceHeader& header, NcMoveArray& layerMoves,
                      const NcMoveArray& extentMoves)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteLine(buffer, QString::number(header.version));
    WriteLine(buffer, header.title);
    WriteLine(buffer, QStringLiteral("Header String to contain general info on job"));
    WriteLine(buffer, QStringLiteral("1::1"));
    WriteLine(buffer, JoinStrings({QStringLiteral("S"), QStringLiteral("1"), Real(header.width), Real(header.height)},
                                  SEPARATOR));
    // This first pass writes each layer move with the number it carries on entry; WriteLayoutBlock
    // sets the new numbers only afterwards.
    for (const auto& move : layerMoves)
        move->Write(buffer);
    WriteLayoutBlock(buffer, header, layerMoves, extentMoves);
    // The NC program reads text-mode lines ended by CR LF.
    QByteArray bytes = buffer.data();
    bytes.replace("\n", "\r\n");
    // The file lies in the Temp folder that every user of the installation shares: a link
    // placed at its name is replaced, never written through.
    return ReplaceSharedScratchFileAt(path, bytes);
}

bool RunNcProgram(const QString& program, const QString& jobFile)
{
    const QFileInfo info(program);
    // Once the program has been started, the answer is true whatever RunAndWait reports.
    if (!info.isFile() || !info.isExecutable())
        return false;
    RunAndWait(program, {QStringLiteral("FILE=") + jobFile}, NC_PROGRAM_TIMEOUT_MS);
    return true;
}
