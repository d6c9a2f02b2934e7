#include "platform/archive.h"

#include "support/testdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Two small serialisable classes for the tag tests.
class CSampleA : public CObject {
    DECLARE_SERIAL(CSampleA)
public:
    std::int32_t value = 0;
    void Serialize(CArchive& ar) override { ar.Exchange(value); }
};
IMPLEMENT_SERIAL(CSampleA, 1)

class CSampleB : public CObject {
    DECLARE_SERIAL(CSampleB)
public:
    std::uint16_t value = 0;
    void Serialize(CArchive& ar) override { ar.Exchange(value); }
};
IMPLEMENT_SERIAL(CSampleB, 3)

QByteArray Stored(const QString& text)
{
    CArchive ar = CArchive::ForStoring();
    ar << text;
    return ar.Data();
}

QString LoadedString(const QByteArray& bytes)
{
    CArchive ar = CArchive::ForLoading(bytes);
    QString text;
    ar >> text;
    EXPECT_EQ(ar.Remaining(), 0);
    return text;
}

TEST(ArchiveNumbers, LittleEndianFields)
{
    CArchive ar = CArchive::ForStoring();
    ar << std::uint8_t(0x12) << std::uint16_t(0x3456) << std::int16_t(-2) << std::uint32_t(0x789ABCDE)
       << std::int32_t(-1) << 1.0 << 1.0f;
    EXPECT_EQ(ar.Data(), HexBytes("12 5634 FEFF DEBC9A78 FFFFFFFF 000000000000F03F 0000803F"));

    CArchive in = CArchive::ForLoading(ar.Data());
    std::uint8_t b; std::uint16_t w; std::int16_t s; std::uint32_t d; std::int32_t l; double x; float f;
    in >> b >> w >> s >> d >> l >> x >> f;
    EXPECT_EQ(b, 0x12); EXPECT_EQ(w, 0x3456); EXPECT_EQ(s, -2); EXPECT_EQ(d, 0x789ABCDEu);
    EXPECT_EQ(l, -1); EXPECT_EQ(x, 1.0); EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(in.Remaining(), 0);
}

TEST(ArchiveNumbers, ReadingPastTheEndThrows)
{
    CArchive in = CArchive::ForLoading(HexBytes("0000000000F03F"));
    double x = 0;
    try {
        in >> x;
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::endOfFile);
    }
}

// The length prefix changes form at 255 and at 0xFFFE characters.
TEST(ArchiveStrings, LengthPrefixAtEveryThreshold)
{
    struct Case { int length; QByteArray prefix; };
    const Case cases[] = {
        {0, HexBytes("FF FEFF 00")},
        {1, HexBytes("FF FEFF 01")},
        {254, HexBytes("FF FEFF FE")},
        {255, HexBytes("FF FEFF FF FF00")},
        {0xFFFD, HexBytes("FF FEFF FF FDFF")},
        {0xFFFE, HexBytes("FF FEFF FF FFFF FEFF0000")},
        {0xFFFF, HexBytes("FF FEFF FF FFFF FFFF0000")},
        {0x10000, HexBytes("FF FEFF FF FFFF 00000100")},
    };
    for (const Case& c : cases) {
        const QString text(c.length, QChar(u'\u00e9'));
        const QByteArray bytes = Stored(text);
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * c.length) << c.length;
        EXPECT_EQ(bytes.left(c.prefix.size()), c.prefix) << c.length;
        if (c.length > 0) {
            EXPECT_EQ(bytes.mid(c.prefix.size(), 2), HexBytes("E900")) << c.length;
        }
        EXPECT_EQ(LoadedString(bytes), text) << c.length;
    }
}

