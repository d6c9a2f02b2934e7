/*
 * Tests small text helpers for paths, white space, separated lists and quoted output fields. Each
 * case pins an edge: empty input, doubled separators, trailing separators or a length limit.
 * Splitting and joining are not mirror images. Joining puts the separator after every piece, while
 * splitting adds no piece for a trailing separator.
 */
#include "foundation/stringutils.h"

#include <QBuffer>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {
TEST(StringUtils, TrimsOneTrailingSlash)
{
    // Blanks around the path are trimmed before the slash is removed, and a backslash counts as a
    // slash.
    EXPECT_EQ(TrimTrailingSlash(QStringLiteral("  /a/b/  ")), QStringLiteral("/a/b"));
    EXPECT_EQ(TrimTrailingSlash(QStringLiteral("C:\\jobs\\")), QStringLiteral("C:\\jobs"));
    // Only one slash is removed, so "a//" keeps one.
    EXPECT_EQ(TrimTrailingSlash(QStringLiteral("a//")), QStringLiteral("a/"));
    EXPECT_EQ(TrimTrailingSlash(QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(TrimTrailingSlash(QString()), QString());
}

TEST(StringUtils, SqueezesRunsOfWhiteSpaceToTheirFirstCharacter)
{
    // Leading white space is removed, but a trailing run is kept as its first character, leaving
    // one blank at the end.
    EXPECT_EQ(SqueezeSpaces(QStringLiteral("  a  b \t c  ")), QStringLiteral("a b c "));
    EXPECT_EQ(SqueezeSpaces(QStringLiteral("a\t\t b")), QStringLiteral("a\tb"));
    // All-blank input gives an empty string, not a single blank.
    EXPECT_EQ(SqueezeSpaces(QStringLiteral("   ")), QString());
}

struct SplitCase {
    const char* text;
    const char* separator;
    QStringList pieces;
};

TEST(StringUtils, SplitsAtTheSeparator)
{
    // Empty pieces between separators are kept, but a trailing separator adds none. Runs of blanks
    // with a blank separator give no empty pieces.
    const SplitCase cases[] = {
        {"a, b, c", ",", {"a", " b", "c"}},
        {"a,,b,", ",", {"a", "", "b"}},
        {"", ",", {}},
        {"  x   y ", " ", {"x", "y"}},
        {"a;b", "", {"a;b"}},       // an empty separator means ","
        {"a,b", "", {"a", "b"}},
        {" a , b ,  c  ", ",", {" a ", " b ", "c"}}, // only the last piece is trimmed
        {"a::b::", "::", {"a", "b"}},
        {"  ,", ",", {"  "}},
    };
    for (const SplitCase& c : cases) {
        // The stale entry checks that the list is replaced rather than appended to.
        QStringList array = {QStringLiteral("stale")};
        const int count = SplitString(QString::fromLatin1(c.text), array, QString::fromLatin1(c.separator));
        EXPECT_EQ(array, c.pieces) << '"' << c.text << "\" at \"" << c.separator << '"';
        EXPECT_EQ(count, c.pieces.size());
    }
}

TEST(StringUtils, JoinsWithATrailingSeparator)
{
    // A null separator means a comma here as well.
    EXPECT_EQ(JoinStrings({"a", "b"}, QStringLiteral(",")), QStringLiteral("a,b,"));
    EXPECT_EQ(JoinStrings({"a", "b"}, QString()), QStringLiteral("a,b,"));
    EXPECT_EQ(JoinStrings({}, QStringLiteral(",")), QString());
    EXPECT_EQ(JoinStrings({"x"}, QStringLiteral(" - ")), QStringLiteral("x - "));
    EXPECT_EQ(JoinLines({"x", "y"}), QStringLiteral("x\ny\n"));
    EXPECT_EQ(JoinLines({}), QString());
}

TEST(StringUtils, TakesTheLastFolderAndTheFileName)
{
    // The result always uses forward slashes, even for a backslash path.
    EXPECT_EQ(GetFolderAndFileName(QStringLiteral("C:\\jobs\\shoe\\left.prj")), QStringLiteral("shoe/left.prj"));
    EXPECT_EQ(GetFolderAndFileName(QStringLiteral("/home/ann/jobs/left.prj")), QStringLiteral("jobs/left.prj"));
    EXPECT_EQ(GetFolderAndFileName(QStringLiteral("shoe/left.prj")), QStringLiteral("left.prj"));
    EXPECT_EQ(GetFolderAndFileName(QStringLiteral("/left.prj")), QStringLiteral("left.prj"));
    // A bare file name with no folder gives an empty string, while "/left.prj" gives the name
    // alone.
    EXPECT_EQ(GetFolderAndFileName(QStringLiteral("left.prj")), QString());
    EXPECT_EQ(GetFolderAndFileName(QStringLiteral("a/b/")), QStringLiteral("b/"));
}

TEST(StringUtils, WritesQuotedFieldsCutToTheirMaximum)
{
    QString out;
    QTextStream stream(&out);
    // Text longer than the maximum is cut to one less and ends in a question mark, so abcdef at 4
    // gives "abc?". A limit of -1 cuts nothing, and each field is followed by a blank.
    WriteQuotedField(stream, QStringLiteral("abcdef"), 4);
    WriteQuotedField(stream, QStringLiteral("abcdef"), -1);
    WriteQuotedField(stream, QStringLiteral("abc"), 3);
    WriteQuotedField(stream, QString());
    stream.flush();
    EXPECT_EQ(out, QStringLiteral("\"abc?\" \"abcdef\" \"abc\" \"\" "));
}

TEST(StringUtils, WritesQuotedFieldsToAFileInCodePage1252)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    // The accented e is written as the single byte E9, not as two UTF-8 bytes.
    WriteQuotedField(file, QStringLiteral("caf\u00e9"), -1);
    EXPECT_EQ(file.data(), QByteArray("\"caf\xe9\" "));
}
} // namespace
