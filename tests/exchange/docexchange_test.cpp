/*
 * Tests the document's drawing exchange: DXF export, DXF import, point-list import onto the temp
 * layer, and shifting a selection to a point. Export output is checked byte for byte against a
 * stored file and against a report from the ezdxf library. Each test builds a fresh document and
 * writes its input into a QTemporaryDir. A CountingView counts redraws and a MessageRecorder
 * collects the message ids shown. Refusal cases check together that nothing was added, the job is
 * not marked modified and no undo step exists; tests that set g_lengthUnit call ResetUnitSettings
 * around their work so the setting does not reach later tests.
 */
#include "doctest.h"
#include "exchangetest.h"

#include "entities/entitylist.h"
#include "entities/entmarker.h"
#include "entities/entsymbol.h"
#include "foundation/apppaths.h"
#include "foundation/units.h"
#include "platform/colorref.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/fixtures.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <unistd.h>

using namespace dxf;

namespace {

// A fixed export time for ExportDxf, so the byte-for-byte comparison with the stored file does not
// depend on when the test runs.
const QDateTime EXPORT_STAMP(QDate(2024, 3, 1), QTime(12, 0));

// A job with outlines on "Part" and on a hidden user layer, and entities that are not
// exported: a marker on "Part" and a line on the internal layer "__Vector".
void FillExportJob(CKestrovaDoc& doc)
{
    CLayer& part = PartLayerOf(doc);
    AddEntity<CEntLine>(part, CPoint2D(0, 0), CPoint2D(50, 0));
    AddEntity<CEntPline>(part, PolygonChain({{0, 0}, {40, 0}, {40, 20}, {0, 20}}, true));
    // The arc is given a start of 90 and a sweep of -90; the expected report lists it with the
    // angles 0 and 90.
    AddEntity<CEntArc>(part, CArc2D(CPoint2D(10, 10), 5.0, 90.0, -90.0));
    // An arc given only a centre and a radius; the export writes it as a CIRCLE.
    AddEntity<CEntArc>(part, CArc2D(CPoint2D(30, 10), 4.0));
    // The marker has no entry in the expected report, so the export leaves it out.
    AddEntity<CEntMarker>(part, CPoint2D(1, 1), 0);
    // The layer name holds a blank; the expected report shows the name as Cut_Lines.
    auto cutLayer = std::make_unique<CLayer>(QStringLiteral("Cut Lines"), QString(), 0, RGB(0, 128, 0), 0, 0, false);
    // Hidden, yet its open chain still appears in the exported report.
    cutLayer->SetVisible(false);
    // The reference is taken before the unique_ptr moves into the document, which then owns the
    // layer.
    CLayer& cut = *cutLayer;
    doc.AddLayer(std::move(cutLayer));
    auto open = std::make_unique<CContour2D>();
    open->Add(std::make_unique<CLine2D>(CPoint2D(0, 30), CPoint2D(10, 30)));
    // The last argument is 1.0; the expected report lists 1 as the third value of the vertex at
    // (10, 30).
    open->Add(std::make_unique<CArc2D>(CPoint2D(10, 30), CPoint2D(10, 40), 1.0));
    open->RecalcExtents();
    AddEntity<CEntPline>(cut, std::move(open));
    // The line on the vector layer is not in the expected report.
    AddEntity<CEntLine>(*doc.GetVectorLayer(), CPoint2D(0, 0), CPoint2D(99, 99));
}

// What identifies an outline whatever its place, direction and start.
struct Outline {
    bool closed;
    int segments;
    long length;   // in micrometres
    long area;     // in square micrometres, unsigned
    // Box corners are rounded to micrometres like the length, so tiny floating-point differences
    // after a round trip compare equal.
    long xmin, ymin, xmax, ymax;
    // The defaulted comparison goes field by field in declaration order, so sorting orders first
    // by closed, then by segment count, length, area and box.
    auto operator<=>(const Outline&) const = default;
};

// Builds one Outline per entity that CreateContour turns into a contour and skips the rest;
// sorting the result makes two layers compare equal whatever the order of their entities.
std::vector<Outline> Outlines(const CLayer& layer)
{
    std::vector<Outline> outlines;
    for (const auto& entity : layer.GetEntities()) {
        const auto contour = CreateContour(*entity);
        if (!contour)
            continue;
        contour->RecalcExtents();
        const CBox2D box = contour->GetExtents();
        // Millimetres to rounded micrometres: 40.0 mm gives 40000.
        const auto um = [](double mm) { return std::lround(mm * 1000.0); };
        // Area in mm² times 1e6 gives µm², taken unsigned so the direction of travel does not
        // matter: a 40 by 20 rectangle gives 800 mm², which is 800000000.
        outlines.push_back({contour->IsClosed(), contour->GetCount(), um(contour->GetLength()),
                            std::lround(std::fabs(contour->ComputeArea()) * 1e6), um(box.xmin), um(box.ymin),
                            um(box.xmax), um(box.ymax)});
    }
    std::sort(outlines.begin(), outlines.end());
    return outlines;
}

// A drawing of that many circles in rows of a thousand.
bool WriteCircles(const QString& path, int count)
{
    // Circle i is centred at x = 10 * (i mod 1000), y = 10 * (i div 1000); for i = 1234 that is
    // (2340, 10). With a radius of 4 and a spacing of 10, no two circles touch.
    std::string circles;
    for (int i = 0; i < count; ++i)
        circles += Circle(10.0 * (i % 1000), 10.0 * (i / 1000), 4.0);
    return WriteFileBytes(path, Drawing(circles));
}

} // namespace

