/*
 * Tests saving a job with OnSaveDocument and opening it with OnOpenDocument, including damaged,
 * cut off, oversized, unusual and non-regular files. A saved job is a compound file whose Contents
 * stream holds the job archive, and a plain file holding only that archive opens too. Tests
 * compare archives from JobArchive byte for byte, so a round trip shows nothing was lost. A
 * refused open must leave the job that was already open unchanged and record the expected message
 * naming the file.
 */
#include "document/jobfile.h"
#include "entities/entellipse.h"
#include "entities/entitylist.h"
#include "entities/entmarker.h"
#include "entities/entpicture.h"
#include "entities/entpolygon.h"
#include "entities/entspline.h"
#include "entities/entsymbol.h"
#include "entities/enttext.h"
#include "jobtest.h"
#include "platform/compoundfile.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/testdata.h"
#include "support/unusablefiles.h"

#include <QProcess>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Ten points with x stepping by 2 from 0 to 18 and y repeating 0, 1.5, 3; FinishPoints is called
// once the last point is added.
std::unique_ptr<CEntity> SplineThrough(int mode)
{
    auto spline = std::make_unique<CEntSpline>(mode);
    for (int i = 0; i < 10; ++i)
        spline->AddPoint(CPoint2D(2.0 * i, (i % 3) * 1.5));
    spline->FinishPoints();
    return spline;
}

// A symbol whose library file is not there keeps the curves stored in the job.
std::unique_ptr<CEntity> SymbolWithoutLibraryFile()
{
    auto symbol = std::make_unique<CEntSymbol>(QStringLiteral("Gaskets/ring"));
    symbol->AddContour(std::make_unique<CContour2D>(std::vector<CPoint2D>{{20, 20}, {26, 20}, {23, 25}}, true));
    // Extents are worked out after the contour is added, so they cover the triangle.
    symbol->RecalcExtents();
    return symbol;
}

// Every entity kind a job can hold, one line each.
struct EntityKind {
    const char* name;
    // Builds a new entity on each call, so a kind can be added to a job and made again later to
    // compare GetKind.
    std::function<std::unique_ptr<CEntity>()> make;
};
// Added in this order after the one entity the vector layer already holds, so kind i here is
// entity i + 1 after reopening.
const EntityKind ENTITY_KINDS[] = {
    {"line", [] { return std::make_unique<CEntLine>(CPoint2D(1.5, -2.0), CPoint2D(30.0, 40.25)); }},
    {"arc", [] { return std::make_unique<CEntArc>(CArc2D(CPoint2D(5.0, 6.0), 7.5, 200.0, -90.0)); }},
    {"circle", [] { return std::make_unique<CEntArc>(CArc2D(CPoint2D(-5.0, 6.0), 2.5)); }},
    {"marker", [] { return std::make_unique<CEntMarker>(CPoint2D(3.0, 4.0), 6); }},
    {"picture", [] { return std::make_unique<CEntPicture>(); }},
    {"ellipse", [] { return std::make_unique<CEntEllipse>(CPoint2D(2.0, 3.0), CPoint2D(14.0, 8.0), 4.5); }},
    {"text", [] { return std::make_unique<CEntText>(CPoint2D(12.0, 30.0), QStringLiteral("Gasket 12")); }},
    {"polygon", [] { return std::make_unique<CEntPolygon>(CLine2D(CPoint2D(4.0, 1.0), CPoint2D(9.0, 2.5)), 6); }},
    {"spline", [] { return SplineThrough(CEntSpline::MODE_INTERPOLATING); }},
    {"approximating spline", [] { return SplineThrough(CEntSpline::MODE_APPROXIMATING); }},
    {"symbol", [] { return SymbolWithoutLibraryFile(); }},
};

