/*
 * Drives the Move and Modify Entity commands with real mouse and key events on the view's
 * viewport. Each test queues its input as steps with Then before running the command through
 * CCommandRoute, so the steps play out while the command waits inside its own event loops. After
 * the command returns, the test checks the drawing, the selection, the current command and the
 * undo state.
 */
#include "viewtest.h"
#include "usersteps.h"

#include "entities/entline.h"
#include "entities/layer.h"
#include "resources/commandids.h"
#include "view/commandtable.h"

#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace {

// Move driven by a real drag on the view, through the program's own nested event loops.
class ModifyOnScreenTest : public ViewTest {
protected:
    // Activates the window and focuses the view so synthetic mouse and key events reach it, and
    // empties the undo history so a later CanUndo reflects only the command under test.
    ModifyOnScreenTest()
    {
        QApplication::setActiveWindow(&m_window);
        View().setFocus();
        Doc().GetUndoManager().Clear();
    }
    // Resets the previous command so the next test does not start from the one this test ran.
    ~ModifyOnScreenTest() override { g_previousCommand = CMD_NONE; }

    QWidget* Area() { return View().viewport(); }
    CPoint2D Model(const QPoint& pixel) { return View().ClientToModel(pixel); }

    void Then(std::function<void()> step) { m_steps.Then(std::move(step)); }
    // Builds the move event by hand so it carries the held buttons, as a drag needs; the global
    // position is mapped from the viewport pixel.
    void SendMove(const QPoint& pixel, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, pixel, Area()->mapToGlobal(pixel), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QApplication::sendEvent(Area(), &move);
    }

    CUserSteps m_steps;
};

TEST_F(ModifyOnScreenTest, MoveFollowsTheDragWithItsBandAndMovesTheSelection)
{
    const QPoint from(200, 300);
    const QPoint to(450, 150);
    auto line = std::make_unique<CEntLine>(Model(QPoint(100, 100)), Model(QPoint(300, 400)));
    const CLine2D original = line->GetLine();
    View().AddEntity(std::move(line));
    // Selection is keyed by the view's serial number narrowed to 16 bits; the same tag later shows
    // that Move cleared the selection.
    const auto tag = std::uint16_t(View().GetSerialNumber());
    Doc().SelectAll(tag, true);

    QImage beforeDrag;
    QImage duringDrag;
    // The image before the drag is taken right after the press, and the one during it in a
    // separate step, so the view has handled the first move before it is captured.
    Then([&] {
        QTest::mousePress(Area(), Qt::LeftButton, {}, from);
        beforeDrag = View().GetImage();
        SendMove(QPoint(300, 200), Qt::LeftButton);
    });
    Then([&] { duringDrag = View().GetImage(); });
    Then([&] {
        SendMove(to, Qt::LeftButton);
        QTest::mouseRelease(Area(), Qt::LeftButton, {}, to);
    });
    ASSERT_TRUE(CCommandRoute({&View()}).Execute(ID_MODIFY_MOVE));

    EXPECT_NE(duringDrag, beforeDrag); // the outline followed the mouse
    const EntityList& entities = View().GetCurrentLayer()->GetEntities();
    ASSERT_EQ(entities.size(), 1u);
    const CLine2D& moved = static_cast<const CEntLine&>(*entities[0]).GetLine();
    // The expected displacement is the model distance between the press and release pixels; both
    // end points of the line must move by exactly that.
    const CPoint2D shift(Model(to).x - Model(from).x, Model(to).y - Model(from).y);
    EXPECT_NEAR(moved.GetStartPoint().x, original.GetStartPoint().x + shift.x, 1e-9);
    EXPECT_NEAR(moved.GetStartPoint().y, original.GetStartPoint().y + shift.y, 1e-9);
    EXPECT_NEAR(moved.GetEndPoint().x, original.GetEndPoint().x + shift.x, 1e-9);
    EXPECT_NEAR(moved.GetEndPoint().y, original.GetEndPoint().y + shift.y, 1e-9);
    EXPECT_EQ(Doc().GetSelectedEntities(tag), 0);
    EXPECT_EQ(g_currentCommand, CMD_NONE);
    EXPECT_TRUE(Doc().GetUndoManager().CanUndo());
}

TEST_F(ModifyOnScreenTest, ModifyEntityDragsAnEndPointByItsMarker)
{
    const QPoint start(100, 100);
    const QPoint end(300, 400);
    const QPoint moved(500, 250);
    View().AddEntity(std::make_unique<CEntLine>(Model(start), Model(end)));
    Doc().SelectAll(std::uint16_t(View().GetSerialNumber()), true);
    const int current = View().GetCurrentLayerIndex();

    // Each click is a step of its own, and the pointer is moved first so the view knows its
    // position before the press.
    const auto click = [this](const QPoint& pixel) {
        Then([this, pixel] {
            QTest::mouseMove(Area(), pixel);
            QTest::mouseClick(Area(), Qt::LeftButton, {}, pixel);
        });
    };
    // The first click picks the end point's marker, the second drops it at the new spot, and
    // Escape then ends the command.
    click(end);
    click(moved);
    Then([this] { QTest::keyClick(&View(), Qt::Key_Escape); });
    ASSERT_TRUE(CCommandRoute({&View()}).Execute(ID_MODIFY_ENTITY));

    const EntityList& entities = View().GetCurrentLayer()->GetEntities();
    ASSERT_EQ(entities.size(), 1u);
    const CLine2D& line = static_cast<const CEntLine&>(*entities[0]).GetLine();
    EXPECT_NEAR(Distance(line.GetStartPoint(), Model(start)), 0.0, 1e-9);
    EXPECT_NEAR(Distance(line.GetEndPoint(), Model(moved)), 0.0, 1e-9);
    // Once the command ends, the markers' temporary layer must be empty and the current layer
    // restored.
    EXPECT_EQ(Doc().GetTempLayer()->GetCount(), 0);
    EXPECT_EQ(View().GetCurrentLayerIndex(), current);
    EXPECT_EQ(g_currentCommand, CMD_NONE);
}

} // namespace
