/*
 * Exercises the picture entity, an image placed in the drawing at one millimetre per pixel.
 * TwoTone encodes a red-over-blue image in memory, the fixture's Write stores it in a temporary
 * directory, and CEntPicture::FromFile loads it. FromFile refuses unreadable files with a message.
 * Width and height are signed: a negative height makes the picture hang down from its reference
 * point, and flips change these signs. The cases cover sizing and its fallback, scaling, flipping,
 * drawing with a selection frame, printer units, painting under an upward y axis, property text
 * and records.
 */
#include "entities/entpicture.h"

#include "entities/entitylist.h"
#include "entities/entline.h"
#include "entities/layer.h"
#include "entitytest.h"
#include "resources/stringids.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A picture whose upper half is red and lower half blue, in the format given.
QByteArray TwoTone(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The QPainter is a temporary destroyed at the end of this statement, so its painting is
    // finished before the image is saved.
    QPainter(&image).fillRect(0, 0, width, height / 2, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class PictureEntityTest : public EntityTest {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    std::unique_ptr<CEntPicture> Photo()
    {
        // The spaces around the file name's words must not reach the entity's name.
        return CEntPicture::FromFile(Write(QStringLiteral(" photo 1 .jpg"), TwoTone(640, 480, "JPEG")));
    }

private:
    // The directory is removed with its files when the fixture goes, so each case writes into a
    // fresh one.
    QTemporaryDir m_dir;
};

TEST_F(PictureEntityTest, PixelsBecomeMillimetresAboveTheOrigin)
{
    const std::unique_ptr<CEntPicture> picture = Photo();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetKind(), KIND_PICTURE);
    // 640 by 480 pixels become 640 by -480 mm. The picture hangs from (0, 480) down to the x axis
    // and fills the box 0 to 640 by 0 to 480.
    EXPECT_EQ(picture->GetWidth(), 640.0);
    EXPECT_EQ(picture->GetHeight(), -480.0);
    ExpectNear(picture->GetRefPoint(), CPoint2D(0, 480));
    ExpectBox(picture->GetExtents(), 0, 0, 640, 480);
    EXPECT_EQ(picture->GetName(), QStringLiteral("photo 1"));
    EXPECT_EQ(CloneEntity(*picture), nullptr) << "pictures are never copied";
}

TEST_F(PictureEntityTest, PictureThatCannotBeLoadedIsRefused)
{
    MessageRecorder messages;
    const QByteArray jpeg = TwoTone(64, 48, "JPEG");
    // A JPEG cut to 200 bytes, a text file and a missing path each yield null and each post
    // IDS_PICTURE_UNREADABLE, three messages in all.
    EXPECT_EQ(CEntPicture::FromFile(Write(QStringLiteral("cut.jpg"), jpeg.left(200))), nullptr);
    EXPECT_EQ(CEntPicture::FromFile(Write(QStringLiteral("text.jpg"), "no picture")), nullptr);
    EXPECT_EQ(CEntPicture::FromFile(QStringLiteral("/nonexistent/picture.jpg")), nullptr);
    EXPECT_EQ(messages.Ids(), std::vector<int>(3, IDS_PICTURE_UNREADABLE));
}

// Phone cameras take 48-megapixel photographs; a picture needs up to four bytes a
// pixel, more than some Qt versions let a decoder allocate unless told otherwise.
TEST_F(PictureEntityTest, PhotographsOfMoreThan32MegapixelsAreTaken)
{
    MessageRecorder messages;
    // 5800 * 5800 is 33.64 million pixels, about 134.6 million bytes at four bytes a pixel.
    const std::unique_ptr<CEntPicture> picture =
        CEntPicture::FromFile(Write(QStringLiteral("large.jpg"), TwoTone(5800, 5800, "JPEG")));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 5800.0);
    EXPECT_EQ(picture->GetHeight(), -5800.0);
    EXPECT_TRUE(messages.Ids().empty());
}

TEST_F(PictureEntityTest, SizeSettersFallBackTo5000)
{
    std::unique_ptr<CEntPicture> picture = Photo();
    ASSERT_NE(picture, nullptr);
    // A height of 0 falls back to 5000 with the downward sign. The reference point rises to (0,
    // 5000) so the bottom stays on the x axis. A width of -3 also falls back.
    picture->SetHeight(0);
    EXPECT_EQ(picture->GetHeight(), -5000.0);
    ExpectNear(picture->GetRefPoint(), CPoint2D(0, 5000));
    ExpectBox(picture->GetExtents(), 0, 0, 640, 5000);
    picture->SetWidth(-3);
    EXPECT_EQ(picture->GetWidth(), 5000.0);

    picture->Flip(0.0, picture->GetCenter());
    picture->SetHeight(-1);
    EXPECT_EQ(picture->GetHeight(), 5000.0) << "an overturned picture keeps its sign";

    const CEntPicture empty;
    EXPECT_EQ(empty.GetWidth(), 5000.0);
    EXPECT_EQ(empty.GetHeight(), -5000.0);
}

