/*
 * Checks that every cursor resource the command table names loads as a visible 32 x 32 crosshair,
 * and that the view's viewport shows the right cursor: the running command's, the interrupted
 * command's once the inner one ends, or an armed snap's while a request waits. ShownCursor works
 * back from the viewport's cursor to a resource id by comparing its pixmap with each table
 * cursor's art and hot spot. Each CommandScope is expected to show its command's cursor for its
 * lifetime.
 */
#include "viewtest.h"

#include "platform/widgets/cursorresource.h"
#include "resources/commandids.h"
#include "view/commandtable.h"

#include <QCursor>
#include <QImage>

#include <set>

namespace {

// The cursor resources the command table names.
std::set<int> TableCursors()
{
    std::set<int> cursors;
    for (int index = 0; index < COMMAND_COUNT; ++index) {
        // An index whose cursor is 0 has none of its own; the set keeps each id once when several
        // commands share a cursor.
        if (GetCommandCursor(index) != 0)
            cursors.insert(GetCommandCursor(index));
    }
    return cursors;
}

QImage CursorArt(int id)
{
    // Converted to ARGB32 so it compares pixel for pixel with the shown pixmap, which ShownCursor
    // converts the same way.
    return QImage(QStringLiteral(":/res/cursors/%1.png").arg(id)).convertToFormat(QImage::Format_ARGB32);
}

// Every cursor of the table exists, with its hot spot on the crosshair's centre, and shows
// as light lines on the black drawing.
TEST(CursorResources, EveryTableCursorLoadsAndShowsOnBlack)
{
    const std::set<int> cursors = TableCursors();
    // The number of distinct ids, so a cursor added to the table or dropped from it changes this
    // count.
    ASSERT_EQ(cursors.size(), 35u);
    for (const int id : cursors) {
        SCOPED_TRACE(id);
        const std::optional<QCursor> cursor = LoadCursorResource(id);
        ASSERT_TRUE(cursor.has_value());
        EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
        EXPECT_EQ(cursor->hotSpot(), QPoint(16, 16));
        const QImage art = CursorArt(id);
        int light = 0;
        for (int y = 0; y < art.height(); ++y) {
            for (int x = 0; x < art.width(); ++x) {
                const QColor pixel = art.pixelColor(x, y);
                // A pixel counts only when fully opaque and lighter than 160 of 255, so soft edges
                // and dark lines do not reach the 40.
                light += pixel.alpha() == 255 && pixel.lightness() > 160 ? 1 : 0;
            }
        }
        EXPECT_GE(light, 40);
    }
}

TEST(CursorResources, CursorWithoutArtOrHotSpotIsNone)
{
    // 0 is the table's value for a command with no cursor.
    EXPECT_FALSE(LoadCursorResource(0).has_value());
    EXPECT_FALSE(LoadCursorResource(323).has_value());
}

class ViewCursorTest : public ViewTest {
protected:
    bool Execute(int id) { return CCommandRoute({&View()}).Execute(id); }

