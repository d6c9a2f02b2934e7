/*
 * Tests of writing contours into R12 DXF files through CDxfWriter and of the lower-level helpers
 * it relies on. Written files are read back by ezdxf through EzdxfReports or EzdxfReport, and the
 * report's entity lines are compared with the expected records. Chain builds a contour from raw
 * segments and ModelSpaceLines strips the release, error and layer lines from a report. Further
 * tests pin the header groups, the Julian dates, the layer-name rules, the statuses of failed
 * saves and the text each real is written as.
 */
#include "exchangetest.h"

#include "document/exchange/dxfbytewriter.h"
#include "document/exchange/dxfwriter.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Wraps each raw pointer in a unique_ptr, so the contour owns the segments in the given order.
std::unique_ptr<CContour2D> Chain(std::initializer_list<CCurve2D*> segments)
{
    auto contour = std::make_unique<CContour2D>();
    for (CCurve2D* segment : segments)
        contour->Add(std::unique_ptr<CCurve2D>(segment));
    return contour;
}

// Drops the release, errors and layers lines, leaving the entity records joined by line ends.
QString ModelSpaceLines(const QString& report)
{
    QStringList lines = report.split(u'\n');
    lines.removeIf([](const QString& line) {
        return line.startsWith(u"release") || line.startsWith(u"errors") || line.startsWith(u"layers");
    });
    return lines.join(u'\n');
}

} // namespace

TEST(DxfWriter, WritesEachContourAsTheRecordsAnR12ReaderExpects)
{
    struct Case {
        const char* what;
        std::unique_ptr<CContour2D> contour;
        const char* expected; // ezdxf's view of the records; empty for none
    };
    Case cases[] = {
        {"one line", Chain({new CLine2D(CPoint2D(0, 0), CPoint2D(10, 0))}), "LINE 0 t=1 0 0 10 0"},
        {"counter-clockwise arc", Chain({new CArc2D(CPoint2D(1, 2), 3.0, 0.0, 90.0)}), "ARC 0 t=1 1 2 3 0 90"},
        {"clockwise arc from 90 to 0 degrees", Chain({new CArc2D(CPoint2D(1, 2), 3.0, 90.0, -90.0)}),
         "ARC 0 t=1 1 2 3 0 90"},
        {"arc across 0 degrees", Chain({new CArc2D(CPoint2D(0, 0), 2.0, 350.0, 20.0)}), "ARC 0 t=1 0 0 2 350 10"},
        {"full circle", Chain({new CArc2D(CPoint2D(4, 5), 6.0)}), "CIRCLE 0 t=1 4 5 6"},
        {"closed rectangle",
         Chain({new CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)), new CLine2D(CPoint2D(10, 0), CPoint2D(10, 5)),
                new CLine2D(CPoint2D(10, 5), CPoint2D(0, 5)), new CLine2D(CPoint2D(0, 5), CPoint2D(0, 0))}),
         "POLYLINE 0 t=1 closed (0 0 0) (10 0 0) (10 5 0) (0 5 0)"},
        {"open chain with a clockwise half circle",
         Chain({new CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)),
                new CArc2D(CPoint2D(10, 0), CPoint2D(10, 10), -1.0)}),
         "POLYLINE 0 t=1 open (0 0 0) (10 0 -1) (10 10 0)"},
        {"full circle inside a chain: two half circles",
         Chain({new CLine2D(CPoint2D(0, 0), CPoint2D(10, 0)), new CArc2D(CPoint2D(15, 0), 5.0, 180.0, 360.0),
                new CLine2D(CPoint2D(10, 0), CPoint2D(10, 10))}),
         "POLYLINE 0 t=1 open (0 0 0) (10 0 1) (20 0 1) (10 0 0) (10 10 0)"},
        {"empty contour", std::make_unique<CContour2D>(), ""},
    };
    QTemporaryDir dir;
    QStringList paths;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        paths.append(dir.filePath(QStringLiteral("contour%1.dxf").arg(i)));
        // Each case goes to a file of its own so each report holds that contour alone; layer
        // number 0 is used.
        CDxfWriter writer(paths.back());
        writer.WriteContour(*cases[i].contour, 0);
        ASSERT_EQ(writer.Save(), FileWriteStatus::ok) << cases[i].what;
    }
    // One report per path, in the order of the paths.
    const QStringList reports = EzdxfReports(paths);
    ASSERT_EQ(reports.size(), paths.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string report = reports[int(i)].toStdString();
        EXPECT_TRUE(reports[int(i)].contains(u"errors 0")) << report;
        EXPECT_EQ(ModelSpaceLines(reports[int(i)]).toStdString(), cases[i].expected);
        // A contour written as a POLYLINE must not also put a CIRCLE record in the file.
        EXPECT_FALSE(FileBytes(paths[int(i)]).contains("CIRCLE") &&
                     QByteArray(cases[i].expected).startsWith("POLYLINE"));
    }
}