class JobFile : public JobTest {
protected:
    // Opens the file into a fresh job; the job when it opened, else null.
    std::unique_ptr<CKestrovaDoc> Open(const QString& path)
    {
        // Each open uses a new document, so no failed open leaves state behind for the next.
        auto doc = std::make_unique<CKestrovaDoc>();
        return doc->OnOpenDocument(path) ? std::move(doc) : nullptr;
    }

    // The archive of a job whose layers are exactly the given ones.
    static QByteArray ArchiveWithLayers(const std::vector<CLayer*>& layers)
    {
        CKestrovaDoc doc;
        // An empty job's archive is kept up to two bytes before its first layer record, which is
        // where the damage test below puts the layer count. The new count and layers come next.
        const QByteArray full = JobArchive(doc);
        CArchive archive = CArchive::ForStoring();
        archive.WriteBytes(full.left(full.indexOf(HexBytes("FF FF 01 00 06 00")) - 2));
        archive.WriteCount(std::uint32_t(layers.size()));
        for (CLayer* layer : layers)
            archive.WriteObject(layer);
        // A trailing zero count; the damage test shows that a one here is refused as embedded
        // objects.
        archive << std::uint32_t(0);
        return archive.Data();
    }

    // The output of the outside compound-file reader for all the files, or a failure.
    static QString RunOleReader(const QStringList& paths)
    {
        // The script prints the streams and storages of each file joined by '|', then the Contents
        // stream in hex. KESTROVA_PYTHON must name an interpreter that has olefile.
        const char* script = "import olefile,sys\n"
                             "for path in sys.argv[1:]:\n"
                             "  o=olefile.OleFileIO(path)\n"
                             "  print('|'.join('/'.join(e) for e in o.listdir(streams=True,storages=True)))\n"
                             "  print(o.openstream('Contents').read().hex())\n";
        QProcess python;
        python.start(QStringLiteral(KESTROVA_PYTHON),
                     QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + paths);
        // A timeout of one minute or a non-zero exit gives a text starting "failed: ", which never
        // equals the expected output.
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            return QStringLiteral("failed: ") + QString::fromUtf8(python.readAllStandardError());
        return QString::fromLatin1(python.readAllStandardOutput());
    }
};

TEST_F(JobFile, SavedJobReopensAsTheSameJobAndSavesToTheSameBytes)
{
    CKestrovaDoc doc;
    FillJob(doc);
    for (const EntityKind& kind : ENTITY_KINDS)
        doc.GetVectorLayer()->AddEntity(kind.make());
    // Set before saving, yet the reopened job has no picture path.
    doc.SetPicturePath(QStringLiteral("/photos/gasket.jpg"));
    doc.SetModifiedFlag();
    const QString first = FilePath(QStringLiteral("job.prj"));
    ASSERT_TRUE(doc.OnSaveDocument(first));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), first);

    std::unique_ptr<CKestrovaDoc> reopened = Open(first);
    ASSERT_NE(reopened, nullptr);
    // Equal archives show that every stored value came back.
    EXPECT_EQ(JobArchive(*reopened), JobArchive(doc));
    ASSERT_EQ(reopened->GetVectorLayer()->GetCount(), 1 + int(std::size(ENTITY_KINDS)));
    for (std::size_t i = 0; i < std::size(ENTITY_KINDS); ++i)
        EXPECT_EQ(reopened->GetVectorLayer()->GetEntity(int(i) + 1)->GetKind(),
                  ENTITY_KINDS[i].make()->GetKind()) << ENTITY_KINDS[i].name;
    // Each entity read knows the layer it was read into.
    EXPECT_EQ(reopened->GetVectorLayer()->GetEntity(0)->GetLayer(), reopened->GetVectorLayer());
    // The picture is not part of the file: edge detection waits for a new one.
    EXPECT_TRUE(reopened->GetPicturePath().isEmpty());
    EXPECT_FALSE(reopened->OnUpdateEdgeDetection());
    EXPECT_EQ(reopened->GetPixelSize(), 0.2);
    EXPECT_DOUBLE_EQ(reopened->GetExtents().xmin, -7.5); // the circle

    const QString second = FilePath(QStringLiteral("again.prj"));
    ASSERT_TRUE(reopened->OnSaveDocument(second));
    // Saving the reopened job gives the same file bytes, compound-file wrapper included.
    EXPECT_EQ(FileBytes(second), FileBytes(first));
    EXPECT_TRUE(m_messages.Ids().empty());
}

