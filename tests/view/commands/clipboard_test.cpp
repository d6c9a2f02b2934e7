#include "selectiontest.h"

#include "entities/entitylist.h"
#include "foundation/apppaths.h"
#include "resources/stringids.h"
#include "support/testdata.h"

#include <QDir>
#include <QFile>

namespace {

using script::Key;
using script::LeftDown;
using script::Submit;

// Two lines of the job, selected; the clipboard file starts absent.
class ClipboardTest : public SelectionTest {
protected:
    ClipboardTest()
    {
        // The program makes its Temp folder at start.
        QDir().mkpath(m_installation.Path(QStringLiteral("Temp")));
        m_lower = AddLine({100, 100}, {300, 100});
        m_upper = AddLine({100, 300}, {300, 300});
    }
    static QString ClipboardFile() { return g_appPaths.GetClipboardFile(); }
    void SelectBoth() { View().OnEditSelectAll(); }
    int Count() { return View().GetCurrentLayer()->GetCount(); }
    CEntity* Entity(int index) { return View().GetCurrentLayer()->GetEntity(index); }
    // Undo once gives back the job as it was, and nothing is left to undo.
    void ExpectOneUndoStepBackTo(const QByteArray& before)
    {
        ASSERT_TRUE(Doc().GetUndoManager().Undo());
        EXPECT_EQ(JobBytes(), before);
        EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    }

    CEntity* m_lower;
    CEntity* m_upper;
};

// Cut deletes only what it could copy: without the Temp folder the clipboard file cannot
// be written, which is reported, and the entities stay.
TEST_F(ClipboardTest, CutThatCannotWriteTheClipboardFileDeletesNothing)
{
    QDir(m_installation.Path(QStringLiteral("Temp"))).removeRecursively();
    SelectBoth();
    const QByteArray before = JobBytes();
    EXPECT_TRUE(Run(ID_EDIT_CUT));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDP_FAILED_IO_ERROR_WRITE});
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(JobBytes(), before);
}

// The clipboard file counts its entities in a word: Cut and Copy of a selection of more,
// spread over layers that each hold fewer, are refused with the clipboard's limit; nothing
// is written, and Cut deletes nothing.
TEST_F(ClipboardTest, CutAndCopyOfMoreEntitiesThanTheClipboardTakesSayItsLimit)
{
    constexpr int PER_LAYER = 35000;
    const int other =
        Doc().AddLayer(std::make_unique<CLayer>(QStringLiteral("Other"), QString(), 0, 0, 0, 0, false)) - 1;
    for (int i = 0; i < PER_LAYER; ++i) {
        View().GetCurrentLayer()->AddEntity(std::make_unique<CEntLine>(CPoint2D(i, 0), CPoint2D(i, 1)));
        Doc().GetLayer(other)->AddEntity(std::make_unique<CEntLine>(CPoint2D(i, 2), CPoint2D(i, 3)));
    }
    const int selected = 2 * PER_LAYER + 2;
    for (const int command : {ID_EDIT_COPY, ID_EDIT_CUT}) {
        SCOPED_TRACE(command);
        SelectBoth();
        const std::size_t before = m_messages.Messages().size();
        EXPECT_TRUE(Run(command));
        ASSERT_EQ(m_messages.Ids().size(), before + 1);
        const MessageRequest& shown = m_messages.Messages().back();
        EXPECT_EQ(shown.stringId, IDS_CLIPBOARD_TOO_MANY_ENTITIES);
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("The clipboard takes at most 65535 entities, and %1 are selected.")
                                              .arg(selected)))
            << shown.text.toStdString();
        EXPECT_FALSE(QFile::exists(ClipboardFile()));
        EXPECT_EQ(Count() + Doc().GetLayer(other)->GetCount(), selected);
    }
}

