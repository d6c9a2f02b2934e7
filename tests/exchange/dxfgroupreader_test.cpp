#include "document/exchange/dxfgroupreader.h"

#include <QByteArray>

#include <gtest/gtest.h>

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

} // namespace

TEST(DxfGroupReader, KeepsLinesAsDxflibKeepsThem)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<ReadGroup> groups;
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
        {"last value line without its line end", "1\nend", {{1, "end"}}},
        {"last code line without its value keeps the value before", "1\nx\n2\n", {{1, "x"}, {2, "x"}}},
        {"last code line without its line end is never read", "1\nx\n2", {{1, "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadGroups(c.text), c.groups);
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
            EXPECT_EQ(ReadGroups("1\nbefore\n2\n" + damaged + "\n3\nafter\n"),
                      (std::vector<ReadGroup>{{1, "before"}, {2, expected}, {3, "after"}}));
        }
    }
}

TEST(DxfGroupReader, StopsAtALineTooLongToBeReadWhole)
{
    for (const std::size_t length : {1021u, 1022u, 1023u, 1500u}) {
        SCOPED_TRACE(length);
        bool metLongLine = false;
        const std::vector<ReadGroup> groups = ReadGroups("1\n" + std::string(length, 'x') + "\n2\ny\n", &metLongLine);
        EXPECT_EQ(metLongLine, length > 1022);
        EXPECT_EQ(groups.size(), length > 1022 ? 0u : 2u);
    }
}
