#include "shapecommandtest.h"

#include "document/refrectlibrary.h"
#include "entities/entline.h"
#include "entities/entpicture.h"
#include "foundation/controls/lenedit.h"
#include "foundation/units.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "view/commandtable.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using script::Key;
using script::LeftDown;

// The picture: 600 by 400 pixels, white, with a dark four-sided template photographed
// slightly askew. Its corners in pixels (y downwards), in the order of the reference
// points: top-left, bottom-left, bottom-right, top-right.
constexpr int PICTURE_WIDTH = 600;
constexpr int PICTURE_HEIGHT = 400;
const QPoint CORNER_PIXELS[4] = {{100, 60}, {90, 340}, {510, 330}, {500, 70}};

// Where a corner lies in the drawing: the loaded picture spans one unit per pixel from
// the origin, y upwards.
CPoint2D CornerInDrawing(int corner)
{
    return CPoint2D(CORNER_PIXELS[corner].x(), PICTURE_HEIGHT - CORNER_PIXELS[corner].y());
}

InputEvent ClickCorner(int corner)
{
    const CPoint2D point = CornerInDrawing(corner);
    return LeftDown(point.x, point.y);
}

// A job with that picture loaded, as Load a Picture leaves it.
class ReferenceCommands : public ScriptedCommandTest {
protected:
    ReferenceCommands()
    {
        ResetUnitSettings();
        g_refRectLibrary.RemoveAll();
        QImage image(PICTURE_WIDTH, PICTURE_HEIGHT, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(20, 20, 20));
            painter.drawPolygon(CORNER_PIXELS, 4);
        }
        const QString path = m_files.filePath(QStringLiteral("template.jpg"));
        EXPECT_TRUE(image.save(path, "JPEG", 95));
        std::unique_ptr<CEntPicture> picture = CEntPicture::FromFile(path);
        EXPECT_TRUE(picture);
        Doc().SetPicturePath(path);
        Doc().GetPictureLayer()->AddEntity(std::move(picture));
    }
    ~ReferenceCommands() override { ResetUnitSettings(); }

    int MarkerCount()
    {
        const auto& entities = Doc().GetPictureLayer()->GetEntities();
        return int(std::count_if(entities.begin(), entities.end(),
                                 [](const auto& entity) { return entity->GetKind() == KIND_MARKER; }));
    }
    void PickAllCorners()
    {
        const int commands[] = {ID_REFERENCES_SELECT_POINT_1, ID_REFERENCES_SELECT_POINT_2,
                                ID_REFERENCES_SELECT_POINT_3, ID_REFERENCES_SELECT_POINT_4};
        for (int corner = 0; corner < 4; ++corner) {
            m_input.Add({ClickCorner(corner)});
            ASSERT_TRUE(Run(commands[corner]));
        }
    }
    bool GridSnapFlag() { return View().GetSnapSettings().IsFlagOn(SNAP_GRID); }

    QTemporaryDir m_files;
};

// The Set Reference dialog, when it shows, answered with a custom rectangle of 300 by 150 mm.
void AnswerWithACustomSizeOf300By150()
{
    WhenModalShows(QStringLiteral("366"), [](QDialog& dialog) {
        ChooseWithKeys(Child<QComboBox>(dialog, QStringLiteral("370")), 0);
        TypeInto(Child<CLenEdit>(dialog, QStringLiteral("373")), QStringLiteral("300"));
        TypeInto(Child<CLenEdit>(dialog, QStringLiteral("375")), QStringLiteral("150"));
        Click(dialog, QStringLiteral("1"));
    });
}

TEST_F(ReferenceCommands, EachPickSetsItsCornerWithAMarkerAsOneUndoStep)
{
    PickAllCorners();
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_TRUE(Doc().GetRefRect().IsPointSet(corner));
        EXPECT_TRUE(Doc().GetRefRect().GetPoint(corner).IsEqual(CornerInDrawing(corner)));
    }
    EXPECT_EQ(MarkerCount(), 4);
    EXPECT_TRUE(m_messages.Ids().empty());
    EXPECT_EQ(m_input.Remaining(), 0u);
    // Undo takes the corners back one by one, each with its marker.
    CUndoManager& undo = Doc().GetUndoManager();
    for (int corner = 3; corner >= 0; --corner) {
        ASSERT_TRUE(undo.Undo()) << corner;
        EXPECT_FALSE(Doc().GetRefRect().IsPointSet(corner));
        EXPECT_EQ(MarkerCount(), corner);
    }
    EXPECT_FALSE(undo.CanUndo());
}

