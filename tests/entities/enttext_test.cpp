/*
 * Tests the text entity against a measuring context set by the fixture, which swaps in a view
 * context whose scale is read from m_logicalPerPixel and restores the earlier source in TearDown.
 * TextRecord builds a stored text record by hand and LoadText reads it into an entity made by
 * kind, so the record's font fields and byte-exact round trip can be checked. InkRows draws a text
 * into a QImage and counts the rows it inks, comparing screen zooms and a printer resolution.
 * Other tests cover extents, drawing height, rotation, draw calls, the operations a text declines,
 * scaling, properties text and the conversion of the record's font to a QFont.
 */
#include "entities/enttext.h"

#include "entities/entitylist.h"
#include "entities/entprop.h"
#include "entities/textcontext.h"
#include "entities/textfont.h"
#include "entitytest.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// A view's device context at the screen scale in which one pixel shows that many
// logical units (hundredths of a millimetre), y upwards.
std::unique_ptr<CDeviceContext> ViewContext(int logicalPerPixel)
{
    // The window extent over the viewport makes n logical units per pixel, e.g. 200 gives 2 mm;
    // the negative viewport height turns y upwards.
    auto dc = std::make_unique<CDeviceContext>();
    dc->SetWindowExt(1000 * logicalPerPixel, 1000 * logicalPerPixel);
    dc->SetViewportExt(1000, -1000);
    return dc;
}

// Texts measured in a view that shows 2 mm per pixel.
class Text : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        // The source builds a fresh context on each call and reads m_logicalPerPixel then, so a
        // test that changes the field measures later texts at the new zoom; the earlier source is
        // kept for TearDown.
        m_previous = SetTextContextSource([this] { return ViewContext(m_logicalPerPixel); });
    }
    void TearDown() override
    {
        SetTextContextSource(m_previous);
        EntityTest::TearDown();
    }

    int m_logicalPerPixel = 200;

private:
    TextContextSource m_previous;
};

// A text record with every font field set, "Hi" at (10, 20) in point size 120.
QByteArray TextRecord(const QString& face, std::int32_t escapement = 450)
{
    // Fields in stored order: the kind, an empty string, 30 and 5 (the first read back as the
    // extents' width), the anchor (10, 20), a second point, default properties, the text, then
    // height -20, width 7, escapement, orientation and weight 700.
    CArchive archive = CArchive::ForStoring();
    archive << KIND_TEXT << QString() << 30.0 << 5.0;
    CPoint2D(10, 20).Serialize(archive);
    CPoint2D(10, 15).Serialize(archive);
    CEntProp().Serialize(archive);
    archive << QStringLiteral("Hi") << std::int32_t(-20) << std::int32_t(7) << escapement << escapement
            << std::int32_t(700);
    // Eight single bytes in the order the first test checks them, ending with pitch and family
    // 0x31; the face and point size 120 follow.
    for (const int b : {1, 1, 1, 2, 3, 4, 5, 0x31})
        archive << std::uint8_t(b);
    archive << face << std::int32_t(120);
    return archive.Data();
}

std::unique_ptr<CEntText> LoadText(const QByteArray& record)
{
    // The entity is made empty by kind and filled from the record; it is a text, so the downcast
    // holds.
    std::unique_ptr<CEntity> entity = CreateEntity(KIND_TEXT);
    CArchive archive = CArchive::ForLoading(record);
    entity->Serialize(archive);
    return std::unique_ptr<CEntText>(static_cast<CEntText*>(entity.release()));
}

TEST_F(Text, RecordKeepsEveryFontFieldAndRoundTripsByteForByte)
{
    const QByteArray record = TextRecord(QStringLiteral("Courier"));
    std::unique_ptr<CEntText> text = LoadText(record);
    const LOGFONT& font = text->GetFont();
    EXPECT_EQ(text->GetText(), QStringLiteral("Hi"));
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfWidth, 7);
    EXPECT_EQ(font.lfEscapement, 450);
    EXPECT_EQ(font.lfOrientation, 450);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfStrikeOut, 1);
    EXPECT_EQ(font.lfCharSet, 2);
    EXPECT_EQ(font.lfOutPrecision, 3);
    EXPECT_EQ(font.lfClipPrecision, 4);
    EXPECT_EQ(font.lfQuality, 5);
    EXPECT_EQ(font.lfPitchAndFamily, 0x31);
    EXPECT_EQ(font.lfFaceName, QStringLiteral("Courier"));
    EXPECT_EQ(text->GetPointSize(), 120);
    EXPECT_EQ(text->GetExtents().GetWidth(), 30.0) << "the stored extents";
    // Storing the loaded text gives back the record byte for byte, the stored extents included.
    EXPECT_EQ(StoredBytes(*text), record);
}