TEST(DocExchange, ExportWritesTheLayersFromPartOnAsGolden)
{
    CKestrovaDoc doc;
    FillExportJob(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.dxf"));
    // ASSERT stops the test here, so the byte comparison never runs on a file that was not
    // written.
    ASSERT_TRUE(doc.ExportDxf(path, EXPORT_STAMP));
    EXPECT_EQ(FileBytes(path), FileBytes(TestDataPath(QStringLiteral("exchange/small_job.dxf"))));

    // ezdxf adds a layer "Defpoints" of its own when it loads a drawing.
    const QString report = EzdxfReport(path);
    // The report holds the hidden layer and its chain but neither the marker nor the vector-layer
    // line.
    EXPECT_EQ(report.toStdString(), "release AC1009\n"
                                    "errors 0\n"
                                    "layers 0,Part,Cut_Lines,Defpoints\n"
                                    "LINE Part t=1 0 0 50 0\n"
                                    "POLYLINE Part t=1 closed (0 0 0) (40 0 0) (40 20 0) (0 20 0)\n"
                                    "ARC Part t=1 10 10 5 0 90\n"
                                    "CIRCLE Part t=1 30 10 4\n"
                                    "POLYLINE Cut_Lines t=1 open (0 30 0) (10 30 1) (10 40 0)");
}

TEST(DocExchange, ExportThenImportGivesBackTheSameOutlines)
{
    CKestrovaDoc source;
    FillExportJob(source);
    // An irregular quadrilateral, so the round trip also covers a shape without right angles.
    AddEntity<CEntPline>(PartLayerOf(source), PolygonChain({{100, 0}, {130, 5}, {120, 40}, {90, 20}}, true));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round trip.dxf"));
    ASSERT_TRUE(source.ExportDxf(path));

    CKestrovaDoc target;
    const MessageRecorder messages;
    // Six outlines come back: the line, rectangle, arc, circle and quadrilateral from Part, plus
    // the open chain from the hidden layer.
    EXPECT_EQ(target.ImportDxf(path), 6);
    EXPECT_TRUE(messages.Messages().empty());
    // Everything lands on "Part"; the hidden layer's outline joins the others there.
    std::vector<Outline> expected = Outlines(PartLayerOf(source));
    // The code takes the last layer as the one FillExportJob added.
    const std::vector<Outline> cut = Outlines(*source.GetLayer(source.GetLayerCount() - 1));
    expected.insert(expected.end(), cut.begin(), cut.end());
    // Outlines sorts each list alone, so the joined list is sorted again before the comparison.
    std::sort(expected.begin(), expected.end());
    // Each Outline ignores start and direction, so the comparison holds even if the import
    // reverses or reorders segments.
    EXPECT_EQ(Outlines(PartLayerOf(target)), expected);
}

// A job's symbol whose library file was drawn anew is exported as it is shown: the new
// drawing under the placement the user gave the symbol.
TEST(DocExchange, ExportWritesASymbolReloadedFromItsRedrawnLibraryFileAsPlaced)
{
    const TempInstallation install;
    // Saves a width by height rectangle as the library symbol with its base at the origin. An
    // ASSERT inside this void lambda only leaves the lambda, not the test.
    const auto saveLibraryDrawing = [](double width, double height) {
        const QString folder = g_appPaths.GetSymbolFolder() + QStringLiteral("/Plates");
        ASSERT_TRUE(QDir().mkpath(folder));
        CEntSymbol drawing(QStringLiteral("Plates\\plate"));
        drawing.AddContour(PolygonChain({{0, 0}, {width, 0}, {width, height}, {0, height}}, true));
        drawing.RecalcExtents();
        drawing.SetBasePoint(CPoint2D(0, 0));
        ASSERT_EQ(drawing.SaveToLibrary(), FileWriteStatus::ok);
    };
    saveLibraryDrawing(10, 10);
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("plates.job"));
    {
        CKestrovaDoc doc;
        auto symbol = std::make_unique<CEntSymbol>(QStringLiteral("Plates\\plate"));
        ASSERT_TRUE(symbol->LoadFromLibrary());
        // Moved by (5, 5), given its reference point there, then scaled by 2 about it: the 10 by
        // 10 square becomes (5, 5) to (25, 25).
        symbol->Move(5, 5);
        symbol->SetRefPoint(CPoint2D(5, 5));
        symbol->Scale(CPoint2D(5, 5), 2.0);
        PartLayerOf(doc).AddEntity(std::move(symbol));
        // The scope ends after saving, so this document is gone before the library file is drawn
        // again.
        ASSERT_TRUE(doc.OnSaveDocument(job));
    }
    // The library drawing is replaced by a 30 by 10 rectangle.
    saveLibraryDrawing(30, 10);

    CKestrovaDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(job));
    const QString path = dir.filePath(QStringLiteral("plates.dxf"));
    ASSERT_TRUE(reopened.ExportDxf(path));
    // The new 30 by 10 drawing under the same placement: scaled by 2 from (5, 5), its corners are
    // (5, 5) and (65, 25).
    EXPECT_EQ(EzdxfReport(path).toStdString(), "release AC1009\n"
                                                "errors 0\n"
                                                "layers 0,Part,Defpoints\n"
                                                "POLYLINE Part t=1 closed (5 5 0) (65 5 0) (65 25 0) (5 25 0)");
}

