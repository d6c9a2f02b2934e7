#include "picturetest.h"

#include "document/picture/edgedetection.h"
#include "document/picture/picturefile.h"
#include "document/picture/rectification.h"
#include "document/picture/undistortion.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/picturefiles.h"
#include "support/testdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// The three entry points of the pipeline, each answering the path it wrote (edge
// detection writes nothing and answers its source on success).
struct Stage {
    const char* name;
    std::function<QString(const QString&)> run;
};

const std::array<CPoint2D, 4> CORNERS{CPoint2D(4, 28), CPoint2D(4, 4), CPoint2D(36, 4), CPoint2D(36, 28)};

const Stage STAGES[] = {
    {"undistortion", [](const QString& path) { return UndistortPicture(path); }},
    {"rectification",
     [](const QString& path) {
         ReferenceRectification result;
         return RectifyToReference(path, CORNERS, 40.0, -32.0, 150.0, 100.0, result) ? result.rectifiedPath : QString();
     }},
    {"edge detection",
     [](const QString& path) {
         EdgeContours chains;
         return DetectEdges(path, chains, 1.0, 1.0) ? path : QString();
     }},
};


void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A grey ramp with a dark bar, so that every pixel of a row differs.
QImage GreyPlate()
{
    QImage image(40, 32, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            line[x] = uchar(y >= 10 && y < 20 ? 15 : 40 + 5 * x);
    }
    return image;
}

// A baseline JPEG whose scan comes twice: the picture decodes from the first, and
// reading on to its end finds the second, which a baseline JPEG may not have.
QByteArray JpegWithTwoScans()
{
    std::vector<uchar> bytes;
    cv::imencode(".jpg", cv::Mat(16, 24, CV_8UC3, cv::Scalar(30, 60, 90)), bytes);
    const QByteArray jpeg(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
    return jpeg.left(end) + jpeg.mid(scan, end - scan) + jpeg.mid(end);
}

// A missing picture, one that is no picture at all, a JPEG the picture entity refuses,
// and pictures of formats the program does not take (though OpenCV reads them) are
// reported by every stage, which then writes nothing.
TEST(PictureFiles, UnreadablePicturesAreReportedAndWriteNothing)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    const QString corrupt = dir.filePath(QStringLiteral("corrupt.jpg"));
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    const QString ppm = dir.filePath(QStringLiteral("picture.ppm"));
    const QString twoScans = dir.filePath(QStringLiteral("twoscans.jpg"));
    WriteFile(corrupt, QByteArray("\xFF\xD8\xFF\xE0 this is not really a picture", 34));
    WriteFile(twoScans, JpegWithTwoScans());
    ASSERT_TRUE(QImageReader(twoScans).read().isNull());
    WriteFile(png, EncodePicture(GreyPlate(), "PNG"));
    WriteFile(ppm, EncodePicture(GreyPlate(), "PPM"));
    ASSERT_FALSE(cv::imread(QFile::encodeName(png).toStdString()).empty());
    ASSERT_FALSE(cv::imread(QFile::encodeName(ppm).toStdString()).empty());
    for (const Stage& stage : STAGES) {
        for (const QString& path : {missing, corrupt, twoScans, png, ppm}) {
            SCOPED_TRACE(std::string(stage.name) + " of " + path.toStdString());
            MessageRecorder messages;
            EXPECT_TRUE(stage.run(path).isEmpty());
            ASSERT_EQ(messages.Messages().size(), 1u);
            EXPECT_EQ(messages.Messages()[0].stringId, IDS_PICTURE_UNREADABLE);
            EXPECT_TRUE(messages.Messages()[0].text.contains(path));
            EXPECT_FALSE(QFile::exists(path + ".jpg"));
        }
    }
}

