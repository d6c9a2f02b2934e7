/*
 * Checks how the job, part and reference-rectangle records lay out their bytes and how they
 * behave. Each record is written through a storing archive and compared with a fixed hex string.
 * It is then read back from that string through a loading archive, which must be used up exactly.
 * Store and Load both drive a record through its single Serialize method, so the same call writes
 * or reads depending on which way the archive was made. Further cases cut one byte off each fixed
 * string and expect an archive exception, and check the reference rectangle's defaults and corner
 * rules.
 */
#include "document/jobinfo.h"
#include "document/partinfo.h"
#include "document/refrect.h"
#include "platform/archive.h"
#include "support/testdata.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The records as the job file holds them.
const char* const JOB_BYTES =
    "FF FE FF 01 50 00  FF FE FF 01 43 00  FF FE FF 01 49 00  FF FE FF 01 4F 00"
    "FF FE FF 01 42 00  FF FE FF 01 41 00  FF FE FF 01 4D 00"
    "00 00 00 00 00 00 F8 3F  00 00 00 00 00 C0 72 40" // 1.5, 300.0
    "00 00 00 00  00 00 00 00 F0 66 E5 40";            // valid, 43831.5
// Kept byte for byte: the part test reads these bytes and must store them back unchanged, so any
// change to the order or width of CPartInfo's fields shows up here.
const char* const PART_BYTES =
    "00 00 00 00 00 00 5E 40  00 00 00 00 00 00 54 40  00 00 00 00 D0 12 43 41" // 120, 80, 2500000
    "FF FF  FF FE FF 04 46 00 65 00 6C 00 74 00  00 00 00 00 00 00 08 40"        // 65535, "Felt", 3
    "00 00  01 00  01 00";
// Matches the rectangle the golden test builds: named Ref, 200 by 150, corners (1,2), (3,4), (5,6)
// and (7,8), with corners 1 and 3 cleared afterwards.
const char* const REF_BYTES =
    "FF FE FF 03 52 00 65 00 66 00  00 00 00 00 00 00 69 40  00 00 00 00 00 C0 62 40"
    "01 00 00 00 01 00 00 00"
    "00 00 00 00 00 00 F0 3F  00 00 00 00 00 00 00 40  00 00 00 00 00 00 08 40  00 00 00 00 00 00 10 40"
    "00 00 00 00 00 00 14 40  00 00 00 00 00 00 18 40  00 00 00 00 00 00 1C 40  00 00 00 00 00 00 20 40";

// Taking the record by value lets callers pass a temporary such as CPartInfo(); the returned bytes
// are whatever Serialize put into the fresh storing archive.
template <class Record>
QByteArray Store(Record record)
{
    CArchive archive = CArchive::ForStoring();
    record.Serialize(archive);
    return archive.Data();
}

// Fills a default-made record from the bytes and requires the archive to be used up. A record that
// reads fewer bytes than the fixed string holds therefore fails, even when its fields match.
template <class Record>
Record Load(const QByteArray& bytes)
{
    CArchive archive = CArchive::ForLoading(bytes);
    Record record;
    record.Serialize(archive);
    EXPECT_EQ(archive.Remaining(), 0);
    return record;
}

