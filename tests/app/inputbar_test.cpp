#include "apptest.h"

#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpolygon.h"
#include "entities/layer.h"
#include "resources/commandids.h"
#include "view/input/inputbar.h"
#include "view/usersteps.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class InputBarHostTest : public AppTest {
protected:
    QDockWidget* Dock() { return qobject_cast<QDockWidget*>(Frame().GetControlBar(IDW_INPUT_BAR)); }
    CInputBar* Bar() { return Frame().findChild<CInputBar*>(); }
    QComboBox& Layers() { return *Bar()->GetLayerList(); }
    QLineEdit* Edit(int field) { return Bar()->GetEdit(field); }
    void PressOk() { QTest::mouseClick(Bar()->findChild<QPushButton*>(QString::number(CInputBar::IDC_OK)), Qt::LeftButton); }

    // Runs the command while the user types into the bar in the program's own event loop. A
    // command still waiting after a minute, far longer than the typing takes on a busy
    // machine, is cancelled: the test fails instead of hanging.
    void RunWhileTyping(int id, const std::function<void()>& type)
    {
        QTimer::singleShot(0, &Frame(), type);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the command still waits";
            Active()->GetView()->CancelInput([] {});
        });
        guard.start(60000);
        EXPECT_TRUE(Run(id));
    }
    // The entities of the current layer.
    int EntityCount() { return Active()->GetView()->GetCurrentLayer()->GetCount(); }
    CPoint2D LastEntityPoint() { return LastEntity().GetRefPoint(); }
    const CEntity& LastEntity()
    {
        const CLayer* layer = Active()->GetView()->GetCurrentLayer();
        return *layer->GetEntity(layer->GetCount() - 1);
    }
    void ClickInto(int field)
    {
        QLineEdit* edit = Edit(field);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    }
    void ClickIntoTheDrawing(const CPoint2D& point)
    {
        CKestrovaView& view = *Active()->GetView();
        const QPoint pixel = view.GetMapping().ModelToDevice(point);
        QTest::mouseMove(view.viewport(), pixel);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pixel);
    }
    // A key as the keyboard gives it: to the widget with the keyboard focus.
    static void PressOnKeyboard(Qt::Key key)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
    }

    CUserSteps m_steps;
};

TEST_F(InputBarHostTest, BarDocksAtTheTopAndMayDockOnlyAtTheTopOrTheBottom)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Dock(), nullptr);
    EXPECT_EQ(Dock()->widget(), Bar());
    EXPECT_FALSE(Dock()->isHidden());
    EXPECT_EQ(Frame().dockWidgetArea(Dock()), Qt::TopDockWidgetArea);
    EXPECT_EQ(Dock()->allowedAreas(), Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    EXPECT_FALSE(Dock()->features().testFlag(QDockWidget::DockWidgetFloatable));
    EXPECT_FALSE(Dock()->features().testFlag(QDockWidget::DockWidgetClosable));
    // The view reaches the bar the main window docks.
    EXPECT_EQ(Active()->GetView()->GetInputBar(), Bar());
}

TEST_F(InputBarHostTest, ViewMenuTogglesTheBarWithItsCheckMark)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().UpdateCommand(ID_VIEW_INPUT_BAR).GetCheck(), true);
    EXPECT_TRUE(Run(ID_VIEW_INPUT_BAR));
    EXPECT_TRUE(Dock()->isHidden());
    EXPECT_EQ(Frame().UpdateCommand(ID_VIEW_INPUT_BAR).GetCheck(), false);
    EXPECT_TRUE(Run(ID_VIEW_INPUT_BAR));
    EXPECT_FALSE(Dock()->isHidden());
    EXPECT_EQ(Frame().UpdateCommand(ID_VIEW_INPUT_BAR).GetCheck(), true);
}

TEST_F(InputBarHostTest, BarKeepsItsPlaceAndVisibilityInTheStoredLayout)
{
    ASSERT_TRUE(Start());
    Frame().addDockWidget(Qt::BottomDockWidgetArea, Dock());
    EXPECT_TRUE(Run(ID_APP_EXIT));
    Stop();

    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().dockWidgetArea(Dock()), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(Dock()->isHidden());
    Run(ID_VIEW_INPUT_BAR);
    EXPECT_TRUE(Run(ID_APP_EXIT));
    Stop();

    ASSERT_TRUE(Start());
    EXPECT_TRUE(Dock()->isHidden());
}

TEST_F(InputBarHostTest, LayerListFollowsTheActiveJob)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Layers().count(), 3);
    EXPECT_EQ(Layers().currentText(), QStringLiteral("Part"));
    CChildFrame* first = Active();

    Run(ID_FILE_NEW);
    Active()->GetDocument().AddLayer(
        std::make_unique<CLayer>(QStringLiteral("Holes"), QString(), 0, 0, 0, 0, false));
    Active()->GetView()->OnActivateView(true);
    EXPECT_EQ(Layers().count(), 4);
    Frame().GetMdiArea()->setActiveSubWindow(first);
    EXPECT_EQ(Layers().count(), 3);
}