// Opening works the extents out as each layer is read: they are what working them out
// afresh from every layer gives.
TEST_F(JobFile, OpenedJobHasTheExtentsOfAllItsEntities)
{
    CKestrovaDoc doc;
    FillJob(doc);
    for (const EntityKind& kind : ENTITY_KINDS)
        doc.GetVectorLayer()->AddEntity(kind.make());
    // A line on the temp layer at x -40 and up to y 90 sets the extents, so this test shows that
    // the temp layer counts as well.
    AddLine(*doc.GetTempLayer(), -40.0, 12.0, -38.0, 90.0);
    const QString path = FilePath(QStringLiteral("job.prj"));
    ASSERT_TRUE(doc.OnSaveDocument(path));

    std::unique_ptr<CKestrovaDoc> reopened = Open(path);
    ASSERT_NE(reopened, nullptr);
    const CBox2D opened = reopened->GetExtents();
    // Works the extents out afresh from every layer, for comparison with those gathered while
    // opening.
    reopened->RecalcExtents();
    const CBox2D afresh = reopened->GetExtents();
    EXPECT_EQ(opened.xmin, afresh.xmin);
    EXPECT_EQ(opened.ymin, afresh.ymin);
    EXPECT_EQ(opened.xmax, afresh.xmax);
    EXPECT_EQ(opened.ymax, afresh.ymax);
    EXPECT_DOUBLE_EQ(opened.xmin, -40.0);
    EXPECT_DOUBLE_EQ(opened.ymax, 90.0);
}

TEST_F(JobFile, OutsideReaderFindsTheArchiveInTheStreamContents)
{
    // A small archive lives in the compound file's short-stream area, a large one in
    // ordinary sectors; the reader must find both.
    QStringList paths;
    QString expected;
    for (int lines : {0, 400}) {
        SCOPED_TRACE(lines);
        CKestrovaDoc doc;
        FillJob(doc);
        for (int i = 0; i < lines; ++i)
            AddLine(PartLayer(doc), i, 0, i, 10);
        paths.append(FilePath(QStringLiteral("outside%1.prj").arg(lines)));
        ASSERT_TRUE(doc.OnSaveDocument(paths.back()));
        const QByteArray archive = JobArchive(doc);
        // Checks the premise that only the empty job's archive is under 4096 bytes, the size below
        // which a compound file keeps a stream in its short-stream area.
        EXPECT_EQ(lines == 0, archive.size() < 4096);
        expected += QStringLiteral("Contents\n") + QString::fromLatin1(archive.toHex()) + "\n";
    }
    // One interpreter run reads both files and must list only Contents for each, then its exact
    // bytes.
    EXPECT_EQ(RunOleReader(paths), expected);
}