// An empty string replaces what the target held, reads as empty but not null (as a
// string made for no characters is), and the next field is read from after its prefix.
TEST(ArchiveStrings, EmptyStringReplacesTheTargetAndReadsOn)
{
    CArchive in = CArchive::ForLoading(HexBytes("FF FEFF 00 FF FEFF 01 4100"));
    QString first = QStringLiteral("old");
    QString second;
    in >> first >> second;
    EXPECT_TRUE(first.isEmpty());
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(second, QStringLiteral("A"));
    EXPECT_EQ(in.Remaining(), 0);
}

// A run of empty strings is skipped whole or not at all: a string with text, an empty
// string of eight-bit text or too few bytes left leave every field to be read as before.
TEST(ArchiveStrings, RunOfEmptyStringsIsSkippedWholeOrNotAtAll)
{
    CArchive all = CArchive::ForLoading(HexBytes("FF FEFF 00 FF FEFF 00 07"));
    EXPECT_TRUE(all.SkipEmptyStrings(2));
    std::uint8_t next = 0;
    all >> next;
    EXPECT_EQ(next, 7);

    for (const char* hex : {"FF FEFF 00 FF FEFF 01 4100", "FF FEFF 00 00", "FF FEFF 00 FF FE"}) {
        CArchive in = CArchive::ForLoading(HexBytes(hex));
        EXPECT_FALSE(in.SkipEmptyStrings(2)) << hex;
        EXPECT_EQ(in.Remaining(), HexBytes(hex).size()) << hex;
    }
    CArchive none = CArchive::ForLoading(HexBytes("07"));
    EXPECT_TRUE(none.SkipEmptyStrings(0));
    EXPECT_EQ(none.Remaining(), 1);
}

TEST(ArchiveStrings, ReadsEightBitStringsInCodePage1252)
{
    // "€a" as code page 1252 bytes, in each of the three length forms.
    EXPECT_EQ(LoadedString(HexBytes("02 80 61")), QString::fromUtf8("\u20ac" "a"));
    EXPECT_EQ(LoadedString(HexBytes("FF 0200 80 61")), QString::fromUtf8("\u20ac" "a"));
    EXPECT_EQ(LoadedString(HexBytes("FF FFFF 02000000 80 61")), QString::fromUtf8("\u20ac" "a"));
}

TEST(ArchiveStrings, TruncatedStringsThrowWithoutAllocating)
{
    const QByteArray damaged[] = {
        HexBytes("FF FEFF 03 4100 4200"),            // one character short
        HexBytes("FF FEFF FF FFFF FFFFFF7F 4100"),   // a length far beyond the data
        HexBytes("FF FE"),                            // prefix cut
        HexBytes("05 41 42"),                         // 8-bit string cut
    };
    for (const QByteArray& bytes : damaged) {
        CArchive in = CArchive::ForLoading(bytes);
        QString text;
        EXPECT_THROW(in >> text, CArchiveException) << bytes.toHex().constData();
    }
}

TEST(ArchiveCounts, WordBelowFFFFElseEscapedDword)
{
    struct Case { std::uint32_t count; QByteArray bytes; };
    const Case cases[] = {
        {0, HexBytes("0000")},
        {0xFFFE, HexBytes("FEFF")},
        {0xFFFF, HexBytes("FFFF FFFF0000")},
        {0x12345, HexBytes("FFFF 45230100")},
    };
    for (const Case& c : cases) {
        CArchive ar = CArchive::ForStoring();
        ar.WriteCount(c.count);
        EXPECT_EQ(ar.Data(), c.bytes) << c.count;
        CArchive in = CArchive::ForLoading(c.bytes);
        EXPECT_EQ(in.ReadCount(), c.count);
    }
}

