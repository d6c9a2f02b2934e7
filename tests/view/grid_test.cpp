/*
 * Checks how the view draws its point grid and how the grid is switched on and off. It also checks
 * how the grid settings are read from the profile section GridSettings, written back, and changed
 * through the Grid Size dialog. PixelRecorder stands in for the device context and records each
 * pixel the grid sets. Grid() zooms the fixture's frameless 1000 by 600 view to a window, maps the
 * context with OnPrepareDC and draws the grid into the recorder. The settings are read when a view
 * is built and stored when it is destroyed, so tests that change the profile build a fresh view
 * after writing it.
 */
#include "viewtest.h"

#include "entities/devicecontext.h"
#include "foundation/profiledouble.h"
#include "platform/profile.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "view/dialogs/gridsettingsdlg.h"
#include "view/snaps/snapsettings.h"

#include <QCheckBox>

#include <set>

namespace {

// What the grid drew: the pixels set, at logical positions, and their colours.
struct GridPoints {
    // Positions are logical, after OnPrepareDC's mapping, and every call is kept in order, while
    // the colour set holds each colour once.
    std::vector<std::pair<int, int>> pixels;
    std::set<COLORREF> colors;
};

class PixelRecorder : public CDeviceContext {
public:
    // Records the pixel instead of painting it, so drawing leaves no image.
    void SetPixel(int x, int y, COLORREF color) override
    {
        points.pixels.emplace_back(x, y);
        points.colors.insert(color);
    }
    GridPoints points;
};

const QString GRID = QStringLiteral("GridSettings");

// A view of exactly 1000 x 600 client pixels on its own.
class GridTest : public ViewTest {
protected:
    GridTest()
    {
        // Without a frame the viewport takes the widget's whole 1000 by 600 size, which the scale
        // arithmetic below relies on.
        m_plain.setFrameStyle(QFrame::NoFrame);
        m_plain.resize(1000, 600);
        m_plain.show();
        m_plain.OnInitialUpdate();
    }

    // The pixels the grid sets with the window.
    GridPoints Grid(const CBox2D& window)
    {
        // The zoom window must be set before OnPrepareDC, which maps the context from it.
        m_plain.SetZoomWindow(window);
        PixelRecorder dc;
        m_plain.OnPrepareDC(dc);
        m_plain.DrawGrid(dc);
        return dc.points;
    }

