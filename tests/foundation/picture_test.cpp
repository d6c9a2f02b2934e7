/*
 * Tests CPicture, a holder that takes JPEG, BMP or GIF bytes from a file, from raw data or from an
 * archive, reports their size and image, stores them back to an archive and renders them into a
 * rectangle. Helpers build test pictures in memory: TwoTone paints red over blue, Encode turns an
 * image into file bytes, and WithExifOrientation splices an orientation block into a JPEG. The
 * fixture writes bytes into a temporary folder that lasts for one test, and Stored captures the
 * whole record that SaveToArchive writes. Every failed load shown leaves the holder empty.
 */
#include "foundation/picture.h"

#include "platform/archive.h"
#include "support/testdata.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Quality 90 only affects lossy formats. JPEG pixels therefore come back slightly changed, which
// is why a red pixel is expected to read 254 further down.
QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// A picture whose upper half is red and lower half blue.
QImage TwoTone(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The temporary QPainter is destroyed at the semicolon, so the red fill is finished before the
    // image is returned. height / 2 rounds down, so an odd height gives the blue half the extra
    // row.
    QPainter(&image).fillRect(0, 0, width, height / 2, Qt::red);
    return image;
}

QByteArray Jpeg(int width, int height) { return Encode(TwoTone(width, height), "JPEG"); }

// The JPEG with an EXIF block that asks viewers to turn it a quarter (orientation 6).
QByteArray WithExifOrientation(const QByteArray& jpeg)
{
    const QByteArray exif = HexBytes("FFE1 0022 457869660000"          // APP1, length 34, "Exif\0\0"
                                     "49492A00 08000000"               // little-endian TIFF, IFD at 8
                                     "0100 1201 0300 01000000 06000000" // one entry: orientation 6
                                     "00000000");
    // The APP1 block is inserted after the first two bytes, the JPEG start-of-image marker, so it
    // comes before every other segment.
    return jpeg.left(2) + exif + jpeg.mid(2);
}

// Gives v's four bytes lowest first, which is the length field the archive record uses. For
// example, 0x1234 gives 34 12 00 00.
QByteArray LittleEndian32(quint32 v)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((v >> (8 * i)) & 0xFF));
    return bytes;
}

// A one-pixel red GIF.
const QByteArray GIF = HexBytes("474946383961 0100 0100 800000 FF0000 000000"
                                "2C 00000000 0100 0100 00 0202 4401 00 3B");

class PictureTest : public ::testing::Test {
protected:
    // The path is returned even if opening fails, and that case only records a test failure.
    // Reusing a name overwrites the file, which is what the format loop does by writing every case
    // to "p".
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Stores into a fresh archive and returns everything written, so a test can compare the
    // complete record byte by byte.
    static QByteArray Stored(const CPicture& picture)
    {
        CArchive archive = CArchive::ForStoring();
        picture.SaveToArchive(archive);
        return archive.Data();
    }

private:
    // The folder and its files are removed when the fixture ends, so paths from Write are valid
    // only inside one test.
    QTemporaryDir m_dir;
};

TEST_F(PictureTest, JpegRoundTripsThroughTheArchiveByteForByte)
{
    const QByteArray jpeg = Jpeg(64, 48);
    CPicture picture;
    ASSERT_TRUE(picture.LoadFromFile(Write(QStringLiteral("a.jpg"), jpeg)));
    EXPECT_EQ(picture.GetSize(), QSize(64, 48));

    const QByteArray stored = Stored(picture);
    // The record is the four marker bytes, then the file length as little-endian 32 bits, then the
    // file bytes unchanged rather than re-encoded pixels.
    EXPECT_EQ(stored, HexBytes("6C740000") + LittleEndian32(quint32(jpeg.size())) + jpeg);

    // Reading takes exactly the stored picture and leaves what follows.
    CArchive archive = CArchive::ForLoading(stored + HexBytes("ABCD"));
    CPicture read;
    ASSERT_TRUE(read.LoadFromArchive(archive));
    // The length field bounds the read, so the two extra bytes ABCD stay in the archive.
    EXPECT_EQ(archive.Remaining(), 2);
    EXPECT_EQ(read.GetData(), jpeg);
    EXPECT_EQ(read.GetSize(), QSize(64, 48));
    // Because the stored bytes are the file bytes, decoding them gives the same pixels as the
    // first load.
    EXPECT_EQ(read.GetImage(), picture.GetImage());
}

TEST_F(PictureTest, FormatsOfThePictureHolder)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"jpeg", Jpeg(20, 10), QSize(20, 10)},
        {"bmp", Encode(TwoTone(7, 5), "BMP"), QSize(7, 5)},
        {"gif", GIF, QSize(1, 1)},
        {"png is not a picture format of the holder", Encode(TwoTone(7, 5), "PNG"), QSize()},
        {"text", QByteArray("not a picture"), QSize()},
        {"empty file", QByteArray(), QSize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPicture picture;
        // Loading succeeds exactly for the cases with a valid size. PNG is refused even though Qt
        // can decode it, so acceptance depends on the format, not on decodability.
        EXPECT_EQ(picture.LoadFromFile(Write(QStringLiteral("p"), c.bytes)), c.size.isValid());
        EXPECT_EQ(picture.IsEmpty(), !c.size.isValid());
        // An empty holder reports QSize(0, 0), not the invalid QSize() used in the table to mark
        // refused cases.
        EXPECT_EQ(picture.GetSize(), c.size.isValid() ? c.size : QSize(0, 0));
    }
}