// Classes and objects share one counter from 1: the first class is index 1, its first
// object 2, the second class 3, and so on.
TEST(ArchiveObjects, TagsCountClassesAndObjectsTogether)
{
    CSampleA a1, a2;
    CSampleB b1;
    a1.value = 7;
    a2.value = 8;
    b1.value = 9;
    CArchive ar = CArchive::ForStoring();
    ar.WriteObject(&a1);
    ar.WriteObject(&a2);
    ar.WriteObject(&b1);
    ar.WriteObject(nullptr);
    ar.WriteObject(&b1);
    EXPECT_EQ(ar.Data(), HexBytes("FFFF 0100 0800 4353616D706C6541 07000000"
                                  "0180 08000000"
                                  "FFFF 0300 0800 4353616D706C6542 0900"
                                  "0000"
                                  "0480 0900"));

    CArchive in = CArchive::ForLoading(ar.Data());
    auto r1 = in.ReadObjectAs<CSampleA>();
    auto r2 = in.ReadObjectAs<CSampleA>();
    auto r3 = in.ReadObjectAs<CSampleB>();
    auto r4 = in.ReadObject();
    auto r5 = in.ReadObjectAs<CSampleB>();
    ASSERT_TRUE(r1 && r2 && r3 && r5);
    EXPECT_EQ(r1->value, 7);
    EXPECT_EQ(r2->value, 8);
    EXPECT_EQ(r3->value, 9);
    EXPECT_EQ(r4, nullptr);
    EXPECT_EQ(r5->value, 9);
    EXPECT_EQ(in.Remaining(), 0);
}

TEST(ArchiveObjects, BadTagsFailTheLoad)
{
    struct Case { const char* what; QByteArray bytes; CArchiveException::Cause cause; };
    const Case cases[] = {
        {"unknown class", HexBytes("FFFF 0100 0700 434E6F6E6520 00000000"), CArchiveException::badClass},
        {"wrong schema", HexBytes("FFFF 0200 0800 4353616D706C6541 07000000"), CArchiveException::badSchema},
        {"class index never read", HexBytes("0180"), CArchiveException::badIndex},
        {"reference to an object", HexBytes("FFFF 0100 0800 4353616D706C6541 07000000 0200"),
         CArchiveException::badIndex},
        {"class name cut", HexBytes("FFFF 0100 0800 4353"), CArchiveException::endOfFile},
        {"record cut", HexBytes("FFFF 0100 0800 4353616D706C6541 0700"), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        CArchive in = CArchive::ForLoading(c.bytes);
        try {
            in.ReadObject();
            in.ReadObject();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), c.cause) << c.what;
        }
    }
}

TEST(ArchiveObjects, RequiredClassRefusesAnother)
{
    CSampleB b;
    CArchive ar = CArchive::ForStoring();
    ar.WriteObject(&b);
    CArchive in = CArchive::ForLoading(ar.Data());
    EXPECT_THROW(in.ReadObjectAs<CSampleA>(), CArchiveException);
}

} // namespace

namespace {
// Past 0x7FFE indices, a class tag no longer fits a word: 0x7FFF and a dword follow.
TEST(ArchiveObjects, BigClassIndexUsesTheEscapedTag)
{
    CArchive ar = CArchive::ForStoring();
    CSampleA a;
    CSampleB b;
    for (int i = 0; i < 0x7FFF; ++i)
        ar.WriteObject(&a); // class A is index 1, its objects 2 .. 0x8000
    ar.WriteObject(&b);     // class B is index 0x8001
    const qsizetype before = ar.Data().size();
    ar.WriteObject(&b);
    EXPECT_EQ(ar.Data().mid(before), HexBytes("FF7F 01800080 0000"));

    CArchive in = CArchive::ForLoading(ar.Data());
    for (int i = 0; i < 0x7FFF; ++i)
        ASSERT_TRUE(in.ReadObjectAs<CSampleA>());
    EXPECT_TRUE(in.ReadObjectAs<CSampleB>());
    EXPECT_TRUE(in.ReadObjectAs<CSampleB>());
    EXPECT_EQ(in.Remaining(), 0);
}
} // namespace