TEST(DocExchange, ExportAsksForAFileAndReportsOneThatCannotBeWritten)
{
    QTemporaryDir dir;
    CKestrovaDoc doc;
    FillExportJob(doc);
    {
        FakeFileChooser chooser(dir.filePath(QStringLiteral("chosen.dxf")));
        // The chooser answers with its path, so the export is written there.
        doc.OnExportDxf();
        ASSERT_EQ(chooser.requests.size(), 1u);
        // The first request is a save request.
        EXPECT_TRUE(chooser.saving[0]);
        EXPECT_EQ(chooser.requests[0].title, LoadString(IDS_SELECT_DXF_SAVE_FOLDER));
        EXPECT_EQ(chooser.requests[0].defaultExtension, QStringLiteral("DXF"));
        EXPECT_EQ(chooser.requests[0].filter, QStringLiteral("DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*|"));
        // The file ends with the EOF marker, so the export ran to its end.
        EXPECT_TRUE(FileBytes(dir.filePath(QStringLiteral("chosen.dxf"))).endsWith("EOF\n"));
    }
    {
        const MessageRecorder messages;
        // An empty answer stands for a cancelled chooser; nothing is reported.
        FakeFileChooser cancelled{QString()};
        doc.OnExportDxf();
        EXPECT_TRUE(messages.Messages().empty());
    }
    const MessageRecorder messages;
    // The path runs through chosen.dxf, which is a file, so the export cannot be written there.
    const QString unwritable = dir.filePath(QStringLiteral("chosen.dxf/inside a file.dxf"));
    EXPECT_FALSE(doc.ExportDxf(unwritable));
    // Exactly one message, the write error, and it names the path.
    ASSERT_EQ(messages.Ids(), std::vector<int>{IDP_FAILED_IO_ERROR_WRITE});
    EXPECT_TRUE(messages.Messages()[0].text.contains(unwritable));
}

