#include "viewtest.h"

#include "entities/entline.h"
#include "entities/layer.h"
#include "resources/stringids.h"
#include "view/commandtable.h"

#include <QMdiSubWindow>

#include <ostream>
#include <string>

namespace {

// The job's layers plus "Cut", a user layer whose flags each case sets.
class SelectCurrentLayerTest : public ViewTest {
protected:
    SelectCurrentLayerTest()
    {
        Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral("Cut"), QString(), 0, 0, 0, 0, false));
        m_cut = Doc().FindLayer(QStringLiteral("Cut"));
    }

    CLayer& Cut() { return *Doc().GetLayer(m_cut); }

    int m_cut = -1;
};

struct LockedLayerCase {
    int answer;
    bool lockedAfter;
};

std::ostream& operator<<(std::ostream& out, const LockedLayerCase& c) { return out << "answer " << c.answer; }

class LockedLayerCases : public SelectCurrentLayerTest, public ::testing::WithParamInterface<LockedLayerCase> {};

// A locked layer becomes current whatever the answer; Yes also unlocks it and makes it
// pickable.
TEST_P(LockedLayerCases, LockedLayerAsksWhetherToUnlockIt)
{
    Cut().SetLocked(true);
    Cut().SetPickable(false);
    Cut().SetVisible(false);
    const MessageRecorder answers({GetParam().answer});
    EXPECT_TRUE(View().SelectCurrentLayer(QStringLiteral("Cut")));
    EXPECT_EQ(answers.Ids(), std::vector<int>{IDS_UNLOCK_CURRENT_LAYER});
    EXPECT_EQ(answers.Messages().front().buttons, MessageButtons::YesNo);
    EXPECT_EQ(View().GetCurrentLayerIndex(), m_cut);
    EXPECT_TRUE(Cut().IsVisible());
    EXPECT_EQ(Cut().IsLocked(), GetParam().lockedAfter);
    EXPECT_EQ(Cut().IsPickable(), !GetParam().lockedAfter);
    // Showing the layer changed the job, whatever the answer.
    EXPECT_TRUE(Doc().IsModified());
}

INSTANTIATE_TEST_SUITE_P(SelectCurrentLayer, LockedLayerCases,
                         ::testing::Values(LockedLayerCase{IDYES, false}, LockedLayerCase{IDNO, true}));

// Choosing a layer is one undo step when it showed or unlocked the layer, and leaves no
// trace when it did neither.
struct ChoiceCase {
    const char* name;
    bool visible;
    bool locked;
    int answer;
    bool changes;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class ChoiceCases : public SelectCurrentLayerTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceCases, ShowingOrUnlockingIsOneUndoStep)
{
    Cut().SetVisible(GetParam().visible);
    Cut().SetLocked(GetParam().locked);
    Doc().GetUndoManager().Clear();
    const JobState before = JobNow();
    const MessageRecorder answers({GetParam().answer});
    ASSERT_TRUE(View().SelectCurrentLayer(QStringLiteral("Cut")));
    EXPECT_EQ(JobNow().bytes != before.bytes, GetParam().changes);
    ExpectAStepOnlyForAChange(before);
}