namespace {
// Records enough to fill many read pieces, and a length longer than a piece of either kind.
constexpr int MIXTURE_RECORDS = 160000;
constexpr qsizetype LONGER_THAN_A_PIECE = 2 * std::max(CArchive::WRITE_PIECE, CArchive::READ_PIECE) + 3;

// Numbers, strings longer than a piece, a long block and tagged objects.
void StoreMixture(CArchive& ar)
{
    CSampleA a;
    for (int i = 0; i < MIXTURE_RECORDS; ++i) {
        a.value = i;
        ar << std::uint16_t(i) << double(i) / 7.0 << QStringLiteral("entity %1").arg(i);
        ar.WriteObject(&a);
    }
    ar << QString(LONGER_THAN_A_PIECE, QChar(u'\u00e9'));
    ar.WriteBytes(QByteArray(LONGER_THAN_A_PIECE, '\x7F'));
    ar << std::uint8_t(1);
}

TEST(ArchiveWriter, TheWriterGetsTheBytesInPiecesAsTheyAreStored)
{
    CArchive kept = CArchive::ForStoring();
    StoreMixture(kept);

    QByteArray written;
    std::vector<qsizetype> pieces;
    CArchive streamed = CArchive::ForStoringTo([&](const char* bytes, qsizetype count) {
        written.append(bytes, count);
        pieces.push_back(count);
        return true;
    });
    StoreMixture(streamed);
    // Before the flush the writer already holds all but the last piece.
    EXPECT_GE(written.size(), kept.Data().size() - CArchive::WRITE_PIECE);
    ASSERT_TRUE(streamed.Flush());
    EXPECT_EQ(written, kept.Data());
    // Only the long string's characters and the long block come in larger pieces.
    EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [](qsizetype n) { return n > CArchive::WRITE_PIECE; }), 2);
}

// An archive that is only compared holds no block of bytes: it keeps each aside, sharing
// its buffer, and stores what comes around it as usual.
TEST(ArchiveWriter, BytesPutAsideAreKeptSharedInsteadOfWritten)
{
    const QByteArray block(LONGER_THAN_A_PIECE, '\x7F');
    CArchive ar = CArchive::ForStoring();
    std::vector<QByteArray> aside;
    ar.PutBytesAside(aside);
    ar << std::uint8_t(1);
    ar.WriteBytes(block);
    ar << std::uint8_t(2);
    EXPECT_EQ(ar.Data(), QByteArray("\x01\x02"));
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].constData(), block.constData());
}

TEST(ArchiveWriter, AFailedWriteFailsTheFlushAndNothingIsWrittenAfterIt)
{
    int writes = 0;
    CArchive ar = CArchive::ForStoringTo([&](const char*, qsizetype) {
        ++writes;
        return false;
    });
    StoreMixture(ar);
    EXPECT_FALSE(ar.Flush());
    EXPECT_EQ(writes, 1);
}
} // namespace

namespace {
// Reads the mixture back and checks every field.
void LoadMixture(CArchive& ar)
{
    CSampleA a;
    for (int i = 0; i < MIXTURE_RECORDS; ++i) {
        std::uint16_t word = 0;
        double number = 0.0;
        QString text;
        ar >> word >> number >> text;
        ASSERT_EQ(word, std::uint16_t(i));
        ASSERT_EQ(number, double(i) / 7.0);
        ASSERT_EQ(text, QStringLiteral("entity %1").arg(i));
        const std::unique_ptr<CSampleA> object = ar.ReadObjectAs<CSampleA>();
        ASSERT_EQ(object->value, i);
    }
    QString longText;
    ar >> longText;
    EXPECT_EQ(longText, QString(LONGER_THAN_A_PIECE, QChar(u'\u00e9')));
    EXPECT_EQ(ar.ReadBytes(LONGER_THAN_A_PIECE), QByteArray(LONGER_THAN_A_PIECE, '\x7F'));
    std::uint8_t last = 0;
    ar >> last;
    EXPECT_EQ(last, 1);
    EXPECT_EQ(ar.Remaining(), 0);
}

QByteArray StoredMixture()
{
    CArchive ar = CArchive::ForStoring();
    StoreMixture(ar);
    return ar.Data();
}

// A reader over bytes that hands out what it is asked for and counts the bytes asked for.
struct ByteReader {
    QByteArray bytes;
    qint64 position = 0;
    qint64 largestPiece = 0;

