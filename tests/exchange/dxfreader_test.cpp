/*
 * Tests of turning DXF text into contours through ReadDxfText and CDxfReader, run with a drawing
 * unit factor of 1.0 unless the case says otherwise. The table cases pair a drawing, a unit factor
 * and a check lambda, inspected through HasPoint, ArcCount and OnlyArc. The cases cover chaining,
 * dropping, ordering and sorting of pieces, order over many pieces, reading on one processor,
 * locale handling, cut-off texts and sample files. Described turns contours into exact text, so
 * two readings can be compared as strings. CDxfReader is used as Open, then ReadEntities, then
 * GetContours or GetRelease.
 */
#include "exchangetest.h"

#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include <QDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <locale>
#include <thread>
#include <vector>

#include <sched.h>

using namespace dxf;

namespace {

// True when p is the start or end point of any segment, compared with IsEqual; points inside a
// segment are never found, so this tells whether a vertex became a segment end.
bool HasPoint(const CContour2D& contour, const CPoint2D& p)
{
    for (int i = 0; i < contour.GetCount(); ++i) {
        if (contour.GetAt(i)->GetStartPoint().IsEqual(p) || contour.GetAt(i)->GetEndPoint().IsEqual(p))
            return true;
    }
    return false;
}

// Counts segments of kind CURVE_ARC; every other kind adds zero.
int ArcCount(const CContour2D& contour)
{
    int arcs = 0;
    for (int i = 0; i < contour.GetCount(); ++i)
        arcs += contour.GetAt(i)->GetKind() == CURVE_ARC ? 1 : 0;
    return arcs;
}

// Records a failure unless the contour is one arc, then returns its first segment viewed as
// CArc2D.
const CArc2D& OnlyArc(const CContour2D& contour)
{
    EXPECT_EQ(contour.GetCount(), 1);
    EXPECT_EQ(contour.GetFirst()->GetKind(), CURVE_ARC);
    return static_cast<const CArc2D&>(*contour.GetFirst());
}

// One table case for the import test: a DXF text, the unit factor handed to ReadDxfText, and the
// check run on the contours it yields.
struct ImportCase {
    const char* what;
    QByteArray drawing;
    double unitFactor;
    // Runs its own assertions on the whole contour array; it is run only after the text was read.
    std::function<void(const ContourArray&)> check;
};

} // namespace

