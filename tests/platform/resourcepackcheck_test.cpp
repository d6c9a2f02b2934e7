#include "platform/filelimits.h"
#include "platform/resourcepackcheck.h"
#include "support/packdamage.h"

#include <QHashFunctions>
#include <QtEndian>

#include <gtest/gtest.h>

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
        EXPECT_EQ(CheckResourcePack(pack, MAX_LANGUAGE_PACK_UNPACKED_SIZE), ResourcePackFault::none);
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
        EXPECT_EQ(CheckResourcePack(pack, MAX_LANGUAGE_PACK_UNPACKED_SIZE), damage.fault);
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
        EXPECT_EQ(CheckResourcePack(pack, unpacked), ResourcePackFault::none);
        EXPECT_EQ(CheckResourcePack(pack, unpacked - 1), ResourcePackFault::unpacksTooLarge);
    }
}

// Every lookup of any resource goes one by one through the entries of a folder that share
// a hash, so a pack of millions of them would slow every lookup: a folder holds few.
TEST(ResourcePackCheck, AFolderHoldsFewEntriesOfOneName)
{
    EXPECT_EQ(CheckResourcePack(FoldersOfOneName(256), MAX_LANGUAGE_PACK_UNPACKED_SIZE), ResourcePackFault::none);
    EXPECT_EQ(CheckResourcePack(FoldersOfOneName(257), MAX_LANGUAGE_PACK_UNPACKED_SIZE),
              ResourcePackFault::notATree);
}

} // namespace
