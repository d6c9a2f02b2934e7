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

} // namespace
