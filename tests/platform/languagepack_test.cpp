#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/languagepack.h"
#include "support/packdamage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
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

// Writes the bytes to a pack file in dir and answers its path.
QString WritePack(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("pack.rcc"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

// The content of a resource file, read as the program reads its pictures and tables.
QByteArray ResourceContent(const QString& name)
{
    QFile file(ResourceFilePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A pack of every format version and compression the resource compiler writes is
// registered: its texts and its files in folders are found, unpacked.
TEST(LanguagePack, EveryFormatOfTheResourceCompilerIsRegistered)
{
    const QTemporaryDir dir;
    for (const QStringList& format : EveryPackFormat()) {
        SCOPED_TRACE(format.join(u' ').toStdString());
        const QByteArray bytes = SamplePack(format);
        ASSERT_FALSE(bytes.isEmpty()) << "the resource compiler wrote no pack";
        const LanguagePackRegistration registration = RegisterLanguagePack(WritePack(dir, bytes));
        EXPECT_TRUE(registration);
        EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Prêt"));
        EXPECT_EQ(ResourceContent(QStringLiteral("strings.json")),
                  SamplePackFiles().at(QStringLiteral("strings.json")));
        EXPECT_EQ(ResourceContent(QStringLiteral("bitmaps/notes.txt")), QByteArray("ab"));
        UnregisterLanguagePack();
    }
}

// A damaged pack is refused with what is wrong with it and never registered: the
// built-in texts stay. Reading such a pack crashed the program, held it in an endless
// loop or took gigabytes.
TEST(LanguagePack, ADamagedPackIsRefusedWithItsFaultAndTheBuiltInTextsStay)
{
    const QTemporaryDir dir;
    for (const PackDamage& damage : PackDamages()) {
        SCOPED_TRACE(damage.name);
        const QByteArray bytes = DamagedPack(damage);
        ASSERT_FALSE(bytes.isEmpty()) << "the resource compiler wrote no pack";
        const LanguagePackRegistration registration = RegisterLanguagePack(WritePack(dir, bytes));
        EXPECT_FALSE(registration);
        EXPECT_EQ(registration.file, FileOpenStatus::ok);
        EXPECT_EQ(registration.pack.fault, damage.fault);
        EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
        EXPECT_EQ(ResourceFilePath(QStringLiteral("bitmaps/notes.txt")), QStringLiteral(":/res/bitmaps/notes.txt"));
    }
}

// A pack whose table is no JSON object within the limits of a table is refused with the
// table and what is wrong with it, and never registered: the built-in texts stay. Such a
// table was registered, its texts dropped without a word or its millions of texts parsed
// at every start.
TEST(LanguagePack, ADamagedTableIsRefusedWithItsFaultAndTheBuiltInTextsStay)
{
    const QTemporaryDir dir;
    for (const PackTableDamage& damage : PackTableDamages()) {
        SCOPED_TRACE(damage.name);
        const QByteArray bytes = PackWithStrings(damage.strings);
        ASSERT_FALSE(bytes.isEmpty()) << "the resource compiler wrote no pack";
        const LanguagePackRegistration registration = RegisterLanguagePack(WritePack(dir, bytes));
        EXPECT_FALSE(registration);
        EXPECT_EQ(registration.pack.fault, damage.finding.fault);
        EXPECT_EQ(registration.pack.table, damage.finding.table);
        EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
    }
}

// A pack whose pictures cost more decoded than a language pack's may is refused with the
// picture and what is wrong with it, and never registered: the built-in pictures and texts
// stay. A pack of 13 toolbar strips of 5790 x 5790 pixels was taken, and every start
// decoded them: 25 seconds and 1.9 GB.
TEST(LanguagePack, APackOfPicturesTooLargeIsRefusedAndTheBuiltInPicturesStay)
{
    const QTemporaryDir dir;
    for (const PackPictureDamage& damage : PackPictureDamages()) {
        SCOPED_TRACE(damage.name);
        const QByteArray bytes = PackWithPictures(damage.pictures);
        ASSERT_FALSE(bytes.isEmpty()) << "the resource compiler wrote no pack";
        const LanguagePackRegistration registration = RegisterLanguagePack(WritePack(dir, bytes));
        EXPECT_FALSE(registration);
        EXPECT_EQ(registration.pack.fault, damage.finding.fault);
        EXPECT_EQ(registration.pack.picture, damage.finding.picture);
        EXPECT_EQ(ResourceFilePath(QStringLiteral("bitmaps/131.png")), QStringLiteral(":/res/bitmaps/131.png"));
        EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
    }
}

// A pack's tables are parsed once, by the check: the lookups use what it parsed, and the
// built-in tables parsed before the pack came stay parsed. The first lookup in a pack's
// table parsed it a second time (a third of a second at the limits of a table), and
// registering a pack dropped the built-in tables already parsed.
TEST(LanguagePack, ItsTablesAreParsedOnce)
{
    const QTemporaryDir dir;
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
    EXPECT_FALSE(LookupResource(QStringLiteral("menus.json"), QString::number(IDR_MAINFRAME)).isUndefined());
    const QByteArray menus = R"({"1": ["un"]})";
    std::map<QString, QByteArray> files = SamplePackFiles();
    files[QStringLiteral("menus.json")] = menus;
    const QByteArray bytes = PackOf(files);
    ASSERT_FALSE(bytes.isEmpty()) << "the resource compiler wrote no pack";
    const int before = ResourceTableParses();
    ASSERT_TRUE(RegisterLanguagePack(WritePack(dir, bytes)));
    // Texts of the pack, and texts it lacks, which are the built-in ones.
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Prêt"));
    EXPECT_EQ(LoadString(IDS_FILE_MISSING), QStringLiteral("File missing. Please run Setup again."));
    EXPECT_EQ(LookupResource(QStringLiteral("menus.json"), QStringLiteral("1")).toArray().first().toString(),
              QStringLiteral("un"));
    EXPECT_FALSE(LookupResource(QStringLiteral("menus.json"), QString::number(IDR_MAINFRAME)).isUndefined());
    EXPECT_EQ(ResourceTableParses(), before);
    UnregisterLanguagePack();
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Ready"));
    EXPECT_EQ(ResourceTableParses(), before);
}

// A pack of every table of the program, translated, is registered: its texts, menus and
// dialog texts are found.
TEST(LanguagePack, APackOfEveryTableTranslatedIsRegistered)
{
    std::map<QString, QByteArray> tables;
    const QDir builtIn(QStringLiteral(":/res"));
    for (const QString& name : builtIn.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(builtIn.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        tables[name] = file.readAll().replace("\"Ready\"", "\"Prêt\"").replace("\"&File\"", "\"&Fichier\"");
    }
    ASSERT_GE(tables.size(), 7u);
    const TestLanguagePack pack(tables);
    ASSERT_TRUE(pack.IsRegistered());
    EXPECT_EQ(LoadString(IDS_IDLE_MESSAGE), QStringLiteral("Prêt"));
    const QJsonArray menu = LookupResource(QStringLiteral("menus.json"), QString::number(IDR_MAINFRAME)).toArray();
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_EQ(menu.first().toObject().value(QStringLiteral("text")).toString(), QStringLiteral("&Fichier"));
}

} // namespace