// Replacing a corner that was set (Yes to the question) and picking it again is one
// step: Undo gives the corner its first point back, Redo the new one.
TEST_F(ReferenceCommands, ReplacingACornerIsOneUndoStep)
{
    m_input.Add({ClickCorner(0)});
    ASSERT_TRUE(Run(ID_REFERENCES_SELECT_POINT_1));
    const QByteArray first = JobArchive();
    const MessageRecorder yes({IDYES});
    m_input.Add({LeftDown(120, 330)});
    ASSERT_TRUE(Run(ID_REFERENCES_SELECT_POINT_1));
    EXPECT_EQ(yes.Ids(), std::vector<int>{IDS_REFERENCE_ALREADY_DEFINED});
    const QByteArray replaced = JobArchive();
    ASSERT_TRUE(Doc().GetRefRect().GetPoint(0).IsEqual(CPoint2D(120, 330)));

    CUndoManager& undo = Doc().GetUndoManager();
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(JobArchive(), first);
    EXPECT_TRUE(Doc().GetRefRect().GetPoint(0).IsEqual(CornerInDrawing(0)));
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(JobArchive(), replaced);
    EXPECT_EQ(MarkerCount(), 1);
}

// The pick switches the grid snap off while it waits, and gives it back however it ends.
TEST_F(ReferenceCommands, TheGridSnapComesBackAfterEsc)
{
    View().GetSnapSettings().Set(SNAP_GRID, true, false);
    bool offWhileWaiting = false;
    m_input.Add({script::Act([&] { offWhileWaiting = !GridSnapFlag(); }), Key(Qt::Key_Escape)});
    ASSERT_TRUE(Run(ID_REFERENCES_SELECT_POINT_1));
    EXPECT_TRUE(offWhileWaiting);
    EXPECT_TRUE(GridSnapFlag());
    EXPECT_FALSE(Doc().GetRefRect().IsPointSet(0));
}

TEST_F(ReferenceCommands, APickIsNotSnappedToTheGridAndTheSnapStaysAsItWas)
{
    View().GetSnapSettings().Set(SNAP_GRID, true, false);
    m_input.Add({LeftDown(101.3, 338.7)});
    ASSERT_TRUE(Run(ID_REFERENCES_SELECT_POINT_1));
    EXPECT_TRUE(Doc().GetRefRect().GetPoint(0).IsEqual(CPoint2D(101.3, 338.7)));
    EXPECT_TRUE(GridSnapFlag());

    // Without the grid snap the pick leaves it off.
    View().GetSnapSettings().Clear();
    m_input.Add({LeftDown(90, 60)});
    ASSERT_TRUE(Run(ID_REFERENCES_SELECT_POINT_2));
    EXPECT_FALSE(GridSnapFlag());
}

TEST_F(ReferenceCommands, AutoDetectAsksForAllFourCornersEvenAfterEsc)
{
    m_input.Add({Key(Qt::Key_Escape), ClickCorner(1), script::RightUp(5, 5), ClickCorner(3)});
    ASSERT_TRUE(Run(ID_REFERENCES_AUTO_DETECT));
    EXPECT_EQ(m_input.Remaining(), 0u);
    EXPECT_FALSE(Doc().GetRefRect().IsPointSet(0));
    EXPECT_TRUE(Doc().GetRefRect().IsPointSet(1));
    EXPECT_FALSE(Doc().GetRefRect().IsPointSet(2));
    EXPECT_TRUE(Doc().GetRefRect().IsPointSet(3));
    EXPECT_EQ(MarkerCount(), 2);
}

TEST_F(ScriptedCommandTest, AReferencePointNeedsAPicture)
{
    m_input.Add({LeftDown(1, 1)});
    ASSERT_TRUE(Run(ID_REFERENCES_SELECT_POINT_1));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_ADD_PICTURE_FIRST});
    EXPECT_EQ(m_input.Remaining(), 1u);
    EXPECT_FALSE(Doc().GetRefRect().IsPointSet(0));
}

// The order check asks whether to pick again; Yes ends before the dialog.
TEST_F(ReferenceCommands, CornersOutOfOrderCanBePickedAgain)
{
    m_input.Add({ClickCorner(3)});
    ASSERT_TRUE(Run(ID_REFERENCES_SELECT_POINT_1));
    for (int corner = 1; corner < 4; ++corner) {
        m_input.Add({ClickCorner(corner == 3 ? 0 : corner)});
        ASSERT_TRUE(Run(ID_REFERENCES_SELECT_POINT_1 + corner));
    }
    const MessageRecorder answers({IDYES});
    bool dialogShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            modal->close();
        }
    });
    closer.start(50);
    ASSERT_TRUE(Run(ID_REFERENCES_SET_RECTANGLE_SIZE));
    EXPECT_EQ(answers.Ids(), std::vector<int>{IDS_REFERENCE_ORDER_INCORRECT});
    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(Doc().IsReferenceDefined());
    EXPECT_TRUE(Doc().GetRefRect().AreAllPointsSet());
}

