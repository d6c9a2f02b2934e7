#include "inputbarwidgettest.h"
#include "usersteps.h"

#include "entities/entarc.h"
#include "entities/entline.h"
#include "entities/layer.h"
#include "foundation/units.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "view/commandtable.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace {

// The trim and corner commands driven by real mouse and key events on the view, with the
// Input Bar docked as in the program.
class EditOnScreenTest : public InputBarWidgetTest {
protected:
    EditOnScreenTest()
    {
        QApplication::setActiveWindow(&m_window);
        View().SetZoomWindow(CBox2D{-50.0, -50.0, 250.0, 150.0});
        View().setFocus();
        CKestrovaView::SetCornerDistance(CKestrovaView::DEFAULT_CORNER_DISTANCE);
    }
    ~EditOnScreenTest() override { g_previousCommand = CMD_NONE; }

    QWidget* Area() { return View().viewport(); }
    QPoint Pixel(double x, double y) { return View().GetMapping().ModelToDevice(CPoint2D(x, y)); }

    void Then(std::function<void()> step) { m_steps.Then(std::move(step)); }
    void ThenClick(double x, double y)
    {
        Then([this, x, y] {
            const QPoint pixel = Pixel(x, y);
            QTest::mouseMove(Area(), pixel);
            QTest::mouseClick(Area(), Qt::LeftButton, {}, pixel);
        });
    }
    void ThenKey(Qt::Key key)
    {
        Then([this, key] { QTest::keyClick(&View(), key); });
    }
    bool Execute(int command)
    {
        return CCommandRoute({&View()}).Execute(command);
    }

    CEntity& AddLine(double x1, double y1, double x2, double y2)
    {
        auto line = std::make_unique<CEntLine>(CPoint2D(x1, y1), CPoint2D(x2, y2));
        line->RecalcExtents();
        View().GetCurrentLayer()->AddEntity(std::move(line));
        return *View().GetCurrentLayer()->GetEntities().back();
    }
    const CLine2D& LineAt(int index)
    {
        const CEntity& entity = *View().GetCurrentLayer()->GetEntity(index);
        EXPECT_EQ(entity.GetKind(), KIND_LINE);
        return static_cast<const CEntLine&>(entity).GetLine();
    }

    CUserSteps m_steps;
};

void ExpectModelPoint(const CPoint2D& point, double x, double y)
{
    EXPECT_NEAR(point.x, x, 1e-6);
    EXPECT_NEAR(point.y, y, 1e-6);
}

TEST_F(EditOnScreenTest, TraceCornerIsTrimmedAndRoundedByClicks)
{
    // A traced corner whose bottom overshoots the right side.
    AddLine(0, 0, 120, 0);
    CEntity& right = AddLine(100, -20, 100, 100);
    const CLayer& part = *View().GetCurrentLayer();

    // Trim the overshoot at the right side.
    right.Select(true, std::uint16_t(View().GetSerialNumber()));
    ThenClick(112, 0);
    ThenKey(Qt::Key_Escape);
    ASSERT_TRUE(Execute(ID_MODIFY_TRIM));
    ASSERT_EQ(part.GetCount(), 2);
    ExpectModelPoint(LineAt(1).GetStartPoint(), 0, 0);
    ExpectModelPoint(LineAt(1).GetEndPoint(), 100, 0);

    // Round the corner with a radius typed into the Input Bar.
    auto& radius = Child<QLineEdit>(Bar(), QString::number(CInputBar::EDIT_IDS[FIELD_R]));
    ThenClick(95, 0);
    Then([&radius] {
        radius.selectAll();
        QTest::keyClicks(&radius, QStringLiteral("20"));
    });
    ThenClick(100, 5);
    ASSERT_TRUE(Execute(ID_MODIFY_FILLET));
    ASSERT_EQ(part.GetCount(), 3);
    ExpectModelPoint(LineAt(0).GetStartPoint(), 100, 20);
    ExpectModelPoint(LineAt(0).GetEndPoint(), 100, 100);
    ExpectModelPoint(LineAt(1).GetEndPoint(), 80, 0);
    ASSERT_EQ(part.GetEntity(2)->GetKind(), KIND_ARC);
    const CArc2D& arc = static_cast<const CEntArc&>(*part.GetEntity(2)).GetArc();
    ExpectModelPoint(arc.GetCentre(), 80, 20);
    EXPECT_NEAR(arc.GetRadius(), 20, 1e-9);
    EXPECT_EQ(Doc().GetSelectedEntities(std::uint16_t(View().GetSerialNumber())), 0);
    EXPECT_EQ(g_currentCommand, CMD_NONE);

    // Two undo steps give back the traced corner.
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    ASSERT_EQ(View().GetCurrentLayer()->GetCount(), 2);
    ExpectModelPoint(LineAt(0).GetEndPoint(), 120, 0);
}