// A job is read from its file a piece at a time: a job many pieces long, whose names and
// values cross from one piece into the next, opens from a compound file and from a plain
// archive file as the job it was.
TEST_F(JobFile, JobLongerThanManyReadPiecesReopensAsTheSameJob)
{
    CKestrovaDoc doc;
    FillJob(doc);
    // 20000 lines whose names grow longer and whose attribute texts run from 0 to 36 characters
    // make records of many sizes, so names and values fall across the boundaries of read pieces.
    for (int i = 0; i < 20000; ++i) {
        auto line = std::make_unique<CEntLine>(CPoint2D(i, 0.5 * i), CPoint2D(i + 3.0, 7.0));
        line->SetName(QStringLiteral("cut %1").arg(i));
        line->GetProp().SetAttributeValue(i % 2, QString(i % 37, QChar(u'p')));
        doc.GetVectorLayer()->AddEntity(std::move(line));
    }
    const QByteArray archive = JobArchive(doc);
    // Makes sure the archive is more than five read pieces long.
    ASSERT_GT(archive.size(), 5 * CArchive::READ_PIECE);

    const QString compound = FilePath(QStringLiteral("long.prj"));
    ASSERT_TRUE(doc.OnSaveDocument(compound));
    const QString plain = FilePath(QStringLiteral("long-plain.prj"));
    // The plain file is the bare archive, with no compound-file wrapper.
    WriteBytes(plain, archive);
    for (const QString& path : {compound, plain}) {
        std::unique_ptr<CKestrovaDoc> reopened = Open(path);
        ASSERT_NE(reopened, nullptr) << path.toStdString();
        EXPECT_EQ(JobArchive(*reopened), archive) << path.toStdString();
    }
    EXPECT_TRUE(m_messages.Ids().empty());
}

TEST_F(JobFile, PlainArchiveFileOpensAsAJob)
{
    CKestrovaDoc doc;
    FillJob(doc);
    const QString path = FilePath(QStringLiteral("plain.prj"));
    WriteBytes(path, JobArchive(doc));
    std::unique_ptr<CKestrovaDoc> reopened = Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(JobArchive(*reopened), JobArchive(doc));
}

TEST_F(JobFile, TruncatedArchiveLeavesTheOpenJobUnchanged)
{
    CKestrovaDoc source;
    FillJob(source);
    const QByteArray archive = JobArchive(source);

    CKestrovaDoc open;
    AddLine(*open.GetTempLayer(), 1, 2, 3, 4);
    open.SetPicturePath(QStringLiteral("/photos/open.jpg"));
    open.SetModifiedFlag();
    const QByteArray before = JobArchive(open);
    const QString path = FilePath(QStringLiteral("cut.prj"));
    // Every length short of the whole archive ends inside some record.
    for (qsizetype length = 0; length < archive.size(); ++length) {
        WriteBytes(path, archive.left(length));
        // A recorder made inside the loop holds only this attempt's messages.
        MessageRecorder messages;
        ASSERT_FALSE(open.OnOpenDocument(path)) << length;
        ASSERT_EQ(messages.Ids(), std::vector<int>{IDP_FAILED_INVALID_FORMAT}) << length;
    }
    EXPECT_EQ(JobArchive(open), before);
    EXPECT_EQ(open.GetPicturePath(), QStringLiteral("/photos/open.jpg"));
    EXPECT_TRUE(open.IsModified());
    // No failed open set a path name on the job.
    EXPECT_TRUE(open.GetPathName().isEmpty());
    // The temp layer's entity still points back at the temp layer after every failed read.
    EXPECT_EQ(open.GetTempLayer()->GetEntity(0)->GetLayer(), open.GetTempLayer());
}