// Set Reference Rectangle Size is one undo step too, and ends what could be redone: Undo
// gives back the corners, undefined, and the job's scale, while the picture stays
// rectified.
TEST_F(ReferenceCommands, RectifyingIsOneUndoStepThatEndsRedo)
{
    PickAllCorners();
    CUndoManager& undo = Doc().GetUndoManager();
    {
        const CommandScope line(CMD_LINE);
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
    }
    ASSERT_TRUE(undo.Undo());
    ASSERT_TRUE(undo.CanRedo());
    AnswerWithACustomSizeOf300By150();
    ASSERT_TRUE(Run(ID_REFERENCES_SET_RECTANGLE_SIZE));
    ASSERT_TRUE(Doc().IsReferenceDefined());
    EXPECT_FALSE(undo.CanRedo());

    ASSERT_TRUE(undo.Undo());
    EXPECT_FALSE(Doc().IsReferenceDefined());
    EXPECT_TRUE(Doc().GetRefRect().AreAllPointsSet());
    EXPECT_EQ(Doc().GetScaleX(), -1.0);
    EXPECT_EQ(Drawn().size(), 0u) << "the undone line came back";
    ASSERT_TRUE(undo.Redo());
    EXPECT_TRUE(Doc().IsReferenceDefined());
    EXPECT_NEAR(Doc().GetScaleX(), 1.8, 1e-9);
}

// Undo leaves the rectified picture on "__Picture" with the corners picked on the
// photograph; the same size again starts from the photograph and gives the same picture.
TEST_F(ReferenceCommands, RectifyingAgainAfterUndoGivesTheSamePicture)
{
    PickAllCorners();
    const auto rectify = [this] {
        AnswerWithACustomSizeOf300By150();
        EXPECT_TRUE(Run(ID_REFERENCES_SET_RECTANGLE_SIZE));
        EXPECT_NEAR(Doc().GetScaleX(), 1.8, 1e-9);
        int index = 0;
        EXPECT_EQ(Doc().GetPictureLayer()->FindPicture(index), 1);
        const auto& picture = static_cast<const CEntPicture&>(*Doc().GetPictureLayer()->GetEntity(index));
        return std::pair{picture.GetWidth(), picture.GetHeight()};
    };
    const auto first = rectify();
    EXPECT_NEAR(first.first, 600.0 / 1.8, 1e-9);
    const QImage firstPicture(Doc().GetRectifiedPicturePath());
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    ASSERT_TRUE(Doc().GetRefRect().AreAllPointsSet());

    const auto second = rectify();
    EXPECT_EQ(second, first);
    EXPECT_TRUE(m_messages.Ids().empty());
    EXPECT_EQ(QImage(Doc().GetRectifiedPicturePath()), firstPicture);
}

// A rectangle of the library, its size shown in sixteenths of an inch, gives the picture
// the scale of its exact size: the picked rectangle's 270 pixels are 210 mm.
TEST_F(ReferenceCommands, ALibraryRectangleShownInSixteenthsKeepsItsExactSize)
{
    UnitSettings settings = CurrentUnitSettings();
    settings.lengthUnit = UNIT_FRACTIONAL_INCH;
    ApplyUnitSettings(settings);
    ASSERT_EQ(GetFractionDenominator(), 16);
    g_refRectLibrary.Add({QStringLiteral("A4"), QStringLiteral("ISO sheet"), 297.0, 210.0});
    PickAllCorners();
    WhenModalShows(QStringLiteral("366"), [](QDialog& dialog) {
        EXPECT_EQ(Child<CLenEdit>(dialog, QStringLiteral("373")).text(), QStringLiteral("11 11/16\""));
        Click(dialog, QStringLiteral("1"));
    });
    ASSERT_TRUE(Run(ID_REFERENCES_SET_RECTANGLE_SIZE));
    EXPECT_EQ(Doc().GetRefRect().GetName(), QStringLiteral("A4"));
    EXPECT_EQ(Doc().GetRefRect().GetLength(), 297.0);
    EXPECT_EQ(Doc().GetRefRect().GetWidth(), 210.0);
    EXPECT_NEAR(Doc().GetScaleY(), 270.0 / 210.0, 1e-12);
    g_refRectLibrary.RemoveAll();
}

