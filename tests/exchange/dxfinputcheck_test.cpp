#include "exchangetest.h"

#include "document/exchange/dxfcheckedstream.h"
#include "document/exchange/dxfcreationadapter.h"
#include "document/exchange/dxfinputcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace dxf;

namespace {

QByteArray Text(const std::string& entities) { return Drawing(entities); }

std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

std::string LwHead(const std::string& count) { return Head("LWPOLYLINE") + Group(90, count) + Group(70, "0"); }

} // namespace

TEST(DxfInputCheck, RefusesWhatWouldMakeDxflibOverrunOrAllocateWithoutBound)
{
    struct Case {
        const char* what;
        QByteArray text;
        bool readable;
    };
    const Case cases[] = {
        {"honest lightweight polyline", Text(LwPolyline({{0, 0, 0.5}, {1, 0}, {1, 1}}, true)), true},
        {"honest spline", Text(Spline({{0, 0}, {1, 1}}, {{0, 0}, {1, 2}, {2, 0}})), true},
        {"vertex count far beyond the polyline's groups",
         Text(LwHead("2000000000") + Group(10, 0.0) + Group(20, 0.0)), false},
        {"negative vertex count", Text(LwHead("-3") + Group(10, 0.0) + Group(20, 0.0)), false},
        {"bulge before the first vertex", Text(LwHead("2") + Group(42, 1.0) + Group(10, 0.0) + Group(20, 0.0)),
         false},
        {"bulge before the first vertex after an empty count", Text(LwHead("0") + Group(42, 1.0)), false},
        {"spline control-point count beyond its groups",
         Text(Head("SPLINE") + Group(73, "900000000") + Point(10, 0, 0)), false},
        {"leader vertex count beyond its groups", Text(Head("LEADER") + Group(76, "5000") + Point(10, 0, 0)),
         false},
        {"count in an object started by code 9", Text(Group(9, "LWPOLYLINE") + Group(90, "100000")), false},
        {"line too long to be read whole", Text(Head("TEXT") + Group(1, std::string(1023, 'x'))), false},
        {"longest line read whole", Text(Head("TEXT") + Group(1, std::string(1022, 'x'))), true},
        {"value line starting with NUL repeats the previous value",
         Text(LwHead("1") + Group(10, "999999999") + std::string("90\n") + std::string(1, '\0') + "\n"), false},
        {"last code line without its value repeats the previous value",
         QByteArray::fromStdString(LwHead("1") + Group(10, "999999999") + "90\n"), false},
        {"last code line cut short is never read",
         QByteArray::fromStdString(LwHead("1") + Group(10, "999999999") + "90"), true},
        // A count is weighed against the groups of its whole object, those after it too,
        // before dxflib gets it.
        {"count as large as its object's groups", Text(LwHead("6") + Group(10, 0.0) + Group(20, 0.0) + Group(10, 1.0)),
         true},
        {"count one above its object's groups", Text(LwHead("7") + Group(10, 0.0) + Group(20, 0.0) + Group(10, 1.0)),
         false},
        {"comments are no groups of the object",
         Text(LwHead("7") + Group(10, 0.0) + Group(20, 0.0) + Group(999, "note") + Group(10, 1.0)), false},
        {"second count of an object beyond its groups",
         Text(Head("SPLINE") + Group(73, "2") + Group(74, "10") + Point(10, 0, 0) + Point(10, 1, 1)), false},
        {"line too long later in the object of a count",
         Text(LwHead("1") + Group(10, 0.0) + Group(999, std::string(1023, 'x')) + Group(20, 0.0)), false},
        {"line too long after the end-of-file marker",
         Text(Line(0, 0, 1, 0)).append(QByteArray::fromStdString(Group(999, std::string(1023, 'x')))), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsReadableDxf(c.text), c.readable);
        bool read = false;
        ReadDxfText(c.text, 1.0, &read);
        // The reader refuses whatever the check refuses, and a text cut off before its
        // end-of-file marker besides.
        EXPECT_EQ(read, c.readable && c.text.endsWith(QByteArray::fromStdString(Group(0, "EOF"))));
    }
}

TEST(DxfInputCheck, StreamEndsBeforeTheGroupTheCheckRefuses)
{
    // The groups handed out, then the rest of the text.
    const std::string line = Head("LINE") + Point(10, 0, 0) + Point(11, 1, 0);
    const std::string polyline = LwHead("1") + Group(10, 0.0) + Group(20, 0.0);
    struct Case {
        const char* what;
        std::string handedOut;
        std::string rest;
        bool refused;
    };
    const Case cases[] = {
        {"whole drawing", line + polyline + Group(0, "EOF"), "", false},
        {"bulge before the first vertex", line + LwHead("1"), Group(42, 1.0) + Group(10, 0.0), true},
        {"line too long", line + Head("TEXT"), Group(1, std::string(1023, 'x')), true},
        // The count is weighed with the groups after it, where the line too long is met.
        {"line too long after a count", line + Head("LWPOLYLINE"),
         Group(90, "1") + Group(10, 0.0) + Group(1, std::string(1023, 'x')), true},
        {"count beyond the groups", line + Head("SPLINE"), Group(73, "99"), true},
        // Texts the check passes on in many steps while the reading follows.
        {"long drawing", Repeated(line, 30000) + Group(0, "EOF"), "", false},
        {"count beyond the groups far into a long text", Repeated(line, 30000) + Head("SPLINE"), Group(73, "99"),
         true},
    };
    for (const auto checking : {CDxfCheckedStream::Checking::Inline, CDxfCheckedStream::Checking::BesideTheReading}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const QByteArray text = QByteArray::fromStdString(c.handedOut + c.rest);
            CDxfCheckedStream stream(text, checking);
            ASSERT_NE(stream.File(), nullptr);
            std::string read;
            char buffer[7];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream.File())) > 0;)
                read.append(buffer, n);
            EXPECT_EQ(read, c.handedOut) << int(checking);
            EXPECT_EQ(stream.Refused(), c.refused) << int(checking);
        }
    }
}