TEST_F(PictureEntityTest, ScaleKeepsThePictureAtTheOrigin)
{
    std::unique_ptr<CEntPicture> picture = Photo();
    ASSERT_NE(picture, nullptr);
    // Both sizes double, but the bottom-left corner stays at the origin instead of scaling about
    // (300, 300). Rotate and mirror then leave the box unchanged.
    picture->Scale(CPoint2D(300, 300), 2.0);
    EXPECT_EQ(picture->GetWidth(), 1280.0);
    EXPECT_EQ(picture->GetHeight(), -960.0);
    ExpectNear(picture->GetRefPoint(), CPoint2D(0, 960));
    ExpectBox(picture->GetExtents(), 0, 0, 1280, 960);

    picture->Rotate(90, CPoint2D(0, 0));
    picture->Mirror(0);
    ExpectBox(picture->GetExtents(), 0, 0, 1280, 960);
}

TEST_F(PictureEntityTest, FlipTurnsThePictureOverInPlace)
{
    std::unique_ptr<CEntPicture> picture = Photo();
    ASSERT_NE(picture, nullptr);
    // Flipping about the horizontal axis through the centre makes the height positive and moves
    // the reference point to the bottom edge, (0, 0), with the same box. The 90 degree flip then
    // negates the width and puts the reference point at (640, 0).
    picture->Flip(0.0, CPoint2D(320, 240));
    EXPECT_EQ(picture->GetHeight(), 480.0);
    ExpectNear(picture->GetRefPoint(), CPoint2D(0, 0));
    ExpectBox(picture->GetExtents(), 0, 0, 640, 480);

    picture->Flip(90.0, CPoint2D(320, 240));
    EXPECT_EQ(picture->GetWidth(), -640.0);
    ExpectNear(picture->GetRefPoint(), CPoint2D(640, 0));
    ExpectBox(picture->GetExtents(), 0, 0, 640, 480);

    RecordingDC dc;
    picture->Draw(dc);
    ASSERT_EQ(dc.calls.size(), 1u);
    EXPECT_EQ(dc.calls[0].a, QPoint(64000, 0)) << "right and bottom are the first corner";
    EXPECT_EQ(dc.calls[0].b, QPoint(0, 48000));

    // About an axis beside it, the picture moves to the mirrored place.
    picture->Flip(0.0, CPoint2D(320, -100));
    // Mirroring y about -100 sends y to -200 - y, so 0 becomes -200 and 480 becomes -680.
    ExpectBox(picture->GetExtents(), 0, -680, 640, -200);
}

TEST_F(PictureEntityTest, DrawsIntoItsRectangleAndFramesTheSelection)
{
    std::unique_ptr<CEntPicture> picture = Photo();
    ASSERT_NE(picture, nullptr);
    CLayer layer;
    picture->SetLayer(&layer);
    RecordingDC dc;
    picture->Draw(dc);
    ASSERT_EQ(dc.calls.size(), 1u);
    EXPECT_EQ(dc.calls[0].kind, DrawCall::Picture);
    // At 100 logical units a millimetre, the upright picture runs from its top-left (0, 48000) to
    // its bottom-right (64000, 0). A flipped picture gives these corners swapped.
    EXPECT_EQ(dc.calls[0].a, QPoint(0, 48000));
    EXPECT_EQ(dc.calls[0].b, QPoint(64000, 0));

    picture->Move(0.5, 0.25);
    picture->Select(true, 1);
    dc.calls.clear();
    picture->Draw(dc);
    // When selected on a visible layer, the frame about the box comes first. Four 10 mm squares
    // centred on its corners follow, all in a blue pen of width 1, and the picture is drawn last.
    ASSERT_EQ(dc.calls.size(), 6u);
    const QPoint frame[][2] = {
        {{-400, -400}, {64500, 48500}}, // truncated to whole millimetres
        {{-900, -900}, {100, 100}},     {{64000, -900}, {65000, 100}},
        {{64000, 48000}, {65000, 49000}}, {{-900, 48000}, {100, 49000}},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dc.calls[std::size_t(i)].kind, DrawCall::Rectangle);
        EXPECT_EQ(dc.calls[std::size_t(i)].a, frame[i][0]);
        EXPECT_EQ(dc.calls[std::size_t(i)].b, frame[i][1]);
        EXPECT_EQ(dc.calls[std::size_t(i)].pen.color, RGB(0, 0, 255));
        EXPECT_EQ(dc.calls[std::size_t(i)].pen.width, 1);
    }
    EXPECT_EQ(dc.calls[5].kind, DrawCall::Picture);

    layer.SetVisible(false);
    dc.calls.clear();
    picture->Draw(dc);
    EXPECT_EQ(dc.Count(DrawCall::Rectangle), 0) << "no frame on a hidden layer";
}

TEST_F(PictureEntityTest, APrinterContextTakesThePictureInHundredthsOfAMillimetre)
{
    std::unique_ptr<CEntPicture> picture = Photo();
    ASSERT_NE(picture, nullptr);
    picture->Move(0.5, 0.25);
    RecordingDC dc;
    dc.SetDrawScale(DRAW_SCALE_PRINT);
    picture->Draw(dc);
    ASSERT_EQ(dc.calls.size(), 1u);
    // In printer units the half and quarter millimetre of the move are kept: 0.5 mm is 50 and
    // 480.25 mm is 48025.
    EXPECT_EQ(dc.calls[0].a, QPoint(50, 48025));
    EXPECT_EQ(dc.calls[0].b, QPoint(64050, 25));
}