TEST_F(ReferenceCommands, CancelInTheDialogLeavesThePicture)
{
    PickAllCorners();
    const QByteArray before = JobArchive();
    WhenModalShows(QStringLiteral("366"), [](QDialog& dialog) { Click(dialog, QStringLiteral("2")); });
    ASSERT_TRUE(Run(ID_REFERENCES_SET_RECTANGLE_SIZE));
    EXPECT_EQ(JobArchive(), before);
    EXPECT_FALSE(Doc().IsReferenceDefined());
    EXPECT_TRUE(Doc().GetRectifiedPicturePath().isEmpty());
}

// The whole road from a loaded photograph to its true scale: the four corners clicked,
// the rectangle's size typed into the dialog, and the picture rectified.
TEST_F(ReferenceCommands, FourClickedCornersAndACustomSizeRectifyThePicture)
{
    EXPECT_TRUE(IsEnabled(ID_REFERENCES_SELECT_POINT_1));
    EXPECT_FALSE(IsEnabled(ID_REFERENCES_SET_RECTANGLE_SIZE));
    PickAllCorners();
    EXPECT_TRUE(IsEnabled(ID_REFERENCES_SET_RECTANGLE_SIZE));

    AnswerWithACustomSizeOf300By150();
    ASSERT_TRUE(Run(ID_REFERENCES_SET_RECTANGLE_SIZE));
    EXPECT_TRUE(m_messages.Ids().empty());

    // The picked rectangle is 270 pixels high (between the middles of its top and bottom
    // sides) and 150 mm wide: 1.8 pixels per millimetre, and the picture's 600 by 400
    // pixels become 333.3 by 222.2 mm.
    ASSERT_TRUE(Doc().IsReferenceDefined());
    EXPECT_EQ(Doc().GetRefRect().GetName(), QStringLiteral("Custom"));
    EXPECT_DOUBLE_EQ(Doc().GetRefRect().GetLength(), 300.0);
    EXPECT_DOUBLE_EQ(Doc().GetRefRect().GetWidth(), 150.0);
    EXPECT_NEAR(Doc().GetScaleX(), 1.8, 1e-9);
    EXPECT_NEAR(Doc().GetScaleY(), 1.8, 1e-9);
    int index = 0;
    ASSERT_EQ(Doc().GetPictureLayer()->FindPicture(index), 1);
    const auto& picture = static_cast<const CEntPicture&>(*Doc().GetPictureLayer()->GetEntity(index));
    EXPECT_NEAR(picture.GetWidth(), 600.0 / 1.8, 1e-9);
    EXPECT_NEAR(-picture.GetHeight(), 400.0 / 1.8, 1e-9);
    EXPECT_EQ(MarkerCount(), 0);
    // Zoom All measured the job again: the picture is all it holds.
    ExpectBox(Doc().GetExtents(), 0.0, 0.0, 600.0 / 1.8, 400.0 / 1.8, 1e-9);
    EXPECT_FALSE(IsEnabled(ID_REFERENCES_SET_RECTANGLE_SIZE));
    EXPECT_FALSE(IsEnabled(ID_REFERENCES_SELECT_POINT_1));

    // In the rectified picture the template stands upright, 540 pixels wide (300 mm at
    // 1.8 pixels a millimetre) between x = 30 and 570, and from y = 65 to 335: dark just
    // inside each corner, light just outside each side.
    const QImage rectified(Doc().GetRectifiedPicturePath());
    ASSERT_EQ(rectified.size(), QSize(PICTURE_WIDTH, PICTURE_HEIGHT));
    const auto grey = [&](int x, int y) { return qGray(rectified.pixel(x, y)); };
    for (const QPoint inside : {QPoint(42, 77), QPoint(42, 323), QPoint(558, 323), QPoint(558, 77)})
        EXPECT_LT(grey(inside.x(), inside.y()), 90) << inside.x() << ", " << inside.y();
    for (const QPoint outside : {QPoint(18, 200), QPoint(582, 200), QPoint(300, 53), QPoint(300, 347)})
        EXPECT_GT(grey(outside.x(), outside.y()), 170) << outside.x() << ", " << outside.y();
    // The view shows the whole picture.
    EXPECT_LE(Window().xmin, 0.0);
    EXPECT_LE(Window().ymin, 0.0);
    EXPECT_GE(Window().xmax, 600.0 / 1.8);
    EXPECT_GE(Window().ymax, 400.0 / 1.8);
}

} // namespace