    CArchive::Reader Reader()
    {
        return [this](char* target, qsizetype count) {
            if (count > bytes.size() - position)
                return false;
            std::memcpy(target, bytes.constData() + position, std::size_t(count));
            position += count;
            largestPiece = std::max<qint64>(largestPiece, count);
            return true;
        };
    }
};

// Fields that straddle the reader's pieces read as they do from the whole buffer, and the
// reader is never asked for more than a piece at a time.
TEST(ArchiveReader, LoadsWhatTheBufferLoadsPieceByPiece)
{
    ByteReader source{StoredMixture()};
    CArchive ar = CArchive::ForLoadingFrom(source.Reader(), source.bytes.size());
    EXPECT_EQ(ar.Remaining(), source.bytes.size());
    LoadMixture(ar);
    EXPECT_EQ(source.position, source.bytes.size());
    EXPECT_LE(source.largestPiece, CArchive::READ_PIECE);
}

// A source shorter than a field, or a reader that fails, ends the load with endOfFile;
// a string longer than what remains is refused before anything is read for it.
TEST(ArchiveReader, ShortSourceOrFailedReadThrowsEndOfFile)
{
    const auto causeOf = [](CArchive& ar, auto read) {
        try {
            read(ar);
        } catch (const CArchiveException& e) {
            return int(e.GetCause());
        }
        return -1;
    };
    const auto readDouble = [](CArchive& ar) { double x = 0; ar >> x; };
    const auto readString = [](CArchive& ar) { QString s; ar >> s; };

    ByteReader shortSource{HexBytes("0000000000F03F")};
    CArchive shortArchive = CArchive::ForLoadingFrom(shortSource.Reader(), shortSource.bytes.size());
    EXPECT_EQ(causeOf(shortArchive, readDouble), CArchiveException::endOfFile);
    EXPECT_EQ(shortSource.position, 0);

    CArchive failing = CArchive::ForLoadingFrom([](char*, qsizetype) { return false; }, 8);
    EXPECT_EQ(causeOf(failing, readDouble), CArchiveException::endOfFile);

    // A length of 0xFFFF characters with two bytes behind it.
    ByteReader truncated{HexBytes("FF FEFF FF FEFF 4100")};
    CArchive truncatedArchive = CArchive::ForLoadingFrom(truncated.Reader(), truncated.bytes.size());
    EXPECT_EQ(causeOf(truncatedArchive, readString), CArchiveException::endOfFile);
}

// Storing a string leaves it as it was: a null string stays null rather than being given
// a buffer of its own (which every stored entity's empty name and values once got).
TEST(ArchiveStrings, StoringLeavesTheStringUntouched)
{
    const QString null;
    QString loadedEmpty;
    CArchive in = CArchive::ForLoading(HexBytes("FF FEFF 00"));
    in >> loadedEmpty;
    ASSERT_TRUE(loadedEmpty.isEmpty());
    const bool loadedWasNull = loadedEmpty.isNull();
    const QString shared = QStringLiteral("abc");

    CArchive ar = CArchive::ForStoring();
    ar << null << loadedEmpty << shared;
    EXPECT_EQ(ar.Data(), HexBytes("FF FEFF 00 FF FEFF 00 FF FEFF 03 6100 6200 6300"));
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(loadedEmpty.isNull(), loadedWasNull);
    EXPECT_FALSE(loadedEmpty.isDetached());
    EXPECT_FALSE(shared.isDetached());
}
} // namespace
