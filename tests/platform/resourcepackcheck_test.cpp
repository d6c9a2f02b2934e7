#include "platform/filelimits.h"
#include "platform/resourcepackcheck.h"
#include "platform/resources.h"
#include "support/packdamage.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

void Append16(QByteArray& bytes, quint16 value)
{
    bytes.resize(bytes.size() + 2);
    qToBigEndian(value, bytes.data() + bytes.size() - 2);
}

void Append32(QByteArray& bytes, quint32 value)
{
    bytes.resize(bytes.size() + 4);
    qToBigEndian(value, bytes.data() + bytes.size() - 4);
}

// An entry of a folder in format version 2: its name's offset, the folder flag, its child
// count and first child, and the time of its last change.
void AppendFolder(QByteArray& bytes, quint32 count, quint32 first)
{
    Append32(bytes, 0);
    Append16(bytes, 0x02);
    Append32(bytes, count);
    Append32(bytes, first);
    bytes.append(8, '\0');
}

// A pack of format version 2 whose root holds count empty folders, all of the name "a":
// the header, no data, the one name, then the tree.
QByteArray FoldersOfOneName(quint32 count)
{
    QByteArray pack("qres");
    for (const quint32 field : {2u, 20u + 8u, 20u, 20u}) // version, tree, data, names
        Append32(pack, field);
    Append16(pack, 1);
    Append32(pack, qt_hash(u"a"));
    Append16(pack, u'a');
    AppendFolder(pack, count, 1);
    for (quint32 folder = 0; folder < count; ++folder)
        AppendFolder(pack, 0, 0);
    return pack;
}

// Every format version and compression the resource compiler writes passes the check.
TEST(ResourcePackCheck, PassesEveryFormatTheResourceCompilerWrites)
{
    for (const QStringList& format : EveryPackFormat()) {
        SCOPED_TRACE(format.join(u' ').toStdString());
        const QByteArray pack = SamplePack(format);
        ASSERT_FALSE(pack.isEmpty()) << "the resource compiler wrote no pack";
        EXPECT_EQ(CheckResourcePack(pack, LANGUAGE_PACK_LIMITS).fault, ResourcePackFault::none);
    }
}

// A pack cut short, overwritten or made by hand is refused with what is wrong with it,
// among them those that crashed the resource system, held it in an endless loop or had
// it take gigabytes.
TEST(ResourcePackCheck, FindsWhatIsWrongWithADamagedPack)
{
    for (const PackDamage& damage : PackDamages()) {
        SCOPED_TRACE(damage.name);
        const QByteArray pack = DamagedPack(damage);
        ASSERT_FALSE(pack.isEmpty()) << "the resource compiler wrote no pack";
        EXPECT_EQ(CheckResourcePack(pack, LANGUAGE_PACK_LIMITS).fault, damage.fault);
    }
}

// The limit bounds the files together as they are unpacked, whether stored as they are or
// compressed: the sample pack's files fit a limit of their size, and not one a byte less.
TEST(ResourcePackCheck, TheFilesUnpackedMayFillTheLimitAndNoMore)
{
    qint64 unpacked = 0;
    for (const auto& [name, content] : SamplePackFiles())
        unpacked += content.size();
    for (const QStringList& format : EveryPackFormat()) {
        SCOPED_TRACE(format.join(u' ').toStdString());
        const QByteArray pack = SamplePack(format);
        ASSERT_FALSE(pack.isEmpty()) << "the resource compiler wrote no pack";
        ResourcePackLimits limits = LANGUAGE_PACK_LIMITS;
        limits.unpacked = unpacked;
        EXPECT_EQ(CheckResourcePack(pack, limits).fault, ResourcePackFault::none);
        --limits.unpacked;
        EXPECT_EQ(CheckResourcePack(pack, limits).fault, ResourcePackFault::unpacksTooLarge);
    }
}