// Paste on a locked current layer is refused as every other change of it is: it stays
// offered and says why, nothing is added, the selection stays and no undo step is left.
TEST_F(ClipboardTest, PasteIsRefusedOnALockedCurrentLayer)
{
    SelectBoth();
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    Doc().GetUndoManager().Clear();
    Doc().SetModifiedFlag(false);
    View().GetCurrentLayer()->SetLocked(true);
    m_lower->Select(true, View().GetViewTag());
    const QByteArray before = JobBytes();
    EXPECT_TRUE(IsEnabled(ID_EDIT_PASTE));
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_LOCKED});
    EXPECT_TRUE(m_messages.Messages().front().text.contains(QStringLiteral("\"Part\"")));
    EXPECT_EQ(JobBytes(), before);
    EXPECT_EQ(Selected(), 1);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(m_input.Endings(), 0);
}

TEST_F(ClipboardTest, CutCopyNeedASelectionAndPasteTheClipboardFile)
{
    EXPECT_FALSE(IsEnabled(ID_EDIT_CUT));
    EXPECT_FALSE(IsEnabled(ID_EDIT_COPY));
    EXPECT_FALSE(IsEnabled(ID_EDIT_PASTE));
    SelectBoth();
    EXPECT_TRUE(IsEnabled(ID_EDIT_CUT));
    EXPECT_TRUE(IsEnabled(ID_EDIT_COPY));
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_TRUE(IsEnabled(ID_EDIT_PASTE));
}

TEST_F(ClipboardTest, CopyWritesTheSelectionAndDeselects)
{
    SelectBoth();
    const QByteArray before = JobBytes();
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    EXPECT_EQ(Selected(), 0);
    EntityList read;
    ASSERT_TRUE(SerializeEntityFile(ClipboardFile(), read, true));
    ASSERT_EQ(read.size(), 2u);
    ExpectPoint(read[1]->GetRefPoint(), 100, 300);
    // Copying leaves the job as it was: no step to undo.
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

TEST_F(ClipboardTest, PastePutsTheCentreOfTheGroupOnTheClickedPoint)
{
    SelectBoth();
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    Doc().GetUndoManager().Clear();
    const QByteArray before = JobBytes();
    m_input.Add({LeftDown(600, 400)});
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    ASSERT_EQ(Count(), 4);
    // The group's box is (100, 100)-(300, 300) with its centre at (200, 200).
    ExpectPoint(Entity(2)->GetRefPoint(), 500, 300);
    ExpectPoint(Entity(3)->GetRefPoint(), 500, 500);
    EXPECT_EQ(Selected(), 0);
    ExpectOneUndoStepBackTo(before);
}

// A place that would carry the group beyond the range of coordinates is refused and
// asked for again.
TEST_F(ClipboardTest, PasteBeyondTheRangeAsksForThePlaceAgain)
{
    SelectBoth();
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    Doc().GetUndoManager().Clear();
    const QByteArray before = JobBytes();
    m_input.Add({LeftDown(1e7, 0), LeftDown(600, 400)});
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_RESULT_BEYOND_RANGE});
    ASSERT_EQ(Count(), 4);
    ExpectPoint(Entity(2)->GetRefPoint(), 500, 300);
    ExpectOneUndoStepBackTo(before);
}

// A clipboard file that holds an entity beyond the range is refused before anything is
// added.
TEST_F(ClipboardTest, PasteOfEntitiesBeyondTheRangeIsRefused)
{
    View().GetCurrentLayer()->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(1e300, 0)));
    SelectBoth();
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    Doc().GetUndoManager().Clear();
    const QByteArray before = JobBytes();
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_RESULT_BEYOND_RANGE});
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

TEST_F(ClipboardTest, PasteTakesTypedInsertXAndY)
{
    SelectBoth();
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    m_input.Add({Submit(View(), Texts("100", "50", "", "", "", ""))});
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    ASSERT_EQ(Count(), 4);
    ExpectPoint(Entity(2)->GetRefPoint(), 0, -50);
}

TEST_F(ClipboardTest, CutThenPasteWithEscLeavesTheEntitiesWhereTheyWere)
{
    SelectBoth();
    const QByteArray job = JobBytes();
    EXPECT_TRUE(Run(ID_EDIT_CUT));
    EXPECT_EQ(Count(), 0);
    const QByteArray cut = JobBytes();
    m_input.Add({Key(Qt::Key_Escape)});
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(JobBytes(), job);
    EXPECT_EQ(Selected(), 0);
    ExpectPoint(Entity(0)->GetRefPoint(), 100, 100);
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(JobBytes(), cut);
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(JobBytes(), job);
}