TEST(DxfReader, TurnsTheDrawingIntoContours)
{
    const ImportCase cases[] = {
        {"four shuffled lines of a rectangle, in mixed directions",
         Drawing(Line(10, 5, 10, 0) + Line(0, 5, 0, 0) + Line(0, 0, 10, 0) + Line(0, 5, 10, 5)), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 1u);
             EXPECT_EQ(c[0]->GetCount(), 4);
             EXPECT_TRUE(c[0]->IsClosed());
             // The rectangle is 10 by 5, so the area is 50; fabs lets the chain run either way
             // round.
             EXPECT_NEAR(std::fabs(c[0]->GetArea()), 50.0, 1e-9);
         }},
        {"closed lightweight polyline with a bulge",
         Drawing(LwPolyline({{0, 0}, {10, 0, 1.0}, {10, 10}, {0, 10}}, true)), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 1u);
             EXPECT_EQ(c[0]->GetCount(), 4);
             // The bulge 1.0 on vertex (10, 0) makes the segment to (10, 10) a half circle of
             // radius 5.
             EXPECT_EQ(ArcCount(*c[0]), 1);
             EXPECT_TRUE(c[0]->IsClosed());
             // The half circle bulges outwards, counter-clockwise from (10, 0) to (10, 10).
             EXPECT_NEAR(c[0]->GetArea(), 100.0 + M_PI * 25.0 / 2.0, 1e-6);
         }},
        {"closed polyline whose last vertex repeats the first",
         Drawing(Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true)), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 1u);
             // The repeated last vertex adds no zero-length fifth segment.
             EXPECT_EQ(c[0]->GetCount(), 4);
             EXPECT_TRUE(c[0]->IsClosed());
         }},
        {"closed polyline closing with the last vertex's bulge",
         Drawing(Polyline({{0, 0}, {10, 0}, {10, 10, 0.0}, {0, 10, -1.0}}, true)), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 1u);
             EXPECT_EQ(c[0]->GetCount(), 4);
             // The bulge -1 on the last vertex (0, 10) shapes the closing segment back to (0, 0).
             EXPECT_EQ(ArcCount(*c[0]), 1);
             EXPECT_TRUE(c[0]->IsClosed());
         }},
        {"spline frame vertex skipped",
         Drawing(Polyline({{0, 0, 0, 8}, {5, 5, 0, 16}, {10, 0, 0, 8}}, false)), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 1u);
             ASSERT_EQ(c[0]->GetCount(), 1);
             // The vertex (5, 5) is left out, so a single segment runs straight from (0, 0) to
             // (10, 0).
             EXPECT_FALSE(HasPoint(*c[0], CPoint2D(5, 5)));
             EXPECT_TRUE(HasPoint(*c[0], CPoint2D(0, 0)) && HasPoint(*c[0], CPoint2D(10, 0)));
         }},
        {"arc across 0 degrees and arc with equal angles",
         Drawing(Arc(0, 0, 5, 350, 10) + Arc(100, 0, 5, 30, 30)), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 2u);
             // The full circle has the larger area and comes first.
             const CArc2D& circle = OnlyArc(*c[0]);
             EXPECT_TRUE(circle.IsFullCircle());
             EXPECT_DOUBLE_EQ(std::fabs(circle.GetIncludedAngle()), 360.0);
             const CArc2D& arc = OnlyArc(*c[1]);
             // From 350 to 10 degrees the arc sweeps 20 degrees across 0, not 340 the other way.
             EXPECT_NEAR(std::fabs(arc.GetIncludedAngle()), 20.0, 1e-9);
             // The start point lies at 350 degrees on radius 5 around the origin.
             EXPECT_TRUE(HasPoint(*c[1], CPoint2D(5 * std::cos(DegToRad(350)), 5 * std::sin(DegToRad(350)))));
         }},
        {"circle", Drawing(Circle(3, 4, 2)), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 1u);
             EXPECT_TRUE(OnlyArc(*c[0]).IsFullCircle());
             EXPECT_DOUBLE_EQ(OnlyArc(*c[0]).GetRadius(), 2.0);
         }},
        {"spline through fit points",
         Drawing(Spline({{0, 0}, {5, 1}, {10, 0}}, {{0, 0}, {2, 3}, {8, 3}, {10, 0}})), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 1u);
             // Three fit points give two segments meeting at (5, 1); the control point (2, 3) is
             // no segment end.
             EXPECT_EQ(c[0]->GetCount(), 2);
             EXPECT_TRUE(HasPoint(*c[0], CPoint2D(5, 1)));
             EXPECT_FALSE(HasPoint(*c[0], CPoint2D(2, 3)));
         }},
        {"spline with control points only: first to last control point",
         Drawing(Spline({}, {{0, 0}, {3, 4}, {6, 4}, {10, 0}})), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 1u);
             ASSERT_EQ(c[0]->GetCount(), 1);
             EXPECT_EQ(c[0]->GetFirst()->GetKind(), CURVE_LINE);
             // The line from (0, 0) to (10, 0) has length 10; the inner control points are not
             // used.
             EXPECT_DOUBLE_EQ(c[0]->GetLength(), 10.0);
         }},
        {"geometry inside a block definition is not drawn", Drawing(Insert("B", 50, 50) + Line(0, 0, 1, 0),
                                                                    Block("B", Line(0, 0, 100, 100) + Circle(0, 0, 9))),
         1.0,
         [](const ContourArray& c) {
             // Only the loose line of length 1 is drawn; the insert and the block's line and
             // circle give nothing.
             ASSERT_EQ(c.size(), 1u);
             EXPECT_DOUBLE_EQ(c[0]->GetLength(), 1.0);
         }},
        {"paper space after model space", Drawing(Line(0, 0, 1, 0, "0", true) + Line(0, 5, 1, 5)), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 2u);
             // The line at y = 0 is in paper space, so the later model-space line at y = 5 comes
             // first.
             EXPECT_DOUBLE_EQ(c[0]->GetFirst()->GetStartPoint().y, 5.0);
             EXPECT_DOUBLE_EQ(c[1]->GetFirst()->GetStartPoint().y, 0.0);
         }},
        {"gap just under the tolerance: joined onto the first piece",
         Drawing(Line(0, 0, 10, 0) + Line(10, 0.024, 10, 10)), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 1u);
             ASSERT_EQ(c[0]->GetCount(), 2);
             // The second line's start is moved onto (10, 0), so the two segments meet exactly.
             EXPECT_TRUE(c[0]->GetAt(0)->GetEndPoint().IsEqual(c[0]->GetAt(1)->GetStartPoint()));
             EXPECT_TRUE(HasPoint(*c[0], CPoint2D(10, 0)));
             EXPECT_FALSE(HasPoint(*c[0], CPoint2D(10, 0.024)));
         }},
        {"gap just over the tolerance: two pieces", Drawing(Line(0, 0, 10, 0) + Line(10, 0.026, 10, 10)), 1.0,
         [](const ContourArray& c) { EXPECT_EQ(c.size(), 2u); }},
        {"inch drawing: scaled to millimetres, tolerance in inches",
         Drawing(Line(0, 0, 1, 0) + Line(1, 0.024, 1, 1)), 25.4,
         [](const ContourArray& c) {
             // Joined, the two lines are each 1 drawing unit long, 2 × 25.4 = 50.8 in all; the
             // 0.024 gap is 0.61 after scaling, yet it is joined because it is weighed in drawing
             // units.
             ASSERT_EQ(c.size(), 1u);
             EXPECT_NEAR(c[0]->GetLength(), 2.0 * 25.4, 1e-9);
             EXPECT_TRUE(HasPoint(*c[0], CPoint2D(25.4, 25.4)));
         }},
        {"entity on a layer the file does not declare",
         Drawing(Polyline({{0, 0}, {4, 0}, {4, 4}}, true, "Undeclared"), {}, LayerTable({"0"})), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 1u);
             // The undeclared layer does not stop the triangle being read as three segments.
             EXPECT_EQ(c[0]->GetCount(), 3);
         }},
        {"line lying on a longer line, and two equal lines",
         Drawing(Line(2, 0, 4, 0) + Line(0, 0, 10, 0) + Line(0, 20, 5, 20) + Line(5, 20, 0, 20)), 1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 2u);
             // The short line on the longer one is dropped and the reversed twin counts once: 10 +
             // 5 = 15.
             EXPECT_DOUBLE_EQ(c[0]->GetLength() + c[1]->GetLength(), 15.0);
         }},
        {"largest area first; later counter-clockwise contours turned clockwise",
         Drawing(LwPolyline({{0, 0}, {1, 0}, {1, 2}, {0, 2}}, true) + LwPolyline({{10, 0}, {20, 0}, {20, 10}}, true)),
         1.0,
         [](const ContourArray& c) {
             ASSERT_EQ(c.size(), 2u);
             // The triangle's area of 50 is the largest and keeps its counter-clockwise sign.
             EXPECT_NEAR(c[0]->GetArea(), 50.0, 1e-9);
             // The 1 by 2 rectangle was counter-clockwise; turned clockwise its area is -2.
             EXPECT_NEAR(c[1]->GetArea(), -2.0, 1e-9);
         }},
        {"texts, inserts and points give nothing",
         Drawing(Head("TEXT") + Point(10, 1, 1) + Group(40, 2.5) + Group(1, "label") + Insert("B", 0, 0)
                 + Head("POINT") + Point(10, 3, 3)),
         1.0, [](const ContourArray& c) { EXPECT_TRUE(c.empty()); }},
        {"degenerate pieces are dropped",
         Drawing(Line(1, 1, 1, 1) + Circle(0, 0, 0) + Circle(5, 5, -2) + Arc(0, 0, 0, 0, 90)), 1.0,
         [](const ContourArray& c) { EXPECT_TRUE(c.empty()); }},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        const ContourArray contours = ReadDxfText(c.drawing, c.unitFactor, &ok);
        // Each table drawing must be read; a refused one stops the test before its check.
        ASSERT_TRUE(ok);
        c.check(contours);
    }
}

