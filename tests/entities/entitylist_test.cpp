/*
 * Tests how entity lists are stored and loaded through CArchive and through files on disk.
 * LineAndArc, Stored and ExpectLineThenArc supply a shared two-entity list, its bytes, and a check
 * on a loaded copy; the expected bytes come from LineAndArcListEntries in the shared header. The
 * tests cover exact byte layouts, unknown kinds, short, cut or mismatched data, and lists too long
 * to store. They show that a failed load leaves the caller's list as it was and that a failed file
 * write leaves the old file in place. Other tests cover the factory, clones, selection and the
 * extents grown while loading.
 */
#include "entities/entitylist.h"

#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/layer.h"
#include "entitytest.h"
#include "support/testdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cstring>
#include <vector>

namespace {

using EntityListTest = EntityTest;

// A line from (0, 0) to (10, 0) and a half circle of radius 5 about the origin; their stored
// records are the bytes LineAndArcListEntries gives.
EntityList LineAndArc()
{
    EntityList entities;
    entities.push_back(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 0)));
    entities.push_back(std::make_unique<CEntArc>(CArc2D(CPoint2D(0, 0), 5.0, 0.0, 180.0)));
    return entities;
}

QByteArray Stored(EntityList& entities)
{
    CArchive out = CArchive::ForStoring();
    SerializeEntityList(out, entities);
    return out.Data();
}

// Loaded entities must have no layer and no selection, whatever the stored originals had.
void ExpectLineThenArc(const EntityList& entities)
{
    ASSERT_EQ(entities.size(), 2u);
    auto* line = dynamic_cast<CEntLine*>(entities[0].get());
    auto* arc = dynamic_cast<CEntArc*>(entities[1].get());
    ASSERT_NE(line, nullptr);
    ASSERT_NE(arc, nullptr);
    ExpectNear(line->GetLine().GetEndPoint(), CPoint2D(10, 0));
    // The angle is compared exactly, so 180 must pass through storing and loading with no
    // rounding.
    EXPECT_EQ(arc->GetArc().GetIncludedAngle(), 180.0);
    for (const auto& entity : entities) {
        EXPECT_EQ(entity->GetLayer(), nullptr);
        EXPECT_FALSE(entity->IsSelected());
    }
}

