/*
 * Drives shape and reference commands with real mouse and key events queued as steps, which run in
 * the order added while the command waits for input inside Run. Steps are queued before Run
 * because the command consumes them from inside that call. Results are compared in model
 * coordinates through ClientToModel, so they hold whatever the zoom.
 */
#include "inputbarwidgettest.h"
#include "usersteps.h"

#include "entities/entpicture.h"
#include "entities/entpolygon.h"
#include "geometry/contour2d.h"
#include "resources/commandids.h"
#include "support/modaldriver.h"
#include "view/commandtarget.h"

#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Shape and reference commands driven by real mouse and key events on the view and the
// Input Bar, through the program's own nested event loops.
class ShapeClicks : public InputBarWidgetTest {
protected:
    // Key events go to the focused widget of the active window, so both are set before any test
    // types.
    ShapeClicks()
    {
        QApplication::setActiveWindow(&m_window);
        View().setFocus();
    }

    QWidget* Area() { return View().viewport(); }
    CPoint2D Model(const QPoint& pixel) { return View().ClientToModel(pixel); }
    bool Run(int id) { return CCommandRoute({&View()}).Execute(id); }

    void Then(std::function<void()> step) { m_steps.Then(std::move(step)); }
    // The move comes first so the view has the cursor at the pixel before the press and release,
    // as with a real mouse.
    void ClickAt(const QPoint& pixel)
    {
        QTest::mouseMove(Area(), pixel);
        QTest::mouseClick(Area(), Qt::LeftButton, {}, pixel);
    }

    CUserSteps m_steps;
};

TEST_F(ShapeClicks, PolygonTakesItsSidesFromTheBarAndItsSideFromTwoClicks)
{
    const QPoint first(200, 300);
    const QPoint second(260, 300);
    Then([&] { ClickAt(first); });
    Then([&] {
        // The sides field is found by object name: the Input Bar's edit id for FIELD_R as a
        // decimal string.
        auto& sides = Child<QLineEdit>(Bar(), QString::number(CInputBar::EDIT_IDS[FIELD_R]));
        EXPECT_EQ(sides.text(), QStringLiteral("4"));
        TypeInto(sides, QStringLiteral("6"));
        ClickAt(second);
    });
    ASSERT_TRUE(Run(ID_INSERT_POLYGON));

    const EntityList& drawn = View().GetCurrentLayer()->GetEntities();
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn.back()->GetKind(), KIND_POLYGON);
    const auto& polygon = static_cast<const CEntPolygon&>(*drawn.back());
    EXPECT_EQ(polygon.GetSideCount(), 6);
    EXPECT_TRUE(polygon.GetSide().GetStartPoint().IsEqual(Model(first)));
    EXPECT_TRUE(polygon.GetSide().GetEndPoint().IsEqual(Model(second)));
}

TEST_F(ShapeClicks, AutoDetectTakesTheFourClickedCornersUnsnapped)
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("plain.jpg"));
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(path, "JPEG"));
    Doc().SetPicturePath(path);
    Doc().GetPictureLayer()->AddEntity(CEntPicture::FromFile(path));
    View().GetSnapSettings().Set(SNAP_GRID, true, false);

    // Each corner is later compared with the unsnapped model point of its own pixel, so grid snap,
    // switched on above, must not move them.
    const QPoint corners[4] = {{103, 101}, {102, 407}, {611, 404}, {607, 99}};
    for (const QPoint& corner : corners)
        Then([&, corner] { ClickAt(corner); });
    ASSERT_TRUE(Run(ID_REFERENCES_AUTO_DETECT));

    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_TRUE(Doc().GetRefRect().IsPointSet(corner));
        EXPECT_TRUE(Doc().GetRefRect().GetPoint(corner).IsEqual(Model(corners[corner]))) << corner;
    }
    EXPECT_TRUE(View().GetSnapSettings().IsFlagOn(SNAP_GRID));
    // With all four corners set, the rectangle size command becomes enabled.
    EXPECT_TRUE(CCommandRoute({&View()}).Update(ID_REFERENCES_SET_RECTANGLE_SIZE).IsEnabled());
}

} // namespace