TEST_F(JobFile, DamagedRecordsAreRefusedAndLeaveTheOpenJobUnchanged)
{
    CKestrovaDoc source;
    FillJob(source);
    const QByteArray archive = JobArchive(source);
    // Offsets are found by searching for byte patterns, and the asserts check that each was found
    // and that they come in order.
    const qsizetype firstLayer = archive.indexOf(HexBytes("FF FF 01 00 06 00") + "CLayer");
    const qsizetype secondLayer = archive.indexOf(HexBytes("01 80"), firstLayer);
    const qsizetype lineKind = archive.indexOf(HexBytes("02 00 FF FE FF 00"), firstLayer); // kind, empty name
    ASSERT_GT(firstLayer, 0);
    ASSERT_GT(secondLayer, firstLayer);
    ASSERT_GT(lineKind, secondLayer);

    struct Damage {
        const char* name;
        qsizetype at;
        QByteArray bytes;
        int message;
    };
    // Each row overwrites as many bytes as it brings, so the archive keeps its length and only
    // that one record is wrong.
    const Damage damages[] = {
        {"unknown class", firstLayer + 6, "CLayez", IDP_FAILED_INVALID_FORMAT},
        {"other schema", firstLayer + 2, HexBytes("02 00"), IDP_FAILED_INVALID_FORMAT},
        {"null layer", firstLayer, HexBytes("00 00"), IDP_FAILED_INVALID_FORMAT},
        {"unknown class index", secondLayer, HexBytes("05 80"), IDP_FAILED_INVALID_FORMAT},
        {"object reference", secondLayer, HexBytes("01 00"), IDP_FAILED_INVALID_FORMAT},
        {"huge layer count", firstLayer - 2, HexBytes("FF FF FF FF FF 7F"), IDP_FAILED_INVALID_FORMAT},
        {"kind without a class", lineKind, HexBytes("08 00"), IDP_FAILED_INVALID_FORMAT},
        {"embedded items", archive.size() - 4, HexBytes("01 00 00 00"), IDS_JOB_HAS_EMBEDDED_OBJECTS},
    };
    CKestrovaDoc open;
    AddLine(PartLayer(open), 1, 2, 3, 4);
    const QByteArray before = JobArchive(open);
    const QString path = FilePath(QStringLiteral("damaged.prj"));
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        QByteArray bytes = archive;
        // Each damage is applied to a new copy of the archive, so only one damage is present at a
        // time.
        bytes.replace(damage.at, damage.bytes.size(), damage.bytes);
        MessageRecorder messages;
        WriteBytes(path, bytes);
        EXPECT_FALSE(open.OnOpenDocument(path));
        // The same damage inside a compound file is refused alike.
        WriteJobFile(path, bytes);
        EXPECT_FALSE(open.OnOpenDocument(path));
        // Two opens, from a plain file and from a compound file, give one message each.
        EXPECT_EQ(messages.Ids(), (std::vector<int>{damage.message, damage.message}));
        EXPECT_EQ(JobArchive(open), before);
    }
}

// A job whose entities reach beyond the range of coordinates, or hold values that are no
// numbers, is refused with the reason; one at the range's edges opens.
TEST_F(JobFile, JobBeyondTheRangeOfCoordinatesIsRefusedAndLeavesTheOpenJobUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        CPoint2D start;
        CPoint2D end;
        bool opens;
    };
    // Coordinates up to 1e7 in either direction open; 0.001 beyond, far values, infinity and NaN
    // at either end are refused.
    const Case cases[] = {
        {"at the edges", CPoint2D(-1e7, -1e7), CPoint2D(1e7, 1e7), true},
        {"just beyond", CPoint2D(0, 0), CPoint2D(0, 1e7 + 0.001), false},
        {"far", CPoint2D(-1e300, 0), CPoint2D(0, 0), false},
        {"infinite", CPoint2D(0, 0), CPoint2D(inf, 0), false},
        {"no number at the start", CPoint2D(nan, nan), CPoint2D(1, 1), false},
        {"no number at the end", CPoint2D(1, 1), CPoint2D(5, nan), false},
    };
    CKestrovaDoc open;
    AddLine(PartLayer(open), 1, 2, 3, 4);
    const QByteArray before = JobArchive(open);
    const QString path = FilePath(QStringLiteral("far.prj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKestrovaDoc source;
        AddLine(PartLayer(source), 0, 0, 10, 10);
        // The case's line is added to a job that already holds a good line.
        PartLayer(source).AddEntity(std::make_unique<CEntLine>(c.start, c.end));
        WriteBytes(path, JobArchive(source));
        MessageRecorder messages;
        if (c.opens) {
            EXPECT_NE(Open(path), nullptr);
            EXPECT_TRUE(messages.Ids().empty());
            continue;
        }
        EXPECT_FALSE(open.OnOpenDocument(path));
        ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_JOB_BEYOND_RANGE});
        // The message text names the refused file.
        EXPECT_TRUE(messages.Messages().front().text.contains(path));
        EXPECT_EQ(JobArchive(open), before);
    }
}

