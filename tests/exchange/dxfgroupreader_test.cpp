#include "document/exchange/dxfgroupreader.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct ReadGroup {
    int code;
    std::string value;
    bool operator==(const ReadGroup&) const = default;
};

std::vector<ReadGroup> ReadGroups(const std::string& text, bool* metLongLine = nullptr)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    CDxfGroupReader reader(bytes);
    std::vector<ReadGroup> groups;
    while (reader.Next())
        groups.push_back({reader.Code(), reader.Value().toByteArray().toStdString()});
    if (metLongLine)
        *metLongLine = reader.MetLongLine();
    return groups;
}

// Plain groups, enough of them that the groups between lie far from either end of the
// text, where the reader takes its shortcut for plain groups.
const std::string FILLER = [] {
    std::string filler;
    for (int i = 0; i < 300; ++i)
        filler += "10\n" + std::to_string(i) + ".5\n";
    return filler;
}();

// The groups read from the text between the filler, followed by the groups of the filler
// after it; the groups of the filler before it are left out.
std::vector<ReadGroup> ReadGroupsBetweenFiller(const std::string& text, bool* metLongLine = nullptr)
{
    const std::vector<ReadGroup> filler = ReadGroups(FILLER);
    std::vector<ReadGroup> groups = ReadGroups(FILLER + text + FILLER, metLongLine);
    EXPECT_GE(groups.size(), filler.size());
    EXPECT_TRUE(std::equal(filler.begin(), filler.end(), groups.begin()));
    groups.erase(groups.begin(), groups.begin() + std::ptrdiff_t(std::min(filler.size(), groups.size())));
    return groups;
}

std::vector<ReadGroup> FollowedByFiller(std::vector<ReadGroup> groups)
{
    const std::vector<ReadGroup> filler = ReadGroups(FILLER);
    groups.insert(groups.end(), filler.begin(), filler.end());
    return groups;
}

} // namespace

TEST(DxfGroupReader, KeepsLinesAsDxflibKeepsThem)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<ReadGroup> groups;
        // Whether the case lies in how the text ends.
        bool atTheEnd = false;
    };
    const Case cases[] = {
        {"codes lose blanks, values keep them", "  10\t\n  a b \n", {{10, "  a b "}}},
        {"line ends CR LF", "0\r\nLINE\r\n8\r\n\r\n", {{0, "LINE"}, {8, ""}}},
        {"code that is no plain number", " -5x\nv\n+7\nw\n", {{-5, "v"}, {7, "w"}}},
        {"codes right-aligned by blanks", "  0\nSECTION\n  2\nENTITIES\n", {{0, "SECTION"}, {2, "ENTITIES"}}},
        // strtol's value narrowed to int, as dxflib takes it.
        {"codes of many digits", "123456789\nv\n1234567890\nw\n12345678901\nx\n",
         {{123456789, "v"}, {1234567890, "w"}, {static_cast<int>(12345678901LL), "x"}}},
        {"bytes above 127", "1\n\xff\x80\x7f\x0b\n", {{1, "\xff\x80\x7f\x0b"}}},
        {"code line starting with NUL keeps the code before", "5\na\n" + std::string(1, '\0') + "9\nb\n",
         {{5, "a"}, {5, "b"}}},
        {"last value line without its line end", "1\nend", {{1, "end"}}, true},
        {"last code line without its value keeps the value before", "1\nx\n2\n", {{1, "x"}, {2, "x"}}, true},
        {"last code line without its line end is never read", "1\nx\n2", {{1, "x"}}, true},
        {"empty lines", "\n\n7\n\n", {{0, ""}, {7, ""}}},
        {"longest lines read whole", std::string(1022, '3') + "\n" + std::string(1022, 'v') + "\n",
         {{DxfToInt(std::string(1022, '3')), std::string(1022, 'v')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadGroups(c.text), c.groups);
        if (!c.atTheEnd) {
            EXPECT_EQ(ReadGroupsBetweenFiller(c.text), FollowedByFiller(c.groups));
        }
    }
}

TEST(DxfGroupReader, FindsTheFirstNulWhereverItLies)
{
    // Lines of every length around the eight bytes looked at together, with a NUL byte
    // in every place: the value ends there, and a line starting with it keeps the value
    // before.
    const std::string letters = "ab\xc3 \tZ\x80\x01\r9";
    for (std::size_t length = 1; length <= 20; ++length) {
        std::string line;
        for (std::size_t i = 0; i < length; ++i)
            line += letters[i % letters.size()];
        for (std::size_t nul = 0; nul <= length; ++nul) {
            std::string damaged = line;
            if (nul < length)
                damaged[nul] = '\0';
            std::string expected = nul == 0 ? "before" : damaged.substr(0, std::min(nul, length));
            while (!expected.empty() && expected.back() == '\r')
                expected.pop_back();
            SCOPED_TRACE(testing::Message() << "length " << length << ", NUL at " << nul);
            const std::string text = "1\nbefore\n2\n" + damaged + "\n3\nafter\n";
            const std::vector<ReadGroup> groups{{1, "before"}, {2, expected}, {3, "after"}};
            EXPECT_EQ(ReadGroups(text), groups);
            EXPECT_EQ(ReadGroupsBetweenFiller(text), FollowedByFiller(groups));
        }
    }
}

TEST(DxfGroupReader, StopsAtALineTooLongToBeReadWhole)
{
    for (const std::size_t length : {1021u, 1022u, 1023u, 1500u}) {
        SCOPED_TRACE(length);
        bool metLongLine = false;
        const std::string text = "1\n" + std::string(length, 'x') + "\n2\ny\n";
        const std::vector<ReadGroup> groups = ReadGroups(text, &metLongLine);
        EXPECT_EQ(metLongLine, length > 1022);
        EXPECT_EQ(groups.size(), length > 1022 ? 0u : 2u);
        // Far from the end of the text too, whether in the code line or in the value line.
        for (const std::string& between : {text, std::string(length, '7') + "\nv\n"}) {
            metLongLine = false;
            const std::vector<ReadGroup> read = ReadGroupsBetweenFiller(between, &metLongLine);
            EXPECT_EQ(metLongLine, length > 1022);
            EXPECT_EQ(read.size(), length > 1022 ? 0u : ReadGroups(between).size() + ReadGroups(FILLER).size());
        }
    }
}
