/*
 * Saves the selection as a symbol file and places library symbols, with point requests fed by a
 * script, the save dialog answered by a recording chooser and modal dialogs answered by callbacks.
 * The fixture installs its chooser in place of the program's and puts the old one back on
 * destruction, reloading the symbol library both times. Save tests check the extents about the
 * picked base point, where a file may go and that the job is left unchanged; insert tests check
 * placement and undo, unreadable files and a full layer.
 */
#include "selectiontest.h"

#include "document/filechooser.h"
#include "document/symbollibrary.h"
#include "entities/entitylist.h"
#include "entities/entmarker.h"
#include "entities/entsymbol.h"
#include "foundation/apppaths.h"
#include "platform/resources.h"
#include "resources/stringids.h"
#include "support/modaldriver.h"
#include "view/dialogs/insertsymbolsdlg.h"

#include <QDir>
#include <QFile>

namespace {

using script::Key;
using script::LeftDown;

// Answers the save dialog with a path and remembers what it was asked.
class SymbolFileChooser : public IFileChooser {
public:
    QString ChooseFileToOpen(const FileDialogRequest&) override { return {}; }
    // Every request is kept for tests to check its title, extension and folder; the same answer
    // comes back each time until a test changes it.
    QString ChooseFileToSave(const FileDialogRequest& request) override
    {
        requests.push_back(request);
        return answer;
    }

    QString answer;
    std::vector<FileDialogRequest> requests;
};

// An L of two lines with its corner at (50, 50) on the current layer, selected, and an
// empty group folder "Doors" in the Symbol folder.
class SymbolCommandsTest : public SelectionTest {
protected:
    // m_chooser is declared before m_previousChooser, so it is already built when its address is
    // handed over here; the chooser given back is kept for the destructor.
    SymbolCommandsTest() : m_previousChooser(SetFileChooser(&m_chooser))
    {
        QDir().mkpath(m_installation.Path(QStringLiteral("Symbol/Doors")));
        m_chooser.answer = m_installation.Path(QStringLiteral("Symbol/Doors/Door.sym"));
        AddLine({50, 50}, {150, 50});
        AddLine({50, 50}, {50, 120});
        // The L spans (50,50) to (150,120), a box 100 wide and 70 high, and both lines end up
        // selected.
        View().OnEditSelectAll();
        // Loaded after Doors exists, so the library lists it as a group.
        g_symbolLibrary.Load();
    }
    ~SymbolCommandsTest() override
    {
        SetFileChooser(m_previousChooser);
        g_symbolLibrary.Load();
    }
    // The saved symbol as the library gives it.
    CBox2D SavedExtents()
    {
        CEntSymbol symbol(QStringLiteral("Doors\\Door"));
        EXPECT_TRUE(symbol.LoadFromLibrary());
        symbol.RecalcExtents();
        return symbol.GetExtents();
    }
    QString DoorFile() { return m_installation.Path(QStringLiteral("Symbol/Doors/Door.sym")); }