TEST(DocExchange, ImportAddsEntitiesToPartMarksTheJobModifiedAndRedraws)
{
    CKestrovaDoc doc;
    CountingView view(doc);
    // AddLayer's return value minus one is used as the new layer's index.
    const int userLayer =
        doc.AddLayer(std::make_unique<CLayer>(QStringLiteral("Mine"), QString(), 0, 0, 0, 0, false)) - 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shapes.dxf"));
    // Four lines that close a 10 by 5 rectangle, a circle, and a separate line. The import returns
    // 3, so the four lines come back as one polyline.
    ASSERT_TRUE(WriteFileBytes(path, Drawing(Line(0, 0, 10, 0) + Line(10, 0, 10, 5) + Line(10, 5, 0, 5)
                                             + Line(0, 5, 0, 0) + Circle(50, 50, 5) + Line(100, 0, 110, 0))));
    EXPECT_EQ(doc.ImportDxf(path), 3);
    const CLayer& part = PartLayerOf(doc);
    ASSERT_EQ(part.GetCount(), 3);
    // The order follows area: the circle's 78.5 is more than the rectangle's 50, and the line has
    // none.
    EXPECT_EQ(part.GetEntity(0)->GetKind(), KIND_ARC); // the circle has the largest area
    EXPECT_EQ(part.GetEntity(1)->GetKind(), KIND_PLINE);
    EXPECT_EQ(part.GetEntity(2)->GetKind(), KIND_LINE);
    // Nothing goes to the user layer; everything lands on Part.
    EXPECT_EQ(doc.GetLayer(userLayer)->GetCount(), 0);
    EXPECT_TRUE(doc.IsModified());
    // One redraw for the whole import, not one per entity.
    EXPECT_EQ(view.redraws, 1);

    CKestrovaDoc textOnly;
    // Text, a bare group and a block insert: nothing that becomes an outline.
    ASSERT_TRUE(WriteFileBytes(path, Drawing(Head("TEXT") + Point(10, 0, 0) + Group(1, "x") + Insert("B", 0, 0))));
    // A drawing without outlines adds nothing: no undo step, and the job stays unmarked.
    EXPECT_EQ(textOnly.ImportDxf(path), 0);
    EXPECT_FALSE(textOnly.IsModified());
    EXPECT_FALSE(textOnly.GetUndoManager().CanUndo());
}

TEST(DocExchange, ImportOfAFileThatCannotBeReadChangesNothing)
{
    const QByteArray drawing = Drawing(Line(0, 0, 10, 0) + Circle(50, 50, 5) + Line(100, 0, 110, 0));
    struct Case {
        const char* what;
        std::optional<QByteArray> content; // none: no such file
    };
    const Case cases[] = {
        {"missing file", std::nullopt},
        {"empty file", QByteArray()},
        {"plain text", "Shopping list\nthree lines\n0\nof text\n"},
        {"binary garbage", QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000001000000010080600")},
        {"cut off in the middle of its entities", drawing.first(drawing.indexOf("CIRCLE") + 20)},
        {"without its end-of-file marker", drawing.chopped(int(Group(0, "EOF").size()))},
        {"damaged so that it cannot be read safely",
         Drawing(Head("LWPOLYLINE") + Group(90, "2000000000") + Point(10, 0, 0))},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".dxf"));
        // For the missing-file case no file is written.
        if (c.content) {
            ASSERT_TRUE(WriteFileBytes(path, *c.content));
        }
        // A fresh document per case, so one case cannot leave entities for the next.
        CKestrovaDoc doc;
        CountingView view(doc);
        const MessageRecorder messages;
        // std::nullopt marks a failed read, unlike 0, which is a readable drawing without
        // outlines.
        EXPECT_EQ(doc.ImportDxf(path), std::nullopt);
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_CANNOT_OPEN_INPUT_FILE});
        EXPECT_EQ(doc.GetEntityCount(), 0);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(view.redraws, 0);
    }
}

// A job file stores at most 65535 entities per layer: an import that would put more on
// "Part" is refused as a whole before anything is added.
TEST(DocExchange, ImportThatWouldOverfillPartIsRefusedWithoutAddingAnything)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outlines.dxf"));
    // 100000 circles in 100 rows of 1000.
    ASSERT_TRUE(WriteCircles(path, 100000));
    CKestrovaDoc doc;
    CountingView view(doc);
    const MessageRecorder messages;
    {
        FakeFileChooser chooser(path);
        doc.OnImportDxf();
    }
    ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_LAYER_FULL});
    // The message names the count the drawing holds.
    EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("100000")));
    EXPECT_EQ(doc.GetEntityCount(), 0);
    EXPECT_FALSE(doc.IsModified());
    // The title stays empty; a successful import would name the job after the file.
    EXPECT_TRUE(doc.GetTitle().isEmpty());
    EXPECT_EQ(view.redraws, 0);
}

