#include "viewtest.h"

#include "entities/devicecontext.h"
#include "entities/entline.h"
#include "entities/scaleddc.h"
#include "resources/stringids.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>

namespace {

using ViewDrawTest = ViewTest;

int CountNonBlack(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != 0;
    return count;
}

TEST_F(ViewDrawTest, DrawsTheOriginLabelAndTheJobOnBlack)
{
    const QImage empty = View().GetImage();
    ASSERT_EQ(empty.size(), View().viewport()->size());
    const int label = CountNonBlack(empty);
    EXPECT_GT(label, 0); // "0, 0" on its white box
    EXPECT_EQ(empty.pixel(empty.width() - 5, 5), qRgb(0, 0, 0));

    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(100, 500), CPoint2D(900, 500)));
    View().InvalidateAll();
    const QImage drawn = View().GetImage();
    EXPECT_GT(CountNonBlack(drawn), label + 100);
    const QPoint middle = View().GetMapping().ModelToDevice(CPoint2D(500, 500));
    EXPECT_NE(drawn.pixel(middle) & 0xFFFFFF, 0u);
}

// A rubber band's rectangle in white.
void DrawBand(CDeviceContext& dc)
{
    CPenSelection pen(dc, LogicalPen{PS_SOLID, 0, RGB(255, 255, 255)});
    CScaledDC(dc).Rectangle(100, 100, 600, 400);
}

TEST_F(ViewDrawTest, ExclusiveOrDrawingTwiceGivesTheImageBack)
{
    const QImage before = View().GetImage();
    View().DrawXor(DrawBand);
    EXPECT_NE(View().GetImage(), before);
    View().DrawXor(DrawBand);
    EXPECT_EQ(View().GetImage(), before);
}

TEST_F(ViewDrawTest, PrintsTheJobToAPdfFile)
{
    View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(400, 300)));
    Doc().RecalcExtents();
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("job.pdf")));
    EXPECT_TRUE(View().Print(printer));
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("job.pdf"))).size(), 500);
    EXPECT_TRUE(m_messages.Ids().empty());
}

// Four lines around the box (the document's extents are not taken again).
void AddFrame(CKestrovaView& view, const CBox2D& box)
{
    const CPoint2D corners[] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax}};
    for (int i = 0; i < 4; ++i)
        view.AddEntity(std::make_unique<CEntLine>(corners[i], corners[(i + 1) % 4]));
}

TEST_F(ViewDrawTest, ScreenAndPrinterEachDrawAtTheirOwnScale)
{
    AddFrame(View(), CBox2D(0, 0, 640, 480));
    CDeviceContext screen;
    View().OnPrepareDC(screen);
    EXPECT_EQ(screen.GetDrawScale(), DRAW_SCALE_SCREEN);
    EXPECT_EQ(View().GetPrintMapping(QSize(794, 1123)).GetDrawScale(), DRAW_SCALE_PRINT);
}