    SymbolFileChooser m_chooser;
    IFileChooser* m_previousChooser;
};

TEST_F(SymbolCommandsTest, SaveAsSymbolStoresTheSelectionAboutThePickedBasePoint)
{
    const QByteArray before = JobBytes();
    m_input.Add({LeftDown(100, 100)});
    EXPECT_TRUE(Run(ID_INSERT_SAVE_AS_SYMBOL));
    ASSERT_EQ(m_chooser.requests.size(), 1u);
    EXPECT_EQ(m_chooser.requests[0].title, LoadString(IDS_SAVE_SYMBOL_AS));
    EXPECT_EQ(m_chooser.requests[0].defaultExtension, QStringLiteral("sym"));
    EXPECT_EQ(m_chooser.requests[0].initialFolder, g_appPaths.GetSymbolFolder());
    // Base point (100,100): the L's corners (50,50) and (150,120) are stored as (-50,-50) and
    // (50,20).
    ExpectBox(SavedExtents(), -50, -50, 50, 20);
    // The library lists the new symbol at once.
    ASSERT_EQ(g_symbolLibrary.GetGroupCount(), 1);
    EXPECT_EQ(g_symbolLibrary.GetGroup(0).GetSymbolNames(), QStringList{QStringLiteral("Door")});
    // Saving clears the selection.
    EXPECT_EQ(Selected(), 0);
    // The job itself stays as it was: no step to undo.
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

TEST_F(SymbolCommandsTest, EscAtTheBasePointTakesTheLowerLeftCorner)
{
    m_input.Add({Key(Qt::Key_Escape)});
    EXPECT_TRUE(Run(ID_INSERT_SAVE_AS_SYMBOL));
    // Esc gives the lower left of the selection's box, (50,50), so the stored box starts at the
    // origin: 0,0 to 100,70.
    ExpectBox(SavedExtents(), 0, 0, 100, 70);
}

TEST_F(SymbolCommandsTest, TheSelectionOfEveryLayerCounts)
{
    // The current layer moves away from the L's layer; the lines stay selected there and are still
    // saved.
    View().SetCurrentLayerIndex(Doc().FindLayer(QStringLiteral("__Vector")));
    m_input.Add({Key(Qt::Key_Escape)});
    EXPECT_TRUE(Run(ID_INSERT_SAVE_AS_SYMBOL));
    ExpectBox(SavedExtents(), 0, 0, 100, 70);
}

TEST_F(SymbolCommandsTest, ASelectionWithoutOutlinesIsRefusedBeforeTheFileDialog)
{
    View().OnEditDeselectAll();
    View().AddEntity(std::make_unique<CEntMarker>(CPoint2D(400, 400), 1));
    // Index 2 is the marker, after the two lines of the L.
    View().GetCurrentLayer()->GetEntity(2)->Select(true, View().GetViewTag());
    EXPECT_TRUE(Run(ID_INSERT_SAVE_AS_SYMBOL));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_SYMBOL_WITHOUT_CONTOURS});
    EXPECT_TRUE(m_chooser.requests.empty());
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

TEST_F(SymbolCommandsTest, OnlyGroupFoldersOfTheSymbolFolderTakeSymbols)
{
    // Three paths are refused: directly in Symbol, outside it, and one folder below a group.
    for (const char* outside : {"Symbol/Door.sym", "Temp/Door.sym", "Symbol/Doors/Inner/Door.sym"}) {
        SCOPED_TRACE(outside);
        QDir().mkpath(m_installation.Path(QStringLiteral("Symbol/Doors/Inner")));
        QDir().mkpath(m_installation.Path(QStringLiteral("Temp")));
        m_chooser.answer = m_installation.Path(QString::fromLatin1(outside));
        // Selected again each round, since a refused save clears the selection too.
        View().OnEditSelectAll();
        m_input.Add({LeftDown(100, 100)});
        EXPECT_TRUE(Run(ID_INSERT_SAVE_AS_SYMBOL));
        // Messages pile up across rounds, so only the last one is checked.
        EXPECT_EQ(m_messages.Ids().back(), IDS_SYMBOL_OUTSIDE_GROUP);
        EXPECT_FALSE(QFile::exists(m_chooser.answer));
        EXPECT_EQ(Selected(), 0);
    }
}

TEST_F(SymbolCommandsTest, ASavedSymbolIsPlacedWithItsBasePointOnTheClick)
{
    m_input.Add({LeftDown(50, 50)});
    EXPECT_TRUE(Run(ID_INSERT_SAVE_AS_SYMBOL));
    // Clearing here leaves the placement as the only step to undo.
    Doc().GetUndoManager().Clear();
    const QByteArray before = JobBytes();
    CInsertSymbolsDlg::SetSavedIndices(0, 0);
    // The inner callback is registered from within the outer one, so it answers only the dialog's
    // second showing.
    WhenModalShows(QStringLiteral("426"), [](QDialog& dialog) {
        // Shown again after the placement: closed.
        WhenModalShows(QStringLiteral("426"), [](QDialog& again) { ::Click(again, QStringLiteral("2")); });
        ::Click(dialog, QStringLiteral("1"));
    });
    m_input.Add({LeftDown(400, 300)});
    EXPECT_TRUE(Run(ID_INSERT_SYMBOLS));

    CLayer* layer = View().GetCurrentLayer();
    ASSERT_EQ(layer->GetCount(), 3);
    auto* symbol = dynamic_cast<CEntSymbol*>(layer->GetEntity(2));
    ASSERT_NE(symbol, nullptr);
    ExpectPoint(symbol->GetRefPoint(), 400, 300);
    // The base point was the L's corner, so the box runs from the click (400,300) to 500,370.
    ExpectBox(symbol->GetExtents(), 400, 300, 500, 370);
    ASSERT_TRUE(Doc().GetUndoManager().Undo());
    EXPECT_EQ(JobBytes(), before);
    EXPECT_FALSE(Doc().GetUndoManager().CanUndo());
}

// A symbol without geometry would be invisible once placed: a file that gives none is
// reported, and the dialog comes back for another choice.
TEST_F(SymbolCommandsTest, ASymbolFileThatCannotBeReadIsReportedAndNothingPlaced)
{
    const QByteArray contents[] = {QByteArray("\x01\x00\xff", 3), QByteArray(197, '\0'), QByteArray()};
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.size());
        m_installation.WriteFile(QStringLiteral("Symbol/Doors/Broken.sym"), content);
        // Reloaded each round so the library lists the rewritten Broken.sym, the only file in
        // Doors here.
        g_symbolLibrary.Load();
        CInsertSymbolsDlg::SetSavedIndices(0, 0);
        bool shownAgain = false;
        WhenModalShows(QStringLiteral("426"), [&shownAgain](QDialog& dialog) {
            WhenModalShows(QStringLiteral("426"), [&shownAgain](QDialog& again) {
                shownAgain = true;
                ::Click(again, QStringLiteral("2"));
            });
            ::Click(dialog, QStringLiteral("1"));
        });
        // Made fresh each round so only this round's messages are counted.
        const MessageRecorder messages;
        EXPECT_TRUE(Run(ID_INSERT_SYMBOLS));
        ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_SYMBOL_NOT_READ});
        EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("Broken")));
        EXPECT_TRUE(shownAgain);
        // Only the L's two lines remain.
        EXPECT_EQ(View().GetCurrentLayer()->GetCount(), 2);
    }
}

TEST_F(SymbolCommandsTest, NoSymbolIsPlacedOnALayerThatAJobFileCouldNotStore)
{
    m_input.Add({LeftDown(50, 50)});
    EXPECT_TRUE(Run(ID_INSERT_SAVE_AS_SYMBOL));
    CLayer& layer = *View().GetCurrentLayer();
    // Filled to the limit after the symbol has been saved, so the save itself is not what fails.
    while (layer.GetCount() < MAX_ENTITY_LIST_COUNT)
        layer.AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(1, 1)));
    CInsertSymbolsDlg::SetSavedIndices(0, 0);
    WhenModalShows(QStringLiteral("426"), [](QDialog& dialog) { ::Click(dialog, QStringLiteral("1")); });
    EXPECT_TRUE(Run(ID_INSERT_SYMBOLS));
    EXPECT_EQ(m_messages.Ids(), std::vector<int>{IDS_LAYER_FULL});
    EXPECT_EQ(layer.GetCount(), MAX_ENTITY_LIST_COUNT);
}

} // namespace