// Zero bytes would read as a job of empty texts and no layers: data that do not start as
// a job archive are refused, whatever follows. Bytes after a whole job stay unread.
TEST_F(JobFile, DataThatDoNotStartAsAJobArchiveAreRefused)
{
    CKestrovaDoc source;
    FillJob(source);
    const QByteArray archive = JobArchive(source);
    // 197 and 4096 zero bytes, and an archive whose first 26 bytes are real and whose rest is
    // zeros, so a correct start alone does not make a job.
    const QByteArray refused[] = {QByteArray(197, '\0'), QByteArray(4096, '\0'),
                                  archive.left(26) + QByteArray(archive.size(), '\0')};
    const QString path = FilePath(QStringLiteral("zeros.prj"));
    for (const QByteArray& data : refused) {
        WriteBytes(path, data);
        MessageRecorder messages;
        EXPECT_EQ(Open(path), nullptr) << data.size();
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDP_FAILED_INVALID_FORMAT}) << data.size();
    }
    // 300 zero bytes after a whole archive are left unread, and the job equals the original.
    WriteBytes(path, archive + QByteArray(300, '\0'));
    std::unique_ptr<CKestrovaDoc> reopened = Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(JobArchive(*reopened), archive);
}

TEST_F(JobFile, DamagedCompoundFileLeavesTheOpenJobUnchanged)
{
    CKestrovaDoc source;
    FillJob(source);
    // 300 lines make the file span several 512-byte sectors.
    for (int i = 0; i < 300; ++i)
        AddLine(PartLayer(source), i, 0, i, 10);
    const QString path = FilePath(QStringLiteral("job.prj"));
    ASSERT_TRUE(source.OnSaveDocument(path));
    const QByteArray file = FileBytes(path);

    // A fixed date makes every new job archive to the same bytes as before, although open is
    // replaced after each successful open.
    auto fresh = [] {
        auto doc = std::make_unique<CKestrovaDoc>();
        doc->GetJobInfo().SetDate(COleDateTime(1.0));
        return doc;
    };
    std::unique_ptr<CKestrovaDoc> open = fresh();
    const QByteArray before = JobArchive(*open);
    // Cut at every sector boundary, and scribbled over sector by sector.
    for (qsizetype at = 8; at < file.size(); at += 512) {
        for (const QByteArray& damaged : {file.left(at), QByteArray(file).replace(at, 64, QByteArray(64, '\xA5'))}) {
            WriteBytes(path, damaged);
            MessageRecorder messages;
            if (open->OnOpenDocument(path)) {
                // Damage that misses the job's data leaves a readable job.
                EXPECT_EQ(JobArchive(*open), JobArchive(source)) << at;
                // A job that did open is replaced with a new one, so later failures are compared
                // with before.
                open = fresh();
            } else {
                EXPECT_EQ(messages.Ids().size(), 1u) << at;
                EXPECT_EQ(JobArchive(*open), before) << at;
            }
        }
    }
}

TEST_F(JobFile, CompoundFileWithoutTheStreamIsRefused)
{
    const QString path = FilePath(QStringLiteral("other.prj"));
    // A compound file whose only stream has another name holds no job.
    ASSERT_EQ(WriteCompoundFile(path, QStringLiteral("Workbook"), HexBytes("98 00")), FileWriteStatus::ok);
    EXPECT_EQ(Open(path), nullptr);
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_FAILED_INVALID_FORMAT});
}

TEST_F(JobFile, MissingFileIsReportedByName)
{
    const QString path = FilePath(QStringLiteral("nowhere.prj"));
    EXPECT_EQ(Open(path), nullptr);
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDP_FAILED_INVALID_PATH});
    // The text begins with the path on a line of its own.
    EXPECT_TRUE(m_messages.Messages()[0].text.startsWith(path + "\n"));
}

