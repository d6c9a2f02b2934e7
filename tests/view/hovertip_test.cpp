#include "entities/entline.h"
#include "foundation/controls/infotip.h"
#include "viewtest.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

namespace {

class HoverTipTest : public ViewTest {
protected:
    HoverTipTest()
    {
        View().AddEntity(std::make_unique<CEntLine>(LINE_START, LINE_END));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // Away from where an earlier test may have left it, so that every move is one.
        QCursor::setPos(0, 0);
    }

    CInfoTip& Tip() { return *View().GetHoverTip(); }
    QPoint Pixel(const CPoint2D& point) { return View().GetMapping().ModelToDevice(point); }
    void MoveTo(const QPoint& pixel) { QTest::mouseMove(View().viewport(), pixel); }
    QString LineText() { return View().GetCurrentLayer()->GetEntity(0)->PropertiesText(); }

    const CPoint2D LINE_START{100.0, 300.0};
    const CPoint2D LINE_END{900.0, 300.0};
    // Far from the line and from the view's edges.
    const CPoint2D EMPTY_SPOT{500.0, 100.0};
};

TEST_F(HoverTipTest, InitialUpdateSetsUpTheTip)
{
    ASSERT_NE(View().GetHoverTip(), nullptr);
    EXPECT_TRUE(Tip().IsCreated());
    EXPECT_TRUE(Tip().IsHoverEnabled());
    EXPECT_EQ(Tip().GetOffset(), QPoint(20, 10));
    EXPECT_EQ(g_infoTipDelay, 1000);
}

TEST_F(HoverTipTest, TipShowsTheNearestEntityOfTheCurrentLayerElseTheCoordinates)
{
    MoveTo(Pixel(CPoint2D(500.0, 300.0)));
    EXPECT_EQ(Tip().GetText(), LineText());
    const QPoint empty = Pixel(EMPTY_SPOT);
    MoveTo(empty);
    EXPECT_EQ(Tip().GetText(), View().ClientToModel(empty).ToString());
}

TEST_F(HoverTipTest, EntitiesOfOtherLayersAreNotShown)
{
    View().SetCurrentLayerIndex(Doc().FindLayer(QStringLiteral("__Vector")));
    const QPoint onLine = Pixel(CPoint2D(500.0, 300.0));
    MoveTo(onLine);
    EXPECT_EQ(Tip().GetText(), View().ClientToModel(onLine).ToString());
}

TEST_F(HoverTipTest, NoTipFeedWhileARequestWaitsOrAButtonIsHeld)
{
    MoveTo(Pixel(EMPTY_SPOT));
    const QString before = Tip().GetText();
    View().SetInputRequest(INPUT_POINT);
    MoveTo(Pixel(CPoint2D(500.0, 300.0)));
    EXPECT_EQ(Tip().GetText(), before);
    View().SetInputRequest(INPUT_NONE);

    QTest::mousePress(View().viewport(), Qt::LeftButton, {}, Pixel(EMPTY_SPOT));
    QTest::mouseMove(View().viewport(), Pixel(CPoint2D(500.0, 300.0)));
    EXPECT_EQ(Tip().GetText(), before);
    QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, Pixel(CPoint2D(500.0, 300.0)));
}

TEST_F(HoverTipTest, RestingMouseShowsTheTipAfterASecondRightOfAndBelowThePoint)
{
    const QPoint pixel = Pixel(CPoint2D(500.0, 300.0));
    MoveTo(pixel);
    QElapsedTimer resting;
    resting.start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Tip().isVisible(); }, 20000));
    // Not before the second is up (a timer may fire a little early).
    EXPECT_GE(resting.elapsed(), 700);
    EXPECT_EQ(Tip().geometry().topLeft(), View().viewport()->mapToGlobal(pixel) + QPoint(20, 10) - QPoint(4, 2));
}

// The tip at the screen's right edge stands to the left of the cursor, whole.
TEST_F(HoverTipTest, TipAtTheScreensRightEdgeStaysWholeOnTheScreen)
{
    const QRect screen = View().screen()->availableGeometry();
    const QPoint pixel = View().viewport()->mapFromGlobal(QPoint(screen.right() - 3, screen.center().y()));
    ASSERT_TRUE(View().viewport()->rect().contains(pixel));
    MoveTo(pixel);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Tip().isVisible(); }, 20000));
    EXPECT_TRUE(screen.contains(Tip().geometry()));
    EXPECT_LT(Tip().geometry().right(), screen.right() - 3);
}

// Zoom All while the mouse rests, before the tip shows: the tip tells the point under the
// cursor in the view as it is when the tip appears, not the one it was moved to.
TEST_F(HoverTipTest, TipAfterAZoomShowsThePointUnderTheCursorInTheNewView)
{
    const QPoint pixel = Pixel(EMPTY_SPOT);
    MoveTo(pixel);
    const QString before = Tip().GetText();
    ASSERT_FALSE(Tip().isVisible());
    View().ZoomToExtents();
    const QString now = View().ClientToModel(pixel).ToString();
    ASSERT_NE(now, before);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Tip().isVisible(); }, 5000));
    EXPECT_EQ(Tip().GetText(), now);
}

} // namespace