// Every stage reads the formats the picture entity shows, GIF too, which OpenCV cannot
// read: the lossless ones pixel for pixel, JPEG within its loss. A refused picture
// leaves the image as it was.
TEST(PictureFiles, TakenFormatsAreReadByEveryStage)
{
    QTemporaryDir dir;
    const QImage plate = GreyPlate();
    const struct {
        const char* format;
        int tolerance;
    } cases[] = {{"JPEG", 12}, {"BMP", 0}, {"GIF", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const QString path = dir.filePath(QStringLiteral("plate.") + QString::fromLatin1(c.format).toLower());
        WriteFile(path, EncodePicture(plate, c.format));
        MessageRecorder messages;
        cv::Mat image;
        ASSERT_TRUE(ReadPicture(path, image));
        ASSERT_EQ(image.type(), CV_8UC3);
        ASSERT_EQ(image.size(), cv::Size(40, 32));
        int worst = 0;
        for (int y = 0; y < image.rows; ++y) {
            for (int x = 0; x < image.cols; ++x) {
                const int level = plate.constScanLine(y)[x];
                for (const uchar channel : image.at<cv::Vec3b>(y, x).val)
                    worst = std::max(worst, std::abs(int(channel) - level));
            }
        }
        EXPECT_LE(worst, c.tolerance);
        for (const Stage& stage : STAGES)
            EXPECT_FALSE(stage.run(path).isEmpty()) << stage.name;
        EXPECT_TRUE(messages.Messages().empty());
    }

    const QString png = dir.filePath(QStringLiteral("plate.png"));
    WriteFile(png, EncodePicture(plate, "PNG"));
    MessageRecorder messages;
    const cv::Mat untouched(1, 1, CV_8UC3, cv::Scalar::all(7));
    cv::Mat image = untouched;
    EXPECT_FALSE(ReadPicture(png, image));
    EXPECT_EQ(image.data, untouched.data);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_PICTURE_UNREADABLE});
}

// A JPEG of a few hundred bytes whose header states the given size: decoding it would
// fill width x height pixels.
QByteArray JpegStatingSize(int width, int height)
{
    std::vector<uchar> bytes;
    cv::imencode(".jpg", cv::Mat(16, 16, CV_8UC3, cv::Scalar::all(128)), bytes);
    QByteArray jpeg(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    // The frame header: marker FF C0, length, precision, then height and width.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

// Such a header would make the decoder allocate and fill 2.7 GB; the picture is refused
// from its header instead, by every stage, with its stated size.
TEST(PictureFiles, PicturesStatingTooManyPixelsAreRefusedUnread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.jpg"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(JpegStatingSize(30000, 30000));
    }
    for (const Stage& stage : STAGES) {
        SCOPED_TRACE(stage.name);
        MessageRecorder messages;
        EXPECT_TRUE(stage.run(path).isEmpty());
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages()[0].stringId, IDS_PICTURE_TOO_LARGE);
        EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("30000 x 30000")));
        EXPECT_FALSE(QFile::exists(path + ".jpg"));
    }
}

// A picture of few pixels but a side beyond what the processing can address (its
// pixel maps use 16-bit coordinates) is refused as too large rather than failing in
// the middle of the processing.
TEST(PictureFiles, PicturesWithTooLongASideAreRefused)
{
    QTemporaryDir dir;
    for (const QSize size : {QSize(40000, 1), QSize(2, MAX_PICTURE_SIDE + 1)}) {
        SCOPED_TRACE(::testing::Message() << size.width() << " x " << size.height());
        QImage strip(size, QImage::Format_RGB32);
        strip.fill(Qt::gray);
        const QString path = dir.filePath(QStringLiteral("strip.bmp"));
        WriteFile(path, EncodePicture(strip, "BMP"));
        for (const Stage& stage : STAGES) {
            SCOPED_TRACE(stage.name);
            MessageRecorder messages;
            EXPECT_TRUE(stage.run(path).isEmpty());
            EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_PICTURE_TOO_LARGE});
            EXPECT_FALSE(QFile::exists(path + ".jpg"));
        }
    }
    // A GIF whose header states a frame of one pixel on a screen 40000 pixels wide: only
    // the decoded picture shows its size.
    const QString wideGif = dir.filePath(QStringLiteral("wide.gif"));
    WriteFile(wideGif, HexBytes("474946383961 409C 0100 000000 2C 00000000 0100 0100 00 02 00 3B"));
    for (const Stage& stage : STAGES) {
        SCOPED_TRACE(stage.name);
        MessageRecorder messages;
        EXPECT_TRUE(stage.run(wideGif).isEmpty());
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_PICTURE_UNREADABLE});
    }

    QImage longest(MAX_PICTURE_SIDE, 2, QImage::Format_RGB32);
    longest.fill(Qt::gray);
    const QString path = dir.filePath(QStringLiteral("longest.bmp"));
    WriteFile(path, EncodePicture(longest, "BMP"));
    MessageRecorder messages;
    EXPECT_EQ(UndistortPicture(path), path + ".jpg");
    EXPECT_TRUE(messages.Messages().empty());
}