TEST_F(PictureTest, TruncatedJpeg)
{
    const QByteArray jpeg = Jpeg(64, 48);
    CPicture picture;
    ASSERT_TRUE(picture.LoadFromData(jpeg));

    // Cut inside its header: no picture, and the previous one is gone.
    EXPECT_FALSE(picture.LoadFromFile(Write(QStringLiteral("cut.jpg"), jpeg.left(200))));
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.GetSize(), QSize(0, 0));
    EXPECT_TRUE(picture.GetData().isEmpty());

    // Cut inside its scan data: decoded as far as it goes, the rest filled, as the picture
    // processing reads it too.
    const qsizetype scan = jpeg.indexOf(HexBytes("FFDA"));
    // Requiring the scan marker beyond byte 200 guarantees that the earlier 200-byte cut ends
    // inside the header.
    ASSERT_GT(scan, 200);
    // Keeps the bytes up to halfway between the scan marker and the end. For example, with the
    // marker at 600 in 1600 bytes, 1100 bytes are kept.
    EXPECT_TRUE(picture.LoadFromData(jpeg.left((scan + jpeg.size()) / 2)));
    EXPECT_EQ(picture.GetSize(), QSize(64, 48));
}

TEST_F(PictureTest, MissingFile)
{
    CPicture picture;
    EXPECT_FALSE(picture.LoadFromFile(QStringLiteral("/nonexistent/picture.jpg")));
    EXPECT_TRUE(picture.IsEmpty());
}

TEST_F(PictureTest, ExifOrientationIsNotApplied)
{
    CPicture picture;
    ASSERT_TRUE(picture.LoadFromData(WithExifOrientation(Jpeg(64, 48))));
    // The size stays 64 by 48 rather than being swapped to 48 by 64.
    EXPECT_EQ(picture.GetSize(), QSize(64, 48));
    // Orientation 6 would turn the red half onto a side, so red at row 2 shows the tag is ignored.
    EXPECT_EQ(qRed(picture.GetImage().pixel(32, 2)), 254) << "the red half stays on top";
}

TEST_F(PictureTest, EmptyHolderStoresAnEmptyPictureThatReadsBack)
{
    CPicture empty;
    CArchive out = CArchive::ForStoring();
    // Saving an empty holder returns false but still writes a record, with length zero.
    EXPECT_FALSE(empty.SaveToArchive(out));
    EXPECT_EQ(out.Data(), HexBytes("6C740000 00000000"));

    CArchive in = CArchive::ForLoading(out.Data());
    CPicture read;
    // The reader gets a picture first, so the test shows that reading an empty record clears it.
    ASSERT_TRUE(read.LoadFromData(Jpeg(4, 4)));
    EXPECT_FALSE(read.LoadFromArchive(in));
    EXPECT_TRUE(read.IsEmpty());
    // All eight bytes of the empty record are consumed.
    EXPECT_EQ(in.Remaining(), 0);
}

TEST_F(PictureTest, DamagedArchiveForms)
{
    // Bytes that are no picture are skipped whole: the holder is empty, the record intact.
    CArchive garbage = CArchive::ForLoading(HexBytes("6C740000 03000000 010203 FF"));
    CPicture picture;
    EXPECT_FALSE(picture.LoadFromArchive(garbage));
    EXPECT_TRUE(picture.IsEmpty());
    // The three bytes 01 02 03 go with the record, so only the trailing FF remains.
    EXPECT_EQ(garbage.Remaining(), 1);

    const QByteArray damaged[] = {
        HexBytes("6C750000 00000000"),          // wrong marker
        HexBytes("6C740000 10000000 0102"),     // ends before its length
        HexBytes("6C740000 FFFFFFFF"),          // a length far beyond the data
        HexBytes("6C7400"),                     // ends inside the marker
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toHex().constData());
        CArchive archive = CArchive::ForLoading(bytes);
        // Unlike unreadable picture bytes, a malformed or short record throws CArchiveException.
        // The holder stays empty afterwards.
        EXPECT_THROW(picture.LoadFromArchive(archive), CArchiveException);
        EXPECT_TRUE(picture.IsEmpty());
    }
}

TEST_F(PictureTest, RenderStretchesAndTurnsOver)
{
    CPicture picture;
    ASSERT_TRUE(picture.LoadFromData(Encode(TwoTone(8, 8), "BMP")));
    // Each call paints onto a fresh white 40 by 40 canvas, so any pixel outside the target stays
    // white.
    auto render = [&](const QRectF& target) {
        QImage canvas(40, 40, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        picture.Render(painter, target);
        return canvas;
    };

    // The 20 by 20 target at 10,10 stretches the 8 by 8 picture 2.5 times. Row 12 falls in the red
    // top half and row 28 in the blue bottom half.
    const QImage upright = render(QRectF(QPointF(10, 10), QPointF(30, 30)));
    EXPECT_EQ(upright.pixel(20, 12), qRgb(255, 0, 0));
    EXPECT_EQ(upright.pixel(20, 28), qRgb(0, 0, 255));
    EXPECT_EQ(upright.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(upright.pixel(32, 20), qRgb(255, 255, 255));

    // A target whose top edge lies below its bottom edge turns the picture upside down, so the
    // colours of the two halves swap.
    const QImage overturned = render(QRectF(QPointF(10, 30), QPointF(30, 10)));
    EXPECT_EQ(overturned.pixel(20, 12), qRgb(0, 0, 255));
    EXPECT_EQ(overturned.pixel(20, 28), qRgb(255, 0, 0));

    QImage canvas(4, 4, QImage::Format_RGB32);
    QPainter painter(&canvas);
    // A zero-width target and a holder with no picture both make Render return false.
    EXPECT_FALSE(picture.Render(painter, QRectF(1, 1, 0, 5))) << "nothing to fill";
    EXPECT_FALSE(CPicture().Render(painter, QRectF(0, 0, 4, 4))) << "nothing to draw";
}

} // namespace