TEST(DocExchange, ImportFillsPartUpToWhatAJobFileStores)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ten.dxf"));
    ASSERT_TRUE(WriteCircles(path, 10));
    CKestrovaDoc doc;
    CLayer& part = PartLayerOf(doc);
    // With MAX_ENTITY_LIST_COUNT - 11 markers, 10 circles bring Part to MAX_ENTITY_LIST_COUNT - 1.
    for (int i = 0; i < MAX_ENTITY_LIST_COUNT - 11; ++i)
        AddEntity<CEntMarker>(part, CPoint2D(0, 0), 0);
    {
        const MessageRecorder messages;
        EXPECT_EQ(doc.ImportDxf(path), 10);
        EXPECT_TRUE(messages.Ids().empty());
    }
    EXPECT_EQ(part.GetCount(), MAX_ENTITY_LIST_COUNT - 1);
    const MessageRecorder messages;
    // The same 10 circles no longer fit. None is added, not even the one that would fill Part to
    // the limit.
    EXPECT_EQ(doc.ImportDxf(path), std::nullopt);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_LAYER_FULL});
    EXPECT_EQ(part.GetCount(), MAX_ENTITY_LIST_COUNT - 1);
}

TEST(DocExchange, ImportReadsTheDrawingUpToItsEndOfFileMarkerOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trailing.dxf"));
    // Drawing() already ends with EOF; a second line and loose text follow after it.
    ASSERT_TRUE(WriteFileBytes(path, Drawing(Line(0, 0, 10, 0)) + QByteArray::fromStdString(Line(0, 5, 10, 5))
                                         + "left over\n"));
    CKestrovaDoc doc;
    const MessageRecorder messages;
    // Only the line before EOF is read, and the trailing bytes cause no message.
    EXPECT_EQ(doc.ImportDxf(path), 1);
    EXPECT_TRUE(messages.Ids().empty());
    EXPECT_TRUE(doc.IsModified());
}

TEST(DocExchange, ImportAsksForAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("line.dxf"));
    ASSERT_TRUE(WriteFileBytes(path, Drawing(Line(0, 0, 10, 0))));
    CKestrovaDoc doc;
    {
        // A cancelled chooser changes neither the content nor the title.
        FakeFileChooser cancelled{QString()};
        doc.OnImportDxf();
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(doc.GetTitle().isEmpty());
    }
    FakeFileChooser chooser(path);
    doc.OnImportDxf();
    ASSERT_EQ(chooser.requests.size(), 1u);
    // The import asks with an open request, not a save request.
    EXPECT_FALSE(chooser.saving[0]);
    EXPECT_EQ(chooser.requests[0].title, LoadString(IDS_SELECT_DXF_TO_LOAD));
    EXPECT_EQ(chooser.requests[0].defaultExtension, QStringLiteral("DXF"));
    EXPECT_EQ(chooser.requests[0].filter, QStringLiteral("DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*|"));
    EXPECT_EQ(PartLayerOf(doc).GetCount(), 1);
}

TEST(DocExchange, ImportNamesTheJobAfterTheDxfFileAndKeepsItsFile)
{
    QTemporaryDir dir;
    CKestrovaDoc doc;
    const QString jobPath = dir.filePath(QStringLiteral("job.prj"));
    // Saving gives the job a file path and a title.
    ASSERT_TRUE(doc.OnSaveDocument(jobPath));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("job.prj"));

    // The name holds two dots; the title drops only the last extension, giving outline.rev2.
    const QString drawing = dir.filePath(QStringLiteral("outline.rev2.dxf"));
    ASSERT_TRUE(WriteFileBytes(drawing, Drawing(Line(0, 0, 10, 0))));
    {
        FakeFileChooser chooser(drawing);
        doc.OnImportDxf();
    }
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("outline.rev2"));
    // The path stays the job file, so a later save does not write to the DXF file.
    EXPECT_EQ(doc.GetPathName(), jobPath);

    // A file that cannot be read leaves the title too.
    const QString text = dir.filePath(QStringLiteral("notes.dxf"));
    ASSERT_TRUE(WriteFileBytes(text, "not a drawing\n"));
    {
        const MessageRecorder messages;
        FakeFileChooser chooser(text);
        doc.OnImportDxf();
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_CANNOT_OPEN_INPUT_FILE});
    }
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("outline.rev2"));

    // Saving names the job after its file again.
    ASSERT_TRUE(doc.OnSaveDocument(jobPath));
    // Saving restores the title from the job file's name.
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("job.prj"));
}