TEST_F(ClipboardTest, PasteMovesOnlyThePastedEntities)
{
    m_lower->Select(true, View().GetViewTag());
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    // Selected before Paste; it must stay where it is.
    m_upper->Select(true, View().GetViewTag());
    m_input.Add({LeftDown(700, 500)});
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    ASSERT_EQ(Count(), 3);
    ExpectPoint(m_upper->GetRefPoint(), 100, 300);
    ExpectPoint(Entity(2)->GetRefPoint(), 600, 500);
}

// A damaged clipboard file is reported as such: a list cut short, and a file of zeros
// (which reads as an empty list with zeros after it).
TEST_F(ClipboardTest, AnUnreadableClipboardFileIsReportedAndLeavesNoUndoStep)
{
    std::vector<int> reported;
    for (const QByteArray& damaged : {HexBytes("0100ff7f"), QByteArray(4096, '\0')}) {
        m_installation.WriteFile(QStringLiteral("Temp/clp.prj"), damaged);
        ASSERT_TRUE(QFile::exists(ClipboardFile()));
        const QByteArray before = JobBytes();
        EXPECT_TRUE(Run(ID_EDIT_PASTE));
        reported.push_back(IDS_CLIPBOARD_DAMAGED);
        ASSERT_EQ(m_messages.Ids(), reported) << damaged.size();
        EXPECT_TRUE(m_messages.Messages().back().text.contains(ClipboardFile()));
        EXPECT_EQ(JobBytes(), before);
        EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
    }
}

TEST_F(ClipboardTest, PasteThatWouldOverfillTheLayerIsRefusedBeforeAnythingIsAdded)
{
    SelectBoth();
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    Doc().GetUndoManager().Clear();
    CLayer& layer = *View().GetCurrentLayer();
    while (layer.GetCount() < MAX_ENTITY_LIST_COUNT - 1)
        layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(1, 1)));
    m_input.Add({LeftDown(600, 400)});
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_FULL});
    EXPECT_EQ(Count(), MAX_ENTITY_LIST_COUNT - 1);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// A second job in a view of its own, made the active one.
class TwoJobsClipboardTest : public ClipboardTest {
protected:
    TwoJobsClipboardTest()
    {
        auto* frame = m_area->addSubWindow(m_otherView);
        frame->show();
        m_otherView->OnInitialUpdate();
    }
    ~TwoJobsClipboardTest() override
    {
        m_otherInput.reset(); // it detaches itself from the view
        delete m_otherView->parentWidget(); // before its job
    }

    void Activate(CKestrovaView& view) { m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view.parentWidget())); }
    bool RunIn(CKestrovaView& view, int id) { return CCommandRoute({&view}).Execute(id); }

    std::unique_ptr<CKestrovaDoc> m_otherDoc = std::make_unique<CKestrovaDoc>();
    CKestrovaView* m_otherView = new CKestrovaView(*m_otherDoc);
    std::unique_ptr<CScriptedInput> m_otherInput = std::make_unique<CScriptedInput>(*m_otherView);
};

TEST_F(TwoJobsClipboardTest, CopyInOneJobPastesTheSameEntitiesInTheOther)
{
    SelectBoth();
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    const QByteArray copied = FileBytes(ClipboardFile());

    Activate(*m_otherView);
    m_otherInput->Add({Key(Qt::Key_Escape)});
    EXPECT_TRUE(RunIn(*m_otherView, ID_EDIT_PASTE));
    EXPECT_EQ(m_otherView->GetCurrentLayer()->GetCount(), 2);
    EXPECT_TRUE(m_otherDoc->GetUndoManager().CanUndo());

    // Copied again from the second job, the file holds the very same bytes.
    m_otherView->OnEditSelectAll();
    EXPECT_TRUE(RunIn(*m_otherView, ID_EDIT_COPY));
    EXPECT_EQ(FileBytes(ClipboardFile()), copied);
}

} // namespace