// When the copy cannot be written (here a folder holds its name) the failure is
// reported and no path is answered; an older copy is never damaged.
TEST(PictureFiles, CopiesThatCannotBeWrittenAreReported)
{
    QTemporaryDir dir;
    const QString picture = WriteImage(dir, QStringLiteral("a.jpg"), cv::Mat(32, 40, CV_8UC3, cv::Scalar::all(200)));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.jpg.jpg")));
    for (const Stage& stage : {STAGES[0], STAGES[1]}) {
        SCOPED_TRACE(stage.name);
        MessageRecorder messages;
        EXPECT_TRUE(stage.run(picture).isEmpty());
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_PICTURE_NOT_WRITTEN});
        EXPECT_TRUE(QFileInfo(picture + ".jpg").isDir());
    }

    const QString older = dir.filePath(QStringLiteral("b.jpg.jpg"));
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older copy");
    }
    MessageRecorder messages;
    EXPECT_TRUE(SavePictureJpeg(dir.filePath(QStringLiteral("b.jpg")), cv::Mat()).isEmpty());
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_PICTURE_NOT_WRITTEN});
    EXPECT_EQ(FileBytes(older), QByteArray("older copy"));
}

// A JPEG whose EXIF data says "turn a quarter right" (orientation 6).
QByteArray JpegWithOrientation(const cv::Mat& image)
{
    std::vector<uchar> encoded;
    cv::imencode(".jpg", image, encoded);
    const QByteArray exif = HexBytes("FF E1 00 22  45 78 69 66 00 00"      // APP1, 34 bytes, "Exif"
                                     "4D 4D 00 2A 00 00 00 08  00 01"      // big-endian TIFF, one entry
                                     "01 12 00 03 00 00 00 01 00 06 00 00" // orientation 6
                                     "00 00 00 00");
    QByteArray bytes(reinterpret_cast<const char*>(encoded.data()), qsizetype(encoded.size()));
    return bytes.insert(2, exif);
}

// The processing sees a JPEG's pixels exactly as the picture entity's reader decodes
// them, whatever the JPEG's kind: colour, with restart markers, progressive, grey,
// and written by either library.
TEST(PictureFiles, JpegPixelsEqualThoseThePictureEntityShows)
{
    QTemporaryDir dir;
    cv::Mat noise(37, 53, CV_8UC3);
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
    cv::Mat grey;
    cv::cvtColor(noise, grey, cv::COLOR_BGR2GRAY);
    const struct {
        const char* name;
        cv::Mat image;
        std::vector<int> params;
    } cases[] = {
        {"baseline", noise, {}},
        {"restart intervals", noise, {cv::IMWRITE_JPEG_RST_INTERVAL, 2}},
        {"progressive", noise, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}},
        {"grey", grey, {}},
    };
    std::vector<QString> paths;
    for (const auto& c : cases) {
        std::vector<uchar> bytes;
        ASSERT_TRUE(cv::imencode(".jpg", c.image, bytes, c.params));
        paths.push_back(dir.filePath(QString::fromLatin1(c.name).replace(' ', '-') + QStringLiteral(".jpg")));
        WriteFile(paths.back(), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
    QImage qtColour(53, 37, QImage::Format_RGB32);
    for (int y = 0; y < qtColour.height(); ++y)
        for (int x = 0; x < qtColour.width(); ++x)
            qtColour.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x * 5 + y * 91) % 256));
    paths.push_back(dir.filePath(QStringLiteral("qt.jpg")));
    WriteFile(paths.back(), EncodePicture(qtColour, "JPEG"));

    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const QImage shown = QImageReader(path).read().convertToFormat(QImage::Format_BGR888);
        ASSERT_FALSE(shown.isNull());
        cv::Mat image;
        ASSERT_TRUE(ReadPicture(path, image));
        ASSERT_EQ(image.type(), CV_8UC3);
        ASSERT_EQ(image.size(), cv::Size(shown.width(), shown.height()));
        for (int y = 0; y < image.rows; ++y)
            ASSERT_EQ(std::memcmp(image.ptr(y), shown.constScanLine(y), std::size_t(image.cols) * 3), 0) << "row " << y;
    }
}