TEST_F(Text, OnlyATextAnswersThatItIsText)
{
    const std::unique_ptr<CEntity> text = CreateEntity(KIND_TEXT);
    EXPECT_TRUE(text->IsText());
    EXPECT_FALSE(text->ReservedQuery());
    EXPECT_FALSE(CreateEntity(KIND_LINE)->IsText());
}

TEST_F(Text, LoadedFaceNameKeepsItsFirst31Characters)
{
    const QString face = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
    ASSERT_EQ(face.size(), 40);
    // A 40-character face keeps only its first 31 characters.
    EXPECT_EQ(LoadText(TextRecord(face))->GetFont().lfFaceName, face.left(31));
}

TEST_F(Text, ExtentsAreTheMeasuredTextBelowAndRightOfTheAnchor)
{
    const CEntText text(CPoint2D(10.5, 20.25), QStringLiteral("Kestrova"));
    const CBox2D box = text.GetExtents();
    // The anchor is the box's left and top edge: the text hangs below and to the right of it.
    EXPECT_EQ(box.xmin, 10.5);
    EXPECT_EQ(box.ymax, 20.25);
    EXPECT_GT(box.GetWidth(), box.GetHeight());
    EXPECT_GT(box.GetHeight(), 0.0);
    EXPECT_EQ(box.GetWidth(), std::trunc(box.GetWidth())) << "whole millimetres";

    const CEntText longer(CPoint2D(10.5, 20.25), QStringLiteral("Kestrova Kestrova"));
    EXPECT_GT(longer.GetExtents().GetWidth(), box.GetWidth());
    EXPECT_EQ(longer.GetExtents().GetHeight(), box.GetHeight());

    // An empty text gets a box of zero width.
    const CEntText empty(CPoint2D(1, 2), QString());
    EXPECT_EQ(empty.GetExtents().GetWidth(), 0.0) << "no minimum size";
}

TEST_F(Text, TextsMadeAtAnotherZoomShowAtTheirPointSizeThere)
{
    const CBox2D far = CEntText(CPoint2D(0, 0), QStringLiteral("Kestrova Kestrova")).GetExtents();
    // At 400 units per pixel instead of 200 the same text measures about twice as wide in drawing
    // units, since its point size holds in pixels.
    m_logicalPerPixel = 400;
    const CBox2D farther = CEntText(CPoint2D(0, 0), QStringLiteral("Kestrova Kestrova")).GetExtents();
    EXPECT_NEAR(farther.GetWidth() / far.GetWidth(), 2.0, 0.15);
}

TEST_F(Text, DrawingHeightShowsThePointSizeInPixelsOfTheScreen)
{
    for (const int logicalPerPixel : {20, 200}) {
        SCOPED_TRACE(logicalPerPixel);
        const std::unique_ptr<CDeviceContext> dc = ViewContext(logicalPerPixel);
        // For 10 points the height, converted back, must come to about 100 * dpi / 720 pixels,
        // e.g. 13.3 at 96 dpi, at both zooms.
        const std::int32_t height = DrawingFontHeight(*dc, 100);
        EXPECT_LT(height, 0);
        const double pixels = (3.0 - height) / logicalPerPixel;
        EXPECT_NEAR(pixels, 100.0 * ScreenDotsPerInchY() / 720.0, 0.05);
    }
}

// How many rows of the picture "Hello Kestrova" covers when a text made by the Text
// command is drawn with that many logical units to a device pixel on a device of that
// resolution (in dots per inch).
int InkRows(const CEntText& text, int logicalPerPixel, int dotsPerInch)
{
    const QRgb paper = qRgb(200, 200, 200);
    QImage image(3000, 600, QImage::Format_RGB32);
    image.fill(paper);
    // 96 dpi gives 3780 dots per metre.
    const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&image);
        CDeviceContext dc(&painter);
        dc.SetWindowExt(1000 * logicalPerPixel, 1000 * logicalPerPixel);
        dc.SetViewportExt(1000, -1000);
        // The anchor sits 20 pixels in and 50 down; with y upwards, text below the anchor runs
        // down the picture from there.
        dc.SetViewportOrg(20, 50);
        text.Draw(dc);
    }
    int first = -1;
    int last = -1;
    // A row has ink if any pixel differs from the paper; the answer spans the first to the last
    // inked row inclusive, 0 when none is inked.
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [&](QRgb pixel) { return pixel != paper; })) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// A label of the Text command reads at every zoom: 11 points are about 15 pixels of a
// 96 dpi screen, of which the capitals and the "l" take some 10, near and far; on a
// 1200 dpi printer the same 11 points take about 180 dots.
TEST_F(Text, LabelsShowAtTheirPointSizeAtEveryZoomAndOnPaper)
{
    CEntText text(CPoint2D(0, 0), QStringLiteral("Hello Kestrova"));
    text.GetProp().SetColor(int(RGB(0, 0, 0)));
    // Near at 2 units per pixel and far at 125, both at 96 dpi, must ink within 2 rows of each
    // other; at 1200 dpi the span must be 100 to 200 dots, the 8 to 16 rows scaled by 1200 / 96.
    const int near = InkRows(text, 2, 96);
    const int far = InkRows(text, 125, 96);
    EXPECT_GE(near, 8);
    EXPECT_LE(near, 16);
    EXPECT_NEAR(far, near, 2);
    const int paper = InkRows(text, 10, 1200);
    EXPECT_GE(paper, 8 * 1200 / 96);
    EXPECT_LE(paper, 16 * 1200 / 96);
}