// A page of the job printed on an image, with something done after the printer's
// context was prepared and before the job is drawn on it.
QImage PrintedPage(CKestrovaView& view, const std::function<void()>& meanwhile)
{
    QImage page(794, 1123, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    CDeviceContext printer(&painter);
    view.GetPrintMapping(page.size()).Apply(printer);
    meanwhile();
    view.OnDraw(painter, printer, true);
    EXPECT_EQ(printer.GetDrawScale(), DRAW_SCALE_PRINT);
    return page;
}

TEST_F(ViewDrawTest, TheScreenRepaintingDuringAPrintLeavesThePrintAsItWas)
{
    AddFrame(View(), CBox2D(0, 0, 640, 480));
    const QImage alone = PrintedPage(View(), [] {});
    const QImage screen = View().GetImage();
    const QImage withRepaint = PrintedPage(View(), [this] {
        View().InvalidateAll();
        View().GetImage();
    });
    EXPECT_EQ(withRepaint, alone);
    EXPECT_EQ(View().GetImage(), screen);
}

TEST_F(ViewDrawTest, APrintPreparedDuringAScreenDrawingLeavesTheScreenAsItWas)
{
    AddFrame(View(), CBox2D(0, 0, 640, 480));
    const QImage before = View().GetImage();
    View().DrawXor(DrawBand);
    const QImage banded = View().GetImage();
    View().DrawXor(DrawBand);
    ASSERT_EQ(View().GetImage(), before);

    // The same band with a print started (its page prepared) while the band draws.
    View().DrawXor([&](CDeviceContext& dc) { PrintedPage(View(), [&] { DrawBand(dc); }); });
    EXPECT_EQ(View().GetImage(), banded);
}

// The bounding box of the pixels that differ from the background.
QRect InkBounds(const QImage& image, QRgb background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Whether a pixel within one of the point differs from the background (the mapping
// rounds where the painter draws at the exact position).
bool InkNear(const QImage& image, const QPoint& point, QRgb background)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = point + QPoint(dx, dy);
            if (image.rect().contains(p) && image.pixel(p) != background)
                return true;
        }
    return false;
}

TEST_F(ViewDrawTest, APrintedPageShowsTheWholeDrawing)
{
    // A 640 x 480 picture's frame on the printable area of A4 paper, both ways round,
    // with the job window much wider than the page. The new job's extents (1000 x 600)
    // are out of date by the time of printing.
    AddFrame(View(), CBox2D(0, 0, 640, 480));
    for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        QImage page(printer.width(), printer.height(), QImage::Format_RGB32);
        const QRgb paper = qRgb(128, 128, 128);
        page.fill(paper);
        QPainter painter(&page);
        View().PrintPage(painter);
        painter.end();

        const QRect ink = InkBounds(page, paper);
        const QPoint lowerLeft = View().GetPrintMapping(page.size()).ModelToDevice(CPoint2D(0, 0));
        const QPoint upperRight = View().GetPrintMapping(page.size()).ModelToDevice(CPoint2D(640, 480));
        // All four sides of the frame are on the page, and the drawing fills it across or down.
        EXPECT_TRUE(page.rect().contains(lowerLeft));
        EXPECT_TRUE(page.rect().contains(upperRight));
        const QPoint middle = (lowerLeft + upperRight) / 2;
        EXPECT_TRUE(InkNear(page, QPoint(upperRight.x(), middle.y()), paper)) << "right side";
        EXPECT_TRUE(InkNear(page, QPoint(middle.x(), upperRight.y()), paper)) << "top side";
        EXPECT_TRUE(InkNear(page, QPoint(lowerLeft.x(), middle.y()), paper)) << "left side";
        EXPECT_TRUE(InkNear(page, QPoint(middle.x(), lowerLeft.y()), paper)) << "bottom side";
        EXPECT_TRUE(ink.width() >= page.width() - 3 || ink.height() >= page.height() - 3)
            << ink.width() << " x " << ink.height() << " on " << page.width() << " x " << page.height();
        // The picture stays 4 : 3, y up (the origin label hangs below the lower left corner).
        EXPECT_NEAR(double(upperRight.x() - lowerLeft.x()) / (lowerLeft.y() - upperRight.y()), 640.0 / 480.0, 0.01);
    }
}

TEST_F(ViewDrawTest, AJobWithoutEntitiesPrintsTheWindowTheScreenShows)
{
    QImage page(794, 1123, QImage::Format_RGB32);
    QPainter painter(&page);
    View().PrintPage(painter);
    const CViewMapping mapping = View().GetPrintMapping(page.size());
    EXPECT_EQ(mapping.GetWindowOrg(), QPoint(0, 0));
    EXPECT_EQ(mapping.GetWindowExt(), QSize(1000, 600));
}

TEST_F(ViewDrawTest, PrinterThatCannotStartIsReported)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/job.pdf"));
    EXPECT_FALSE(View().Print(printer));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_FAILED_TO_START_PRINT});
}

} // namespace