// Even pieces are lines at y = i, and those with i divisible by 6 are in paper space; odd pieces
// are two-segment polylines at x = 5.
TEST(DxfReader, KeepsTheOrderOfManyPiecesInModelAndPaperSpace)
{
    // Enough pieces that they are made in many batches, a batch often ending inside a
    // polyline: every piece stays whole, model space first, each space in file order.
    constexpr int PIECES = 6000;
    std::string entities;
    for (int i = 0; i < PIECES; ++i) {
        entities += i % 2 == 0 ? Line(0, i, 1, i, "0", i % 3 == 0)
                               : Polyline({{5, double(i)}, {6, double(i)}, {6, i + 0.5}}, false);
    }
    bool ok = false;
    const ContourArray contours = ReadDxfText(Drawing(entities), 1.0, &ok);
    ASSERT_TRUE(ok);
    std::vector<int> expected;
    for (const bool paper : {false, true}) {
        for (int i = 0; i < PIECES; ++i) {
            // True for the paper-space lines, so the first pass collects the 5000 model-space
            // pieces in file order and the second pass the 1000 paper-space ones.
            if ((i % 2 == 0 && i % 3 == 0) == paper)
                expected.push_back(i);
        }
    }
    ASSERT_EQ(contours.size(), expected.size());
    for (std::size_t k = 0; k < contours.size(); ++k) {
        const int i = expected[k];
        const CContour2D& contour = *contours[k];
        // Lines give one segment and polylines two, so a piece split across batches would show
        // here.
        ASSERT_EQ(contour.GetCount(), i % 2 == 0 ? 1 : 2) << i;
        // ymin equals the piece's index, identifying which piece sits at this position.
        EXPECT_DOUBLE_EQ(contour.GetExtents().ymin, i) << i;
        EXPECT_DOUBLE_EQ(contour.GetExtents().xmin, i % 2 == 0 ? 0 : 5) << i;
    }
}