// A table of a pack is parsed as the program parses it, stored as it is or compressed:
// one that is no JSON object (a comma after its last text, as hand-editing leaves it,
// dropped its texts without a word) or holds more than a table ever needs (millions of
// texts, or megabytes of whitespace, cost seconds and hundreds of megabytes at every
// start) is refused, with the table named and, for what is no JSON, what Qt's parser says.
TEST(ResourcePackCheck, FindsATableThatIsNoJsonObjectWithinTheLimits)
{
    for (const QStringList& format : EveryPackFormat()) {
        for (const PackTableDamage& damage : PackTableDamages()) {
            SCOPED_TRACE(format.join(u' ').toStdString() + ": " + damage.name);
            const QByteArray pack = PackWithStrings(damage.strings, format);
            ASSERT_FALSE(pack.isEmpty()) << "the resource compiler wrote no pack";
            const ResourcePackFinding finding = CheckResourcePack(pack, LANGUAGE_PACK_LIMITS);
            EXPECT_EQ(finding.fault, damage.finding.fault);
            EXPECT_EQ(finding.table, damage.finding.table);
            EXPECT_EQ(finding.jsonError, damage.finding.jsonError);
            EXPECT_EQ(finding.jsonOffset, damage.finding.jsonOffset);
        }
    }
}

// A table that fills each limit of a language pack's table: as many entries as a table may
// hold, one of them a text as long as a text may be, and whitespace up to the size of a
// table.
QByteArray FullestTable()
{
    QByteArray table = "{\"0\": \"" + QByteArray(MAX_LANGUAGE_PACK_TEXT_LENGTH, 'x') + '"';
    for (qint64 id = 1; id < MAX_LANGUAGE_PACK_TABLE_ENTRIES; ++id)
        table += ", \"" + QByteArray::number(id) + "\": \"\"";
    table += '}';
    return table.append(MAX_LANGUAGE_PACK_TABLE_SIZE - table.size(), ' ');
}

// A table may fill each limit, and each limit one less refuses it.
TEST(ResourcePackCheck, ATableMayFillEachLimitAndNoMore)
{
    const QByteArray pack = PackWithStrings(FullestTable());
    ASSERT_FALSE(pack.isEmpty()) << "the resource compiler wrote no pack";
    EXPECT_EQ(CheckResourcePack(pack, LANGUAGE_PACK_LIMITS).fault, ResourcePackFault::none);
    const std::vector<std::pair<qint64 ResourcePackLimits::*, ResourcePackFault>> limits = {
        {&ResourcePackLimits::tableSize, ResourcePackFault::tableTooLarge},
        {&ResourcePackLimits::tableEntries, ResourcePackFault::tableTooManyEntries},
        {&ResourcePackLimits::textLength, ResourcePackFault::tableTextTooLong},
    };
    for (const auto& [limit, fault] : limits) {
        ResourcePackLimits lower = LANGUAGE_PACK_LIMITS;
        --(lower.*limit);
        const ResourcePackFinding finding = CheckResourcePack(pack, lower);
        EXPECT_EQ(finding.fault, fault);
        EXPECT_EQ(finding.table, QStringLiteral("strings.json"));
    }
}

// The program reads its tables at the pack's root by their names: the files there whose
// names end in ".json" are tables, and no other file is parsed.
TEST(ResourcePackCheck, TheFilesAtTheRootNamedJsonAreTables)
{
    const QByteArray noJson = "{\"1\": \"un\",}";
    const std::map<QString, QByteArray> files = {{QStringLiteral("strings.json"), R"({"1": "un"})"},
                                                 {QStringLiteral("notes.txt"), noJson},
                                                 {QStringLiteral("bitmaps/notes.json"), noJson}};
    EXPECT_EQ(CheckResourcePack(PackOf(files), LANGUAGE_PACK_LIMITS).fault, ResourcePackFault::none);
    std::map<QString, QByteArray> withTable = files;
    withTable[QStringLiteral("menus.json")] = noJson;
    const ResourcePackFinding finding = CheckResourcePack(PackOf(withTable), LANGUAGE_PACK_LIMITS);
    EXPECT_EQ(finding.fault, ResourcePackFault::tableNotJson);
    EXPECT_EQ(finding.table, QStringLiteral("menus.json"));
}

// A pack's pictures are bounded by what they cost decoded, by the sizes their headers give:
// 13 toolbar strips of 5790 x 5790 pixels in a pack of a few kilobytes took every start 25
// seconds and 1.9 GB. Such a pack, a picture larger than one may be, pictures of more
// pixels together than a pack may hold, and a picture whose size cannot be read are
// refused, with the picture named.
TEST(ResourcePackCheck, FindsPicturesThatCostMoreThanAPackMayHold)
{
    for (const QStringList& format : {QStringList(), QStringList{QStringLiteral("--compress-algo"), QStringLiteral("zlib")}}) {
        for (const PackPictureDamage& damage : PackPictureDamages()) {
            SCOPED_TRACE(format.join(u' ').toStdString() + ": " + damage.name);
            const QByteArray pack = PackWithPictures(damage.pictures, format);
            ASSERT_FALSE(pack.isEmpty()) << "the resource compiler wrote no pack";
            const ResourcePackFinding finding = CheckResourcePack(pack, LANGUAGE_PACK_LIMITS);
            EXPECT_EQ(finding.fault, damage.finding.fault);
            EXPECT_EQ(finding.picture, damage.finding.picture);
        }
    }
}