// A hidden layer chosen in the layer box is shown; Undo hides it again and gives back the
// layer that was current, in the box too, so nothing is drawn on a layer that does not
// show; Redo chooses it again.
TEST_F(InputBarHostTest, UndoAndRedoOfAHiddenLayerChosenInTheBoxGiveBackTheCurrentLayer)
{
    ASSERT_TRUE(Start());
    CKestrovaDoc& doc = Active()->GetDocument();
    auto hidden = std::make_unique<CLayer>(QStringLiteral("Cut"), QString(), 0, 0, 0, 0, false);
    hidden->SetVisible(false);
    doc.AddLayer(std::move(hidden));
    Active()->GetView()->OnActivateView(true);
    const int cut = Layers().findText(QStringLiteral("Cut"));
    ASSERT_GE(cut, 0);
    Layers().setCurrentIndex(cut);
    emit Layers().activated(cut);
    ASSERT_TRUE(doc.GetLayer(doc.FindLayer(QStringLiteral("Cut")))->IsVisible());

    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_FALSE(doc.GetLayer(doc.FindLayer(QStringLiteral("Cut")))->IsVisible());
    EXPECT_EQ(Active()->GetView()->GetCurrentLayer()->GetName(), QStringLiteral("Part"));
    EXPECT_EQ(Layers().currentText(), QStringLiteral("Part"));

    ASSERT_TRUE(Run(ID_EDIT_REDO));
    EXPECT_TRUE(doc.GetLayer(doc.FindLayer(QStringLiteral("Cut")))->IsVisible());
    EXPECT_EQ(Active()->GetView()->GetCurrentLayer()->GetName(), QStringLiteral("Cut"));
    EXPECT_EQ(Layers().currentText(), QStringLiteral("Cut"));
}

TEST_F(InputBarHostTest, ClosingTheLastJobEmptiesTheLayerList)
{
    ASSERT_TRUE(Start());
    ASSERT_GT(Layers().count(), 0);
    EXPECT_TRUE(Run(ID_FILE_CLOSE));
    ProcessDeletions();
    ASSERT_TRUE(Frame().GetChildFrames().isEmpty());
    EXPECT_EQ(Layers().count(), 0);
}

TEST_F(InputBarHostTest, OkHandsTheTypedTextsToTheActiveView)
{
    ASSERT_TRUE(Start());
    QTest::keyClicks(Bar()->GetEdit(FIELD_R), QStringLiteral("25"));
    QTest::keyClicks(Bar()->GetEdit(FIELD_O), QStringLiteral("45"));
    QTest::mouseClick(Bar()->findChild<QPushButton*>(QString::number(CInputBar::IDC_OK)), Qt::LeftButton);
    EXPECT_EQ(Active()->GetView()->GetInputBarFields(), (InputBarTexts{"", "", "", "", "25", "45"}));
    EXPECT_EQ(Bar()->GetFieldText(FIELD_R), QString());
}

// Text typed into a field and left there by Esc is not part of what is typed next.
TEST_F(InputBarHostTest, WhatWasTypedBeforeEscIsGoneWhenTheNextCommandAsks)
{
    ASSERT_TRUE(Start());
    RunWhileTyping(ID_INSERT_MARKER, [this] {
        QTest::keyClicks(Edit(FIELD_X), QStringLiteral("12"));
        QTest::keyClick(Edit(FIELD_X), Qt::Key_Escape);
    });
    EXPECT_EQ(EntityCount(), 0);
    EXPECT_EQ(Bar()->GetFieldText(FIELD_X), QString());

    RunWhileTyping(ID_INSERT_MARKER, [this] {
        QTest::keyClicks(Edit(FIELD_X), QStringLiteral("100"));
        QTest::keyClicks(Edit(FIELD_Y), QStringLiteral("5"));
        PressOk();
    });
    ASSERT_EQ(EntityCount(), 1);
    EXPECT_TRUE(LastEntityPoint().IsEqual(CPoint2D(100, 5))) << LastEntityPoint().ToString().toStdString();
}