namespace {

// The contours as text: per contour its segments' kinds and end points, to the last bit.
std::string Described(const ContourArray& contours)
{
    // Each segment becomes its kind number and both end points as text from Number, with a
    // semicolon after each segment and a line end after each contour, so order and coordinates
    // must match for two texts to be equal.
    std::string text;
    for (const auto& contour : contours) {
        for (int i = 0; i < contour->GetCount(); ++i) {
            const CCurve2D& segment = *contour->GetAt(i);
            const CPoint2D a = segment.GetStartPoint();
            const CPoint2D b = segment.GetEndPoint();
            text += std::to_string(int(segment.GetKind())) + " " + Number(a.x) + " " + Number(a.y) + " " + Number(b.x)
                    + " " + Number(b.y) + ";";
        }
        text += "\n";
    }
    return text;
}

// Whether it was read and what it gave, on a thread that may use one processor only.
std::pair<bool, std::string> ReadOnOneProcessor(const QByteArray& text)
{
    // An ASSERT failing inside the lambda only returns from it, leaving the outcome false and
    // empty.
    std::pair<bool, std::string> outcome;
    std::thread([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        // On Linux, pid 0 names the calling thread, so only this new thread's mask is read and
        // changed.
        ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
        int first = 0;
        // Finds the lowest processor in the current mask; the mask holds at least the one this
        // thread runs on.
        while (!CPU_ISSET(first, &set))
            ++first;
        CPU_ZERO(&set);
        CPU_SET(first, &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        // The reading starts only after pinning, so it runs under the one-processor mask.
        outcome.second = Described(ReadDxfText(text, 1.0, &outcome.first));
    }).join();
    return outcome;
}

} // namespace

// On one processor the reading checks the text and makes the contours itself instead of
// on threads beside it: what it reads, and what it refuses, stays the same.
TEST(DxfReader, ReadsAlikeOnOneProcessor)
{
    std::string pieces;
    for (int i = 0; i < 6000; ++i) {
        pieces += i % 2 == 0 ? Line(i % 7, i % 5, i % 3, i % 11, "0", i % 3 == 0)
                             : Polyline({{5, double(i % 13)}, {6, double(i % 17)}, {6, i % 19 + 0.5}}, i % 4 == 1);
    }
    // The whole drawing, the same cut short by 6 bytes so its end-of-file marker is lost, and one
    // with a spline count of 99 beyond its groups: one read and two refused.
    std::vector<QByteArray> texts{Drawing(pieces), Drawing(pieces).chopped(6),
                                  Drawing(pieces + Head("SPLINE") + Group(73, "99"))};
    for (const char* file : {"POLI-ALL210_12.DXF", "issue1106.dxf", "small_r13.dxf", "Leica_Disto_S910.dxf"}) {
        QFile sample(TestDataPath(QStringLiteral("dxf/") + QString::fromLatin1(file)));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly)) << file;
        texts.push_back(sample.readAll());
    }
    for (const QByteArray& text : texts) {
        bool read = false;
        const std::string contours = Described(ReadDxfText(text, 1.0, &read));
        // The same text read with all processors and with one; readability and the exact contours
        // must agree.
        const auto [readOnOne, contoursOnOne] = ReadOnOneProcessor(text);
        EXPECT_EQ(readOnOne, read);
        EXPECT_EQ(contoursOnOne, contours);
    }
}