// Pictures may fill each limit of pictures, and each limit one less refuses them: one as
// wide as a picture may be, the others of as many pixels as one may hold, all of them as
// many as all may hold together.
TEST(ResourcePackCheck, PicturesMayFillEachLimitAndNoMore)
{
    const int side = int(MAX_LANGUAGE_PACK_PICTURE_SIDE);
    std::map<QString, QByteArray> pictures = {
        {QStringLiteral("bitmaps/wide.png"), PngOfSize(side, int(MAX_LANGUAGE_PACK_PICTURE_PIXELS / side))}};
    for (qint64 filled = MAX_LANGUAGE_PACK_PICTURE_PIXELS; filled < MAX_LANGUAGE_PACK_PICTURES_PIXELS;
         filled += MAX_LANGUAGE_PACK_PICTURE_PIXELS)
        pictures[QStringLiteral("cursors/%1.png").arg(filled)] = PngOfSize(1024, 1024);
    ASSERT_EQ(MAX_LANGUAGE_PACK_PICTURE_PIXELS, 1024 * 1024);
    const QByteArray pack = PackWithPictures(pictures);
    ASSERT_FALSE(pack.isEmpty()) << "the resource compiler wrote no pack";
    EXPECT_EQ(CheckResourcePack(pack, LANGUAGE_PACK_LIMITS).fault, ResourcePackFault::none);
    const std::vector<std::pair<qint64 ResourcePackLimits::*, ResourcePackFault>> limits = {
        {&ResourcePackLimits::pictureSide, ResourcePackFault::pictureTooLarge},
        {&ResourcePackLimits::picturePixels, ResourcePackFault::pictureTooLarge},
        {&ResourcePackLimits::picturesPixels, ResourcePackFault::picturesTooLarge},
    };
    for (const auto& [limit, fault] : limits) {
        ResourcePackLimits lower = LANGUAGE_PACK_LIMITS;
        --(lower.*limit);
        EXPECT_EQ(CheckResourcePack(pack, lower).fault, fault);
    }
}

// The tables the check parsed are handed on, by their names, so that the program never
// parses them again; a pack that fails hands on none.
TEST(ResourcePackCheck, HandsOnTheTablesItParsed)
{
    const std::map<QString, QByteArray> files = {{QStringLiteral("strings.json"), R"({"1": "un"})"},
                                                 {QStringLiteral("menus.json"), R"({"2": ["deux"]})"},
                                                 {QStringLiteral("bitmaps/notes.json"), "{}"}};
    QHash<QString, QJsonObject> tables;
    ASSERT_EQ(CheckResourcePack(PackOf(files), LANGUAGE_PACK_LIMITS, &tables).fault, ResourcePackFault::none);
    EXPECT_EQ(tables.size(), 2);
    EXPECT_EQ(tables.value(QStringLiteral("strings.json")).value(QStringLiteral("1")).toString(), QStringLiteral("un"));
    EXPECT_EQ(tables.value(QStringLiteral("menus.json")).value(QStringLiteral("2")).toArray().first().toString(),
              QStringLiteral("deux"));
    QHash<QString, QJsonObject> none;
    EXPECT_EQ(CheckResourcePack(PackWithStrings("{\"1\": \"un\",}"), LANGUAGE_PACK_LIMITS, &none).fault,
              ResourcePackFault::tableNotJson);
    EXPECT_TRUE(none.isEmpty());
}

// Every lookup of any resource goes one by one through the entries of a folder that share
// a hash, so a pack of millions of them would slow every lookup: a folder holds few.
TEST(ResourcePackCheck, AFolderHoldsFewEntriesOfOneName)
{
    EXPECT_EQ(CheckResourcePack(FoldersOfOneName(256), LANGUAGE_PACK_LIMITS).fault, ResourcePackFault::none);
    EXPECT_EQ(CheckResourcePack(FoldersOfOneName(257), LANGUAGE_PACK_LIMITS).fault, ResourcePackFault::notATree);
}

} // namespace