    // The resource whose art the view's window shows, 0 for the default cursor.
    int ShownCursor()
    {
        QWidget* window = View().viewport();
        // Without WA_SetCursor the viewport has no cursor of its own and shows the default,
        // reported as 0.
        if (!window->testAttribute(Qt::WA_SetCursor))
            return 0;
        const QImage shown = window->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        for (const int id : TableCursors()) {
            // Both the art and the centred hot spot must match; a set cursor matching no table art
            // gives -1.
            if (CursorArt(id) == shown && window->cursor().hotSpot() == QPoint(16, 16))
                return id;
        }
        return -1;
    }
};

struct CommandCursor {
    int index;
    int cursor;
};

// A 0 here expects the default cursor for a command that names none.
const CommandCursor COMMAND_CURSORS[] = {
    {CMD_LINE, 338}, {CMD_PAN, 324}, {CMD_ZOOM_WINDOW, 326}, {CMD_INQUIRE_DISTANCE, 354},
    {CMD_SPLINE, 417}, {CMD_REFERENCE_POINT_3, 362}, {CMD_CUT, 0}, {CMD_LOAD_PICTURE, 0},
};

TEST_F(ViewCursorTest, RunningCommandShowsItsCursorUntilItEnds)
{
    EXPECT_EQ(ShownCursor(), 0);
    for (const auto& [index, cursor] : COMMAND_CURSORS) {
        SCOPED_TRACE(index);
        {
            const CommandScope command(index);
            EXPECT_EQ(View().GetCursorResource(), cursor);
            EXPECT_EQ(ShownCursor(), cursor);
        }
        // Once the scope ends, the default cursor is back.
        EXPECT_EQ(ShownCursor(), 0);
    }
}

TEST_F(ViewCursorTest, InterruptedCommandsCursorComesBack)
{
    const CommandScope line(CMD_LINE);
    {
        const CommandScope zoom(CMD_ZOOM_WINDOW);
        EXPECT_EQ(ShownCursor(), 326);
    }
    // The zoom's scope has ended, so the line's 338 shows again.
    EXPECT_EQ(ShownCursor(), 338);
}

struct ArmedCursor {
    int command;
    int cursor; // while armed during the line's request
};

// Grid and ortho have no snap cursor, so while they are armed the line's own 338 stays.
const ArmedCursor ARMED_CURSORS[] = {
    {ID_SNAP_POINT, 334},   {ID_SNAP_ENDPOINT, 328},      {ID_SNAP_MIDPOINT, 332},     {ID_SNAP_CENTRE, 330},
    {ID_SNAP_PERPENDICULAR, 333}, {ID_SNAP_INTERSECTION, 335}, {ID_SNAP_GRID, 338}, {ID_ORTHO_ON_OFF, 338},
};

TEST_F(ViewCursorTest, ArmedSnapShowsItsCursorWhileARequestWaits)
{
    const CommandScope line(CMD_LINE);
    View().SetInputRequest(INPUT_POINT);
    for (const auto& [command, cursor] : ARMED_CURSORS) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(Execute(command));
        EXPECT_EQ(ShownCursor(), cursor);
        // Given again, the command disarms and the command's cursor comes back.
        ASSERT_TRUE(Execute(command));
        EXPECT_EQ(ShownCursor(), 338);
    }
    View().SetInputRequest(INPUT_NONE);
}

TEST_F(ViewCursorTest, ArmedSnapCursorOnlyWhileARequestWaits)
{
    const CommandScope line(CMD_LINE);
    View().SetInputRequest(INPUT_ANGLE);
    ASSERT_TRUE(Execute(ID_SNAP_ENDPOINT));
    int cursor = 0;
    // A waiting angle request counts as a request, so the armed end point's cursor is reported.
    EXPECT_TRUE(View().GetSnapCursor(cursor));
    EXPECT_EQ(cursor, 328);
    // Between requests the command's cursor shows, though the snap stays armed.
    View().SetInputRequest(INPUT_NONE);
    View().UpdateCursor();
    EXPECT_EQ(ShownCursor(), 338);
    EXPECT_EQ(View().GetSnapSettings().GetArmed(), SNAP_ENDPOINT);
    // Outside requests the command switches the flag, which has no cursor.
    ASSERT_TRUE(Execute(ID_SNAP_CENTRE));
    // With no request waiting, the centre command switches a flag instead of arming, and the
    // line's cursor stays.
    EXPECT_EQ(View().GetCursorResource(), 338);
}

TEST_F(ViewCursorTest, KindWithoutCommandHasItsCursorRow)
{
    // No command arms this kind, so it is set straight on the snap settings.
    View().GetSnapSettings().Set(SNAP_KIND9, true, true);
    int cursor = 0;
    EXPECT_TRUE(View().GetSnapCursor(cursor));
    EXPECT_EQ(cursor, 346);
}

TEST_F(ViewCursorTest, GridAndOrthoHaveNoSnapCursor)
{
    View().SetInputRequest(INPUT_POINT);
    for (const int command : {ID_SNAP_GRID, ID_ORTHO_ON_OFF}) {
        ASSERT_TRUE(Execute(command));
        // The 7 shows that a false return leaves the argument untouched.
        int cursor = 7;
        EXPECT_FALSE(View().GetSnapCursor(cursor));
        EXPECT_EQ(cursor, 7);
    }
    View().SetInputRequest(INPUT_NONE);
}

} // namespace