TEST_F(Text, RotatingTurnsEscapementAndOrientationTheOtherWay)
{
    CEntText quarter(CPoint2D(0, 0), QStringLiteral("Kestrova"));
    const CBox2D upright = quarter.GetExtents();
    // A +90 turn stores escapement and orientation 2700 and a -90 turn 900, tenths of a degree
    // turned the other way; the box swaps width and height and its centre (x, y) moves to (-y, x).
    quarter.Rotate(90.0, CPoint2D(0, 0));
    EXPECT_EQ(quarter.GetFont().lfEscapement, 2700);
    EXPECT_EQ(quarter.GetFont().lfOrientation, 2700);
    EXPECT_NEAR(quarter.GetExtents().GetWidth(), upright.GetHeight(), 1e-9);
    EXPECT_NEAR(quarter.GetExtents().GetHeight(), upright.GetWidth(), 1e-9);
    const CPoint2D turnedCentre(-upright.GetCenter().y, upright.GetCenter().x);
    ExpectNear(quarter.GetCenter(), turnedCentre, 1e-9);

    CEntText back(CPoint2D(0, 0), QStringLiteral("Kestrova"));
    back.Rotate(-90.0, CPoint2D(5, 5));
    EXPECT_EQ(back.GetFont().lfEscapement, 900);
    EXPECT_EQ(back.GetFont().lfOrientation, 900);
}

TEST_F(Text, DrawWritesTheTextAtTheTruncatedAnchorAndRestoresTheContext)
{
    // The anchor (10.7, -20.9) is truncated to (10, -20) and drawn at logical (1000, -2000).
    CEntText text(CPoint2D(10.7, -20.9), QStringLiteral("Kestrova"));
    text.GetProp().SetColor(int(RGB(10, 20, 30)));
    const std::unique_ptr<CDeviceContext> view = ViewContext(20);
    RecordingDC dc;
    dc.SetWindowExt(view->GetWindowExt().width(), view->GetWindowExt().height());
    dc.SetViewportExt(view->GetViewportExt().width(), view->GetViewportExt().height());
    const QFont before = dc.SelectFont(QFont());
    const COLORREF colour = RGB(1, 1, 1);
    dc.SetTextColor(colour);

    text.Draw(dc);
    ASSERT_EQ(dc.calls.size(), 1u);
    EXPECT_EQ(dc.calls[0].kind, DrawCall::TextOut);
    EXPECT_EQ(dc.calls[0].a, QPoint(1000, -2000));
    EXPECT_EQ(dc.calls[0].text, QStringLiteral("Kestrova"));
    // Setting the colour again returns it as the previous one, and selecting the earlier font
    // returns the default font, so Draw restored both.
    EXPECT_EQ(dc.SetTextColor(colour), colour);
    EXPECT_EQ(dc.SelectFont(before), QFont());

    dc.calls.clear();
    // The highlight draws a rectangle from the truncated top-left of the box, then the text.
    text.DrawHighlighted(dc);
    ASSERT_EQ(dc.calls.size(), 2u);
    EXPECT_EQ(dc.calls[0].kind, DrawCall::Rectangle);
    const CBox2D box = text.GetExtents();
    EXPECT_EQ(dc.calls[0].a,
              QPoint(ScaleToLogical(dc, std::trunc(box.xmin)), ScaleToLogical(dc, std::trunc(box.ymax))));
    EXPECT_EQ(dc.calls[1].kind, DrawCall::TextOut);
}