// A pipe would keep the program waiting for a writer: only regular files are opened, a
// link to one included.
TEST_F(JobFile, OnlyRegularFilesAreOpened)
{
    const QString pipe = FilePath(QStringLiteral("pipe.prj"));
    // A named pipe; opening it for reading would block until a writer appears.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Should the open wait on the pipe after all, a writer that comes and goes ends the
    // wait, so that the test fails instead of hanging.
    std::atomic<bool> opened = false;
    // After about five seconds without a result, the thread opens the pipe for writing without
    // blocking and closes it. This releases a reader stuck in open, and with no reader the
    // non-blocking open simply fails.
    std::thread watchdog([&] {
        for (int i = 0; i < 50 && !opened; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!opened) {
            const int writer = open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
    });
    EXPECT_EQ(Open(pipe), nullptr);
    // Stops the watchdog's polling; joining it ends the thread before the pipe and the flag go out
    // of scope.
    opened = true;
    watchdog.join();
    const QString folder = FilePath(QStringLiteral("folder.prj"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(Open(folder), nullptr);
    // The pipe and the folder give one read error each.
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDP_FAILED_IO_ERROR_READ, IDP_FAILED_IO_ERROR_READ}));

    CKestrovaDoc doc;
    FillJob(doc);
    const QString job = FilePath(QStringLiteral("job.prj"));
    ASSERT_TRUE(doc.OnSaveDocument(job));
    const QString link = FilePath(QStringLiteral("link.prj"));
    // A symbolic link to a regular job file opens.
    ASSERT_TRUE(QFile::link(job, link));
    EXPECT_NE(Open(link), nullptr);
}

