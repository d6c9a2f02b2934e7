#include "viewtest.h"

#include "entities/devicecontext.h"
#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/enttext.h"
#include "entities/scaleddc.h"
#include "geometry/arc2d.h"
#include "resources/stringids.h"
#include "view/appprinter.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <cstring>
#include <map>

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
    // Arcs as curves on the printer only: the screen keeps its chords and pixels.
    EXPECT_FALSE(screen.DrawsCurves());
    CDeviceContext printer;
    View().GetPrintMapping(QSize(794, 1123)).Apply(printer);
    EXPECT_TRUE(printer.DrawsCurves());
    View().OnPrepareDC(printer);
    EXPECT_FALSE(printer.DrawsCurves());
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

constexpr double MM_PER_INCH = 25.4;

// A white image standing for paper of that size (millimetres) at that resolution.
QImage Paper(const QSizeF& millimetres, int dotsPerInch)
{
    const auto pixels = [&](double mm) { return int(std::lround(mm / MM_PER_INCH * dotsPerInch)); };
    QImage page(pixels(millimetres.width()), pixels(millimetres.height()), QImage::Format_RGB32);
    page.setDotsPerMeterX(int(std::lround(dotsPerInch / MM_PER_INCH * 1000.0)));
    page.setDotsPerMeterY(page.dotsPerMeterX());
    page.fill(Qt::white);
    return page;
}

// The mapping's device pixels per logical unit along each axis.
QPointF MappingScale(const CViewMapping& mapping)
{
    return QPointF(double(mapping.GetViewportExt().width()) / mapping.GetWindowExt().width(),
                   double(mapping.GetViewportExt().height()) / mapping.GetWindowExt().height());
}

// The exact model point of a device position under the mapping, and the other way round.
CPoint2D ExactModelPoint(const CViewMapping& mapping, double x, double y)
{
    const QPointF s = MappingScale(mapping);
    return CPoint2D(((x - mapping.GetViewportOrg().x()) / s.x() + mapping.GetWindowOrg().x()) / mapping.GetDrawScale(),
                    ((y - mapping.GetViewportOrg().y()) / s.y() + mapping.GetWindowOrg().y()) / mapping.GetDrawScale());
}

QPointF ExactDevicePoint(const CViewMapping& mapping, const CPoint2D& p)
{
    const QPointF s = MappingScale(mapping);
    return QPointF((p.x * mapping.GetDrawScale() - mapping.GetWindowOrg().x()) * s.x() + mapping.GetViewportOrg().x(),
                   (p.y * mapping.GetDrawScale() - mapping.GetWindowOrg().y()) * s.y() + mapping.GetViewportOrg().y());
}

TEST_F(ViewDrawTest, APrintedCircleStaysOnTheTrueCircle)
{
    // A circle of 6 mm radius inside a 40 x 30 mm template, printed at the resolution the
    // program prints at on paper that takes it at about full size and at half size.
    const CPoint2D centre(27.45, 14.62);
    const double radius = 6.0;
    AddFrame(View(), CBox2D(0, 0, 40, 30));
    View().AddEntity(std::make_unique<CEntArc>(CArc2D(centre, radius)));
    const int dotsPerInch = GetAppPrinter().resolution();
    const double tolerance = 0.1; // millimetres on paper
    for (const QSizeF& paperSize : {QSizeF(42, 32), QSizeF(21, 16)}) {
        SCOPED_TRACE(testing::Message() << paperSize.width() << " x " << paperSize.height() << " mm at "
                                        << dotsPerInch << " dpi");
        QImage page = Paper(paperSize, dotsPerInch);
        QPainter painter(&page);
        View().PrintPage(painter);
        painter.end();

        const CViewMapping mapping = View().GetPrintMapping(page.size());
        // Millimetres on paper per millimetre of the drawing.
        const double paperPerModel =
            std::fabs(MappingScale(mapping).x()) * mapping.GetDrawScale() / dotsPerInch * MM_PER_INCH;
        ASSERT_GT(paperPerModel, 0.4);
        // Every inked pixel within 2 mm on paper of the circle lies within the tolerance.
        int near = 0;
        double worst = 0.0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (page.pixel(x, y) == qRgb(255, 255, 255))
                    continue;
                const CPoint2D point = ExactModelPoint(mapping, x, y);
                const double off = std::fabs(Distance(point, centre) - radius) * paperPerModel;
                if (off < 2.0) {
                    ++near;
                    worst = std::max(worst, off);
                }
            }
        }
        EXPECT_GT(near, 0);
        EXPECT_LE(worst, tolerance);
        // The outline is there all the way round.
        const int reach = int(std::floor(tolerance / MM_PER_INCH * dotsPerInch));
        int missing = 0;
        for (int step = 0; step < 720; ++step) {
            const double angle = step * M_PI / 360.0;
            const QPointF device = ExactDevicePoint(
                mapping, CPoint2D(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)));
            const QPoint pixel(int(std::lround(device.x())), int(std::lround(device.y())));
            bool inked = false;
            for (int dy = -reach; dy <= reach && !inked; ++dy)
                for (int dx = -reach; dx <= reach && !inked; ++dx) {
                    const QPoint p = pixel + QPoint(dx, dy);
                    inked = dx * dx + dy * dy <= reach * reach && page.rect().contains(p) &&
                            page.pixel(p) != qRgb(255, 255, 255);
                }
            missing += inked ? 0 : 1;
        }
        EXPECT_EQ(missing, 0) << "of 720 points round the circle";
    }
}

