/*
 * Tests the point-list reader. ParsePointLine turns one "PT" line into a point in the current
 * length unit. ReadTextLine yields the file's meaningful lines in pieces of at most 1023
 * characters. ReadPointList collects a file's points in order and reports files it cannot open.
 */
#include "exchangetest.h"

#include "document/exchange/pointlist.h"
#include "foundation/units.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

TEST(PointList, ReadsPointLinesOnly)
{
    ResetUnitSettings();
    struct Case {
        const char* line;
        std::optional<CPoint2D> point;
    };
    const Case cases[] = {
        {"PT X10 Y25.5", CPoint2D(10, 25.5)},
        {"PT   X-1.5    Y2 extra tokens", CPoint2D(-1.5, 2)},
        {"PT 7 8", CPoint2D(7, 8)},          // tokens without the letter count whole
        {"PT aX3 bY4", CPoint2D(3, 4)},      // the text after the first letter
        {"PT Y1 X2", CPoint2D(0, 0)},        // the letters in the wrong tokens read as nothing
        {"pt X1 Y2", std::nullopt},          // lower case is not a point
        {"PTX X1 Y2", std::nullopt},
        {"PT X1", std::nullopt},             // too short: no y
        {"PT", std::nullopt},
        {"X1 Y2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Starting at (-1, -1) shows whether the parse wrote the point, as in the case that reads
        // both coordinates as zero.
        CPoint2D point(-1, -1);
        const bool parsed = ParsePointLine(QString::fromLatin1(c.line), point);
        EXPECT_EQ(parsed, c.point.has_value());
        if (c.point) {
            EXPECT_TRUE(point.IsEqual(*c.point));
        }
    }
}

TEST(PointList, PointsAreReadInTheCurrentLengthUnit)
{
    ResetUnitSettings();
    // With decimal inches as the length unit, X1 Y2 becomes (25.4, 50.8) at 25.4 per inch.
    g_lengthUnit = UNIT_DECIMAL_INCH;
    CPoint2D point;
    const bool parsed = ParsePointLine(QStringLiteral("PT X1 Y2"), point);
    // Units are reset before the assertions, so a failure does not leave inches set for later
    // tests.
    ResetUnitSettings();
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(point.IsEqual(CPoint2D(25.4, 50.8)));
}

TEST(PointList, TextLinesSkipEmptyAndCommentLinesAndLongLinesComeInPieces)
{
    QByteArray text = "  ; a comment\n\n   \t\n  PT X1 Y1  \r\n;PT X9 Y9\n";
    // The 1500-character line comes back as 1023 characters and then the remaining 477.
    text += QByteArray(1500, 'a') + "\nlast";
    QBuffer file(&text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadTextLine(file), QStringLiteral("PT X1 Y1"));
    EXPECT_EQ(ReadTextLine(file), QString(1023, u'a'));
    EXPECT_EQ(ReadTextLine(file), QString(477, u'a'));
    EXPECT_EQ(ReadTextLine(file), QStringLiteral("last"));
    // An empty string marks the end of the input.
    EXPECT_EQ(ReadTextLine(file), QString());
}

TEST(PointList, ReadsTheFileInOrder)
{
    ResetUnitSettings();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.txt"));
    ASSERT_TRUE(WriteFileBytes(path, "; probe run\nPT X10 Y0\n\nPT X\n; between\n"
                                     "PT X10 Y25.5\npt X5 Y5\nPT X0 Y25.5\n"));
    std::vector<CPoint2D> points;
    ASSERT_EQ(ReadPointList(path, points), FileOpenStatus::ok);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0].IsEqual(CPoint2D(10, 0)));
    EXPECT_TRUE(points[1].IsEqual(CPoint2D(10, 25.5)));
    EXPECT_TRUE(points[2].IsEqual(CPoint2D(0, 25.5)));
    // A failed read leaves the three points from before untouched.
    EXPECT_EQ(ReadPointList(dir.filePath(QStringLiteral("missing.txt")), points), FileOpenStatus::missing);
    EXPECT_EQ(ReadPointList(dir.path(), points), FileOpenStatus::notRegular);
    EXPECT_EQ(points.size(), 3u);
}