// A stream that takes its text over gives the memory of what has been read back as it
// goes: what it hands out stays the text, and a text shared with another owner stays
// whole for that owner.
TEST(DxfInputCheck, StreamThatTakesItsTextOverHandsOutTheWholeText)
{
    // Large enough for its memory to be given back: long comments, which check fast.
    const std::string groups = Repeated(Group(999, std::string(1000, 'c')), 34000) + Group(0, "EOF");
    const QByteArray shared = QByteArray::fromStdString(groups);
    for (const auto checking : {CDxfCheckedStream::Checking::Inline, CDxfCheckedStream::Checking::BesideTheReading}) {
        const bool share = checking == CDxfCheckedStream::Checking::BesideTheReading;
        QByteArray text = share ? shared : QByteArray::fromStdString(groups);
        CDxfCheckedStream stream(std::move(text), checking);
        ASSERT_NE(stream.File(), nullptr);
        std::string read;
        read.reserve(groups.size());
        std::vector<char> buffer(100000);
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), stream.File())) > 0;)
            read.append(buffer.data(), n);
        EXPECT_TRUE(read == groups) << int(checking);
        EXPECT_FALSE(stream.Refused());
    }
    EXPECT_TRUE(shared.toStdString() == groups);
}

TEST(DxfInputCheck, StreamDroppedPartWayStopsItsCheck)
{
    const QByteArray text = QByteArray::fromStdString(Repeated(Head("LINE") + Point(10, 0, 0), 200000));
    for (const std::size_t readFirst : {std::size_t(0), std::size_t(10), std::size_t(300000)}) {
        CDxfCheckedStream stream(text, CDxfCheckedStream::Checking::BesideTheReading);
        ASSERT_NE(stream.File(), nullptr);
        std::string read(readFirst, '\0');
        EXPECT_EQ(std::fread(read.data(), 1, readFirst, stream.File()), readFirst);
        EXPECT_EQ(read, text.first(qsizetype(readFirst)).toStdString());
    }
}

TEST(DxfInputCheck, ShortDxflibCommentIsRefusedWithoutHarm)
{
    // dxflib takes the text after "dxflib " as its version and throws on a shorter one.
    bool read = true;
    const ContourArray contours = ReadDxfText(QByteArray("999\ndxflib\n") + Drawing(Line(0, 0, 1, 0)), 1.0, &read);
    EXPECT_FALSE(read);
    EXPECT_TRUE(contours.empty());
}

TEST(DxfInputCheck, DamagedCopiesOfADrawingNeverHarmTheReader)
{
    const QByteArray original = Drawing(LwPolyline({{0, 0, 0.5}, {10, 0}, {10, 10}}, true)
                                        + Polyline({{0, 0}, {5, 5, 0.3}, {9, 1}}, true)
                                        + Spline({{0, 0}, {2, 1}}, {{0, 0}, {1, 1}}) + Arc(0, 0, 3, 10, 20));
    std::mt19937 random(1234);
    const char replacements[] = {'\n', '\0', '-', '9', ' ', 'x', '0'};
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = original;
        for (int change = 0; change < 4; ++change) {
            const auto at = qsizetype(random() % std::uint32_t(damaged.size()));
            damaged[at] = replacements[random() % sizeof replacements];
        }
        SCOPED_TRACE(damaged.toStdString());
        bool read = false;
        const ContourArray contours = ReadDxfText(damaged, 1.0, &read);
        if (!read) {
            // A refused copy gives nothing at all, not the part read before the damage.
            EXPECT_TRUE(contours.empty());
            ++refused;
            continue;
        }
        // What is read is geometry the program can work with.
        for (const auto& contour : contours) {
            ASSERT_GT(contour->GetCount(), 0);
            for (int i = 0; i < contour->GetCount(); ++i) {
                const CCurve2D& segment = *contour->GetAt(i);
                for (const CPoint2D& p : {segment.GetStartPoint(), segment.GetEndPoint()})
                    EXPECT_TRUE(IsUsableCoordinate(p.x) && IsUsableCoordinate(p.y));
                EXPECT_TRUE(std::isfinite(segment.GetLength()));
            }
        }
    }
    // The damage both spoils copies and leaves some readable, so both ways are checked.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 300);
}