TEST_F(EntityListTest, EmptyListIsAZeroCount)
{
    EntityList none;
    // An empty list stores as a two-byte count of zero and nothing else.
    EXPECT_EQ(Stored(none), HexBytes("0000"));
    CArchive in = CArchive::ForLoading(HexBytes("0000"));
    EntityList loaded = LineAndArc();
    // The target already holds two entities, so an empty list after loading shows that loading
    // replaces the list's content instead of adding to it.
    SerializeEntityList(in, loaded);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(EntityListTest, GoldenListOfALineAndAnArc)
{
    EntityList entities = LineAndArc();
    entities[0]->Select(true, 3); // the selection is never stored
    const QByteArray expected = HexBytes("0200") + LineAndArcListEntries();
    EXPECT_EQ(Stored(entities), expected);

    CArchive in = CArchive::ForLoading(expected);
    EntityList loaded;
    SerializeEntityList(in, loaded);
    // Nothing may be left over, so the loader reads exactly the bytes the records take.
    EXPECT_EQ(in.Remaining(), 0);
    ExpectLineThenArc(loaded);
}

TEST_F(EntityListTest, KindsWithoutAClassFailTheLoadAndChangeNothing)
{
    // Each case writes one valid line record and then a second record whose kind has no class. The
    // failure therefore comes after part of the list has loaded, and the caller's old line and arc
    // must still be there.
    for (const std::uint16_t kind : {0, 8, 12, 13, 0xFFFF}) {
        CArchive out = CArchive::ForStoring();
        out << std::uint16_t(2) << KIND_LINE;
        CEntLine(CPoint2D(0, 0), CPoint2D(1, 1)).Serialize(out);
        out << kind << kind;
        // The zero padding means the load cannot run out of bytes, so the exception comes from the
        // unknown kind.
        CArchive in = CArchive::ForLoading(out.Data() + QByteArray(200, '\0'));
        EntityList entities = LineAndArc();
        EXPECT_THROW(SerializeEntityList(in, entities), CArchiveException) << kind;
        ExpectLineThenArc(entities);
    }
}

TEST_F(EntityListTest, ShortDataFailsWithoutReservingForTheCount)
{
    const QByteArray whole = HexBytes("0200") + LineAndArcListEntries();
    // The cases are a count of 65535 with no records, a full list missing its last byte, and a
    // single byte that is not a whole count; each must throw and leave the list empty.
    for (const QByteArray& bytes : {HexBytes("FFFF"), whole.left(whole.size() - 1), whole.left(1)}) {
        CArchive in = CArchive::ForLoading(bytes);
        EntityList entities;
        EXPECT_THROW(SerializeEntityList(in, entities), CArchiveException);
        EXPECT_TRUE(entities.empty());
    }
}

// A list of one line record from (0, 0) to (10, 0) of colour 5, whose name and property
// values (their count first) are given as stored.
QByteArray OneLineList(const char* name, const char* values)
{
    return HexBytes("0100 0200 0200") + HexBytes(name)
           + HexBytes("0000000000002440 0000000000000040 0000000000000000 0000000000000000"
                      "0000000000000000 000000000000F0BF 05000000 FFFFFFFF FFFFFFFF")
           + HexBytes(values) + HexBytes("0000000000000000 0000000000000000 0000000000002440 0000000000000000");
}

// Nearly every record has no name and an empty value for every attribute, and loads at
// once; every other record loads as it always did.
TEST_F(EntityListTest, RecordsWithAndWithoutNamesAndValuesLoadAsStored)
{
    const QString none;
    const struct {
        const char* name;
        const char* values;
        QString loadedName;
        QStringList loadedValues;
    } cases[] = {
        {"FFFEFF00", "02000000 FFFEFF00 FFFEFF00", none, {none, none}},
        {"FFFEFF01 4100", "02000000 FFFEFF00 FFFEFF00", QStringLiteral("A"), {none, none}},
        {"FFFEFF00", "02000000 FFFEFF00 FFFEFF01 3700", none, {none, QStringLiteral("7")}},
        {"FFFEFF00", "03000000 FFFEFF00 FFFEFF00 FFFEFF00", none, {none, none, none}},
        {"FFFEFF00", "01000000 FFFEFF00", none, {none, none}},
        {"FFFEFF00", "00000000", none, {none, none}},
    };
    // Each case pairs the stored name and attribute values with what loading must give. A stored
    // value count of one or zero still loads as two empty values, while three stored values load
    // as three.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.values);
        CArchive in = CArchive::ForLoading(OneLineList(c.name, c.values));
        EntityList loaded;
        SerializeEntityList(in, loaded);
        // Every case must use up the whole record, so a different value count must not shift the
        // reading of the line's geometry that follows.
        EXPECT_EQ(in.Remaining(), 0);
        ASSERT_EQ(loaded.size(), 1u);
        const auto* line = dynamic_cast<const CEntLine*>(loaded[0].get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetName(), c.loadedName);
        EXPECT_EQ(line->GetProp().GetAttributeValues(), c.loadedValues);
        EXPECT_EQ(line->GetProp().GetColor(), 5);
        // The line lies on y = 0, so this -1 can only come from the stored extents origin, not
        // from the geometry.
        EXPECT_EQ(line->GetExtents().ymin, -1.0);
        ExpectNear(line->GetLine().GetEndPoint(), CPoint2D(10, 0));
    }
}

// A list of plain line records that store these extents (origin x, y, width, height): the
// numbers a job loads the lines with, whatever their geometry.
QByteArray LinesStoringExtents(const std::vector<std::array<double, 4>>& extents)
{
    CArchive out = CArchive::ForStoring();
    out << std::uint16_t(extents.size());
    for (const auto& [x, y, width, height] : extents) {
        // The fields follow the order of the line records in LineAndArcListEntries: list kind,
        // kind, empty name, width and height, then (x, y) as both the reference point and the
        // extents origin.
        out << KIND_LINE << KIND_LINE << QString() << width << height << x << y << x << y;
        // The default property: three -1 words, an attribute count of 2 and two empty values.
        out << std::int32_t(-1) << std::int32_t(-1) << std::int32_t(-1) << std::int32_t(2) << QString() << QString();
        // The geometry is a unit segment from (x, y), which does not match the stored width and
        // height, so any agreement below comes from the stored numbers.
        out << x << y << x + 1.0 << y;
    }
    return out.Data();
}