    // Declared before the view, which takes it by reference; members are built in declaration
    // order.
    CKestrovaDoc m_plainDoc;
    CKestrovaView m_plain{m_plainDoc};
};

TEST_F(GridTest, GridIsDrawnOnlyWithFivePixelsBetweenItsPoints)
{
    // The grid starts off, as NoGridWhileItIsOff shows, so it is switched on first.
    m_plain.OnGridOnOff();
    ASSERT_EQ(m_plain.viewport()->size(), QSize(1000, 600));
    // The window's width sets the scale: 100 mm become 96153.8 / width pixels.
    EXPECT_TRUE(Grid(CBox2D(0, 0, 24038, 12000)).pixels.empty()); // 4 pixels
    // With the 1000-pixel viewport, 96153.8 / 24038 is about 4.0 pixels, too close to draw, while
    // 96153.8 / 19230 is about 5.0 and is drawn.
    const GridPoints five = Grid(CBox2D(0, 0, 19230, 9600));   // 5 pixels
    EXPECT_FALSE(five.pixels.empty());
    EXPECT_EQ(five.colors, std::set<COLORREF>{0xFFFF});
}

TEST_F(GridTest, GridPointsLieOnMultiplesOfTheSpacing)
{
    m_plain.OnGridOnOff();
    // A window about 1007 wide puts roughly 95 pixels between points, so the grid is drawn.
    const GridPoints dc = Grid(CBox2D(-7, -7, 1000, 600));
    ASSERT_FALSE(dc.pixels.empty());
    std::set<int> columns;
    std::set<int> rows;
    for (const auto& [x, y] : dc.pixels) {
        EXPECT_EQ(x % 10000, 0) << x; // 100 mm in hundredths
        EXPECT_EQ(y % 10000, 0) << y;
        columns.insert(x);
        rows.insert(y);
    }
    // There are as many pixels as crossings of the recorded columns and rows.
    EXPECT_EQ(dc.pixels.size(), columns.size() * rows.size());
    // The first column and row are the multiples of the spacing next to the left and
    // lower edges towards 0 (the edges lie a little outside the window: the margin).
    EXPECT_EQ(*columns.begin(), 0);
    // For the lower edge near -7, as for the left one, the multiple of 10000 next to it towards 0
    // is 0 itself.
    EXPECT_EQ(*rows.begin(), 0);

    const GridPoints left = Grid(CBox2D(-350, -250, 650, 350));
    ASSERT_FALSE(left.pixels.empty());
    // A left edge of -350 mm makes the first column -300 mm, that is -30000 hundredths;
    // min_element on pairs compares x first.
    EXPECT_EQ(std::min_element(left.pixels.begin(), left.pixels.end())->first, -30000);
}

TEST_F(GridTest, NoGridWhileItIsOff)
{
    EXPECT_TRUE(Grid(CBox2D(0, 0, 1000, 600)).pixels.empty());
}

TEST_F(GridTest, GridOnOffTogglesTheGridAndItsSnap)
{
    // Update reports the command's check state, and Execute answers whether a target handled the
    // command.
    const CCommandRoute route({&m_plain});
    EXPECT_EQ(route.Update(ID_GRID_ON_OFF).GetCheck(), false);
    EXPECT_TRUE(route.Execute(ID_GRID_ON_OFF));
    EXPECT_EQ(route.Update(ID_GRID_ON_OFF).GetCheck(), true);
    EXPECT_TRUE(m_plain.GetSnapSettings().IsOn(SNAP_GRID));
    // Yellow points on the black background.
    const QImage& image = m_plain.GetImage();
    // (500, 300) lies on the 100 mm lattice. The nine pixels around its device position allow for
    // rounding in the mapping, and exactly one of them must be yellow.
    const QPoint point = m_plain.GetMapping().ModelToDevice(CPoint2D(500, 300));
    int yellow = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            yellow += image.pixel(point + QPoint(dx, dy)) == qRgb(255, 255, 0);
    EXPECT_EQ(yellow, 1);
    route.Execute(ID_GRID_ON_OFF);
    EXPECT_FALSE(m_plain.GetSnapSettings().IsOn(SNAP_GRID));
}

TEST_F(GridTest, SettingsComeFromTheProfileAndGoBackWhenTheViewCloses)
{
    // Written before the view is built, since the view reads them in its constructor.
    WriteProfileInt(GRID, QStringLiteral("ShowGrid"), 1);
    WriteProfileInt(GRID, QStringLiteral("GridColor"), 0xFF);
    WriteProfileString(GRID, QStringLiteral("SpaceX"), QStringLiteral("0.5"));
    WriteProfileString(GRID, QStringLiteral("SpaceY"), QStringLiteral("25"));
    {
        // Scoped so the destructor stores the settings before the checks below.
        CKestrovaView view(Doc());
        EXPECT_EQ(view.GetGridSettings().GetShow(), 1);
        EXPECT_EQ(view.GetGridSettings().GetColor(), 0xFFu);
        // A spacing the Grid Settings dialog accepts reads back from the profile.
        EXPECT_EQ(view.GetGridSettings().GetSpacingX(), 0.5);
        EXPECT_EQ(view.GetGridSettings().GetSpacingY(), 25.0);
        // "GridSnap" defaults to the grid's show flag.
        EXPECT_TRUE(view.GetSnapSettings().IsOn(SNAP_GRID));
        // Switching off leaves ShowGrid and GridSnap stored as 0, while SpaceX stays 0.5.
        view.OnGridOnOff();
    }
    EXPECT_EQ(GetProfileInt(GRID, QStringLiteral("ShowGrid"), -1), 0);
    EXPECT_EQ(GetProfileInt(GRID, QStringLiteral("GridSnap"), -1), 0);
    EXPECT_EQ(GetProfileDouble(GRID, QStringLiteral("SpaceX"), -1, -1, 1e9), 0.5);
}

TEST_F(GridTest, SpacingsOutsideTheDialogsRangeFallBackToTheDefault)
{
    // 0.05 is below the lower bound of 0.1, 40000 is above 32767, and abc is no number, so each
    // reads as the default 100; 0.1, on the bound, is kept.
    for (const char* text : {"0.05", "40000", "abc"}) {
        WriteProfileString(GRID, QStringLiteral("SpaceX"), QString::fromLatin1(text));
        CKestrovaView view(Doc());
        EXPECT_EQ(view.GetGridSettings().GetSpacingX(), 100.0) << text;
    }
    WriteProfileString(GRID, QStringLiteral("SpaceX"), QStringLiteral("0.1"));
    EXPECT_EQ(CKestrovaView(Doc()).GetGridSettings().GetSpacingX(), 0.1);
}

TEST_F(GridTest, GridSizeTakesOverShowFlagAndSpacingsAfterOk)
{
    // Registered before OnGridSize, which shows the dialog modally; the refused accept leaves the
    // dialog open for the second try.
    WhenModalShows(QStringLiteral("258"), [](QDialog& dialog) {
        Child<QCheckBox>(dialog, QStringLiteral("172")).setChecked(true);
        TypeInto(Child<QWidget>(dialog, QStringLiteral("173")), QStringLiteral("0.05"));
        TypeInto(Child<QWidget>(dialog, QStringLiteral("174")), QStringLiteral("20"));
        dialog.accept(); // refused: 0.05 mm is below the range
        EXPECT_TRUE(dialog.isVisible());
        TypeInto(Child<QWidget>(dialog, QStringLiteral("173")), QStringLiteral("12.5"));
        dialog.accept();
    });
    m_plain.OnGridSize();
    // Only the first accept produced a message.
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_PARSE_REAL_RANGE});
    EXPECT_EQ(m_messages.Messages().front().text, QStringLiteral("Please enter a number between 0.1 and 32767."));
    EXPECT_EQ(m_plain.GetGridSettings().GetShow(), 1);
    EXPECT_EQ(m_plain.GetGridSettings().GetSpacingX(), 12.5);
    EXPECT_EQ(m_plain.GetGridSettings().GetSpacingY(), 20.0);
    // The dialog leaves the colour at its default.
    EXPECT_EQ(m_plain.GetGridSettings().GetColor(), 0xFFFFu);
    // Showing the grid through the dialog switches its snap on as well.
    EXPECT_TRUE(m_plain.GetSnapSettings().IsOn(SNAP_GRID));
}

TEST_F(GridTest, GridSizeCancelChangesNothing)
{
    WhenModalShows(QStringLiteral("258"), [](QDialog& dialog) {
        TypeInto(Child<QWidget>(dialog, QStringLiteral("173")), QStringLiteral("5"));
        dialog.reject();
    });
    // Reject drops the 5 that was typed, so the spacing keeps its default of 100.
    m_plain.OnGridSize();
    EXPECT_EQ(m_plain.GetGridSettings().GetSpacingX(), 100.0);
}

} // namespace