TEST_F(Text, TextsHaveNoGeometryToMirrorSnapEditOrBreak)
{
    // A text has no curve: mirroring leaves the box, no snap kind offers, there are no edit
    // points, break, explode, contour and DXF all decline, and the nearest point is the box's
    // top-left corner.
    auto text = std::make_unique<CEntText>(CPoint2D(3, 4), QStringLiteral("Kestrova"));
    const CBox2D before = text->GetExtents();
    text->Mirror(0.0);
    EXPECT_EQ(text->GetExtents().xmin, before.xmin);
    EXPECT_EQ(text->GetExtents().ymin, before.ymin);
    FakeSnapCollector snap(CPoint2D(3, 4));
    for (const int kind : {SNAP_POINT, SNAP_ENDPOINT, SNAP_MIDPOINT, SNAP_CENTRE, SNAP_PERPENDICULAR})
        EXPECT_FALSE(text->Snap(snap, kind));
    EXPECT_TRUE(snap.offers.empty());
    std::vector<CPoint2D> points;
    EXPECT_EQ(text->GetEditPoints(points), 0);
    EntityList pieces;
    EXPECT_FALSE(text->Break(CPoint2D(3, 4), CPoint2D(5, 4), pieces));
    EXPECT_EQ(text->Explode(pieces), 0);
    EXPECT_EQ(CreateContour(*text), nullptr);
    FakeDxfWriter writer;
    EXPECT_FALSE(text->WriteDxf(writer, 0));
    double distance = 0.0;
    ExpectNear(text->NearestPoint(CPoint2D(0, 10), distance), CPoint2D(before.xmin, before.ymax));
}

TEST_F(Text, ScalingMovesTheAnchorAndSizesThePoints)
{
    CEntText text(CPoint2D(10, 10), QStringLiteral("Kestrova Kestrova"));
    const double width = text.GetExtents().GetWidth();
    // Scaling by 2 about the origin moves the anchor (10, 10) to (20, 20) and doubles the default
    // point size 110 to 220.
    text.Scale(CPoint2D(0, 0), 2.0);
    ExpectNear(text.GetRefPoint(), CPoint2D(20, 20));
    EXPECT_EQ(text.GetPointSize(), 220);
    EXPECT_NEAR(text.GetExtents().GetWidth() / width, 2.0, 0.15);
}

TEST_F(Text, PropertiesNameTheFontAndEndWithALineBreak)
{
    const CEntText text(CPoint2D(1.5, 2), QStringLiteral("Kestrova"));
    // The default face is shown by name and the point size 110 as 11; the text ends with a line
    // break.
    const QString expected = QStringLiteral(" Text Properties: \n") + text.GetExtents().GetMinCorner().ToString()
                             + QStringLiteral(" Font Type: MS Sans Serif\n Font Size11\n");
    EXPECT_EQ(text.PropertiesText().toStdString(), expected.toStdString());
}

TEST_F(Text, QtFontTakesTheRecordsFields)
{
    LOGFONT font;
    font.lfHeight = -20;
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    font.lfStrikeOut = 1;
    font.lfQuality = 3; // not antialiased
    font.lfPitchAndFamily = 0x31; // fixed pitch, modern family
    font.SetFaceName(QStringLiteral("Courier"));
    // With factor 0.5 the height -20 becomes pixel size 10; quality 3 turns antialiasing off and
    // pitch and family 0x31 gives a fixed-pitch, monospace hint.
    const QFont q = MakeQFont(font, 0.5);
    EXPECT_EQ(q.pixelSize(), 10);
    EXPECT_EQ(q.weight(), QFont::Bold);
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.underline());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_TRUE(q.fixedPitch());
    EXPECT_EQ(q.styleHint(), QFont::Monospace);
    EXPECT_EQ(q.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    EXPECT_EQ(q.families().value(0), QStringLiteral("Courier"));
    EXPECT_EQ(q.stretch(), QFont::AnyStretch);

    // A positive height is the height of the whole cell; a width narrows the letters.
    font.lfHeight = 40;
    // A positive height is met as the whole line height, within 2.
    EXPECT_NEAR(QFontMetricsF(MakeQFont(font, 1.0)).height(), 40.0, 2.0);
    font.lfHeight = -40;
    const double normal = QFontMetricsF(MakeQFont(font, 1.0)).averageCharWidth();
    font.lfWidth = 5;
    const QFont narrow = MakeQFont(font, 1.0);
    EXPECT_LT(narrow.stretch(), 100);
    // The stretch is 100 times the width 5 over the normal average width, e.g. 25 if that width
    // were 20; doubling the text doubles its measured width.
    EXPECT_EQ(narrow.stretch(), int(std::lround(500.0 / normal)));
    EXPECT_NEAR(MeasureText(font, QStringLiteral("Hi")).width() / MeasureText(font, QStringLiteral("HiHi")).width(),
                0.5, 0.05);
}

} // namespace