// Esc in a field while no command waits drops what was typed there, which would otherwise
// begin the next command's value; the window's Esc (Deselect All) still runs.
TEST_F(InputBarHostTest, EscInAFieldWhileNoCommandWaitsEmptiesTheFields)
{
    ASSERT_TRUE(Start());
    CKestrovaView& view = *Active()->GetView();
    view.AddEntity(std::make_unique<CEntMarker>(CPoint2D(1, 2), 0));
    view.OnEditSelectAll();
    QApplication::setActiveWindow(&Frame());
    Edit(FIELD_X)->setFocus();
    QTest::keyClicks(Edit(FIELD_X), QStringLiteral("7"));
    QTest::keyClicks(Edit(FIELD_O), QStringLiteral("45"));
    QTest::keyClick(Edit(FIELD_X), Qt::Key_Escape);
    for (int field = 0; field < INPUT_BAR_FIELD_COUNT; ++field)
        EXPECT_EQ(Bar()->GetFieldText(field), QString()) << field;
    EXPECT_EQ(view.GetSelectedCount(), 0);

    RunWhileTyping(ID_INSERT_MARKER, [this] {
        QTest::keyClicks(Edit(FIELD_X), QStringLiteral("100"));
        QTest::keyClicks(Edit(FIELD_Y), QStringLiteral("5"));
        QTest::keyClick(Edit(FIELD_Y), Qt::Key_Return);
    });
    ASSERT_EQ(EntityCount(), 2);
    EXPECT_TRUE(LastEntityPoint().IsEqual(CPoint2D(100, 5))) << LastEntityPoint().ToString().toStdString();
}

// Enter, and the keypad's Enter, in any field do what OK does.
TEST_F(InputBarHostTest, EnterInAFieldIsOk)
{
    ASSERT_TRUE(Start());
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter};
    int markers = 0;
    for (const Qt::Key key : keys) {
        RunWhileTyping(ID_INSERT_MARKER, [this, key] {
            QTest::keyClicks(Edit(FIELD_X), QStringLiteral("30"));
            QTest::keyClicks(Edit(FIELD_Y), QStringLiteral("40"));
            QTest::keyClick(Edit(FIELD_X), key);
        });
        ASSERT_EQ(EntityCount(), ++markers) << key;
        EXPECT_TRUE(LastEntityPoint().IsEqual(CPoint2D(30, 40))) << key;
        EXPECT_EQ(Bar()->GetFields(), (InputBarTexts{"30", "40", "", "", "", ""})) << key;
        EXPECT_EQ(Bar()->GetFieldText(FIELD_X), QString()) << key;
    }
}

// In the program's window, as a new user tries it: 7 typed into X while no command waits,
// then a click into the drawing and Esc, is no part of the next line's first point.
TEST_F(InputBarHostTest, TextTypedWhileNoCommandWaitsNeverJoinsTheNextValue)
{
    ASSERT_TRUE(Start());
    QApplication::setActiveWindow(&Frame());
    ClickInto(FIELD_X);
    QTest::keyClicks(Edit(FIELD_X), QStringLiteral("7"));
    ClickIntoTheDrawing({20, 20});
    PressOnKeyboard(Qt::Key_Escape);

    m_steps.Then([this] {
        ClickInto(FIELD_X);
        QTest::keyClicks(Edit(FIELD_X), QStringLiteral("100"));
        ClickInto(FIELD_Y);
        QTest::keyClicks(Edit(FIELD_Y), QStringLiteral("50"));
        QTest::keyClick(Edit(FIELD_Y), Qt::Key_Return);
    });
    m_steps.Then([this] { ClickIntoTheDrawing({150, 100}); });
    RunWhileTyping(ID_INSERT_LINE, [] {});
    ASSERT_EQ(EntityCount(), 1);
    ASSERT_EQ(LastEntity().GetKind(), KIND_LINE);
    const CPoint2D start = static_cast<const CEntLine&>(LastEntity()).GetLine().GetStartPoint();
    EXPECT_TRUE(start.IsEqual(CPoint2D(100, 50))) << start.ToString().toStdString();
    EXPECT_EQ(m_messages.Ids(), std::vector<int>());
}

// Polygon with its first corner given: 6 typed without clicking the Sides field replaces
// the 4 shown, and the next click makes a hexagon.
TEST_F(InputBarHostTest, DigitsTypedAtTheSidesShownMakeThatManySides)
{
    ASSERT_TRUE(Start());
    QApplication::setActiveWindow(&Frame());
    Active()->GetView()->setFocus();
    m_steps.Then([this] { ClickIntoTheDrawing({0, 0}); });
    m_steps.Then([] { PressOnKeyboard(Qt::Key_6); });
    m_steps.Then([this] {
        EXPECT_EQ(Edit(FIELD_R)->text(), QStringLiteral("6"));
        ClickIntoTheDrawing({40, 0});
    });
    RunWhileTyping(ID_INSERT_POLYGON, [] {});
    ASSERT_EQ(EntityCount(), 1);
    ASSERT_EQ(LastEntity().GetKind(), KIND_POLYGON);
    EXPECT_EQ(static_cast<const CEntPolygon&>(LastEntity()).GetSideCount(), 6);
}

} // namespace