// The path segments of a PDF file's content streams: its straight lines ("l") and its
// cubic curves ("c"), as Qt writes them, one operator a line after its coordinates.
struct PdfSegments {
    int lines = 0;
    int curves = 0;
};

int CountMatches(const QRegularExpression& expression, const QString& text)
{
    int count = 0;
    for (QRegularExpressionMatchIterator match = expression.globalMatch(text); match.hasNext(); match.next())
        ++count;
    return count;
}

PdfSegments CountPdfSegments(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    static const QRegularExpression line(QStringLiteral("^(-?[0-9.]+ ){2}l$"), QRegularExpression::MultilineOption);
    static const QRegularExpression curve(QStringLiteral("^(-?[0-9.]+ ){6}c$"), QRegularExpression::MultilineOption);
    PdfSegments segments;
    const QByteArray begin("stream\n");
    for (qsizetype at = pdf.indexOf(begin); at >= 0; at = pdf.indexOf(begin, at)) {
        at += begin.size();
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0)
            break;
        // A deflated stream, which starts with the byte 0x78, is inflated; qUncompress
        // takes the expected size first, big-endian.
        QByteArray data = pdf.mid(at, end - at);
        if (data.startsWith('\x78')) {
            const quint32 hint = quint32(data.size()) * 50;
            const char size[] = {char(hint >> 24), char(hint >> 16), char(hint >> 8), char(hint)};
            data = qUncompress(QByteArray(size, sizeof size) + data);
        }
        const QString text = QString::fromLatin1(data);
        segments.lines += CountMatches(line, text);
        segments.curves += CountMatches(curve, text);
        at = end + qsizetype(std::strlen("endstream"));
    }
    return segments;
}

TEST_F(ViewDrawTest, APrintedPdfDrawsArcsAsFewCurves)
{
    // Circles and arcs from a few millimetres to the size of the page, both ways round,
    // inside a frame, printed as the program prints to a PDF file.
    AddFrame(View(), CBox2D(0, 0, 200, 280));
    int arcs = 0;
    for (const double radius : {0.5, 2.0, 9.0, 40.0, 99.0}) {
        View().AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(100, 140), radius)));
        View().AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(100, 140), radius * 1.2, 20.0, 130.0)));
        View().AddEntity(std::make_unique<CEntArc>(CArc2D(CPoint2D(100, 140), radius * 1.3, 300.0, -250.0)));
        arcs += 3;
    }
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("job.pdf")));
    ASSERT_TRUE(View().Print(printer));
    const PdfSegments segments = CountPdfSegments(dir.filePath(QStringLiteral("job.pdf")));
    // The frame's four lines, and each arc in at most a curve a quarter turn (a few more
    // for the largest); drawn in chords, the arcs took thousands of lines.
    EXPECT_LE(segments.lines, 4);
    EXPECT_GE(segments.curves, arcs);
    EXPECT_LE(segments.curves, 6 * arcs);
}

// A device context that notes the pixel size of the font each text is drawn in.
class FontSizeRecorder : public CDeviceContext {
public:
    using CDeviceContext::CDeviceContext;
    void TextOut(int x, int y, const QString& text) override
    {
        const QFont font = SelectFont(QFont());
        SelectFont(font);
        pixelSizes[text] = font.pixelSize();
        CDeviceContext::TextOut(x, y, text);
    }
    std::map<QString, int> pixelSizes;
};

TEST_F(ViewDrawTest, PrintedTextStandsAtItsPointSize)
{
    // An 11 point label in templates from small to large, printed at the program's
    // resolution: the text keeps its size on paper however much the drawing is scaled.
    const QString label = QStringLiteral("label");
    View().AddEntity(std::make_unique<CEntText>(CPoint2D(10, 20), label));
    const int dotsPerInch = GetAppPrinter().resolution();
    const double expected = CEntText::DEFAULT_POINT_SIZE * dotsPerInch / 720.0;
    for (const CBox2D& frame : {CBox2D(0, 0, 40, 30), CBox2D(0, 0, 200, 150), CBox2D(0, 0, 2000, 1500)}) {
        SCOPED_TRACE(testing::Message() << frame.GetWidth() << " x " << frame.GetHeight() << " mm");
        AddFrame(View(), frame);
        Doc().RecalcExtents();
        QImage page = Paper(QSizeF(50, 40), dotsPerInch);
        QPainter painter(&page);
        FontSizeRecorder printer(&painter);
        View().GetPrintMapping(page.size()).Apply(printer);
        View().OnDraw(painter, printer, true);
        ASSERT_EQ(printer.pixelSizes.count(label), 1u);
        // Within the rounding to whole pixels and 1 %.
        EXPECT_NEAR(printer.pixelSizes[label], expected, 0.5 + expected * 0.01);
    }
}

TEST_F(ViewDrawTest, AJobWithoutEntitiesPrintsTheWindowTheScreenShows)
{
    QImage page(794, 1123, QImage::Format_RGB32);
    QPainter painter(&page);
    View().PrintPage(painter);
    const CViewMapping mapping = View().GetPrintMapping(page.size());
    EXPECT_EQ(mapping.GetWindowOrg(), QPoint(0, 0));
    EXPECT_EQ(mapping.GetWindowExt(), QSize(100000, 60000));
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