TEST(DxfReader, ReadsTheReleaseFromTheHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r2000.dxf"));
    // The header carries $ACADVER with the value AC1015, which GetRelease must return after
    // reading.
    ASSERT_TRUE(WriteFileBytes(path, Drawing(Line(0, 0, 1, 1), {}, {}, Group(9, "$ACADVER") + Group(1, "AC1015"))));
    CDxfReader reader(path, 1.0);
    ASSERT_TRUE(reader.Open() && reader.ReadEntities());
    EXPECT_EQ(reader.GetRelease(), QStringLiteral("AC1015"));
}

TEST(DxfReader, ReadsTheTextThatOpenReadEvenWhenTheFileChangesAfterwards)
{
    // What is checked is what is read: a file replaced between Open and ReadEntities,
    // here by a harmful one, does not reach dxflib.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.dxf"));
    ASSERT_TRUE(WriteFileBytes(path, Drawing(Line(0, 0, 10, 0))));
    CDxfReader reader(path, 1.0);
    ASSERT_TRUE(reader.Open());
    // The replacement holds a lightweight polyline count of 2000000000 far beyond its groups,
    // which would be refused; the reading still gives only the 10 long line.
    ASSERT_TRUE(WriteFileBytes(path, Drawing(Circle(0, 0, 5) + Head("LWPOLYLINE") + Group(90, "2000000000"))));
    ASSERT_TRUE(reader.ReadEntities());
    ASSERT_EQ(reader.GetContours().size(), 1u);
    EXPECT_DOUBLE_EQ(reader.GetContours()[0]->GetLength(), 10.0);
}

TEST(DxfReader, ReadsDecimalPointsWhateverTheLocaleAndRestoresIt)
{
    const char* comma = nullptr;
    // std::locale throws runtime_error for a name that is not installed, so the first name that
    // constructs is taken.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        try {
            std::locale probe(name);
            comma = name;
            break;
        } catch (const std::runtime_error&) {
        }
    }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // Setting a named global C++ locale sets the C library's too: save that first.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    // locale::global returns the global locale it replaces, kept for restoring.
    const std::locale savedGlobal = std::locale::global(std::locale(comma));

    const QByteArray drawing = Drawing(Line(0.5, 0, 10.25, 0));
    // The drawing itself, then texts refused at each step of the reading: cut off, making
    // dxflib throw, refused before dxflib reads them.
    const QByteArray texts[] = {drawing, drawing.chopped(4), "999\ndxflib\n" + drawing,
                                Drawing(LwPolyline({}, false) + Group(42, 1.0))};
    // What one reading gave, together with the C numeric locale and the C++ global locale found
    // right after it.
    struct Outcome {
        bool read = false;
        ContourArray contours;
        std::string numericLocale;
        std::string globalLocale;
    };
    std::vector<Outcome> outcomes;
    for (const QByteArray& text : texts) {
        Outcome outcome;
        outcome.contours = ReadDxfText(text, 1.0, &outcome.read);
        // setlocale with nullptr only queries the current setting.
        outcome.numericLocale = std::setlocale(LC_NUMERIC, nullptr);
        outcome.globalLocale = std::locale().name();
        outcomes.push_back(std::move(outcome));
    }

    // Both locales are restored before any ASSERT, so a failing check does not leave the comma
    // locale to later tests.
    std::locale::global(savedGlobal);
    std::setlocale(LC_ALL, savedC.c_str());
    ASSERT_TRUE(outcomes[0].read);
    ASSERT_EQ(outcomes[0].contours.size(), 1u);
    // 10.25 - 0.5 = 9.75, which holds only if the decimal points were read as points.
    EXPECT_DOUBLE_EQ(outcomes[0].contours[0]->GetLength(), 9.75);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcomes[i].read, i == 0);
        // Whether the reading succeeded, threw or was refused, the comma locale is in place
        // afterwards.
        EXPECT_EQ(outcomes[i].numericLocale, comma);
        EXPECT_EQ(outcomes[i].globalLocale, comma);
    }
}