// The message about the same entity picked twice asks for the second one, and the click
// that follows is taken as that pick: the corner is made, not the entity selected.
TEST_F(EditOnScreenTest, PickAfterTheSameEntityTwiceMakesTheCorner)
{
    AddLine(0, 0, 100, 0);
    AddLine(100, 0, 100, 100);
    const CLayer& part = *View().GetCurrentLayer();

    ThenClick(90, 0);
    ThenClick(80, 0);
    ThenClick(100, 10);
    ASSERT_TRUE(Execute(ID_MODIFY_FILLET));

    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_CORNER_SAME_ENTITY});
    ASSERT_EQ(part.GetCount(), 3);
    EXPECT_EQ(part.GetEntity(2)->GetKind(), KIND_ARC);
    EXPECT_EQ(Doc().GetSelectedEntities(std::uint16_t(View().GetSerialNumber())), 0);
    EXPECT_EQ(g_currentCommand, CMD_NONE);
}

// The remembered radius is shown rounded to the display unit (20 mm as 0 13/16" in
// sixteenths of an inch); left as it is, it rounds the corner with its exact value, and
// once typed over, with the value typed.
TEST_F(EditOnScreenTest, RememberedRadiusKeepsItsExactValueUntilEdited)
{
    UnitSettings sixteenths = CurrentUnitSettings();
    sixteenths.lengthUnit = UNIT_FRACTIONAL_INCH;
    sixteenths.fractionDenomIndex = 2;
    ApplyUnitSettings(sixteenths);
    CKestrovaView::SetCornerDistance(20.0);
    auto& radius = Child<QLineEdit>(Bar(), QString::number(CInputBar::EDIT_IDS[FIELD_R]));

    // Each corner is made at its own place, with the radius as the typing leaves it.
    const auto roundCorner = [this](double x, double y, const std::function<void()>& typing) {
        AddLine(x, y, x + 100, y);
        AddLine(x + 100, y, x + 100, y + 100);
        ThenClick(x + 90, y);
        Then(typing);
        ThenClick(x + 100, y + 10);
        EXPECT_TRUE(Execute(ID_MODIFY_FILLET));
        const CEntity& arc = *View().GetCurrentLayer()->GetEntities().back();
        return arc.GetKind() == KIND_ARC ? static_cast<const CEntArc&>(arc).GetArc().GetRadius() : 0.0;
    };

    QString shown;
    EXPECT_NEAR(roundCorner(0, 0, [&] { shown = radius.text(); }), 20.0, 1e-9);
    EXPECT_EQ(shown, QStringLiteral("0 13/16\""));
    EXPECT_DOUBLE_EQ(CKestrovaView::GetCornerDistance(), 20.0);

    EXPECT_NEAR(roundCorner(-40, -40,
                            [&radius] {
                                radius.selectAll();
                                QTest::keyClicks(&radius, QStringLiteral("0 13/16\""));
                            }),
                20.6375, 1e-9);
    ResetUnitSettings();
}

} // namespace