TEST(JobRecords, JobInfoBytesAreGolden)
{
    CJobInfo job;
    job.SetProjectName(QStringLiteral("P"));
    job.SetCustomerName(QStringLiteral("C"));
    job.SetCustomerId(QStringLiteral("I"));
    job.SetOrderNumber(QStringLiteral("O"));
    job.SetCreatedBy(QStringLiteral("B"));
    job.SetApprovedBy(QStringLiteral("A"));
    job.SetTemplateMaterial(QStringLiteral("M"));
    job.SetTemplateThickness(1.5);
    job.SetCameraDistance(300.0);
    // The fraction .5 is half a day, which the last check below expects to come out as 12:00.
    job.SetDate(COleDateTime(43831.5));
    EXPECT_EQ(Store(job), HexBytes(JOB_BYTES));

    const CJobInfo loaded = Load<CJobInfo>(HexBytes(JOB_BYTES));
    EXPECT_EQ(loaded.GetOrderNumber(), QStringLiteral("O"));
    EXPECT_EQ(loaded.GetTemplateMaterial(), QStringLiteral("M"));
    EXPECT_EQ(loaded.GetCameraDistance(), 300.0);
    EXPECT_EQ(loaded.GetDate(), COleDateTime(43831.5));
    EXPECT_EQ(loaded.GetDate().ToQDateTime(), QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
}

TEST(JobRecords, NewJobInfoHasTheDefaultsAndTodaysDate)
{
    // The record takes the current time when it is made, so the check brackets its construction by
    // one second either side instead of expecting an exact moment.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const CJobInfo job;
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_TRUE(job.GetProjectName().isEmpty());
    EXPECT_EQ(job.GetTemplateThickness(), 0.0);
    EXPECT_EQ(job.GetCameraDistance(), 250.0);
    EXPECT_EQ(job.GetDate().m_status, COleDateTime::valid);
    EXPECT_GE(job.GetDate().ToQDateTime(), before);
    EXPECT_LE(job.GetDate().ToQDateTime(), after);
}

TEST(JobRecords, PartInfoBytesAreGoldenAndWordsReadUnsigned)
{
    // Loaded first and stored after, so the fixed bytes decide the field values and must then come
    // back unchanged.
    const CPartInfo part = Load<CPartInfo>(HexBytes(PART_BYTES));
    EXPECT_EQ(part.GetLength(), 120.0);
    EXPECT_EQ(part.GetWidth(), 80.0);
    EXPECT_EQ(part.GetArea(), 2500000.0);
    // 65535 shows the quantity is read as an unsigned 16-bit word; a signed read of the same word
    // would give -1.
    EXPECT_EQ(part.GetQuantity(), 65535);
    EXPECT_EQ(part.GetMaterial(), QStringLiteral("Felt"));
    EXPECT_EQ(part.GetThickness(), 3.0);
    EXPECT_FALSE(part.GetAllowRotation());
    EXPECT_TRUE(part.GetAllowMirroring());
    EXPECT_TRUE(part.GetAllowPairing());
    EXPECT_EQ(Store(part), HexBytes(PART_BYTES));

    // The default part has its own fixed layout, which pins exactly what a newly made part writes.
    EXPECT_EQ(Store(CPartInfo()), HexBytes("00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00"
                                           "00 00  FF FE FF 00  00 00 00 00 00 00 00 00  01 00 00 00 00 00"));
}

// A quantity beyond a word stays whole in memory; the file keeps its low 16 bits.
TEST(JobRecords, LargeQuantityKeepsItsLowWordInTheFile)
{
    CPartInfo part;
    // 65543 is 65536 + 7. The setter keeps the whole int, while a store and load keeps 65543 mod
    // 65536 = 7.
    part.SetQuantity(65536 + 7);
    EXPECT_EQ(part.GetQuantity(), 65543);
    EXPECT_EQ(Load<CPartInfo>(Store(part)).GetQuantity(), 7);
}

TEST(JobRecords, RefRectBytesAreGolden)
{
    CRefRect rect;
    rect.SetSize(QStringLiteral("Ref"), 200.0, 150.0);
    // Corners get (1,2), (3,4), (5,6) and (7,8). Clearing corners 1 and 3 afterwards keeps their
    // coordinates, which is why the loaded corner 3 still reads 7 and 8.
    for (int corner = 0; corner < 4; ++corner)
        rect.SetPoint(corner, CPoint2D(2 * corner + 1, 2 * corner + 2));
    rect.ClearPoint(1);
    rect.ClearPoint(3);
    EXPECT_EQ(Store(rect), HexBytes(REF_BYTES));

    const CRefRect loaded = Load<CRefRect>(HexBytes(REF_BYTES));
    EXPECT_EQ(loaded.GetName(), QStringLiteral("Ref"));
    EXPECT_TRUE(loaded.IsPointSet(0));
    EXPECT_FALSE(loaded.IsPointSet(1));
    EXPECT_EQ(loaded.GetPoint(3).x, 7.0);
    EXPECT_EQ(loaded.GetPoint(3).y, 8.0);
}

TEST(JobRecords, TruncatedRecordsFailToLoad)
{
    // Each case pairs a fixed string with a loader for its record type, so one loop can cut and
    // load all three.
    const struct {
        const char* hex;
        std::function<void(CArchive&)> load;
    } cases[] = {
        {JOB_BYTES, [](CArchive& archive) { CJobInfo().Serialize(archive); }},
        {PART_BYTES, [](CArchive& archive) { CPartInfo().Serialize(archive); }},
        {REF_BYTES, [](CArchive& archive) { CRefRect().Serialize(archive); }},
    };
    for (const auto& c : cases) {
        QByteArray bytes = HexBytes(c.hex);
        // Dropping the last byte leaves the final field short, so loading must throw
        // CArchiveException instead of returning a partly read record.
        bytes.chop(1);
        CArchive archive = CArchive::ForLoading(bytes);
        EXPECT_THROW(c.load(archive), CArchiveException);
    }
}

// A new rectangle is 1 by 1 with no corner set. SetPoint returns false and keeps the stored point
// while a corner is set; ClearPoint only drops the set mark.
TEST(RefRect, ASetCornerRefusesANewPointUntilCleared)
{
    CRefRect rect;
    EXPECT_EQ(rect.GetLength(), 1.0);
    EXPECT_EQ(rect.GetWidth(), 1.0);
    EXPECT_FALSE(rect.IsPointSet(2));
    EXPECT_TRUE(rect.SetPoint(2, CPoint2D(10, 20)));
    EXPECT_FALSE(rect.SetPoint(2, CPoint2D(30, 40)));
    EXPECT_EQ(rect.GetPoint(2).x, 10.0);

    rect.ClearPoint(2);
    EXPECT_FALSE(rect.IsPointSet(2));
    EXPECT_EQ(rect.GetPoint(2).x, 10.0); // the point stays
    EXPECT_TRUE(rect.SetPoint(2, CPoint2D(30, 40)));
    EXPECT_EQ(rect.GetPoint(2).y, 40.0);

    // Index 4 is past the four corners and -1 is before them; both are refused.
    EXPECT_FALSE(rect.SetPoint(4, CPoint2D()));
    EXPECT_FALSE(rect.IsPointSet(-1));
}

TEST(RefRect, IsDefinedOnlyWhenNamedLargeEnoughAndComplete)
{
    CRefRect rect;
    for (int corner = 0; corner < 4; ++corner)
        rect.SetPoint(corner, CPoint2D(corner, corner));
    EXPECT_TRUE(rect.AreAllPointsSet());

    // All four corners are set, so only the name and sizes decide. Exactly 100 passes, while 99.9
    // and 99.99999 each fail on one side. An empty name fails even at 300 by 300.
    const struct {
        const char* name;
        double length;
        double width;
        bool defined;
    } cases[] = {
        {"A4", 100.0, 100.0, true},  {"A4", 100.0, 99.9, false}, {"A4", 99.99999, 300.0, false},
        {"", 300.0, 300.0, false},   {"A3", 420.0, 297.0, true},
    };
    for (const auto& c : cases) {
        rect.SetSize(QString::fromUtf8(c.name), c.length, c.width);
        EXPECT_EQ(rect.IsDefined(), c.defined) << c.name << " " << c.length << " x " << c.width;
    }
    // Clearing a single corner is enough to make an otherwise valid rectangle undefined.
    rect.ClearPoint(0);
    EXPECT_FALSE(rect.IsDefined());
}

} // namespace