// Pictures are processed with their pixels as stored, like the picture entity shows
// them, whatever the camera wrote about how to turn them.
TEST(PictureFiles, PicturesAreReadWithoutTurningThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("turned.jpg"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(JpegWithOrientation(cv::Mat(20, 40, CV_8UC3, cv::Scalar(10, 200, 30))));
    }
    // OpenCV applies the orientation by default: the file does carry it.
    ASSERT_EQ(cv::imread(QFile::encodeName(path).toStdString()).size(), cv::Size(20, 40));

    cv::Mat image;
    ASSERT_TRUE(ReadPicture(path, image));
    EXPECT_EQ(image.size(), cv::Size(40, 20));
    EXPECT_EQ(image.type(), CV_8UC3);
    MessageRecorder messages;
    EXPECT_EQ(cv::imread(QFile::encodeName(UndistortPicture(path)).toStdString()).size(), cv::Size(40, 20));
}

// Names outside ASCII work for reading and writing.
TEST(PictureFiles, PathsWithAnyCharactersWork)
{
    QTemporaryDir dir;
    const QString path = WriteImage(dir, QStringLiteral("Schablone \u00e4\u00df \u6a21\u677f.jpg"),
                                    cv::Mat(32, 40, CV_8UC3, cv::Scalar::all(90)));
    ASSERT_TRUE(QFile::exists(path));
    MessageRecorder messages;
    EXPECT_EQ(UndistortPicture(path), path + ".jpg");
    EXPECT_TRUE(QFile::exists(path + ".jpg"));
    EXPECT_TRUE(messages.Messages().empty());
}

// Odd widths and heights pair with pyramid levels of half the size rounded down; the
// smallest pictures have no half size at all. Every stage keeps the picture's size.
TEST(PictureFiles, OddAndTinyPictureSizesAreKept)
{
    QTemporaryDir dir;
    MessageRecorder messages;
    for (const cv::Size size :
         {cv::Size(1, 1), cv::Size(1, 7), cv::Size(6, 1), cv::Size(3, 2), cv::Size(41, 33), cv::Size(101, 99)}) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        cv::Mat picture(size, CV_8UC3, cv::Scalar::all(220));
        cv::circle(picture, cv::Point(size.width / 2, size.height / 2), std::min(size.width, size.height) / 3,
                   cv::Scalar::all(20), cv::FILLED);
        const QString path = WriteImage(dir, QStringLiteral("odd %1x%2.bmp").arg(size.width).arg(size.height), picture);
        const QString undistorted = UndistortPicture(path);
        ASSERT_FALSE(undistorted.isEmpty());
        EXPECT_EQ(cv::imread(QFile::encodeName(undistorted).toStdString()).size(), size);
        const QString rectified = RectifyPicture(
            CornerPoints{cv::Point2f(0, 0), cv::Point2f(0, 4), cv::Point2f(5, 4), cv::Point2f(5, 0)},
            CornerPoints{cv::Point2f(0, 0), cv::Point2f(0, 4), cv::Point2f(5, 4), cv::Point2f(5, 0)}, undistorted);
        ASSERT_FALSE(rectified.isEmpty());
        EXPECT_EQ(cv::imread(QFile::encodeName(rectified).toStdString()).size(), size);
        EdgeContours chains;
        EXPECT_TRUE(DetectEdges(rectified, chains, 1.0, 1.0));
    }
    EXPECT_TRUE(messages.Messages().empty());
}

} // namespace