TEST(DocExchange, ImportOfAnInchDrawingGivesMillimetres)
{
    ResetUnitSettings();
    g_lengthUnit = UNIT_DECIMAL_INCH;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("inch.dxf"));
    ASSERT_TRUE(WriteFileBytes(path, Drawing(Line(0, 0, 1, 0))));
    CKestrovaDoc doc;
    EXPECT_EQ(doc.ImportDxf(path), 1);
    // Reset before reading, so the length attribute is read under the default unit settings.
    ResetUnitSettings();
    double length = 0.0;
    ASSERT_TRUE(PartLayerOf(doc).GetEntity(0)->GetAttribute(LoadString(IDS_LENGTH), length));
    EXPECT_DOUBLE_EQ(length, 25.4);
}

TEST(DocExchange, PointListBecomesAPolylineOnTheTempLayer)
{
    ResetUnitSettings();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.txt"));
    // Lines starting with ';', CRLF line ends and a blank line are passed over. The three PT lines
    // give three points and two segments.
    ASSERT_TRUE(WriteFileBytes(path, "; measured\r\nPT X10 Y0\r\n\r\n; next\r\nPT X10 Y25.5\r\nPT X0 Y25.5\r\n"));
    CKestrovaDoc doc;
    CountingView view(doc);
    {
        FakeFileChooser chooser(path);
        doc.OnImportPointList();
        ASSERT_EQ(chooser.requests.size(), 1u);
        EXPECT_EQ(chooser.requests[0].defaultExtension, QStringLiteral("TXT"));
        EXPECT_EQ(chooser.requests[0].filter, QStringLiteral("TXT Files (*.txt)|*.txt|All Files (*.*)|*.*|"));
    }
    const CLayer& temp = *doc.GetTempLayer();
    ASSERT_EQ(temp.GetCount(), 1);
    const auto contour = CreateContour(*temp.GetEntity(0));
    ASSERT_EQ(contour->GetCount(), 2);
    EXPECT_TRUE(contour->GetFirst()->GetStartPoint().IsEqual(CPoint2D(10, 0)));
    EXPECT_TRUE(contour->GetLast()->GetEndPoint().IsEqual(CPoint2D(0, 25.5)));
    EXPECT_FALSE(contour->IsClosed());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.redraws, 1);

    CKestrovaDoc single;
    // With a lower-case pt and a line without Y, this import is expected to fail and add nothing.
    ASSERT_TRUE(WriteFileBytes(path, "PT X1 Y1\npt X2 Y2\nPT X3\n"));
    EXPECT_FALSE(single.ImportPointList(path));
    EXPECT_EQ(single.GetTempLayer()->GetCount(), 0);
    EXPECT_FALSE(single.IsModified());
    // A missing file also returns false.
    EXPECT_FALSE(single.ImportPointList(dir.filePath(QStringLiteral("missing.txt"))));
}

// A point list that is not there adds nothing without a word; one that is there and
// cannot be read is named with the reason.
TEST(DocExchange, PointListThatCannotBeReadIsSaidUnlessItIsMissing)
{
    QTemporaryDir dir;
    CKestrovaDoc doc;
    {
        const MessageRecorder messages;
        // A missing file returns false with no message.
        EXPECT_FALSE(doc.ImportPointList(dir.filePath(QStringLiteral("missing.txt"))));
        EXPECT_TRUE(messages.Ids().empty());
    }
    // The superuser can read a file whose permissions were all removed, so the read failure could
    // not be provoked.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads any file";
    const QString path = dir.filePath(QStringLiteral("locked.txt"));
    ASSERT_TRUE(WriteFileBytes(path, "PT X1 Y1\nPT X2 Y2\n"));
    // All permissions are removed, so opening the file for reading fails.
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    const MessageRecorder messages;
    EXPECT_FALSE(doc.ImportPointList(path));
    ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_POINT_LIST_NOT_IMPORTED});
    EXPECT_EQ(messages.Messages()[0].text,
              QStringLiteral("The point list was not imported.\n\"%1\" cannot be read: reading it is not permitted, "
                             "or it failed.")
                  .arg(path));
    EXPECT_EQ(doc.GetTempLayer()->GetCount(), 0);
    EXPECT_FALSE(doc.IsModified());
}

