#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/languagepack.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A language pack is read once, through the descriptor that was checked, and the
// resource system reads those bytes in place: what is no whole pack (cut short within
// its header, or before a part it says it has) is refused before the resource system
// reads beyond the bytes.
TEST(LanguagePack, IsReadOnceAndRefusedWhenItIsNoWholePack)
{
    const QTemporaryDir dir;
    const QString pack = dir.filePath(QStringLiteral("pack.rcc"));
    ASSERT_TRUE(BuildLanguagePack(
        {{QStringLiteral("strings.json"), QStringLiteral(R"({"%1": "Prêt"})").arg(IDS_IDLE_MESSAGE).toUtf8()}}, pack));
    QFile file(pack);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    ASSERT_TRUE(RegisterLanguagePack(pack));
    QFile::remove(pack);
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Prêt"));
    UnregisterLanguagePack();
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));

    // "qres", the version, then where the tree, the data and the names start.
    ASSERT_GE(bytes.size(), 24);
    qsizetype lastPart = 0;
    for (int field = 2; field <= 4; ++field)
        lastPart = std::max<qsizetype>(lastPart, qFromBigEndian<quint32>(bytes.constData() + 4 * field));
    for (const qsizetype cut : {qsizetype(4), qsizetype(20), qsizetype(23), lastPart}) {
        SCOPED_TRACE(cut);
        QFile shortPack(pack);
        ASSERT_TRUE(shortPack.open(QIODevice::WriteOnly | QIODevice::Truncate));
        shortPack.write(bytes.left(cut));
        shortPack.close();
        EXPECT_FALSE(RegisterLanguagePack(pack));
        EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
    }
}

} // namespace