INSTANTIATE_TEST_SUITE_P(SelectCurrentLayer, ChoiceCases,
                         ::testing::Values(ChoiceCase{"Hidden", false, false, IDOK, true},
                                           ChoiceCase{"LockedAndUnlocked", true, true, IDYES, true},
                                           ChoiceCase{"LockedAndKeptLocked", true, true, IDNO, false},
                                           ChoiceCase{"HiddenAndKeptLocked", false, true, IDNO, true},
                                           ChoiceCase{"VisibleAndUnlocked", true, false, IDOK, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectCurrentLayerTest, UnlockedLayerBecomesCurrentWithoutAsking)
{
    Cut().SetVisible(false);
    EXPECT_TRUE(View().SelectCurrentLayer(QStringLiteral("Cut")));
    EXPECT_EQ(View().GetCurrentLayerIndex(), m_cut);
    EXPECT_TRUE(Cut().IsVisible());
    EXPECT_TRUE(m_messages.Ids().empty());
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(SelectCurrentLayerTest, UnlockingAVisibleLayerMarksTheJobModified)
{
    Cut().SetLocked(true);
    const MessageRecorder yes({IDYES});
    EXPECT_TRUE(View().SelectCurrentLayer(QStringLiteral("Cut")));
    EXPECT_FALSE(Cut().IsLocked());
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(SelectCurrentLayerTest, AVisibleUnlockedLayerLeavesTheJobUnmodified)
{
    EXPECT_TRUE(View().SelectCurrentLayer(QStringLiteral("Cut")));
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(SelectCurrentLayerTest, CurrentLayerAgainChangesNothing)
{
    View().SetCurrentLayerIndex(m_cut);
    Cut().SetLocked(true);
    Cut().SetVisible(false);
    EXPECT_FALSE(View().SelectCurrentLayer(QStringLiteral("Cut")));
    EXPECT_FALSE(Cut().IsVisible());
    EXPECT_TRUE(m_messages.Ids().empty());
}

// A name no layer has (here a name differing only in case) is not the first layer,
// "__Picture": nothing changes, and the hidden locked picture layer stays so.
TEST_F(SelectCurrentLayerTest, UnknownNameChangesNothing)
{
    CLayer& picture = *Doc().GetLayer(0);
    ASSERT_EQ(picture.GetName(), QStringLiteral("__Picture"));
    picture.SetVisible(false);
    picture.SetLocked(true);
    const int current = View().GetCurrentLayerIndex();
    for (const QString& name : {QStringLiteral("cut"), QStringLiteral("Nowhere"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(View().SelectCurrentLayer(name));
        EXPECT_EQ(View().GetCurrentLayerIndex(), current);
    }
    EXPECT_FALSE(picture.IsVisible());
    EXPECT_TRUE(picture.IsLocked());
    EXPECT_TRUE(m_messages.Ids().empty());
}

// The current layer is held by its index; whatever replaces or rearranges the layers
// (Undo, Redo, Edit Layers) makes every view of the job find it again.
class CurrentLayerAfterChangesTest : public SelectCurrentLayerTest {
protected:
    CurrentLayerAfterChangesTest() { Doc().GetUndoManager().Clear(); }

    // The layer edit that appends a layer of that name, as one undo step.
    void AddLayerByEdit(const QString& name)
    {
        ASSERT_TRUE(Doc().EditLayers([&name](LayerList& layers) {
            layers.push_back(std::make_unique<CLayer>(name, QString(), 0, 0, 0, 0, false));
        }));
    }
    void DeleteLayerByEdit(const QString& name)
    {
        ASSERT_TRUE(Doc().EditLayers([&name](LayerList& layers) {
            std::erase_if(layers, [&name](const auto& layer) { return layer->GetName() == name; });
        }));
    }
    QString CurrentName(const CKestrovaView& view) const
    {
        const CLayer* layer = view.GetCurrentLayer();
        return layer ? layer->GetName() : QStringLiteral("(none)");
    }
    // A drawing command's line, as one undo step.
    void DrawLine()
    {
        const CommandScope line(CMD_LINE);
        View().AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(10, 10)));
    }
};

// Choosing a hidden or locked layer is a step that takes the choice in: Undo gives back
// the layer that was current with the chosen layer as it was (hidden, locked), so that
// what is drawn next lands on a layer that shows; Redo chooses it again, shown (unlocked).
struct UndoChoiceCase {
    const char* name;
    bool visible;
    bool locked;
    int answer;
};

void PrintTo(const UndoChoiceCase& c, std::ostream* out) { *out << c.name; }

class UndoOfALayerChoice : public CurrentLayerAfterChangesTest,
                           public ::testing::WithParamInterface<UndoChoiceCase> {};

TEST_P(UndoOfALayerChoice, GivesBackTheLayerThatWasCurrent)
{
    const UndoChoiceCase& c = GetParam();
    Cut().SetVisible(c.visible);
    Cut().SetLocked(c.locked);
    Doc().SetModifiedFlag(false);
    const QByteArray before = JobNow().bytes;
    const MessageRecorder answers({c.answer});
    ASSERT_TRUE(View().SelectCurrentLayer(QStringLiteral("Cut")));
    const QByteArray chosen = JobNow().bytes;
    ASSERT_NE(chosen, before);

    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(CurrentName(View()), QStringLiteral("Part"));
    EXPECT_EQ(JobNow().bytes, before);
    EXPECT_EQ(Cut().IsVisible(), c.visible);
    EXPECT_EQ(Cut().IsLocked(), c.locked);

    ASSERT_TRUE(Doc().GetUndoManager().Redo());
    EXPECT_EQ(CurrentName(View()), QStringLiteral("Cut"));
    EXPECT_EQ(JobNow().bytes, chosen);
    EXPECT_TRUE(Cut().IsVisible());

    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    const int part = Doc().GetLayer(Doc().GetPartLayerIndex())->GetCount();
    DrawLine();
    EXPECT_EQ(Doc().GetLayer(Doc().GetPartLayerIndex())->GetCount(), part + 1);
    EXPECT_EQ(Cut().GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(SelectCurrentLayer, UndoOfALayerChoice,
                         ::testing::Values(UndoChoiceCase{"Hidden", false, false, IDOK},
                                           UndoChoiceCase{"LockedAndUnlocked", true, true, IDYES},
                                           UndoChoiceCase{"HiddenAndKeptLocked", false, true, IDNO}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another view of the job keeps the layer it works on through Undo and Redo of a choice
// made in the first.
TEST_F(CurrentLayerAfterChangesTest, UndoOfAChoiceInOneViewLeavesTheOtherViewsLayer)
{
    auto* second = new CKestrovaView(Doc());
    m_area->addSubWindow(second)->show();
    second->OnInitialUpdate();
    AddLayerByEdit(QStringLiteral("Holes"));
    second->SetCurrentLayerIndex(Doc().FindLayer(QStringLiteral("Holes")));
    Cut().SetVisible(false);
    ASSERT_TRUE(View().SelectCurrentLayer(QStringLiteral("Cut")));
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(CurrentName(View()), QStringLiteral("Part"));
    EXPECT_EQ(CurrentName(*second), QStringLiteral("Holes"));
    ASSERT_TRUE(Doc().GetUndoManager().Redo());
    EXPECT_EQ(CurrentName(View()), QStringLiteral("Cut"));
    EXPECT_EQ(CurrentName(*second), QStringLiteral("Holes"));
}

TEST_F(CurrentLayerAfterChangesTest, UndoingTheNewCurrentLayerFallsBackToPartAndDrawingGoesOn)
{
    AddLayerByEdit(QStringLiteral("Holes"));
    ASSERT_TRUE(View().SelectCurrentLayer(QStringLiteral("Holes")));
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(CurrentName(View()), QStringLiteral("Part"));

    // What is drawn afterwards lands on "Part" instead of nowhere.
    const int before = Doc().GetLayer(Doc().GetPartLayerIndex())->GetCount();
    DrawLine();
    EXPECT_EQ(Doc().GetLayer(Doc().GetPartLayerIndex())->GetCount(), before + 1);
}

TEST_F(CurrentLayerAfterChangesTest, UndoingTheDeletionOfAnEarlierLayerKeepsTheCurrentOne)
{
    AddLayerByEdit(QStringLiteral("Holes"));
    ASSERT_TRUE(View().SelectCurrentLayer(QStringLiteral("Holes")));
    // "Cut" comes before "Holes"; deleting it moves "Holes" up, undoing moves it back.
    DeleteLayerByEdit(QStringLiteral("Cut"));
    EXPECT_EQ(CurrentName(View()), QStringLiteral("Holes"));
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(CurrentName(View()), QStringLiteral("Holes"));
    ASSERT_TRUE(Doc().GetUndoManager().Redo());
    EXPECT_EQ(CurrentName(View()), QStringLiteral("Holes"));
}

TEST_F(CurrentLayerAfterChangesTest, EveryViewOfTheJobFindsItsLayerAgain)
{
    auto* second = new CKestrovaView(Doc());
    m_area->addSubWindow(second)->show();
    second->OnInitialUpdate();
    AddLayerByEdit(QStringLiteral("Holes"));
    View().SetCurrentLayerIndex(Doc().FindLayer(QStringLiteral("Holes")));
    second->SetCurrentLayerIndex(m_cut);
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(CurrentName(View()), QStringLiteral("Part"));
    EXPECT_EQ(CurrentName(*second), QStringLiteral("Cut"));
    DeleteLayerByEdit(QStringLiteral("Cut"));
    EXPECT_EQ(CurrentName(*second), QStringLiteral("Part"));
}

} // namespace
