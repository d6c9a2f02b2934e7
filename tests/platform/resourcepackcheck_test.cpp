#include "platform/filelimits.h"
#include "platform/resourcepackcheck.h"
#include "support/packdamage.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