// Loading grows the caller's box exactly as adding each loaded entity's extents would,
// also where a box that only looked as if it had a size (extents not computed) closes to
// nothing again and the next entity's extents replace it.
TEST_F(EntityListTest, LoadingGrowsTheExtentsAsAddingEachEntityWould)
{
    struct Case {
        const char* name;
        CBox2D start;
        std::vector<std::array<double, 4>> extents;
    };
    const Case cases[] = {
        {"a point, then boxes", CBox2D(), {{3, 3, 0, 0}, {0, 0, 2, 1}, {-4, 1, 1, 1}, {0, 9, 0, 0}}},
        {"a box that the caller has", CBox2D(-10, -10, -9, -9), {{0, 0, 2, 1}, {1, 1, 0, 0}}},
        {"extents not computed, then a point that closes the box", CBox2D(), {{0, 0, -1, -1}, {0, 0, 0, 0}, {5, 5, 2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchive in = CArchive::ForLoading(LinesStoringExtents(c.extents));
        CBox2D loaded = c.start;
        // The expected box is not written out: the same start box grown with AddEntityArrayExtents
        // over the loaded entities must come out equal in each of its four bounds.
        const EntityList entities = LoadEntityList(in, nullptr, &loaded);
        ASSERT_EQ(entities.size(), c.extents.size());
        CBox2D added = c.start;
        AddEntityArrayExtents(added, entities);
        EXPECT_EQ(loaded.xmin, added.xmin);
        EXPECT_EQ(loaded.ymin, added.ymin);
        EXPECT_EQ(loaded.xmax, added.xmax);
        EXPECT_EQ(loaded.ymax, added.ymax);
    }
}

TEST_F(EntityListTest, RecordOfAnotherKindThanTheListAnnouncesFailsTheLoad)
{
    QByteArray arcAnnounced = OneLineList("FFFEFF00", "02000000 FFFEFF00 FFFEFF00");
    arcAnnounced[2] = char(KIND_ARC); // the list's kind word, not the record's
    // The zero padding rules out running out of bytes, so the cause checked below can only come
    // from the kind mismatch.
    CArchive in = CArchive::ForLoading(arcAnnounced + QByteArray(64, '\0'));
    EntityList entities = LineAndArc();
    try {
        SerializeEntityList(in, entities);
        ADD_FAILURE() << "a line record loaded as an arc";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::badData);
    }
    ExpectLineThenArc(entities);
}

TEST_F(EntityListTest, ListCutAnywhereFailsTheLoadAtItsEnd)
{
    const QByteArray whole = HexBytes("0200") + LineAndArcListEntries();
    // Every shorter prefix is tried, from empty up to one byte short, and each must fail with
    // endOfFile, not some other cause.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        CArchive in = CArchive::ForLoading(whole.left(size));
        EntityList entities;
        try {
            SerializeEntityList(in, entities);
            ADD_FAILURE() << "a list cut at " << size << " bytes loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), CArchiveException::endOfFile) << size;
        }
    }
}

// A reader's source comes into a window piece by piece, and records run across the
// pieces' borders at every offset.
TEST_F(EntityListTest, LongListFromAReaderLoadsWhole)
{
    EntityList entities;
    // Arcs every third entry and a name every thousandth give records of different lengths, so the
    // borders between pieces fall at many offsets within records.
    for (int i = 0; i < 20000; ++i) {
        if (i % 3 == 0)
            entities.push_back(std::make_unique<CEntArc>(CArc2D(CPoint2D(i, -i), 1.0 + i % 7, 10.0, 90.0)));
        else
            entities.push_back(std::make_unique<CEntLine>(CPoint2D(i, 1), CPoint2D(2, i)));
        if (i % 1000 == 0)
            entities.back()->SetName(QStringLiteral("n%1").arg(i));
    }
    const QByteArray stored = Stored(entities);
    // At least three full pieces make sure the load crosses several piece borders.
    ASSERT_GT(stored.size(), 3 * CArchive::READ_PIECE);
    qsizetype at = 0;
    CArchive in = CArchive::ForLoadingFrom(
        [&](char* bytes, qsizetype count) {
            std::memcpy(bytes, stored.constData() + at, std::size_t(count));
            at += count;
            return true;
        },
        stored.size());
    EntityList loaded;
    SerializeEntityList(in, loaded);
    EXPECT_EQ(in.Remaining(), 0);
    // Storing what was loaded must give the original bytes, so no record split across a border was
    // misread.
    EXPECT_EQ(Stored(loaded), stored);
}

TEST_F(EntityListTest, MoreThan65535EntitiesAreRefusedBeforeWriting)
{
    EntityList entities;
    // Plain CEntity objects are enough, since the count is refused before any record is written.
    for (int i = 0; i < 65536; ++i)
        entities.push_back(std::make_unique<CEntity>(KIND_LINE));
    CArchive out = CArchive::ForStoring();
    EXPECT_THROW(SerializeEntityList(out, entities), CArchiveException);
    EXPECT_TRUE(out.Data().isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clp.prj"));
    EntityList previous = LineAndArc();
    // An existing file is written first so that the failed write below can be shown to leave it as
    // it was.
    ASSERT_TRUE(SerializeEntityFile(path, previous, false));
    const QByteArray before = FileBytes(path);
    EXPECT_THROW(SerializeEntityFile(path, entities, false), CArchiveException);
    EXPECT_EQ(FileBytes(path), before);

    // 65535 entities fit: the count is written as FFFF, the largest 16-bit value.
    entities.pop_back();
    CArchive fits = CArchive::ForStoring();
    SerializeEntityList(fits, entities);
    EXPECT_EQ(fits.Data().left(2), HexBytes("FFFF"));
}

TEST_F(EntityListTest, ClipboardFileHoldsTheListAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clp.prj"));
    EntityList entities = LineAndArc();
    EntityPtrArray selected{entities[0].get(), entities[1].get()};
    // StoreEntityFile writes the entities behind the given pointers, and the file holds only the
    // count and the records, with nothing before or after.
    ASSERT_EQ(StoreEntityFile(path, selected), FileWriteStatus::ok);
    EXPECT_EQ(FileBytes(path), HexBytes("0200") + LineAndArcListEntries());

    EntityList pasted;
    // The true flag loads from the file into the list, and false stores the list into it.
    ASSERT_TRUE(SerializeEntityFile(path, pasted, true));
    ExpectLineThenArc(pasted);

    // Writing again replaces the content.
    EntityList one;
    one.push_back(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(1, 0)));
    ASSERT_TRUE(SerializeEntityFile(path, one, false));
    ASSERT_TRUE(SerializeEntityFile(path, pasted, true));
    // Loading the one-entity file into a list that held two leaves one, so loading replaces the
    // list's content.
    EXPECT_EQ(pasted.size(), 1u);
}

// The clipboard file is written under another name and renamed over its own: a link
// placed at its name is replaced, and the file it points to stays as it was.
TEST_F(EntityListTest, ClipboardFileReplacesALinkAtItsNameInsteadOfWritingThroughIt)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("settings.ini"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me\n");
    }
    const QString path = dir.filePath(QStringLiteral("clp.prj"));
    ASSERT_TRUE(QFile::link(victim, path));
    EntityList entities = LineAndArc();
    ASSERT_TRUE(SerializeEntityFile(path, entities, false));
    EXPECT_EQ(FileBytes(victim), QByteArray("keep me\n"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(FileBytes(path), HexBytes("0200") + LineAndArcListEntries());
    // Only the target file and the new clipboard file remain, so no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);

    // A write that fails leaves the file and no temporary one.
    EntityList tooMany;
    // One entity more than MAX_ENTITY_LIST_COUNT, so the store is refused.
    for (int i = 0; i <= MAX_ENTITY_LIST_COUNT; ++i)
        tooMany.push_back(std::make_unique<CEntity>(KIND_LINE));
    EXPECT_THROW(SerializeEntityFile(path, tooMany, false), CArchiveException);
    EXPECT_EQ(FileBytes(path), HexBytes("0200") + LineAndArcListEntries());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

TEST_F(EntityListTest, FilesThatCannotBeOpened)
{
    QTemporaryDir dir;
    EntityList entities;
    // Loading from a missing file and storing into a folder that does not exist both return false,
    // and neither touches the list.
    EXPECT_FALSE(SerializeEntityFile(dir.filePath(QStringLiteral("missing.prj")), entities, true));
    EXPECT_FALSE(SerializeEntityFile(dir.filePath(QStringLiteral("no/folder/clp.prj")), entities, false));
    EXPECT_TRUE(entities.empty());
}

TEST_F(EntityListTest, FactoryAndClones)
{
    EXPECT_NE(dynamic_cast<CEntLine*>(CreateEntity(KIND_LINE).get()), nullptr);
    EXPECT_NE(dynamic_cast<CEntArc*>(CreateEntity(KIND_ARC).get()), nullptr);
    // -1 is tried along with the codes that have no class; every one of them gives null.
    for (const int kind : {0, 8, 12, 13, -1})
        EXPECT_EQ(CreateEntity(kind), nullptr) << kind;

    EXPECT_EQ(CloneEntity(BoxEntity(KIND_PICTURE, CBox2D(0, 0, 1, 1))), nullptr);
    const CEntArc arc(CArc2D(CPoint2D(1, 1), 2.0));
    const std::unique_ptr<CEntity> copy = CloneEntity(arc);
    ASSERT_NE(dynamic_cast<CEntArc*>(copy.get()), nullptr);
    // The clone must be a separate object, not the original returned again.
    EXPECT_NE(copy.get(), &arc);
    // StoredBytes takes a non-const reference, hence the cast on the const original.
    EXPECT_EQ(StoredBytes(*copy), StoredBytes(const_cast<CEntArc&>(arc)));
}

TEST_F(EntityListTest, SelectEntityArrayCountsOnlySelections)
{
    EntityList entities = LineAndArc();
    const EntityPtrArray pointers{entities[0].get(), entities[1].get()};
    // The return value counts the entities that are selected after the call: 2 when selecting both
    // and 0 when clearing them.
    EXPECT_EQ(SelectEntityArray(pointers, true, 4), 2);
    EXPECT_TRUE(entities[1]->IsSelected());
    EXPECT_EQ(SelectEntityArray(pointers, false, 4), 0);
    EXPECT_FALSE(entities[0]->IsSelected());
}

} // namespace
