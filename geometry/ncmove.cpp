/*
 * Turns contour segments into NC move records and writes each record as one text line. Each line
 * or arc becomes a move whose end points, and for arcs the centre, have been placed by
 * TransformOutputPoint. Init and InitFromSegment fill the fields, and SetOptions reads the option
 * texts into numbers. Write then emits the fields as C-locale tokens joined with "::", in a fixed
 * order.
 */
#include "geometry/ncmove.h"

#include "foundation/numbertext.h"
#include "foundation/stringutils.h"
#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"
#include "platform/cnumber.h"

#include <QIODevice>

#include <algorithm>

namespace {

// Written files take C-locale numbers; the compact form still drops trailing zeros.
QString RealToken(double value)
{
    QString text = FormatCNumber(value);
    TrimTrailingZeros(text);
    return text;
}

QString IntToken(int value) { return FormatPaddedInt(value); }

// An option near zero is written as an empty token. A not-set option, -9999, is still written as a
// number.
QString OptionToken(double value) { return IsZero(value) ? QString() : RealToken(value); }

// Codes of every move made from a contour.
constexpr int CONTOUR_CODE1 = 100;
constexpr int CONTOUR_CODE2 = 20;
constexpr int CONTOUR_CODE4 = 42;
constexpr int UNNUMBERED = -1;
// CLine2D::GetOrientation of a line that is neither horizontal nor vertical.
constexpr int ORIENTATION_INCLINED = 3;

} // namespace

void CNcMove::Init(int number, int kind, int code1, int entityNo, int code3, CPoint2D start, CPoint2D end,
                   const QStringList& options, double value1, int code2, int code4)
{
    Number = number;
    Kind = kind;
    Code1 = code1;
    EntityNo = entityNo;
    Code3 = code3;
    Start = start;
    End = end;
    Value1 = value1;
    Code2 = code2;
    Code4 = code4;
    // Value2 and Value3 are reset on every call, so a reused move keeps no earlier values.
    Value2 = NC_NOT_SET;
    Value3 = NC_NOT_SET;
    SetOptions(options);
}

void CNcMove::InitFromSegment(int number, int kind, int code1, int entityNo, int code3, const CArc2D& arc,
                              const QStringList& options, int code2, int code4)
{
    // Init runs first and sets the points. The arc fields are filled afterwards, because Init
    // leaves them untouched.
    Init(number, kind, code1, entityNo, code3, arc.GetStartPoint(), arc.GetEndPoint(), options, NC_NOT_SET, code2,
         code4);
    Centre = arc.GetCentre();
    Radius = arc.GetRadius();
    StartAngle = arc.GetStartAngle();
    IncludedAngle = arc.GetIncludedAngle();
}

void CNcMove::SetOptions(const QStringList& options)
{
    // The fill comes first, so slots without a text stay not set. With three texts, slots 0 to 2
    // are parsed and slots 3 to 7 stay -9999.
    Options.fill(NC_NOT_SET);
    // Texts beyond NC_OPTION_COUNT are ignored.
    const auto count = std::min<qsizetype>(options.size(), NC_OPTION_COUNT);
    for (qsizetype i = 0; i < count; ++i)
        Options[static_cast<std::size_t>(i)] = ParseDouble(options.at(i));
}

bool CNcMove::Write(QIODevice& file) const
{
    // The token order is "C", Number, Kind, Code1, Code2, EntityNo, Value1, Code3, Value2 and
    // Value3. Next come nine reals, then Code4 and eight options: 28 tokens.
    QStringList tokens{QStringLiteral("C"), IntToken(Number), IntToken(Kind), IntToken(Code1), IntToken(Code2),
                       IntToken(EntityNo), RealToken(Value1), IntToken(Code3), RealToken(Value2), RealToken(Value3)};
    for (const double value : {Start.x, Start.y, End.x, End.y, Centre.x, Centre.y, Radius, StartAngle, IncludedAngle})
        tokens.append(RealToken(value));
    tokens.append(IntToken(Code4));
    for (const double option : Options)
        tokens.append(OptionToken(option));
    file.write(JoinStrings(tokens, QStringLiteral("::")).toLatin1() + '\n');
    return true;
}

// Clearing the vector destroys each owned move.
void FreeNcMoves(NcMoveArray& moves) { moves.clear(); }

void CContour2D::ToNcMoves(NcMoveArray& out, double dx, double dy, double extraX, bool rotate, int code3,
                           int entityNo, const QStringList& options) const
{
    // Only lines and arcs produce moves. Moves are appended to out, and its earlier contents stay.
    for (const auto& segment : m_segments) {
        auto move = std::make_unique<CNcMove>();
        if (const auto* line = dynamic_cast<const CLine2D*>(segment.get())) {
            CPoint2D start = line->GetStartPoint();
            CPoint2D end = line->GetEndPoint();
            TransformOutputPoint(start, dx, dy, extraX, rotate);
            TransformOutputPoint(end, dx, dy, extraX, rotate);
            // The kind comes from the untransformed line. A quarter turn and a shift keep
            // horizontal and vertical lines straight, and keep inclined lines inclined.
            const int kind = line->GetOrientation() == ORIENTATION_INCLINED ? NC_MOVE_INCLINED : NC_MOVE_STRAIGHT;
            move->Init(UNNUMBERED, kind, CONTOUR_CODE1, entityNo, code3, start, end, options, NC_NOT_SET,
                       CONTOUR_CODE2, CONTOUR_CODE4);
        } else if (const auto* arc = dynamic_cast<const CArc2D*>(segment.get())) {
            CPoint2D centre = arc->GetCentre();
            TransformOutputPoint(centre, dx, dy, extraX, rotate);
            // Turning the circle a quarter turn about the origin also turns its start point 90
            // degrees about the centre. The radius and included angle are unchanged.
            const double startAngle = arc->GetStartAngle() + (rotate ? 90.0 : 0.0);
            // The arc is rebuilt around the placed centre, so the start and end points that
            // InitFromSegment reads are placed as well.
            const CArc2D placed(centre, arc->GetRadius(), startAngle, arc->GetIncludedAngle());
            move->InitFromSegment(UNNUMBERED, NC_MOVE_ARC, CONTOUR_CODE1, entityNo, code3, placed, options,
                                  CONTOUR_CODE2, CONTOUR_CODE4);
        } else {
            // Other segments are skipped, and the unused move is freed when it goes out of scope.
            continue;
        }
        out.push_back(std::move(move));
    }
}