// The polyline and the layer it goes to must both stay within what a job file stores.
TEST(DocExchange, PointListThatAJobFileCouldNotStoreIsRefused)
{
    ResetUnitSettings();
    QTemporaryDir dir;
    // Writes points numbered i at (i, i mod 2), so each pair of neighbours differs. n points give
    // n - 1 segments.
    const auto pointList = [&](int points) {
        const QString path = dir.filePath(QStringLiteral("%1.txt").arg(points));
        QByteArray text;
        for (int i = 0; i < points; ++i)
            text += "PT X" + QByteArray::number(i) + " Y" + QByteArray::number(i % 2) + "\n";
        EXPECT_TRUE(WriteFileBytes(path, text));
        return path;
    };
    CKestrovaDoc doc;
    {
        const MessageRecorder messages;
        // MAX_CONTOUR_SEGMENTS + 2 points make one segment too many.
        EXPECT_FALSE(doc.ImportPointList(pointList(MAX_CONTOUR_SEGMENTS + 2)));
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_POINT_LIST_TOO_LONG});
        EXPECT_EQ(doc.GetTempLayer()->GetCount(), 0);
    }
    {
        const MessageRecorder messages;
        // MAX_CONTOUR_SEGMENTS + 1 points make exactly the limit, which is accepted.
        EXPECT_TRUE(doc.ImportPointList(pointList(MAX_CONTOUR_SEGMENTS + 1)));
        EXPECT_TRUE(messages.Ids().empty());
    }
    CLayer& temp = *doc.GetTempLayer();
    // Topped up with markers until the temp layer is at its limit, with the accepted polyline
    // counted.
    while (temp.GetCount() < MAX_ENTITY_LIST_COUNT)
        AddEntity<CEntMarker>(temp, CPoint2D(0, 0), 0);
    const MessageRecorder messages;
    // Even a short list is refused once the layer is full, and its count stays unchanged.
    EXPECT_FALSE(doc.ImportPointList(pointList(3)));
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_LAYER_FULL});
    EXPECT_EQ(temp.GetCount(), MAX_ENTITY_LIST_COUNT);
}

TEST(DocExchange, ShiftGroupMovesTheSelectionSoThatTheExtentsCornerLiesOnThePoint)
{
    CKestrovaDoc doc;
    // Only this line, from (5, 5) to (20, 8), is selected, in group 1; the other line stays where
    // it is.
    CEntity* line = AddEntity<CEntLine>(PartLayerOf(doc), CPoint2D(5, 5), CPoint2D(20, 8));
    AddEntity<CEntLine>(PartLayerOf(doc), CPoint2D(7, 6), CPoint2D(9, 30));
    line->Select(true, 1);
    // The selection's extents corner is already at (5, 5), so nothing moves and the job is not
    // marked modified.
    doc.ShiftGroupTo(CPoint2D(5, 5), 1);
    EXPECT_FALSE(doc.IsModified());
    // Shifting to (10, 20) moves the selection by (5, 15).
    doc.ShiftGroupTo(CPoint2D(10, 20), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(line->GetRefPoint().IsEqual(CPoint2D(10, 20)));
    // The moved line now starts at x = 10, so the unselected line's 7 sets the document's xmin.
    EXPECT_DOUBLE_EQ(doc.GetExtents().xmin, 7.0);
}

// A drawing that reaches beyond the range of coordinates is refused whole with the number
// of outlines that do, however far they reach: none is dropped without a word.
TEST(DocExchange, ImportOfADrawingBeyondTheRangeIsRefusedWithTheNumberOfFarOutlines)
{
    struct Case {
        const char* what;
        std::string entities;
        bool inches;
        const char* far;
    };
    const Case cases[] = {
        {"a line just beyond", Line(0, 0, 10000000.5, 0) + Line(0, 0, 10, 10), false, "1"},
        {"a line to 1e20", Line(0, 0, 1e20, 0), false, "1"},
        {"a line to 1e200 and a circle to 1e20", Line(0, 0, 1e200, 0) + Circle(0, 0, 1e20), false, "2"},
        {"a polyline through 1e300", Polyline({{0, 0}, {1e300, 0}, {5, 5}}, false), false, "1"},
        {"an inch drawing beyond in millimetres", Line(0, 0, 400000, 0), true, "1"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetUnitSettings();
        if (c.inches)
            g_lengthUnit = UNIT_DECIMAL_INCH;
        const QString path = dir.filePath(QStringLiteral("far.dxf"));
        ASSERT_TRUE(WriteFileBytes(path, Drawing(c.entities)));
        CKestrovaDoc doc;
        const MessageRecorder messages;
        EXPECT_EQ(doc.ImportDxf(path), std::nullopt);
        ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_DXF_BEYOND_RANGE});
        // The message counts the far outlines, however far each one reaches.
        EXPECT_TRUE(messages.Messages().front().text.contains(QStringLiteral(" holds %1 outlines").arg(c.far)));
        EXPECT_EQ(doc.GetEntityCount(), 0);
        EXPECT_FALSE(doc.GetUndoManager().CanUndo());
    }
    // Reset after the loop so the inch setting of the last case does not reach later tests.
    ResetUnitSettings();
}

