#include "viewtest.h"

#include "entities/devicecontext.h"
#include "entities/entline.h"
#include "entities/scaleddc.h"
#include "resources/stringids.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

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

TEST_F(ViewDrawTest, ExclusiveOrDrawingTwiceGivesTheImageBack)
{
    const QImage before = View().GetImage();
    const auto band = [](CDeviceContext& dc) {
        CPenSelection pen(dc, LogicalPen{PS_SOLID, 0, RGB(255, 255, 255)});
        CScaledDC(dc).Rectangle(100, 100, 600, 400);
    };
    View().DrawXor(band);
    EXPECT_NE(View().GetImage(), before);
    View().DrawXor(band);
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
    EXPECT_EQ(g_drawScale, 100.0);
    EXPECT_TRUE(m_messages.Ids().empty());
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
