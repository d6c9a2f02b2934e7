#include "viewtest.h"

#include "entities/layer.h"
#include "resources/stringids.h"

#include <ostream>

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
}

INSTANTIATE_TEST_SUITE_P(SelectCurrentLayer, LockedLayerCases,
                         ::testing::Values(LockedLayerCase{IDYES, false}, LockedLayerCase{IDNO, true}));

TEST_F(SelectCurrentLayerTest, UnlockedLayerBecomesCurrentWithoutAsking)
{
    Cut().SetVisible(false);
    EXPECT_TRUE(View().SelectCurrentLayer(QStringLiteral("Cut")));
    EXPECT_EQ(View().GetCurrentLayerIndex(), m_cut);
    EXPECT_TRUE(Cut().IsVisible());
    EXPECT_TRUE(m_messages.Ids().empty());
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

} // namespace