TEST(DxfReader, ReadsOnlyWholeDrawings)
{
    const QByteArray drawing = Drawing(Line(0, 0, 10, 0) + Circle(50, 50, 5));
    const QByteArray endMarker = QByteArray::fromStdString(Group(0, "EOF"));
    struct Case {
        const char* what;
        QByteArray text;
        bool read;
        std::size_t contours;
    };
    const Case cases[] = {
        {"empty file", QByteArray(), false, 0},
        {"plain text", "Dear reader,\nthis is no drawing.\n", false, 0},
        {"binary garbage", QByteArray::fromHex("00ff13370a7f454c460a0201010a000000000a0a"), false, 0},
        {"without its end-of-file marker", drawing.chopped(endMarker.size()), false, 0},
        {"end-of-file code without its value", drawing.chopped(endMarker.size() - 2), false, 0},
        {"end-of-file marker cut short", drawing.chopped(2), false, 0},
        {"end-of-file marker without a line end", drawing.chopped(1), true, 2},
        {"lines ending in CR LF", QByteArray(drawing).replace("\n", "\r\n"), true, 2},
        {"only the end-of-file marker", endMarker, true, 0},
        {"whatever follows the end-of-file marker is left out",
         drawing + QByteArray::fromStdString(Line(0, 20, 10, 20) + Polyline({{0, 0}, {1, 1}}, false)) + "trash\n",
         true, 2},
        {"a polyline left open by the end of the file takes nothing from beyond it",
         Drawing(Polyline({{0, 0}, {10, 0}}, false)).replace("0\nSEQEND\n8\n0\n", "")
             + QByteArray::fromStdString(Head("VERTEX") + Point(10, 10, 10) + Group(0, "EOF")),
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at the opposite of the expected value, so a ReadDxfText that never set the flag
        // fails.
        bool read = !c.read;
        const ContourArray contours = ReadDxfText(c.text, 1.0, &read);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(contours.size(), c.contours);
        // The one-contour case in this table is the open polyline from (0, 0) to (10, 0), of
        // length 10.
        if (c.read && c.contours == 1) {
            EXPECT_DOUBLE_EQ(contours[0]->GetLength(), 10.0);
        }
    }
}

TEST(DxfReader, RefusesEveryCopyCutOffBeforeTheEndOfFileMarker)
{
    const QByteArray drawing = Drawing(LwPolyline({{0, 0, 0.5}, {10, 0}, {10, 10}}, true)
                                       + Polyline({{0, 0}, {5, 5, 0.3}, {9, 1}}, true) + Arc(0, 0, 3, 10, 20));
    // Without its last line end the drawing is whole: "EOF" is the last line.
    for (qsizetype length = 0; length < drawing.size() - 1; ++length) {
        bool read = true;
        // Every prefix from empty up to the drawing minus its last two bytes must be refused and
        // give nothing.
        const ContourArray contours = ReadDxfText(drawing.first(length), 1.0, &read);
        EXPECT_FALSE(read) << length;
        EXPECT_TRUE(contours.empty()) << length;
    }
}

TEST(DxfReader, FileThatCannotBeOpened)
{
    CDxfReader missing(QDir::temp().filePath(QStringLiteral("no such drawing.dxf")), 1.0);
    EXPECT_FALSE(missing.Open());
    // A reader whose Open failed also fails ReadEntities and holds no contours.
    EXPECT_FALSE(missing.ReadEntities());
    EXPECT_TRUE(missing.GetContours().empty());
}

// Files written by other programs: each reads without harm. The counts are the contours
// their lines, arcs, circles, polylines and splines make after chaining: the two circles of
// radius 0 or less give none, and so do closed splines without fit points (their first and
// last control points coincide); the small 3D lines of the distance meter, some shorter
// than the tolerance, chain into two pieces.
TEST(DxfReader, ReadsRealWorldFiles)
{
    // A file under the test data folder's dxf directory and the number of contours it must give.
    struct Sample {
        const char* file;
        std::size_t contours;
    };
    const Sample samples[] = {
        {"AC1003_LINE_Example.dxf", 2},
        {"ASCII_R12.dxf", 1},
        {"Leica_Disto_S910.dxf", 2},
        {"Minimal_DXF_AC1009.dxf", 0},
        {"POLI-ALL210_12.DXF", 30},
        {"R12_with_trash_beyond_EOF.dxf", 1},
        {"cc_dxflib.dxf", 1},
        {"circle_radius_le_0.dxf", 0},
        {"empty_handles.dxf", 2},
        {"issue1106.dxf", 8},
        {"no_layouts.dxf", 0},
        {"small_r13.dxf", 7},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.file);
        CDxfReader reader(TestDataPath(QStringLiteral("dxf/") + QString::fromLatin1(sample.file)), 1.0);
        // Opening must succeed, but a failed ReadEntities is only recorded so the count is still
        // compared.
        ASSERT_TRUE(reader.Open());
        EXPECT_TRUE(reader.ReadEntities());
        EXPECT_EQ(reader.GetContours().size(), sample.contours);
    }
}
