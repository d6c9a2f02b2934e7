#include "foundation/controls/besidecursor.h"
#include "foundation/controls/infotip.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window that feeds its tip on every mouse move, as the drawing view does, and records
// the presses and keys that reach it.
class TipOwner : public QWidget {
public:
    TipOwner()
    {
        setMouseTracking(true);
        resize(400, 300);
    }

    CInfoTip tip;
    QString text = QStringLiteral("Line");
    std::vector<QPoint> presses;
    std::vector<int> keys;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint point = event->position().toPoint();
        tip.Hover(point.x(), point.y(), text);
    }
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->position().toPoint()); }
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class InfoTipTest : public ::testing::Test {
protected:
    static constexpr int DELAY = 60;
    // How long a test waits for what must come: far beyond the delay, for a busy machine.
    static constexpr int PATIENCE = 20000;
    const QPoint REST{100, 80};

    InfoTipTest()
    {
        g_infoTipDelay = DELAY;
        owner.tip.Create(&owner);
        owner.tip.SetOffset(20, 10);
        owner.tip.EnableHover(true);
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        QTest::mouseMove(&owner, QPoint(5, 5));
    }
    ~InfoTipTest() override { g_infoTipDelay = savedDelay; }

    // Moves the mouse there (the owner feeds the tip) and waits until the tip shows.
    bool RestAt(const QPoint& point)
    {
        QTest::mouseMove(&owner, point);
        return QTest::qWaitFor([this] { return owner.tip.IsShowing(); }, PATIENCE);
    }

    std::int16_t savedDelay = g_infoTipDelay;
    TipOwner owner;
};

TEST_F(InfoTipTest, RestingMouseShowsTheTipAfterTheDelayAtTheOffset)
{
    QTest::mouseMove(&owner, REST);
    EXPECT_FALSE(owner.tip.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return owner.tip.isVisible(); }, PATIENCE));
    EXPECT_EQ(CInfoTip::GetActiveTip(), &owner.tip);
    EXPECT_EQ(owner.tip.GetText(), QStringLiteral("Line"));
    // The text's box lies at the offset from the point, with a margin of 4 and 2 pixels.
    const QPoint expected = owner.mapToGlobal(REST) + QPoint(20, 10) - QPoint(4, 2);
    EXPECT_EQ(owner.tip.geometry().topLeft(), expected);
    EXPECT_GT(owner.tip.width(), 8);
}

// Near an edge of the screen the tip stands as far on the other side of the cursor, whole
// on the screen: to the left near the right edge, above near the bottom.
TEST_F(InfoTipTest, TipNearTheScreensEdgeStaysWholeOnTheScreen)
{
    struct Case {
        const char* name;
        // The hover point from the screen's bottom-right corner; negative when beside it.
        QPoint fromCorner;
        bool left;
        bool above;
    };
    const Case cases[] = {
        {"right edge", {-5, -200}, true, false},
        {"bottom edge", {-200, -3}, false, true},
        {"bottom-right corner", {-5, -3}, true, true},
    };
    owner.text = QStringLiteral("Line\nLength 100 mm");
    const QRect screen = owner.screen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint hover = screen.bottomRight() + c.fromCorner;
        // The owner reaches past the screen's edges, so the point lies inside it.
        owner.move(owner.pos() + hover - owner.mapToGlobal(REST));
        ASSERT_TRUE(QTest::qWaitFor([&] { return owner.mapToGlobal(REST) == hover; }, PATIENCE));
        ASSERT_TRUE(RestAt(REST));
        const QRect tip = owner.tip.geometry();
        EXPECT_TRUE(screen.contains(tip)) << tip.x() << "," << tip.y() << " " << tip.width() << "x" << tip.height();
        EXPECT_EQ(tip.right() < hover.x(), c.left);
        EXPECT_EQ(tip.bottom() < hover.y(), c.above);
        EXPECT_FALSE(tip.contains(hover));
        owner.tip.Hide();
        QTest::mouseMove(&owner, QPoint(5, 5));
    }
}

// A tip wider than the room on either side of the cursor (the cursor in the middle of the
// screen) is moved within the screen rather than mirrored past its left edge.
TEST_F(InfoTipTest, TipWiderThanEitherSideStaysWholeOnTheScreen)
{
    const QRect screen = owner.screen()->availableGeometry();
    QString text = QStringLiteral("Line");
    while (owner.tip.fontMetrics().horizontalAdvance(text) < screen.width() * 3 / 5)
        text += QStringLiteral(" Line");
    owner.text = text;
    const QPoint hover = screen.center();
    owner.move(owner.pos() + hover - owner.mapToGlobal(REST));
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.mapToGlobal(REST) == hover; }, 20 * DELAY));
    ASSERT_TRUE(RestAt(REST));
    const QRect tip = owner.tip.geometry();
    EXPECT_GT(tip.width(), screen.width() / 2);
    EXPECT_TRUE(screen.contains(tip)) << tip.x() << "," << tip.y() << " " << tip.width() << "x" << tip.height();
}

