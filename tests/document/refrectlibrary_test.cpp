/*
 * Tests the reference rectangle library. It covers how one text line becomes a name, length, width
 * and remarks, how Load fills the library from the installation's reference file, and how Save
 * writes it back. The fixture makes a temporary installation with a Data folder and records every
 * message shown. Each test can then write the file at the path the application resolves and check
 * both the entries and the messages. Loading appends to entries already present and refuses files
 * that are not text. Saving writes a fixed number format in any locale, and a failed save leaves
 * the old file.
 */
#include "document/refrectlibrary.h"
#include "foundation/apppaths.h"
#include "resources/stringids.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <clocale>
#include <utility>

namespace {

// Gives an empty array when the file cannot be opened, so a comparison with expected content fails
// instead of throwing.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RefRectLibraryLine, FieldsAreSplitAtEveryComma)
{
    struct Case {
        const char* line;
        bool isEntry;
        CRefRectDef entry;
    };
    // Expected remarks are compared trimmed, so " ISO sheet" in the table stands for the parsed
    // "ISO sheet". A line needs at least three fields, and the trailing \r\n does not spoil the
    // width 210.
    const Case cases[] = {
        {"A4, 297.000000, 210.000000, ISO sheet", true, {"A4", " ISO sheet", 297.0, 210.0}},
        {"A4, 297, 210", true, {"A4", "", 297.0, 210.0}},
        {"A4, 297, 210, ", true, {"A4", "", 297.0, 210.0}},
        // A remark with a comma makes five fields: no remarks.
        {"A4, 297, 210, sheet, landscape", true, {"A4", "", 297.0, 210.0}},
        // Blanks around the name stay; a number that cannot be read is 0.
        {"  Board  , wide, 210\r\n", true, {"  Board  ", "", 0.0, 210.0}},
        {"A4, 297", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        CRefRectDef entry;
        // ASSERT stops at the first line whose entry or no-entry result is wrong, since checking
        // fields after that would mean nothing.
        ASSERT_EQ(CRefRectLibrary::ParseLine(QString::fromLatin1(c.line), entry), c.isEntry) << c.line;
        if (c.isEntry) {
            EXPECT_EQ(entry.name, c.entry.name) << c.line;
            EXPECT_EQ(entry.remarks, c.entry.remarks.trimmed()) << c.line;
            EXPECT_EQ(entry.length, c.entry.length) << c.line;
            EXPECT_EQ(entry.width, c.entry.width) << c.line;
        }
    }
}

class RefRectLibraryTest : public ::testing::Test {
protected:
    // Data must exist before tests write Data/ReferenceDb.dat, and so that Save finds its folder.
    RefRectLibraryTest() { QDir().mkpath(m_install.Path(QStringLiteral("Data"))); }

    // The file path the application resolves; tests read it back after saving and expect it inside
    // messages.
    QString Path() const { return g_appPaths.GetReferenceDbFile(); }

    TempInstallation m_install;
    // Captures message ids and texts. Tests expect it empty after a good load, or one entry longer
    // after each refusal.
    MessageRecorder m_messages;
};

TEST_F(RefRectLibraryTest, LoadAppendsTheRectanglesInFileOrder)
{
    // The blank line is skipped, and the byte \xe9 is read as Latin-1, giving é in the last loaded
    // name.
    m_install.WriteFile(QStringLiteral("Data/ReferenceDb.dat"),
                        "A4, 297.000000, 210.000000, ISO sheet\r\nBoard, 1200, 800\r\n\r\nCaf\xe9, 100, 100, \r\n");
    CRefRectLibrary library;
    // An entry added before Load stays first, because Load appends instead of replacing; the
    // file's three rectangles land at 1 to 3.
    library.Add({"First", "", 1.0, 1.0});
    ASSERT_TRUE(library.Load());
    ASSERT_EQ(library.GetCount(), 4);
    EXPECT_EQ(library.GetAt(1), (CRefRectDef{"A4", "ISO sheet", 297.0, 210.0}));
    EXPECT_EQ(library.GetAt(2), (CRefRectDef{"Board", "", 1200.0, 800.0}));
    EXPECT_EQ(library.GetAt(3).name, QStringLiteral("Caf\u00e9"));
    EXPECT_TRUE(m_messages.Ids().empty());
}

// A line longer than 2047 characters is read in pieces of 2047, each a line of its own:
// here the first piece is a whole entry whose remarks end at character 2047, and the
// second piece is an entry of its own.
TEST_F(RefRectLibraryTest, OverLongLinesAreReadInPiecesOf2047Characters)
{
    // head is 14 characters, so remarks is 2033 r's and head plus remarks fill exactly 2047.
    // "Tail, 5, 6" therefore starts the second piece.
    const QByteArray head = "Long, 10, 20, ";
    const QByteArray remarks(2047 - head.size(), 'r');
    m_install.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), head + remarks + "Tail, 5, 6\r\nA4, 297, 210\r\n");
    CRefRectLibrary library;
    ASSERT_TRUE(library.Load());
    ASSERT_EQ(library.GetCount(), 3);
    EXPECT_EQ(library.GetAt(0), (CRefRectDef{"Long", QString::fromLatin1(remarks), 10.0, 20.0}));
    EXPECT_EQ(library.GetAt(1), (CRefRectDef{"Tail", "", 5.0, 6.0}));
    EXPECT_EQ(library.GetAt(2).name, QStringLiteral("A4"));
}

