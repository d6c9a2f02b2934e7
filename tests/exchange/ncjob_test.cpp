/*
 * Tests that generating NC code writes the cut-sequence job file into the installation's Temp
 * folder and starts the NC program with it, using a recording script in place of the program. The
 * fixture points InstallDir at a temporary folder whose name holds a blank. Each test installs the
 * script, runs OnGenerateNcCode, and then inspects the file, the recorded arguments and the
 * recorded messages. Further cases cover drawings with no outlines, programs that cannot start, an
 * unwritable Temp folder, drawings beyond the coordinate range, and the two extent moves that
 * MakeExtentMoves builds.
 */
#include "doctest.h"
#include "exchangetest.h"

#include "document/exchange/ncjob.h"
#include "entities/entmarker.h"
#include "foundation/units.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/recordingprogram.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class NcJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unit settings are global, so they are reset both before and after each test; this keeps
        // one test's length unit or number form from leaking into the next.
        ResetUnitSettings();
        // The blank in "install dir" checks that paths with spaces reach the program intact.
        m_folder = m_installation.Path(QStringLiteral("install dir"));
        ASSERT_TRUE(QDir().mkpath(m_folder + QStringLiteral("/Temp")));
        m_installation.SetMachineValue(QStringLiteral("InstallDir"), m_folder);
    }
    void TearDown() override { ResetUnitSettings(); }

    // The default gives the owner read, write and execute; leaving out ExeOwner yields a program
    // that exists but cannot be started.
    void InstallNcProgram(QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ExeOwner)
    {
        // The fake NC program notes its arguments and keeps a copy of the job file it was given.
        ASSERT_TRUE(InstallRecordingProgram(Program(), R"(cp "${1#FILE=}" "$(dirname "$0")/seen.txt")"));
        ASSERT_TRUE(QFile::setPermissions(Program(), permissions));
    }
    QString Program() const { return m_folder + QStringLiteral("/vesko"); }
    QString JobFile() const { return m_folder + QStringLiteral("/Temp/cutseq.txt"); }
    // The recorded text starts with the argument count and then gives one argument per line, as
    // the first test expects.
    QByteArray Arguments() const { return RecordedArguments(Program()); }

    // A closed rectangle of four lines on "Part", away from the origin.
    static void AddRectangle(CKestrovaDoc& doc)
    {
        // The corners span 100 by 50 (110 − 10 and 70 − 20), the size the job file reports.
        AddEntity<CEntPline>(PartLayerOf(doc), PolygonChain({{10, 20}, {110, 20}, {110, 70}, {10, 70}}, true));
    }

    TempInstallation m_installation;
    QString m_folder;
};

} // namespace

TEST_F(NcJob, WritesTheJobFileAndHandsItToTheNcProgram)
{
    InstallNcProgram();
    CKestrovaDoc doc;
    AddRectangle(doc);
    doc.GetPartInfo().SetThickness(3.0);
    doc.GetPartInfo().SetMaterial(QStringLiteral("Felt"));
    // Saving first gives the document a path whose title holds a blank and an extra dot.
    ASSERT_TRUE(doc.OnSaveDocument(m_installation.Path(QStringLiteral("left shoe.v2.prj"))));
    const MessageRecorder messages;
    doc.OnGenerateNcCode();
    EXPECT_TRUE(messages.Messages().empty());
    const QByteArray written = FileBytes(JobFile());
    // The whole file is compared byte for byte with a stored reference.
    EXPECT_EQ(written, FileBytes(TestDataPath(QStringLiteral("exchange/cutseq.txt"))));
    // One argument, the path with its blanks kept, and the program saw the whole file.
    EXPECT_EQ(Arguments(), "1\nFILE=" + JobFile().toUtf8() + "\n");
    EXPECT_EQ(FileBytes(m_folder + QStringLiteral("/seen.txt")), written);
}

TEST_F(NcJob, NumbersKeepTheirZerosWithoutTheCompactForm)
{
    InstallNcProgram();
    // With the compact form off, each number keeps six decimals, as the expected lines show.
    SetFracReduceForm(false);
    CKestrovaDoc doc;
    AddRectangle(doc);
    doc.OnGenerateNcCode();
    const QList<QByteArray> lines = FileBytes(JobFile()).split('\n');
    ASSERT_GT(lines.size(), 11);
    // Lines are split on '\n' only, so each keeps its carriage return; the second line holds
    // nothing but that.
    EXPECT_EQ(lines[1], "\r");
    // 100 and 50 are the rectangle's width and height from AddRectangle.
    EXPECT_EQ(lines[4], "S::1::100.000000::50.000000::\r");
    EXPECT_EQ(lines[10], "0.000000 0.000000 101.000000 51.000000 1 1 6 \"S1\" \"\" \r");
}

TEST_F(NcJob, JobWithoutOutlinesWritesNothingAndStartsNothing)
{
    InstallNcProgram();
    CKestrovaDoc doc;
    // A marker alone is not an outline, so no job file is written and no program is started.
    AddEntity<CEntMarker>(PartLayerOf(doc), CPoint2D(5, 5), 0);
    const MessageRecorder messages;
    doc.OnGenerateNcCode();
    EXPECT_FALSE(QFile::exists(JobFile()));
    EXPECT_TRUE(Arguments().isEmpty());
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(NcJob, ProgramThatCannotBeStartedIsReported)
{
    // The first pass has no program file at all, and the second installs one without execute
    // permission. In both passes the job file is still written before the start fails.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "not executable" : "missing");
        if (present)
            InstallNcProgram(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        CKestrovaDoc doc;
        AddRectangle(doc);
        const MessageRecorder messages;
        doc.OnGenerateNcCode();
        EXPECT_TRUE(QFile::exists(JobFile()));
        ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_NC_PROGRAM_NOT_STARTED});
        EXPECT_TRUE(messages.Messages()[0].text.contains(Program()));
        EXPECT_TRUE(Arguments().isEmpty());
    }
}