// The placement itself: mirrored where one side has room, moved within the area where
// neither has (the cursor at x 500, a tip 600 wide, a screen 1024 wide: not at x -116).
TEST(PlaceBesideCursor, KeepsTheBoxWholeInTheArea)
{
    const QRect area(0, 0, 1024, 768);
    const QPoint cursor(500, 300);
    EXPECT_EQ(PlaceBesideCursor(cursor, QRect(16, 8, 100, 20), area), QRect(516, 308, 100, 20));
    EXPECT_EQ(PlaceBesideCursor(QPoint(950, 300), QRect(16, 8, 100, 20), area), QRect(834, 308, 100, 20));
    EXPECT_EQ(PlaceBesideCursor(cursor, QRect(16, 8, 600, 20), area), QRect(0, 308, 600, 20));
    EXPECT_EQ(PlaceBesideCursor(QPoint(500, 760), QRect(16, 8, 100, 900), area), QRect(516, 0, 100, 900));
    EXPECT_EQ(PlaceBesideCursor(cursor, QRect(16, 8, 2000, 20), area).left(), 0);
    EXPECT_EQ(PlaceBesideCursor(cursor, QRect(16, 8, 600, 20), QRect()), QRect(516, 308, 600, 20));
}

TEST_F(InfoTipTest, MouseThatKeepsMovingShowsNoTip)
{
    QElapsedTimer sinceMove;
    for (int step = 0; step < 8; ++step) {
        sinceMove.start();
        QTest::mouseMove(&owner, REST + QPoint(3 * step, 0));
        QTest::qWait(DELAY / 3);
        // A busy machine may hold the test up past the delay (less what a timer may fire
        // early); within it no tip shows.
        if (sinceMove.elapsed() < DELAY * 9 / 10)
            EXPECT_FALSE(owner.tip.isVisible()) << step;
    }
}

TEST_F(InfoTipTest, LeavingTheSquareAroundThePointHidesTheTip)
{
    struct Case {
        QPoint move;
        bool hides;
    };
    const Case cases[] = {
        {{1, 0}, false}, {{-1, 0}, false}, {{0, 1}, false}, {{0, -1}, false}, {{1, 1}, false}, {{-1, -1}, false},
        {{2, 0}, true},  {{-2, 0}, true},  {{0, 2}, true},  {{0, -2}, true},  {{5, 7}, true},
    };
    int at = 0;
    for (const Case& c : cases) {
        // A fresh point for each case, far from the last one.
        const QPoint point(60 + 20 * (at % 10), 60 + 40 * (at / 10));
        ++at;
        ASSERT_TRUE(RestAt(point)) << c.move.x() << "," << c.move.y();
        QTest::mouseMove(&owner, point + c.move);
        EXPECT_EQ(owner.tip.isVisible(), !c.hides) << c.move.x() << "," << c.move.y();
        owner.tip.Hide();
    }
}

TEST_F(InfoTipTest, KeyHidesTheTipAndStillReachesItsWindow)
{
    ASSERT_TRUE(RestAt(REST));
    QTest::keyClick(&owner, Qt::Key_A);
    EXPECT_FALSE(owner.tip.isVisible());
    EXPECT_EQ(CInfoTip::GetActiveTip(), nullptr);
    EXPECT_EQ(owner.keys, std::vector<int>{Qt::Key_A});
}

TEST_F(InfoTipTest, HoverAtTheSamePointKeepsTheText)
{
    owner.tip.Hover(REST.x(), REST.y(), QStringLiteral("first"));
    owner.tip.Hover(REST.x(), REST.y(), QStringLiteral("second"));
    EXPECT_EQ(owner.tip.GetText(), QStringLiteral("first"));
    owner.tip.Hover(REST.x() + 1, REST.y(), QStringLiteral("second"));
    EXPECT_EQ(owner.tip.GetText(), QStringLiteral("second"));
}

TEST_F(InfoTipTest, HoverOutsideTheOwnerOrWhileDisabledIsIgnored)
{
    owner.tip.Hover(REST.x(), REST.y(), QStringLiteral("inside"));
    owner.tip.Hover(owner.width() + 5, REST.y(), QStringLiteral("outside"));
    EXPECT_EQ(owner.tip.GetText(), QStringLiteral("inside"));
    owner.tip.EnableHover(false);
    owner.tip.Hover(REST.x() + 10, REST.y(), QStringLiteral("disabled"));
    EXPECT_EQ(owner.tip.GetText(), QStringLiteral("inside"));
}

TEST_F(InfoTipTest, FirstClickAfterTheTipAppearsReachesTheWindowUnderIt)
{
    ASSERT_TRUE(RestAt(REST));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Through the window system, where a grab would take the click.
    QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, REST);
    EXPECT_EQ(owner.presses, std::vector<QPoint>{REST});
    EXPECT_FALSE(owner.tip.isVisible());
}

TEST_F(InfoTipTest, ShowingOneTipHidesTheOther)
{
    TipOwner other;
    other.tip.Create(&other);
    ASSERT_TRUE(RestAt(REST));
    other.tip.Show();
    EXPECT_FALSE(owner.tip.isVisible());
    EXPECT_EQ(CInfoTip::GetActiveTip(), &other.tip);
}

} // namespace