TEST_F(RefRectLibraryTest, AMissingFileIsReported)
{
    CRefRectLibrary library;
    // The fixture makes only the Data folder, so no library file exists, and the failure must come
    // with exactly one message.
    EXPECT_FALSE(library.Load());
    EXPECT_EQ(m_messages.Ids(), (std::vector<int>{IDS_CANNOT_READ_INPUT_FILE}));
}

// A library is text: a file with bytes that no text holds (random bytes, the zeros a crash
// leaves, text in UTF-16) is refused with a message that names it and says why, and gives
// no rectangle, where its bytes would split into lines of rectangles of size 0.
TEST_F(RefRectLibraryTest, AFileThatIsNoTextIsRefusedWithItsReason)
{
    QByteArray random(4096, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(54);
    for (char& byte : random)
        byte = char(generator.bounded(256));
    const QString utf16 = QStringLiteral("A4, 297, 210, ISO sheet\r\n");
    const std::pair<const char*, QByteArray> files[] = {
        {"random bytes", random},
        {"zeros", QByteArray(4096, '\0')},
        {"UTF-16 text", QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2)},
        {"one control character in text", "A4, 297, 210, ISO sheet\r\nBoard, 1200, 800\x01\r\n"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        m_install.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), bytes);
        // Messages pile up across the loop, so each case expects exactly one more than before
        // instead of an exact list.
        const std::size_t before = m_messages.Ids().size();
        CRefRectLibrary library;
        EXPECT_FALSE(library.Load());
        EXPECT_EQ(library.GetCount(), 0);
        ASSERT_EQ(m_messages.Ids().size(), before + 1);
        EXPECT_EQ(m_messages.Messages().back().stringId, IDS_CANNOT_READ_INPUT_FILE);
        EXPECT_EQ(m_messages.Messages().back().text.toStdString(),
                  "Cannot read input file\n\"" + Path().toStdString()
                      + "\" is not a reference library: it holds bytes that no text holds (a library is text, one "
                        "rectangle a line: name, length, width, remarks).");
    }
    // Tabs and both line ends are text.
    m_install.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), "A4,\t297, 210\nBoard, 1200, 800\r\n");
    // A tab after a comma and a lone \n line end are both accepted: two entries load.
    CRefRectLibrary library;
    EXPECT_TRUE(library.Load());
    EXPECT_EQ(library.GetCount(), 2);
}

TEST_F(RefRectLibraryTest, SaveWritesSixDecimalsAndWindowsLineEndsInAnyLocale)
{
    CRefRectLibrary library;
    library.Add({"A4", "ISO sheet", 297.0, 210.0});
    library.Add({"Caf\u00e9", "", 100.25, 0.0});
    // The numeric locale is saved here and restored right after Save, so later tests run
    // unchanged.
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    const std::string previous = saved ? saved : "C";
    // setlocale gives null when the decimal-comma locale is not installed; Save then runs in the
    // current locale, and the failure message says which one was used.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ASSERT_EQ(library.Save(), FileWriteStatus::ok);
    std::setlocale(LC_NUMERIC, previous.c_str());
    // Six decimals and \r\n are expected either way, and é goes out as the single byte \xe9. Empty
    // remarks still leave the trailing ", ".
    EXPECT_EQ(ReadAll(Path()), QByteArray("A4, 297.000000, 210.000000, ISO sheet\r\nCaf\xe9, 100.250000, 0.000000, \r\n"))
        << (comma ? "under a decimal comma" : "in the C locale");

    // Reading the saved file back gives the same entries, 100.25 included, so the written format
    // loads again unchanged.
    CRefRectLibrary reread;
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.GetEntries(), (std::vector<CRefRectDef>{{"A4", "ISO sheet", 297.0, 210.0},
                                                             {"Caf\u00e9", "", 100.25, 0.0}}));
}

TEST_F(RefRectLibraryTest, AFailedSaveKeepsThePreviousFile)
{
    m_install.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), "A4, 297, 210\r\n");
    CRefRectLibrary library;
    library.Add({"B5", "", 250.0, 176.0});
    // The target sits under a folder that does not exist. Save reports missingFolder and must not
    // touch the library's usual file.
    EXPECT_EQ(library.Save(m_install.Path(QStringLiteral("Data/no/such/folder/ReferenceDb.dat"))),
              FileWriteStatus::missingFolder);
    EXPECT_EQ(ReadAll(Path()), QByteArray("A4, 297, 210\r\n"));
}

TEST_F(RefRectLibraryTest, ShutDownEmptiesTheLibraryAndLeavesTheFile)
{
    m_install.WriteFile(QStringLiteral("Data/ReferenceDb.dat"), "A4, 297, 210\r\n");
    CRefRectLibrary library;
    ASSERT_TRUE(library.Load());
    // After a Load with no change, SaveIfModified still empties the library but writes nothing, so
    // the file stays byte for byte.
    library.SaveIfModified();
    EXPECT_EQ(library.GetCount(), 0);
    EXPECT_EQ(ReadAll(Path()), QByteArray("A4, 297, 210\r\n"));
}

} // namespace