// What the export writes at the range's edges the import reads back exactly, and ezdxf
// reads it without an error.
TEST(DocExchange, ExportThenImportAtTheEdgesOfTheRangeGivesBackTheSameValues)
{
    // Values at ±1e7, values just below 1e7, and fractions such as 1/3 and 1e-9 that survive only
    // if the text keeps full precision.
    const std::vector<std::pair<CPoint2D, CPoint2D>> lines = {
        {CPoint2D(-1e7, -1e7), CPoint2D(1e7, 1e7)},
        {CPoint2D(-1e7, 9999999.999999998), CPoint2D(-9999999.999999998, 1e7 - 1.0 / 3.0)},
        {CPoint2D(1e-9, 0.1), CPoint2D(123.456, 1.0 / 3.0)},
    };
    CKestrovaDoc source;
    for (const auto& [start, end] : lines)
        AddEntity<CEntLine>(PartLayerOf(source), start, end);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edges.dxf"));
    ASSERT_TRUE(source.ExportDxf(path));

    CKestrovaDoc target;
    const MessageRecorder messages;
    EXPECT_EQ(target.ImportDxf(path), 3);
    EXPECT_TRUE(messages.Messages().empty());
    std::vector<std::pair<CPoint2D, CPoint2D>> read;
    for (const auto& entity : PartLayerOf(target).GetEntities()) {
        ASSERT_EQ(entity->GetKind(), KIND_LINE);
        const CLine2D& line = static_cast<const CEntLine&>(*entity).GetLine();
        read.emplace_back(line.GetStartPoint(), line.GetEndPoint());
    }
    // Exactly the same values, in either direction.
    const auto same = [](const CPoint2D& a, const CPoint2D& b) { return a.x == b.x && a.y == b.y; };
    for (const auto& written : lines) {
        // Either direction is accepted, because the import may reverse a line.
        EXPECT_TRUE(std::any_of(read.begin(), read.end(), [&](const auto& line) {
            return (same(line.first, written.first) && same(line.second, written.second))
                   || (same(line.first, written.second) && same(line.second, written.first));
        })) << written.first.x << ", " << written.first.y;
    }
    const QString report = EzdxfReport(path);
    EXPECT_TRUE(report.contains(QStringLiteral("errors 0\n"))) << report.toStdString();
    // The first line as the ezdxf report prints it.
    EXPECT_TRUE(report.contains(QStringLiteral("LINE Part t=1 -1e+07 -1e+07 1e+07 1e+07"))) << report.toStdString();
}

// Every door keeps entities within the range; one that got there all the same is never
// handed to the writer, whose number buffer it would overrun.
TEST(DocExchange, ExportOfADrawingBeyondTheRangeIsRefusedBeforeAnythingIsWritten)
{
    CKestrovaDoc doc;
    // Added straight to the layer, past the import's checks.
    AddEntity<CEntLine>(PartLayerOf(doc), CPoint2D(0, 0), CPoint2D(1e300, 0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.dxf"));
    const MessageRecorder messages;
    EXPECT_FALSE(doc.ExportDxf(path));
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_DRAWING_BEYOND_RANGE});
    // The refusal comes before the file is created.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(DocExchange, PointListBeyondTheRangeIsRefusedWithTheNumberOfFarPoints)
{
    ResetUnitSettings();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.txt"));
    // (1e8, 0) and (10, -1e300) are beyond the range; (1e7, -1e7) lies on its edge and counts as
    // inside, so 2 points are far.
    ASSERT_TRUE(WriteFileBytes(path, "PT X0 Y0\nPT X1e8 Y0\nPT X10 Y-1e300\nPT X10000000 Y-10000000\n"));
    CKestrovaDoc doc;
    const MessageRecorder messages;
    EXPECT_FALSE(doc.ImportPointList(path));
    ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_POINT_LIST_BEYOND_RANGE});
    EXPECT_TRUE(messages.Messages().front().text.contains(QStringLiteral(" holds 2 points")));
    EXPECT_EQ(doc.GetTempLayer()->GetCount(), 0);
    EXPECT_FALSE(doc.IsModified());
}