TEST(DxfWriter, HeaderCarriesTheReleaseCodePageExtentsAndDates)
{
    // Saved at 18:00 on the first day of 2000, which the date groups must carry.
    CDxfWriter writer(QString(), QDateTime(QDate(2000, 1, 1), QTime(18, 0)));
    const QByteArray bytes = writer.GetBytes();
    EXPECT_TRUE(bytes.contains("  9\n$ACADVER\n  1\nAC1009\n"));
    EXPECT_TRUE(bytes.contains("  9\n$DWGCODEPAGE\n  3\nansi_1252\n"));
    EXPECT_TRUE(bytes.contains("  9\n$EXTMIN\n 10\n-0.1\n 20\n-0.1\n 30\n0.0\n"));
    EXPECT_TRUE(bytes.contains("  9\n$EXTMAX\n 10\n25.0\n 20\n25.0\n 30\n0.0\n"));
    // 2451545 for the day plus 0.75 for 18:00.
    EXPECT_TRUE(bytes.contains("  9\n$TDCREATE\n 40\n2451545.75\n"));
    EXPECT_TRUE(bytes.contains("  9\n$TDUPDATE\n 40\n2451545.75\n"));
    // R12 readers refuse block records and an objects section.
    EXPECT_FALSE(bytes.contains("BLOCK_RECORD"));
    EXPECT_FALSE(bytes.contains("OBJECTS"));
    EXPECT_TRUE(bytes.endsWith("  0\nEOF\n"));
}

TEST(DxfWriter, JulianDateCountsDaysAndTheFractionOfTheDay)
{
    EXPECT_DOUBLE_EQ(ToJulianDate(QDateTime(QDate(2000, 1, 1), QTime(12, 0))), 2451545.5);
    // A time of midnight adds no fraction to the day count.
    EXPECT_DOUBLE_EQ(ToJulianDate(QDateTime(QDate(2024, 3, 1), QTime(0, 0))), 2460371.0);
}