TEST_F(PictureEntityTest, PaintsUprightUnderAnUpwardYAxis)
{
    std::unique_ptr<CEntPicture> picture =
        CEntPicture::FromFile(Write(QStringLiteral("p.bmp"), TwoTone(64, 48, "BMP")));
    ASSERT_NE(picture, nullptr);
    QImage canvas(80, 60, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    CDeviceContext dc(&painter);
    // One pixel per millimetre, y up, the model origin 50 pixels down.
    dc.SetWindowExt(100, -100);
    dc.SetViewportOrg(0, 50);
    picture->Draw(dc);
    // The 64 by 48 picture spans model y 0 to 48, canvas rows 50 up to 2. Row 5 is in its red
    // upper half, row 45 in the blue lower half, and column 70 lies beyond its width.
    EXPECT_EQ(canvas.pixel(32, 5), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(32, 45), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(70, 20), qRgb(255, 255, 255));

    // All four corners 0: the picture's own size at the origin.
    canvas.fill(Qt::white);
    dc.DrawPicture(picture->GetPicture(), 0, 0, 0, 0);
    // With zero corners, the red upper half shows at row 51, just below the origin row, while row
    // 49 above stays white.
    EXPECT_EQ(canvas.pixel(63, 51), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(63, 49), qRgb(255, 255, 255));
}

TEST_F(PictureEntityTest, PropertiesText)
{
    std::unique_ptr<CEntPicture> picture = Photo();
    ASSERT_NE(picture, nullptr);
    CLayer layer;
    picture->SetLayer(&layer);
    // The height appears as 480, without its sign.
    EXPECT_EQ(picture->PropertiesText(), QStringLiteral(" Picture Properties: \n"
                                                       " Name: photo 1\n"
                                                       "0, 0 Height: 480\n"
                                                       " Width: 640\n"
                                                       " Layer: Part\n"));
}

TEST_F(PictureEntityTest, PictureRoundTripsThroughTheEntityList)
{
    const QByteArray jpeg = TwoTone(64, 48, "JPEG");
    std::unique_ptr<CEntPicture> picture = CEntPicture::FromFile(Write(QStringLiteral("p.jpg"), jpeg));
    ASSERT_NE(picture, nullptr);
    CEntLine line(CPoint2D(0, 0), CPoint2D(1, 1));
    CEntity* stored[] = {picture.get(), &line};
    CArchive out = CArchive::ForStoring();
    StoreEntityList(out, stored);

    CArchive in = CArchive::ForLoading(out.Data());
    EntityList loaded;
    SerializeEntityList(in, loaded);
    ASSERT_EQ(loaded.size(), 2u);
    const auto* read = dynamic_cast<const CEntPicture*>(loaded[0].get());
    ASSERT_NE(read, nullptr);
    // The loaded picture keeps the encoded JPEG bytes unchanged and its 64 by 48 size. The line
    // behind it loads too, so the picture record was read exactly to its end.
    EXPECT_EQ(read->GetPicture().GetData(), jpeg);
    EXPECT_EQ(read->GetPicture().GetSize(), QSize(64, 48));
    EXPECT_EQ(read->GetWidth(), 64.0);
    EXPECT_EQ(read->GetHeight(), -48.0);
    EXPECT_EQ(read->GetName(), QStringLiteral("p"));
    EXPECT_NE(dynamic_cast<const CEntLine*>(loaded[1].get()), nullptr);
}

TEST_F(PictureEntityTest, PictureWithoutDataStillWritesARecordThatReadsBack)
{
    CEntPicture empty;
    // Even with no image data a record is written, and the line stored behind it still loads.
    EXPECT_TRUE(StoredBytes(empty).endsWith(HexBytes("0000000000 88B340 0000000000 88B3C0"
                                                     "6C740000 00000000")));
    CEntLine line(CPoint2D(0, 0), CPoint2D(1, 1));
    CEntity* stored[] = {&empty, &line};
    CArchive out = CArchive::ForStoring();
    StoreEntityList(out, stored);

    CArchive in = CArchive::ForLoading(out.Data());
    EntityList loaded;
    SerializeEntityList(in, loaded);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(static_cast<CEntPicture*>(loaded[0].get())->GetPicture().IsEmpty());
    EXPECT_EQ(loaded[1]->GetKind(), KIND_LINE);
}

TEST_F(PictureEntityTest, TruncatedPictureDataFailsTheLoad)
{
    std::unique_ptr<CEntPicture> picture = Photo();
    ASSERT_NE(picture, nullptr);
    const QByteArray bytes = StoredBytes(*picture);
    // With its last ten bytes gone, the record ends inside the picture data, and loading throws
    // instead of returning a partial picture.
    CArchive in = CArchive::ForLoading(bytes.left(bytes.size() - 10));
    CEntPicture read;
    EXPECT_THROW(read.Serialize(in), CArchiveException);
}

} // namespace
