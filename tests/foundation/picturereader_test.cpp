#include "foundation/picturereader.h"

#include "support/picturefiles.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage Plate()
{
    QImage image(9, 6, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    return image;
}

// JPEG, BMP and GIF are taken, whatever the file is called; the formats Qt reads
// besides them are not, whatever the file is called.
TEST(PictureReader, FormatsAreToldByContent)
{
    const struct {
        const char* format;
        const char* fileName;
        bool taken;
    } cases[] = {
        {"JPEG", "a.jpg", true}, {"JPEG", "a.png", true}, {"BMP", "a.bmp", true},  {"GIF", "a.jpeg", true},
        {"PNG", "a.png", false}, {"PNG", "a.jpg", false}, {"PPM", "a.ppm", false}, {"XPM", "a.gif", false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " in " + c.fileName);
        const QByteArray bytes = EncodePicture(Plate(), c.format);
        ASSERT_FALSE(bytes.isEmpty());
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        CPictureReader fromFile(path);
        EXPECT_EQ(fromFile.StatedSize(), c.taken ? QSize(9, 6) : QSize());
        EXPECT_EQ(fromFile.Read().size(), c.taken ? QSize(9, 6) : QSize(0, 0));

        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(CPictureReader(&buffer).Read().isNull(), !c.taken);
    }
    EXPECT_TRUE(CPictureReader(dir.filePath(QStringLiteral("missing.jpg"))).Read().isNull());
}

// A picture stating more pixels than the program takes is refused unread, though its
// header can be read.
TEST(PictureReader, PicturesStatingTooManyPixelsAreNotDecoded)
{
    QByteArray jpeg = EncodePicture(Plate(), "JPEG");
    // The frame header: marker FF C0, length, precision, then height and width.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frame, 0);
    for (const qsizetype at : {frame + 5, frame + 7}) {
        jpeg[at] = char(8193 >> 8);
        jpeg[at + 1] = char(8193 & 0xFF);
    }
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    CPictureReader reader(&buffer);
    EXPECT_EQ(reader.StatedSize(), QSize(8193, 8193));
    EXPECT_TRUE(reader.Read().isNull());
}

} // namespace