TEST_F(NcJob, FileThatCannotBeWrittenIsReportedAndTheProgramNotStarted)
{
    InstallNcProgram();
    // Removing Temp leaves nowhere to write the job file, so the write error comes first and the
    // program is never started.
    ASSERT_TRUE(QDir(m_folder + QStringLiteral("/Temp")).removeRecursively());
    CKestrovaDoc doc;
    AddRectangle(doc);
    const MessageRecorder messages;
    doc.OnGenerateNcCode();
    ASSERT_EQ(messages.Ids(), std::vector<int>{IDP_FAILED_IO_ERROR_WRITE});
    EXPECT_TRUE(messages.Messages()[0].text.contains(JobFile()));
    EXPECT_TRUE(Arguments().isEmpty());
}

TEST(NcExtentMoves, RunAlongTheTopAndTheRightEdge)
{
    NcMoveArray moves;
    // For a 1000 by 600 sheet, the top move runs from (0, 600) to (1000, 600) and the right move
    // runs down from (1000, 600) to (1000, 0). Value1 holds the fixed coordinate, Value2 the end
    // along the edge and Value3 the start.
    MakeExtentMoves(moves, 1000.0, 600.0);
    ASSERT_EQ(moves.size(), 2u);
    const CNcMove& top = *moves[0];
    EXPECT_TRUE(top.Start.IsEqual(CPoint2D(0, 600)) && top.End.IsEqual(CPoint2D(1000, 600)));
    EXPECT_EQ(top.Code2, 2);
    EXPECT_EQ(top.Code3, -10);
    EXPECT_EQ(top.Value1, 600.0);
    EXPECT_EQ(top.Value2, 1000.0);
    EXPECT_EQ(top.Value3, 0.0);
    const CNcMove& right = *moves[1];
    EXPECT_TRUE(right.Start.IsEqual(CPoint2D(1000, 600)) && right.End.IsEqual(CPoint2D(1000, 0)));
    EXPECT_EQ(right.Code2, 3);
    EXPECT_EQ(right.Code3, 1);
    EXPECT_EQ(right.Value1, 1000.0);
    EXPECT_EQ(right.Value2, 0.0);
    EXPECT_EQ(right.Value3, 600.0);
}

// A drawing beyond the range of coordinates never reaches the NC job: its width would
// overflow. At the range's edges every number stays a number.
TEST_F(NcJob, DrawingBeyondTheRangeIsRefusedAndOneAtItsEdgesWritesNumbers)
{
    InstallNcProgram();
    {
        CKestrovaDoc doc;
        // A width of 2e308 is above the largest double, so it would become infinity.
        AddEntity<CEntLine>(PartLayerOf(doc), CPoint2D(-1e308, 0), CPoint2D(1e308, 0));
        const MessageRecorder messages;
        doc.OnGenerateNcCode();
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_DRAWING_BEYOND_RANGE});
        EXPECT_FALSE(QFile::exists(JobFile()));
        EXPECT_TRUE(Arguments().isEmpty());
    }
    CKestrovaDoc doc;
    // A square 2e7 on a side stays within range, and its size prints as 20000000 with no infinity
    // or NaN.
    AddEntity<CEntPline>(PartLayerOf(doc), PolygonChain({{-1e7, -1e7}, {1e7, -1e7}, {1e7, 1e7}, {-1e7, 1e7}}, true));
    const MessageRecorder messages;
    doc.OnGenerateNcCode();
    EXPECT_TRUE(messages.Messages().empty());
    const QByteArray written = FileBytes(JobFile());
    for (const char* overflow : {"::inf", "::-inf", "nan", " inf ", " -inf "})
        EXPECT_FALSE(written.contains(overflow)) << overflow;
    EXPECT_TRUE(written.contains("\nS::1::20000000::20000000::\r\n"));
}