// The bytes this process has read so far, by every means.
qint64 BytesReadByThisProcess()
{
    // rchar in /proc/self/io counts every byte this process has read, from any file, so the
    // difference around an open shows how much it read; -1 when it cannot be read.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// A job that is no regular file is refused with the reason, and one of zeros (a few
// kilobytes, or three gigabytes that the disk does not hold) as no job: each message names
// the file. The large one is refused after its first bytes, not read whole.
TEST_F(JobFile, ARefusedJobIsNamedWithTheReason)
{
    struct Case {
        UnusableFile kind;
        int messageId;
        const char* why;
    };
    const char* notRegular = "\" is not a regular file: folders, pipes and devices cannot be read.";
    const char* notAJob = "\" is not a job file, or it is damaged.";
    const Case cases[] = {
        {UnusableFile::pipe, IDP_FAILED_IO_ERROR_READ, notRegular},
        {UnusableFile::folder, IDP_FAILED_IO_ERROR_READ, notRegular},
        {UnusableFile::linkToDevice, IDP_FAILED_IO_ERROR_READ, notRegular},
        {UnusableFile::zeroFilled, IDP_FAILED_INVALID_FORMAT, notAJob},
        {UnusableFile::oversize, IDP_FAILED_INVALID_FORMAT, notAJob},
    };
    // 3 GiB; MakeUnusableFile is given one byte less.
    constexpr qint64 THREE_GIB = qint64(3) << 30;
    const QString path = FilePath(QStringLiteral("job.prj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(UnusableFileName(c.kind));
        MakeUnusableFile(c.kind, path, THREE_GIB - 1);
        const std::size_t before = m_messages.Ids().size();
        // Taken just before the open, so the difference after it covers that open only.
        const qint64 readBefore = BytesReadByThisProcess();
        {
            // Watches the open alone; SteppedIn reports whether it had to release a wait on the
            // pipe.
            const HangGuard guard(path);
            EXPECT_EQ(Open(path), nullptr);
            EXPECT_FALSE(guard.SteppedIn()) << "the open waited on the pipe";
        }
        // Less than 64 MiB read shows that the 3 GiB file was refused after its first bytes.
        EXPECT_LT(BytesReadByThisProcess() - readBefore, qint64(64) << 20);
        ASSERT_EQ(m_messages.Ids().size(), before + 1);
        const MessageRequest& message = m_messages.Messages().back();
        EXPECT_EQ(message.stringId, c.messageId);
        const QString first = FormatMessageText(LoadString(c.messageId), {path});
        // The text is the formatted message, then the path in quotes on a new line, followed by
        // the reason.
        EXPECT_EQ(message.text.toStdString(), (first + QStringLiteral("\n\"") + path).toStdString() + c.why);
    }
}

TEST_F(JobFile, JobWithoutLayersGetsTheStandardLayers)
{
    const QString path = FilePath(QStringLiteral("empty.prj"));
    // An archive with a layer count of zero and no layers.
    WriteBytes(path, ArchiveWithLayers({}));
    std::unique_ptr<CKestrovaDoc> doc = Open(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetLayerCount(), 4);
    EXPECT_EQ(doc->GetPictureLayer()->GetName(), QStringLiteral("__Picture"));
    EXPECT_EQ(doc->GetTempLayer()->GetName(), QStringLiteral("__TempLayer"));
    EXPECT_EQ(doc->GetLayer(doc->GetPartLayerIndex())->GetName(), QStringLiteral("Part"));
    // With only empty standard layers the extents end at 0.
    EXPECT_EQ(doc->GetExtents().xmax, 0.0);
}

TEST_F(JobFile, JobWithoutSomeStandardLayersKeepsItsOwnAndGetsTheMissingOnes)
{
    // A user layer and a Part layer with its own remark and one line.
    CLayer holes(QStringLiteral("Holes"), QString(), 0, 0, 0, 0, false);
    CLayer part(QStringLiteral("Part"), QStringLiteral("Mine"), 0, 0, 0, 0, false);
    AddLine(part, 0, 0, 5, 5);
    const QString path = FilePath(QStringLiteral("partial.prj"));
    WriteBytes(path, ArchiveWithLayers({&holes, &part}));

    std::unique_ptr<CKestrovaDoc> doc = Open(path);
    ASSERT_NE(doc, nullptr);
    QStringList names;
    for (const auto& layer : doc->GetLayers())
        names << layer->GetName();
    // The layers read keep their order, and the missing standard layers come after them.
    EXPECT_EQ(names, (QStringList{"Holes", "Part", "__Picture", "__Vector", "__TempLayer"}));
    EXPECT_EQ(doc->GetPartLayerIndex(), 1);
    EXPECT_EQ(doc->GetLayer(1)->GetRemarks(), QStringLiteral("Mine"));
    EXPECT_EQ(doc->GetLayer(1)->GetCount(), 1);
    EXPECT_EQ(doc->GetVectorLayer()->GetName(), QStringLiteral("__Vector"));
    // The added picture layer is locked.
    EXPECT_TRUE(doc->GetPictureLayer()->IsLocked());
}

TEST_F(JobFile, FailedSaveKeepsThePreviousFile)
{
    CKestrovaDoc doc;
    FillJob(doc);
    const QString path = FilePath(QStringLiteral("kept.prj"));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const QByteArray saved = FileBytes(path);

    // More entities than one layer can store: nothing may be written.
    for (int i = 0; i < 65536; ++i)
        AddLine(*doc.GetTempLayer(), i, 0, i, 1);
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_TOO_LARGE_TO_STORE});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(FileBytes(path), saved);
    // No temporary or partial file is left beside the kept one.
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files), QStringList{"kept.prj"});

    CKestrovaDoc other;
    // A folder that does not exist gives the write error.
    EXPECT_FALSE(other.OnSaveDocument(FilePath(QStringLiteral("no/such/folder/job.prj"))));
    EXPECT_EQ(m_messages.Ids().back(), IDP_FAILED_IO_ERROR_WRITE);
}

} // namespace