TEST(DxfWriter, LayerNamesAreMadeAcceptableAndUnique)
{
    EXPECT_EQ(DxfLayerName(QStringLiteral("Part")), "Part");
    // The space, colon, space and slash each become an underscore.
    EXPECT_EQ(DxfLayerName(QStringLiteral("Cut lines: 2/3")), "Cut_lines__2_3");
    // ä has a code-page form and is kept as the single byte 0xE4.
    EXPECT_EQ(DxfLayerName(QStringLiteral("Naht\u00e4")), "Naht\xe4");
    EXPECT_EQ(DxfLayerName(QStringLiteral("\u4e2d")), "_"); // no code-page form
    EXPECT_EQ(DxfLayerName(QString()), "_");
    // Names longer than 31 characters are cut to 31.
    EXPECT_EQ(DxfLayerName(QString(40, u'a')), std::string(31, 'a'));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layers.dxf"));
    CDxfWriter writer(path);
    writer.AddLayer(QStringLiteral("Part"), 0, 0);
    // Report order: "PART" meets the earlier "Part" and becomes PART_2; "0" meets the default
    // layer and becomes 0_2; 40 b's are cut to 31; 35 b's cut to 31 would repeat them, so 29 b's
    // plus "_2" keep the length at 31.
    writer.AddLayer(QStringLiteral("PART"), 0, 1);
    writer.AddLayer(QStringLiteral("0"), 0, 2);
    writer.AddLayer(QString(40, u'b'), 0, 3);
    writer.AddLayer(QString(35, u'b'), 0, 4);
    // Layers 0 to 4 have records, layer 5 has none.
    for (int layer = 0; layer <= 5; ++layer)
        writer.WriteLine(CLine2D(CPoint2D(layer, 0), CPoint2D(layer, 1)), layer);
    ASSERT_EQ(writer.Save(), FileWriteStatus::ok);
    const QString report = EzdxfReport(path);
    EXPECT_TRUE(report.contains(u"errors 0")) << report.toStdString();
    const QString b31(31, u'b');
    const QString b29 = QString(29, u'b') + QStringLiteral("_2");
    EXPECT_TRUE(report.contains(QStringLiteral("layers 0,Part,PART_2,0_2,%1,%2").arg(b31, b29)))
        << report.toStdString();
    // A layer number without a layer record writes to layer "0".
    EXPECT_TRUE(report.contains(u"LINE 0 t=1 5 0 5 1")) << report.toStdString();
}

TEST(DxfWriter, ReportsAFileThatCannotBeWritten)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("plain file"));
    ASSERT_TRUE(WriteFileBytes(blocker, "kept"));
    CDxfWriter intoFile(blocker + QStringLiteral("/drawing.dxf"));
    // A path below a plain file gives missingFolder.
    EXPECT_EQ(intoFile.Save(), FileWriteStatus::missingFolder);
    CDxfWriter ontoFolder(dir.path());
    // A path naming an existing folder gives folderAtName, and the blocking file keeps its
    // content.
    EXPECT_EQ(ontoFolder.Save(), FileWriteStatus::folderAtName);
    EXPECT_EQ(FileBytes(blocker), "kept");
}

// Each real is written as dxflib writes it (16 decimals, trailing zeros cut) where that
// reads back as the same value, else with the decimals that do; never through dxflib's
// fixed buffer, which 1e300 overran.
TEST(DxfWriter, WritesEveryRealSoThatItReadsBackAsTheSameValue)
{
    struct Case {
        double value;
        const char* text; // nullptr: any text that reads back exactly
    };
    const Case cases[] = {
        {1e7, "10000000.0"},
        {-1e7, "-10000000.0"},
        {0.0, "0.0"},
        {0.1, "0.1"},
        {2.5, "2.5"},
        {123.456, "123.4560000000000031"},
        {9999999.999999998, nullptr},
        {1.0 / 3.0, nullptr},
        {1e-9, "0.000000001"},
        {1.2345678901234567e-12, nullptr},
        {5e-324, nullptr},
        {1e300, nullptr},
        {-1.7976931348623157e308, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A fresh writer per value: dxfReal writes the group code line and the value line, so
        // splitting on line ends gives those two and an empty part after the last line end.
        CDxfByteWriter writer(DL_Codes::AC1009);
        writer.dxfReal(10, c.value);
        const QList<QByteArray> lines = writer.Bytes().split('\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], " 10");
        if (c.text) {
            EXPECT_EQ(lines[1].toStdString(), c.text);
        }
        bool ok = false;
        // The text must read back as exactly the written double, not just close to it.
        EXPECT_EQ(lines[1].toDouble(&ok), c.value);
        EXPECT_TRUE(ok);
        // No exponent form: even 1e300 and 5e-324 are written out in plain decimals.
        EXPECT_FALSE(lines[1].contains('e'));
    }
}
