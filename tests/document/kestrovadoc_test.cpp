/*
 * Tests the job document through its public calls, each case on a fresh document under the JobTest
 * fixture with its temporary installation, recorded messages and private temporary folder. The
 * cases cover the standard layers and defaults, pixel size and curve tolerance, layer lookup, the
 * update gates for edge detection and NC code, extents, the exact bytes of a new job archive and
 * their round trip, selection across layers, intersection snapping, the File Properties editor
 * hook and picking reference corners with their markers. Sub-fixtures add entities in SetUp and
 * keep the raw pointers AddLine returns for later checks. The predefined layer loader, the active
 * curve tolerance and the properties editor are process-wide, so every test that changes one puts
 * the previous one back.
 */
#include "document/docview.h"
#include "document/jobpropertieseditor.h"
#include "document/programversion.h"
#include "entities/curvetolerance.h"
#include "entities/entmarker.h"
#include "entities/entpicture.h"
#include "entities/snapcollector.h"
#include "jobtest.h"
#include "resources/stringids.h"
#include "support/testdata.h"

namespace {

using Doc = JobTest;

// One expected default layer: two texts, four flags and two numbers, each compared with the
// matching getter of the layer at the same index.
struct LayerRow {
    const char* name;
    const char* remarks;
    bool visible, pickable, locked, internal;
    int transparency, color;
};

TEST_F(Doc, NewJobHasTheFourStandardLayersAndDefaults)
{
    // Rows are in layer index order, so Part, the fourth row, is the layer that GetPartLayerIndex
    // reports as 3.
    const LayerRow expected[] = {
        {"__Picture", "__Picture", true, false, true, false, 50, 0},
        {"__Vector", "__Vector", true, false, false, false, 0, 65535},
        {"__TempLayer", "This is the internal temp layer", true, true, false, true, 0, 0},
        {"Part", "Part Outer Profile", true, true, false, false, 100, 255},
    };
    CKestrovaDoc doc;
    ASSERT_EQ(doc.GetLayerCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        const CLayer& layer = *doc.GetLayer(i);
        EXPECT_EQ(layer.GetName(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(layer.GetRemarks(), QString::fromLatin1(expected[i].remarks));
        EXPECT_EQ(layer.IsVisible(), expected[i].visible);
        EXPECT_EQ(layer.IsPickable(), expected[i].pickable);
        EXPECT_EQ(layer.IsLocked(), expected[i].locked);
        EXPECT_EQ(layer.IsInternal(), expected[i].internal);
        EXPECT_EQ(layer.GetTransparency(), expected[i].transparency);
        EXPECT_EQ(layer.GetProp().GetColor(), expected[i].color);
        EXPECT_EQ(layer.GetProp().GetWidth(), 0);
        EXPECT_EQ(layer.GetProp().GetStyle(), 0);
        EXPECT_EQ(layer.GetCount(), 0);
    }
    EXPECT_EQ(doc.GetPartLayerIndex(), 3);
    // A new job starts with both scales at -1, and the edge detection gate treats that as a
    // picture not yet rectified.
    EXPECT_EQ(doc.GetScaleX(), -1.0);
    EXPECT_EQ(doc.GetScaleY(), -1.0);
    EXPECT_EQ(doc.GetPixelSize(), 0.1);
    // These 0..1000 by 0..600 extents hold only until RecalcExtents runs, which turns them into
    // the zero box when there are no entities.
    EXPECT_EQ(doc.GetExtents().xmin, 0.0);
    EXPECT_EQ(doc.GetExtents().xmax, 1000.0);
    EXPECT_EQ(doc.GetExtents().ymin, 0.0);
    EXPECT_EQ(doc.GetExtents().ymax, 600.0);
    EXPECT_TRUE(doc.GetPicturePath().isEmpty());
    EXPECT_FALSE(doc.IsModified());
    // Each named accessor returns the same layer as its fixed index, so callers may use either.
    EXPECT_EQ(doc.GetPictureLayer(), doc.GetLayer(0));
    EXPECT_EQ(doc.GetVectorLayer(), doc.GetLayer(1));
    EXPECT_EQ(doc.GetTempLayer(), doc.GetLayer(2));
}

TEST_F(Doc, PredefinedUserLayersFollowPart)
{
    // The loader is process-wide, so it is installed only around the constructor and the previous
    // one is restored right after; otherwise every later document in this process would also get
    // Holes and Marks.
    const PredefinedLayerLoader previous = CKestrovaDoc::SetPredefinedLayerLoader([](LayerList& layers) {
        layers.push_back(std::make_unique<CLayer>(QStringLiteral("Holes"), QString(), 0, 0, 0, 0, false));
        layers.push_back(std::make_unique<CLayer>(QStringLiteral("Marks"), QString(), 0, 0, 0, 0, false));
    });
    CKestrovaDoc doc;
    CKestrovaDoc::SetPredefinedLayerLoader(previous);
    // The loader's layers are appended after the four standard ones, so 4 + 2 = 6 and Part stays
    // at index 3.
    ASSERT_EQ(doc.GetLayerCount(), 6);
    EXPECT_EQ(doc.GetLayer(3)->GetName(), QStringLiteral("Part"));
    EXPECT_EQ(doc.GetLayer(4)->GetName(), QStringLiteral("Holes"));
    EXPECT_EQ(doc.GetLayer(5)->GetName(), QStringLiteral("Marks"));
    EXPECT_EQ(doc.GetPartLayerIndex(), 3);
}

TEST_F(Doc, PixelSizeHasAFloorAndGivesTheCurveTolerance)
{
    CKestrovaDoc doc;
    // Each pair is the value set and the value stored: 0.005 and -1.0 are raised to the 0.01
    // floor. The tolerance is the stored size times 0.2, so 0.005 gives 0.01 and then 0.002, and
    // 0.25 gives 0.05.
    const std::pair<double, double> cases[] = {{0.005, 0.01}, {0.01, 0.01}, {-1.0, 0.01}, {0.25, 0.25}};
    for (const auto& [size, stored] : cases) {
        doc.SetPixelSize(size);
        EXPECT_EQ(doc.GetPixelSize(), stored) << size;
        EXPECT_DOUBLE_EQ(doc.GetCurveTolerance(), stored * 0.2) << size;
    }
}

TEST_F(Doc, TheActivatedDocumentAnswersTheCurveToleranceUntilItGoes)
{
    {
        CKestrovaDoc doc;
        doc.SetPixelSize(0.5);
        doc.ActivateCurveTolerance();
        // The active tolerance is global, and the last document to activate sets it: 0.5 * 0.2 =
        // 0.1 here, then 1.0 * 0.2 = 0.2.
        EXPECT_DOUBLE_EQ(GetActiveCurveTolerance(), 0.1);
        CKestrovaDoc other;
        other.SetPixelSize(1.0);
        other.ActivateCurveTolerance();
        EXPECT_DOUBLE_EQ(GetActiveCurveTolerance(), 0.2);
        doc.ActivateCurveTolerance();
    }
    // Both documents are gone, so the value falls back to 0.02, which is the default pixel size
    // 0.1 times 0.2, rather than to either document's value.
    EXPECT_DOUBLE_EQ(GetActiveCurveTolerance(), 0.2 * 0.1);
}

// A name no layer has is not found; it never stands for the first layer, "__Picture".
TEST_F(Doc, LayerLookupIsCaseSensitiveAndFindsNothingForAnUnknownName)
{
    CKestrovaDoc doc;
    // FindLayer returns the layer index on an exact match and -1 otherwise, so case and a trailing
    // space both matter.
    EXPECT_EQ(doc.FindLayer(QStringLiteral("__Picture")), 0);
    EXPECT_EQ(doc.FindLayer(QStringLiteral("Part")), 3);
    EXPECT_EQ(doc.FindLayer(QStringLiteral("part")), -1);
    EXPECT_EQ(doc.FindLayer(QStringLiteral("Part ")), -1);
    EXPECT_EQ(doc.FindLayer(QStringLiteral("__tempLayer")), -1);
    EXPECT_EQ(doc.FindLayer(QStringLiteral("__TempLayer")), 2);
}

TEST_F(Doc, PicturePathNamesTheProjectAndGatesEdgeDetection)
{
    CKestrovaDoc doc;
    doc.SetPicturePath(QStringLiteral("/photos/left.gasket.jpg"));
    // The project name is the file name without its last suffix: "/photos/left.gasket.jpg" gives
    // "left.gasket".
    EXPECT_EQ(doc.GetJobInfo().GetProjectName(), QStringLiteral("left.gasket"));
    EXPECT_FALSE(doc.OnUpdateEdgeDetection()); // not rectified yet
    doc.SetScaleX(0.1);
    doc.SetScaleY(5.0);
    // An X scale of exactly 0.1 is refused and 0.11 is accepted; the Y scale stays 5.0 in both
    // calls.
    EXPECT_FALSE(doc.OnUpdateEdgeDetection()); // the limit itself is not enough
    doc.SetScaleX(0.11);
    EXPECT_TRUE(doc.OnUpdateEdgeDetection());
    // Clearing the path closes the gate again even though the scales stay valid.
    doc.SetPicturePath(QString());
    EXPECT_FALSE(doc.OnUpdateEdgeDetection());
}

TEST_F(Doc, EntityCountOfAllLayersGatesNcAndDxf)
{
    CKestrovaDoc doc;
    EXPECT_FALSE(doc.OnUpdateGenerateNcCode());
    // GetEntityCount sums every layer, internal and picture layers included, and one entity
    // anywhere is enough to enable NC generation.
    AddLine(*doc.GetTempLayer(), 0, 0, 1, 1); // internal layers count too
    AddLine(*doc.GetPictureLayer(), 0, 0, 1, 1);
    EXPECT_EQ(doc.GetEntityCount(), 2);
    EXPECT_TRUE(doc.OnUpdateGenerateNcCode());
}

TEST_F(Doc, ExtentsCoverEveryEntityOrAreTheZeroBox)
{
    CKestrovaDoc doc;
    // With no entities the extents become the zero box.
    doc.RecalcExtents();
    EXPECT_EQ(doc.GetExtents().xmin, 0.0);
    EXPECT_EQ(doc.GetExtents().xmax, 0.0);
    EXPECT_EQ(doc.GetExtents().ymax, 0.0);

    AddLine(*doc.GetVectorLayer(), 10.0, 20.0, 30.0, 25.0);
    AddLine(PartLayer(doc), -5.0, 22.0, 15.0, 60.0);
    // The extents are the union of the lines' boxes: x from -5 (Part line) to 30 (vector line), y
    // from 20 (vector line) to 60 (Part line).
    doc.RecalcExtents();
    EXPECT_DOUBLE_EQ(doc.GetExtents().xmin, -5.0);
    EXPECT_DOUBLE_EQ(doc.GetExtents().xmax, 30.0);
    EXPECT_DOUBLE_EQ(doc.GetExtents().ymin, 20.0);
    EXPECT_DOUBLE_EQ(doc.GetExtents().ymax, 60.0);
}

TEST_F(Doc, GoldenBytesOfANewJobArchive)
{
    // Each string of the archive: 0xFF, the UTF-16 mark 0xFFFE, the length, the text.
    auto text = [](const char* latin) {
        // Each text is FF FE FF, then a single length byte, then every character followed by a
        // zero byte. For example, "Part" gives FF FE FF 04 'P' 00 'a' 00 'r' 00 't' 00, and an
        // empty text gives just FF FE FF 00.
        QByteArray bytes = HexBytes("FF FE FF");
        bytes.append(char(std::strlen(latin)));
        for (const char* c = latin; *c; ++c)
            bytes.append(*c).append('\0');
        return bytes;
    };
    // Every layer record ends with these bytes and then two zero bytes. The two empty texts inside
    // them are in the same form the lambda writes.
    const QByteArray noCncValues = HexBytes("02 000000  FF FE FF 00  FF FE FF 00");
    QByteArray expected = HexBytes("98 00"                           // version 152
                                   "00 00 00 00 00 00 F0 BF"         // scale x -1.0
                                   "00 00 00 00 00 00 F0 BF"         // scale y -1.0
                                   "9A 99 99 99 99 99 B9 3F");       // pixel size 0.1
    for (int i = 0; i < 7; ++i)
        expected += text("");
    expected += HexBytes("00 00 00 00 00 00 00 00  00 00 00 00 00 40 6F 40" // thickness 0, camera 250
                         "00 00 00 00  00 00 00 00 F0 66 E5 40");           // valid, 43831.5
    expected += text("") + HexBytes("00 00 00 00 00 00 F0 3F  00 00 00 00 00 00 F0 3F  0000 0000 0000 0000");
    // 8 * 8 zero bytes make eight doubles, two for each of the four corners.
    expected += QByteArray(8 * 8, '\0');                                     // the four corners
    expected += QByteArray(3 * 8, '\0') + HexBytes("00 00") + text("") + QByteArray(8, '\0') +
                HexBytes("01 00  00 00  00 00");                             // part record
    expected += HexBytes("04 00");                                           // four layers
    // Only the first layer record is preceded by bytes that include the class name "CLayer" in
    // 8-bit characters; the later records start with two bytes only, so the expected bytes depend
    // on the layer order.
    expected += HexBytes("FF FF  01 00  06 00") + QByteArray("CLayer") + text("__Picture") + text("__Picture") +
                HexBytes("01000000 00000000 01000000 00000000 32000000 00000000  00000000 00000000 00000000") +
                noCncValues + HexBytes("00 00");
    expected += HexBytes("01 80") + text("__Vector") + text("__Vector") +
                HexBytes("01000000 00000000 00000000 00000000 00000000 00000000  FFFF0000 00000000 00000000") +
                noCncValues + HexBytes("00 00");
    expected += HexBytes("01 80") + text("__TempLayer") + text("This is the internal temp layer") +
                HexBytes("01000000 01000000 00000000 01000000 00000000 00000000  00000000 00000000 00000000") +
                noCncValues + HexBytes("00 00");
    expected += HexBytes("01 80") + text("Part") + text("Part Outer Profile") +
                HexBytes("01000000 01000000 00000000 00000000 64000000 00000000  FF000000 00000000 00000000") +
                noCncValues + HexBytes("00 00");
    expected += HexBytes("00 00 00 00"); // no embedded items

    CKestrovaDoc doc;
    // Only the date is set, to the same fixed value the expected bytes hold. Comparing spaced hex
    // makes a failure show the differing bytes readably.
    doc.GetJobInfo().SetDate(COleDateTime(43831.5));
    EXPECT_EQ(JobArchive(doc).toHex(' '), expected.toHex(' '));
    // Checking the constant as well means a version change fails here and not only at the first
    // two archive bytes.
    EXPECT_EQ(PROGRAM_VERSION, 152);

    // The same bytes read back give the same job.
    CKestrovaDoc reread;
    // Loading the expected bytes into a fresh document and storing them again must give identical
    // bytes, so every field that is written must also be read back.
    CArchive archive = CArchive::ForLoading(expected);
    reread.Serialize(archive);
    EXPECT_EQ(JobArchive(reread), expected);
}

TEST_F(Doc, SerializingDocumentIsKnownOnlyWhileAnArchiveRuns)
{
    CKestrovaDoc doc;
    // GetSerializingDoc is null before a store and is null again after Serialize returns.
    EXPECT_EQ(GetSerializingDoc(), nullptr);
    JobArchive(doc);
    EXPECT_EQ(GetSerializingDoc(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Operations on the selection of every layer.

class DocSelection : public JobTest {
protected:
    // The same tag goes to every selection call and to Select in these tests.
    static constexpr std::uint16_t TAG = 7;

    void SetUp() override
    {
        JobTest::SetUp();
        // Three horizontal lines, each 10 long: Part at y = 0, vector at y = 5 and temp at y = 10.
        // By the default layer table, Part and temp are pickable and vector is not.
        m_partLine = AddLine(PartLayer(m_doc), 0, 0, 10, 0);
        m_vectorLine = AddLine(*m_doc.GetVectorLayer(), 0, 5, 10, 5); // not pickable
        m_tempLine = AddLine(*m_doc.GetTempLayer(), 0, 10, 10, 10);
    }

    CKestrovaDoc m_doc;
    CEntity* m_partLine = nullptr;
    CEntity* m_vectorLine = nullptr;
    CEntity* m_tempLine = nullptr;
};

TEST_F(DocSelection, SelectAllTakesPickableLayersOnly)
{
    m_doc.SelectAll(TAG, true);
    EntityPtrArray selected;
    EXPECT_EQ(m_doc.GetSelectedEntities(TAG, &selected), 2);
    // The vector layer is skipped. The result order, temp before Part, follows the layer indexes 2
    // and 3.
    EXPECT_EQ(selected, (EntityPtrArray{m_tempLine, m_partLine}));
    m_doc.SelectAll(TAG, false);
    EXPECT_EQ(m_doc.GetSelectedEntities(TAG), 0);
}

TEST_F(DocSelection, WindowWithCoincidingCornersSelectsNothing)
{
    // A window whose corners coincide selects nothing. The window from (-1, -1) to (11, 11) holds
    // all three lines, but only the two on pickable layers count.
    EXPECT_EQ(m_doc.SelectInWindow(TAG, CPoint2D(-1, -1), CPoint2D(-1, -1)), 0);
    EXPECT_EQ(m_doc.SelectInWindow(TAG, CPoint2D(-1, -1), CPoint2D(11, 11)), 2);
    EXPECT_TRUE(m_partLine->IsSelected());
    EXPECT_FALSE(m_vectorLine->IsSelected());
}

TEST_F(DocSelection, MovingByNothingLeavesTheDocumentUnmodified)
{
    m_doc.SelectAll(TAG, true);
    // A zero move is treated as no change, so the modified flag stays clear.
    m_doc.MoveSelected(TAG, 0.0, 0.0);
    EXPECT_FALSE(m_doc.IsModified());
    m_doc.MoveSelected(TAG, 0.1, 0.0);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_DOUBLE_EQ(m_partLine->GetExtents().xmin, 0.1);
    // The vector line was never selected, so it stays at x = 0.
    EXPECT_DOUBLE_EQ(m_vectorLine->GetExtents().xmin, 0.0);
}

TEST_F(DocSelection, DeleteOnALockedLayerKeepsTheEntitiesButMarksModified)
{
    PartLayer(m_doc).SetLocked(true);
    m_partLine->Select(true, TAG);
    // On a locked layer the count of 1 and the modified mark come back, yet the layer keeps its
    // entity.
    EXPECT_EQ(m_doc.DeleteSelected(TAG), 1);
    EXPECT_EQ(PartLayer(m_doc).GetCount(), 1);
    EXPECT_TRUE(m_doc.IsModified());

    PartLayer(m_doc).SetLocked(false);
    // The entity is still selected from before, so this call deletes it without selecting it
    // again, leaving the vector and temp lines.
    m_doc.DeleteSelected(TAG);
    EXPECT_EQ(PartLayer(m_doc).GetCount(), 0);
    EXPECT_EQ(m_doc.GetEntityCount(), 2);
}

TEST_F(DocSelection, UnionOfEntityExtentsGrowsTheGivenBox)
{
    CBox2D box(20, 20, 30, 30);
    // The extents are added to the box passed in, not to an empty one: the lines add x down to 0
    // and y down to -1, while the box's own 30s remain as the maxima.
    CKestrovaDoc::UnionEntityExtents(box, {m_partLine, m_tempLine});
    EXPECT_DOUBLE_EQ(box.xmin, 0.0);
    EXPECT_DOUBLE_EQ(box.ymin, -1.0); // a horizontal line's extents are 2 mm high
    EXPECT_DOUBLE_EQ(box.xmax, 30.0);
    EXPECT_DOUBLE_EQ(box.ymax, 30.0);
}

// ---------------------------------------------------------------------------------------
// Intersection snap.

class RecordingCollector : public CSnapCollector {
public:
    explicit RecordingCollector(const CPoint2D& cursor) : m_cursor(cursor) {}
    CPoint2D GetCursorPoint() const override { return m_cursor; }
    // Records every offer and always accepts it, so each point the document offers appears in
    // order.
    bool Offer(const CPoint2D& point, int kind) override
    {
        offers.emplace_back(point, kind);
        return true;
    }
    std::vector<std::pair<CPoint2D, int>> offers;

private:
    CPoint2D m_cursor;
};

class IntersectionSnap : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // This line lies along the x axis through the cursor, so any vertical line added crosses
        // it at (x, 0).
        AddLine(PartLayer(m_doc), -50, 0, 50, 0); // under the cursor at the origin
    }
    // The snap with the cursor at the origin and Part as the current layer.
    std::vector<std::pair<CPoint2D, int>> Snap(int expected)
    {
        RecordingCollector collector(CPoint2D(0, 0));
        // The returned count is checked against expected, and the recorded offers are handed back
        // for further checks.
        EXPECT_EQ(m_doc.FindIntersectionSnap(m_doc.GetPartLayerIndex(), collector), expected);
        return collector.offers;
    }
    CKestrovaDoc m_doc;
};

TEST_F(IntersectionSnap, OffersNothingWithoutACrossing)
{
    AddLine(PartLayer(m_doc), -50, 3, 50, 3);
    EXPECT_TRUE(Snap(0).empty());
    // Crossings on locked or unpickable layers do not count.
    AddLine(*m_doc.GetVectorLayer(), 2, -10, 2, 10);
    m_doc.GetTempLayer()->SetLocked(true);
    AddLine(*m_doc.GetTempLayer(), 3, -10, 3, 10);
    EXPECT_TRUE(Snap(0).empty());
}

TEST_F(IntersectionSnap, NearestCrossingOnAnyLayerWinsAndTheLaterOfEqualOnes)
{
    AddLine(PartLayer(m_doc), 8, -10, 8, 10);
    AddLine(*m_doc.GetTempLayer(), -5, -10, -5, 10);
    AddLine(PartLayer(m_doc), 5, -10, 5, 10);
    // The temporary layer comes first, so the crossing at x = 5 is the later one.
    auto offers = Snap(1);
    // Of the three crossings, at x = 8, -5 and 5, only one is offered. -5 and 5 are both 5 away
    // from the cursor.
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0].first.IsEqual(CPoint2D(5, 0)));
    EXPECT_EQ(offers[0].second, SNAP_INTERSECTION);
}

// ---------------------------------------------------------------------------------------
// File Properties.

// Edits the records it is given, as a user would, and ends with OK or Cancel; installed
// while it lives.
class ScriptedPropertiesEditor : public IJobPropertiesEditor {
public:
    // The constructor installs this editor globally and keeps the previous one; the destructor
    // puts it back, so scoped editors nest and the fixture's state survives.
    explicit ScriptedPropertiesEditor(bool confirm) : m_confirm(confirm), m_previous(SetJobPropertiesEditor(this)) {}
    ~ScriptedPropertiesEditor() override { SetJobPropertiesEditor(m_previous); }

    // Always makes the same two edits and then returns the confirm flag given at construction;
    // calls counts how often it ran.
    bool EditJobProperties(CJobInfo& job, CPartInfo& part) override
    {
        ++calls;
        job.SetCustomerName(QStringLiteral("Tamberu"));
        part.SetQuantity(7);
        return m_confirm;
    }

    int calls = 0;

private:
    bool m_confirm;
    IJobPropertiesEditor* m_previous;
};

TEST_F(Doc, PropertiesTakeTheEditedRecordsOnlyWithOk)
{
    CKestrovaDoc doc;
    // This snapshot of the archive lets Cancel be checked byte for byte.
    const QByteArray before = JobArchive(doc);
    {
        ScriptedPropertiesEditor cancel(false);
        doc.OnFileProperties();
        EXPECT_EQ(cancel.calls, 1);
        // A direct call under the Cancel editor also returns 0.
        EXPECT_EQ(doc.EditJobProperties(), 0);
    }
    EXPECT_EQ(JobArchive(doc), before) << "what the editor typed before Cancel is dropped";
    EXPECT_FALSE(doc.IsModified());

    // This editor stays installed until the test ends, so the later direct call uses it too.
    ScriptedPropertiesEditor ok(true);
    doc.OnFileProperties();
    EXPECT_EQ(ok.calls, 1);
    EXPECT_EQ(doc.GetJobInfo().GetCustomerName(), QStringLiteral("Tamberu"));
    EXPECT_EQ(doc.GetPartInfo().GetQuantity(), 7);
    EXPECT_TRUE(doc.IsModified());
    // An accepted edit is recorded as an undo step.
    EXPECT_TRUE(doc.GetUndoManager().CanUndo());
    // OK on the records as they are changes nothing: no step, and the mark as it was.
    doc.GetUndoManager().Clear();
    doc.SetModifiedFlag(false);
    // The editor writes values the records already hold, so the call returns 1 yet adds no step
    // and leaves the flag clear.
    EXPECT_EQ(doc.EditJobProperties(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.GetUndoManager().CanUndo());
}

TEST_F(Doc, PropertiesWithoutAnEditorDoNothing)
{
    CKestrovaDoc doc;
    const QByteArray before = JobArchive(doc);
    doc.OnFileProperties();
    // With no editor installed, the call returns 0 and the archive is unchanged.
    EXPECT_EQ(doc.EditJobProperties(), 0);
    EXPECT_EQ(JobArchive(doc), before);
    EXPECT_FALSE(doc.IsModified());
}

// ---------------------------------------------------------------------------------------
// Reference points.

class DocReference : public JobTest {
protected:
    // The corner markers on the picture layer as (marker id, point).
    std::vector<std::pair<int, CPoint2D>> Markers() const
    {
        // Collects the marker entities of the picture layer in layer order as (marker id,
        // reference point); the picture itself is skipped.
        std::vector<std::pair<int, CPoint2D>> markers;
        for (const auto& entity : m_doc.GetPictureLayer()->GetEntities()) {
            if (entity->GetKind() == KIND_MARKER)
                markers.emplace_back(static_cast<const CEntMarker&>(*entity).GetMarkerId(), entity->GetRefPoint());
        }
        return markers;
    }
    // A default-constructed picture entity is enough for picking to be allowed.
    void AddPicture() { m_doc.GetPictureLayer()->AddEntity(std::make_unique<CEntPicture>()); }

    CKestrovaDoc m_doc;
};

TEST_F(DocReference, SettingACornerAddsItsMarkerOnce)
{
    // Setting a corner that is not yet set returns 1, adds its marker and marks the document
    // modified.
    EXPECT_EQ(m_doc.SetReferencePoint(2, CPoint2D(40, 5)), 1);
    EXPECT_TRUE(m_doc.IsModified());
    // The rectangle keeps the first point; no second marker may appear.
    EXPECT_EQ(m_doc.SetReferencePoint(2, CPoint2D(41, 6)), 0);
    ASSERT_EQ(Markers().size(), 1u);
    // Corner 2's marker has id 7; corner 1's has id 6 in the repick test.
    EXPECT_EQ(Markers()[0].first, 7);
    EXPECT_DOUBLE_EQ(Markers()[0].second.x, 40.0);
    EXPECT_DOUBLE_EQ(m_doc.GetRefRect().GetPoint(2).x, 40.0);
}

TEST_F(DocReference, PickingNeedsAPictureAndAnUndefinedRectangle)
{
    EXPECT_EQ(m_doc.CanPickReferencePoint(0), 0);
    // Without a picture the refusal shows IDS_ADD_PICTURE_FIRST.
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_ADD_PICTURE_FIRST});

    AddPicture();
    EXPECT_EQ(m_doc.CanPickReferencePoint(0), 1);
    for (int corner = 0; corner < 4; ++corner)
        m_doc.SetReferencePoint(corner, CPoint2D(corner * 200.0, corner * 100.0));
    // Here the four corners together with a named size make the rectangle defined.
    m_doc.GetRefRect().SetSize(QStringLiteral("A4"), 297.0, 210.0);
    ASSERT_TRUE(m_doc.IsReferenceDefined());
    EXPECT_EQ(m_doc.CanPickReferencePoint(1), 0);
    // Once the rectangle is defined, picking is refused without a new message.
    EXPECT_EQ(m_messages.Ids().size(), 1u); // refused without a word
}

TEST_F(DocReference, RepickingACornerAsksAndRemovesOnlyItsMarker)
{
    AddPicture();
    CountingView view;
    m_doc.AddView(&view);
    m_doc.SetReferencePoint(1, CPoint2D(0, 0));
    m_doc.SetReferencePoint(2, CPoint2D(100, 0));
    {
        // The recorder answers the question with No: the corner and both markers stay, and no
        // redraw is asked for.
        MessageRecorder answers({IDNO});
        EXPECT_EQ(m_doc.CanPickReferencePoint(2), 0);
        EXPECT_EQ(answers.Ids(), std::vector<int>{IDS_REFERENCE_ALREADY_DEFINED});
    }
    EXPECT_EQ(Markers().size(), 2u);
    EXPECT_EQ(view.invalidated, 0);
    {
        MessageRecorder answers({IDYES});
        // Yes clears corner 2, removes only marker 7 and asks for one redraw.
        EXPECT_EQ(m_doc.CanPickReferencePoint(2), 1);
    }
    EXPECT_FALSE(m_doc.GetRefRect().IsPointSet(2));
    ASSERT_EQ(Markers().size(), 1u);
    EXPECT_EQ(Markers()[0].first, 6);
    EXPECT_EQ(view.invalidated, 1);
    // The picture layer now holds the picture and corner 1's marker.
    EXPECT_EQ(m_doc.GetPictureLayer()->GetCount(), 2); // the picture stays

    // Corner 2 is unset again, so setting it returns 1 and adds a new marker.
    EXPECT_EQ(m_doc.SetReferencePoint(2, CPoint2D(110, 2)), 1);
    EXPECT_EQ(Markers().size(), 2u);
    m_doc.RemoveView(&view);
    EXPECT_EQ(m_doc.GetFirstView(), nullptr);
}

TEST_F(DocReference, CornerOrderCountsTheSixTests)
{
    struct Case {
        const char* name;
        // The fields are in corner index order 0 to 3, as the points array below uses them.
        CPoint2D topLeft, bottomLeft, bottomRight, topRight;
        bool inOrder;
    };
    const Case cases[] = {
        {"upright", {0, 100}, {0, 0}, {200, 0}, {200, 100}, true},
        // Turned a little: the top-left corner lies lower than the top-right one.
        {"rotated", {10, 90}, {0, 0}, {190, -10}, {200, 100}, true},
        {"left and right swapped", {200, 100}, {200, 0}, {0, 0}, {0, 100}, false},
        {"bottom above top", {0, 0}, {0, 100}, {200, 100}, {200, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKestrovaDoc doc;
        const CPoint2D points[] = {c.topLeft, c.bottomLeft, c.bottomRight, c.topRight};
        for (int corner = 0; corner < 4; ++corner)
            doc.SetReferencePoint(corner, points[corner]);
        MessageRecorder answers({IDYES});
        // In-order corners pass with no question. Out-of-order ones ask once, and the answer Yes
        // makes the check return 0.
        EXPECT_EQ(doc.CheckReferencePointOrder(true), c.inOrder ? 1 : 0);
        EXPECT_EQ(answers.Ids().size(), c.inOrder ? 0u : 1u);
        // With false, every case returns 1.
        EXPECT_EQ(doc.CheckReferencePointOrder(false), 1);
    }
    CKestrovaDoc doc;
    // Only corners 0 and 3 are set, with left and right swapped. The order question is still
    // asked, and the answer No makes the check return 1.
    doc.SetReferencePoint(0, CPoint2D(200, 100));
    doc.SetReferencePoint(3, CPoint2D(0, 100));
    MessageRecorder answers({IDNO});
    EXPECT_EQ(doc.CheckReferencePointOrder(true), 1);
    EXPECT_EQ(answers.Ids(), std::vector<int>{IDS_REFERENCE_ORDER_INCORRECT});
}

} // namespace
