/*
 * Checks the command layer of the main frame. Every command carried by the menus, toolbars and
 * accelerators must have texts. The JSON resources must name each id as resources/commandids.h
 * does. The test fixes exactly which commands are enabled with a job window and without. It
 * follows how menus, actions, recent files and the window list track that state. A waiting command
 * must refuse job and file commands. Keyboard shortcuts must reach their commands. AllCommandIds
 * gathers ids from the loaded resources and EnabledIds asks UpdateCommand about each.
 * CommandIdsByName reads the header's text at run time with a regular expression, so the source
 * tree must be reachable where the tests run.
 */
#include "apptest.h"

#include "app/menuresource.h"
#include "entities/entline.h"
#include "platform/archive.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/commandtable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <map>
#include <set>

namespace {

// Walks popups recursively and takes ids only from leaf items; separators are skipped, and the set
// drops repeats.
void CollectMenuIds(const std::vector<MenuItemResource>& items, std::set<int>& ids)
{
    for (const MenuItemResource& item : items) {
        if (item.IsPopup())
            CollectMenuIds(item.items, ids);
        else if (!item.separator)
            ids.insert(item.id);
    }
}

// Every command the menus, toolbars and accelerators carry.
std::set<int> AllCommandIds()
{
    std::set<int> ids;
    for (int menu : {IDR_MAINFRAME, IDR_KESTROTYPE})
        CollectMenuIds(LoadMenuResource(menu), ids);
    for (int toolbar : {IDR_MAINFRAME, IDR_SNAPS_TOOLBAR, IDR_INSERT_TOOLBAR, IDR_EDITING_TOOLBAR,
                        IDR_REFERENCE_TOOLBAR, IDR_VIEW_HELPER_TOOLBAR}) {
        for (int id : LoadToolbarResource(toolbar)) {
            // Toolbar entries with id 0 are left out.
            if (id != 0)
                ids.insert(id);
        }
    }
    for (const AcceleratorResource& entry : LoadAcceleratorTable(IDR_MAINFRAME)) {
        // Each accelerator needs a key; the id is streamed into the failure message.
        EXPECT_FALSE(entry.key.isEmpty()) << entry.id;
        ids.insert(entry.id);
    }
    return ids;
}

std::set<int> EnabledIds(CMainFrame& frame)
{
    std::set<int> enabled;
    // Only ids the resources carry are queried, so a command missing from them appears in neither
    // expected set.
    for (int id : AllCommandIds()) {
        if (frame.UpdateCommand(id).IsEnabled())
            enabled.insert(id);
    }
    return enabled;
}

// The command ids resources/commandids.h names, by name.
std::map<QString, int> CommandIdsByName()
{
    std::map<QString, int> ids;
    QFile header(QStringLiteral(KESTROVA_SOURCE_DIR "/resources/commandids.h"));
    EXPECT_TRUE(header.open(QIODevice::ReadOnly));
    // Matches a line such as "constexpr int ID_X = 123;", capturing "ID_X" and "123"; only ID_
    // names with a plain decimal value are taken.
    const QRegularExpression named(QStringLiteral(R"(constexpr\s+int\s+(ID_\w+)\s*=\s*(\d+)\s*;)"));
    for (auto match = named.globalMatch(QString::fromUtf8(header.readAll())); match.hasNext();) {
        const auto m = match.next();
        // A name that occurs twice keeps the later value.
        ids[m.captured(1)] = m.captured(2).toInt();
    }
    return ids;
}

// Checks the command entries of a menu or accelerator table, popups and all: each names
// the command of its id as commandids.h does. Answers the number of entries checked.
int CheckEntryNames(const QJsonValue& value, const std::map<QString, int>& named)
{
    // An array answers the sum over its entries. An object with "items" is a popup and recurses.
    // One without "id" counts 0. Any other counts 1 whether or not its check passed.
    if (value.isArray()) {
        int checked = 0;
        for (const QJsonValue entry : value.toArray())
            checked += CheckEntryNames(entry, named);
        return checked;
    }
    const QJsonObject entry = value.toObject();
    if (entry.contains(QStringLiteral("items")))
        return CheckEntryNames(entry.value(QStringLiteral("items")), named);
    if (!entry.contains(QStringLiteral("id")))
        return 0; // a separator
    const int id = entry.value(QStringLiteral("id")).toInt();
    const QString name = entry.value(QStringLiteral("name")).toString();
    const auto found = named.find(name);
    if (found == named.end())
        ADD_FAILURE() << id << " names \"" << name.toStdString() << "\", which commandids.h lacks";
    else
        EXPECT_EQ(found->second, id) << name.toStdString();
    return 1;
}

QStringList MenuBarTitles(CMainFrame& frame)
{
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions())
        titles.append(action->text());
    return titles;
}

using CommandsTest = AppTest;

TEST_F(CommandsTest, EveryCommandHasAStatusTextAndATooltip)
{
    const std::set<int> ids = AllCommandIds();
    // A floor, so an emptied resource set cannot pass the loop vacuously.
    EXPECT_GT(ids.size(), 120u);
    for (int id : ids) {
        EXPECT_FALSE(CommandStatusText(id).isEmpty()) << id;
        // The four recent-file slots, ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1 + 3, need a status
        // text but no tooltip.
        if (id < ID_FILE_MRU_FILE1 || id > ID_FILE_MRU_FILE1 + 3) {
            EXPECT_FALSE(CommandToolTip(id).isEmpty()) << id;
        }
    }
    // And so does every command the program's code names.
    const std::map<QString, int> named = CommandIdsByName();
    EXPECT_FALSE(named.empty());
    for (const auto& [name, id] : named)
        EXPECT_FALSE(LoadString(id).isEmpty()) << name.toStdString();
}

TEST_F(CommandsTest, MenuAndAcceleratorEntriesNameTheirCommandsAsTheHeaderDoes)
{
    const std::map<QString, int> named = CommandIdsByName();
    for (const char* table : {"menus.json", "accelerators.json"}) {
        QFile file(QStringLiteral(KESTROVA_SOURCE_DIR "/resources/") + QString::fromLatin1(table));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << table;
        const QJsonObject resources = QJsonDocument::fromJson(file.readAll()).object();
        int checked = 0;
        // Each top-level value of the JSON object is one menu or accelerator table.
        for (const QJsonValue resource : resources)
            checked += CheckEntryNames(resource, named);
        // More than 25 checked entries per table, so a file that parses to nothing fails.
        EXPECT_GT(checked, 25) << table;
    }
}

TEST_F(CommandsTest, RoutedStatesWithAJobAndWithout)
{
    ASSERT_TRUE(Start());
    // Start opened one job window. The expected sets are compared exactly, so a command enabled by
    // mistake fails just as a disabled one does.
    const std::set<int> always{ID_SETTINGS_SAVE_PREDEFINED_LAYERS,
                               ID_FILE_NEW,           ID_FILE_OPEN,       ID_FILE_PRINT_SETUP, ID_APP_EXIT,
                               ID_VIEW_TOOLBAR,       ID_VIEW_STATUS_BAR, ID_VIEW_ENTITY_BAR,  ID_VIEW_MODIFY_BAR,
                               ID_VIEW_SNAPS_BAR,     ID_VIEW_VIEW_BAR,   ID_VIEW_REFERENCE_BAR, ID_VIEW_INPUT_BAR,
                               ID_WINDOW_CASCADE,     ID_WINDOW_TILE_HORZ, ID_CAMERA_CALIBRATION, ID_APP_ABOUT,
                               ID_TIP_OF_THE_DAY,     ID_HELP_FINDER,     ID_HELP,             ID_CONTEXT_HELP,
                               ID_HELP_TUTORIALS,     ID_HELP_SUPPORT_PAGE, ID_HELP_DOWNLOAD_DEMOS,
                               ID_HELP_HOME_PAGE,     ID_HELP_ORDER_ONLINE, ID_HELP_CHECK_FOR_UPDATES,
                               ID_TOOLS_UNIT_CONVERSION};
    std::set<int> withJob = always;
    withJob.insert({ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
                    ID_FILE_PROPERTIES, ID_FILE_IMPORT_DXF, ID_FILE_IMPORT_POINT_LIST, ID_VIEW_ZOOM_IN,
                    ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_ALL, ID_GRID_ON_OFF, ID_GRID_SIZE, ID_TOOLS_LOAD_PICTURE,
                    ID_SETTINGS_EDIT_LAYERS, ID_SETTINGS_UNIT_SETTING, ID_SETTINGS_SAVE_STANDARD_REFERENCES});
    withJob.insert({ID_ORTHO_ON_OFF, ID_SNAP_GRID, ID_SNAP_POINT, ID_SNAP_ENDPOINT, ID_SNAP_MIDPOINT, ID_SNAP_CENTRE,
                    ID_SNAP_PERPENDICULAR, ID_SNAP_INTERSECTION});
    withJob.insert({ID_VIEW_ZOOM_WINDOW, ID_VIEW_PAN, ID_VIEW_ZOOM_AT_CURSOR, ID_TOOLS_INQUIRE_DISTANCE});
    withJob.insert({ID_INSERT_MARKER, ID_INSERT_LINE, ID_INSERT_ARC_3POINTS, ID_INSERT_CIRCLE_CENTER_RADIUS,
                    ID_INSERT_CIRCLE_3POINTS, ID_INSERT_LINE_NPOINTS, ID_INSERT_ARC_NPOINTS, ID_INSERT_CIRCLE_NPOINTS,
                    ID_INSERT_RECTANGLE, ID_INSERT_FREE_HAND});
    withJob.insert({ID_INSERT_ELLIPSE, ID_INSERT_POLYGON, ID_INSERT_SPLINE, ID_REFERENCES_SELECT_POINT_1,
                    ID_REFERENCES_SELECT_POINT_2, ID_REFERENCES_SELECT_POINT_3, ID_REFERENCES_SELECT_POINT_4,
                    ID_REFERENCES_AUTO_DETECT});
    // An empty job: nothing to deselect, cut, copy, save as a symbol, array, shift or edit
    // the properties of.
    withJob.insert({ID_EDIT_SELECT_ALL, ID_EDIT_WINDOW_PICK, ID_INSERT_SYMBOLS, ID_INSERT_TEXT, ID_MODIFY_FILTER});
    withJob.insert({ID_MODIFY_FILLET, ID_MODIFY_CHAMFER, ID_MODIFY_AUTO_CORNER, ID_FILLET_THROUGH_POINT});
    // With a job open, every command in withJob and no other must be enabled.
    EXPECT_EQ(EnabledIds(Frame()), withJob);

    EXPECT_TRUE(Run(ID_FILE_CLOSE));
    // The closed child frame is deleted later, so deferred deletions run before the frame list is
    // checked.
    ProcessDeletions();
    ASSERT_TRUE(Frame().GetChildFrames().isEmpty());
    EXPECT_EQ(EnabledIds(Frame()), always);
}

TEST_F(CommandsTest, MenuBarFollowsTheJobWindows)
{
    ASSERT_TRUE(Start());
    const QStringList jobMenus{"&File", "&Edit", "&View", "&Insert", "&Modify", "&References", "&Tools",
                               "&Settings", "&Window", "&Help"};
    // With a job open, the ten job menus are shown.
    EXPECT_EQ(MenuBarTitles(Frame()), jobMenus);
    Run(ID_FILE_CLOSE);
    ProcessDeletions();
    // Runs pending events before the menu bar is inspected.
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().GetShownMenu(), IDR_MAINFRAME);
    EXPECT_EQ(MenuBarTitles(Frame()), (QStringList{"&File", "&View", "&Tools", "&Settings", "&Help"}));
    // Without a job, the title carries no document name.
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("QUOR Kestrova"));
    Run(ID_FILE_NEW);
    EXPECT_EQ(MenuBarTitles(Frame()), jobMenus);
    // The job names keep counting: the one opened at start was Kestrova1.
    EXPECT_EQ(Active()->GetTitle(), QStringLiteral("Kestrova2"));
}

TEST_F(CommandsTest, MenuItemsAndButtonsFollowTheCommandStates)
{
    ASSERT_TRUE(Start());
    // Index 1 is &Edit in the job menu order; emitting aboutToShow makes the frame update that
    // menu's actions.
    QMenu* edit = Frame().menuBar()->actions().at(1)->menu();
    QAction* undo = Frame().GetCommandAction(ID_EDIT_UNDO);
    emit edit->aboutToShow();
    EXPECT_FALSE(undo->isEnabled());
    {
        const CommandScope line(CMD_LINE);
        Active()->GetView()->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(9, 9)));
    }
    emit edit->aboutToShow();
    EXPECT_TRUE(undo->isEnabled());

    QAction* grid = Frame().GetCommandAction(ID_GRID_ON_OFF);
    Run(ID_GRID_ON_OFF);
    // Toolbar-bound actions are updated at idle time, not when a menu shows.
    Frame().OnIdle(); // the toolbar button
    EXPECT_TRUE(grid->isChecked());
    EXPECT_EQ(undo->toolTip(), QStringLiteral("Undo"));
    EXPECT_EQ(undo->statusTip(), QStringLiteral("Undo the last change"));
    // The menu text joins the caption and the accelerator with a tab.
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo\tCtrl+Z"));
}

TEST_F(CommandsTest, RecentFilesAppearInTheFileMenu)
{
    ASSERT_TRUE(Start());
    QMenu* file = Frame().menuBar()->actions().at(0)->menu();
    QAction* first = Frame().GetCommandAction(ID_FILE_MRU_FILE1);
    emit file->aboutToShow();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isEnabled());
    // With an empty list, the first slot shows a disabled "Recent File" and the other slots stay
    // hidden.
    EXPECT_EQ(first->text(), QStringLiteral("Recent File"));
    EXPECT_FALSE(Frame().GetCommandAction(ID_FILE_MRU_FILE1 + 1)->isVisible());

    m_app->AddToRecentFileList(QStringLiteral("/tmp/a.prj"));
    m_app->AddToRecentFileList(QStringLiteral("/tmp/b.prj"));
    // Adding a.prj again moves it to the top instead of listing it twice, giving "&1 a" and "&2 b"
    // and a hidden third slot.
    m_app->AddToRecentFileList(QStringLiteral("/tmp/a.prj"));
    emit file->aboutToShow();
    EXPECT_EQ(first->text(), QStringLiteral("&1 /tmp/a.prj"));
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(Frame().GetCommandAction(ID_FILE_MRU_FILE1 + 1)->text(), QStringLiteral("&2 /tmp/b.prj"));
    EXPECT_FALSE(Frame().GetCommandAction(ID_FILE_MRU_FILE1 + 2)->isVisible());
}

TEST_F(CommandsTest, WindowMenuListsTheJobWindows)
{
    ASSERT_TRUE(Start());
    Run(ID_FILE_NEW);
    // Index 8 is &Window in the job menu order.
    QMenu* window = Frame().menuBar()->actions().at(8)->menu();
    emit window->aboutToShow();
    QStringList items;
    for (QAction* action : window->actions())
        items.append(action->text());
    EXPECT_TRUE(items.contains(QStringLiteral("&1 Kestrova1")));
    EXPECT_TRUE(items.contains(QStringLiteral("&2 Kestrova2")));
    emit window->aboutToShow(); // listed once, however often the menu opens
    // A second opening must not append the windows again: the action count stays as first listed.
    EXPECT_EQ(window->actions().size(), items.size());

    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("QUOR Kestrova - [Kestrova2]"));
    EXPECT_TRUE(Run(ID_WINDOW_CASCADE));
    EXPECT_FALSE(Active()->isMaximized());
    // While the child is maximized, its name is shown in brackets; after Cascade it is not
    // maximized and the brackets go.
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("QUOR Kestrova - Kestrova2"));
}

TEST_F(CommandsTest, WhileACommandWaitsJobAndFileCommandsAreRefused)
{
    ASSERT_TRUE(Start());
    const CommandScope waiting(CMD_LINE);
    // Run answers false for each refused command, and the single job window remains.
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_EDIT_UNDO, ID_APP_EXIT})
        EXPECT_FALSE(Run(id)) << id;
    EXPECT_EQ(Frame().GetChildFrames().size(), 1);
    EXPECT_TRUE(Run(ID_VIEW_ZOOM_IN));
    EXPECT_TRUE(Run(ID_VIEW_SNAPS_BAR));
    // File Open was refused before it ever asked the chooser.
    EXPECT_TRUE(m_chooser.requests.empty());
}

TEST_F(CommandsTest, AcceleratorsRunTheirCommands)
{
    ASSERT_TRUE(Start());
    Frame().activateWindow();
    // Key shortcuts reach the view only once the main window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    CKestrovaView* view = Active()->GetView();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F7);
    // F7 turns the grid display on (1) and Ctrl+G turns it off again (0).
    EXPECT_EQ(view->GetGridSettings().GetShow(), 1);
    QTest::keyClick(view, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(view->GetGridSettings().GetShow(), 0);
    QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Frame().GetChildFrames().size(), 2);
}

TEST_F(CommandsTest, TheDeleteKeyDeletesTheSelection)
{
    ASSERT_TRUE(Start());
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    CKestrovaView* view = Active()->GetView();
    view->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(9, 9)));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    // With nothing selected Delete is disabled, so the line stays.
    EXPECT_EQ(view->GetDocument()->GetEntityCount(), 1); // nothing selected: disabled
    // Selects everything under the view's serial number, narrowed to 16 bits as SelectAll takes
    // it.
    view->GetDocument()->SelectAll(std::uint16_t(view->GetSerialNumber()), true);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(view->GetDocument()->GetEntityCount(), 0);
}

// Paste on a locked current layer is offered by the menu, the toolbar and Ctrl+V alike,
// and says why it pastes nothing: the job, its selection and its undo list stay as they
// were.
TEST_F(CommandsTest, PasteOnALockedCurrentLayerSaysWhyAtEveryDoor)
{
    ASSERT_TRUE(Start());
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    CKestrovaView* view = Active()->GetView();
    CKestrovaDoc& doc = *view->GetDocument();
    view->AddEntity(std::make_unique<CEntLine>(CPoint2D(0, 0), CPoint2D(9, 9)));
    view->OnEditSelectAll();
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    view->OnEditSelectAll();
    view->GetCurrentLayer()->SetLocked(true);
    doc.GetUndoManager().Clear();
    // Clearing the undo list and the modified flag first means any change the paste made would
    // show in the checks below.
    doc.SetModifiedFlag(false);
    const auto jobBytes = [&doc] {
        CArchive archive = CArchive::ForStoring();
        doc.Serialize(archive);
        return archive.Data();
    };
    // The serialized job is compared byte for byte to catch any change to entities or layers.
    const QByteArray before = jobBytes();

    QAction* paste = Frame().GetCommandAction(ID_EDIT_PASTE);
    emit Frame().menuBar()->actions().at(1)->menu()->aboutToShow();
    EXPECT_TRUE(paste->isEnabled());
    // The menu updated the action when it showed; OnIdle updates it again as the toolbar button
    // does, and both must leave it enabled.
    Frame().OnIdle(); // the toolbar button
    EXPECT_TRUE(paste->isEnabled());
    paste->trigger();
    view->setFocus();
    // Focus arrives through the event loop, so the check is retried until the view has it.
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);

    // One message for the triggered action and one for Ctrl+V; showing the menu and idling add
    // none.
    ASSERT_EQ(m_messages.Ids(), (std::vector<int>{IDS_LAYER_LOCKED, IDS_LAYER_LOCKED}));
    EXPECT_TRUE(m_messages.Messages().back().text.contains(QStringLiteral("\"Part\"")));
    EXPECT_EQ(jobBytes(), before);
    EXPECT_EQ(view->GetSelectedCount(), 1);
    EXPECT_FALSE(doc.GetUndoManager().CanUndo());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CommandsTest, AltF3StartsFilletThroughPoint)
{
    ASSERT_TRUE(Start());
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    CKestrovaView* view = Active()->GetView();
    view->setFocus();
    bool waited = false;
    // Set before the key click because the click returns only once the command has ended; the
    // timer fires while the command waits, records the wait and presses Esc to end it.
    QTimer::singleShot(50, view, [&] {
        waited = view->IsWaitingForInput();
        QTest::keyClick(view, Qt::Key_Escape);
    });
    QTest::keyClick(view, Qt::Key_F3, Qt::AltModifier);
    // It waited for the pick of the first entity, and Esc ended it.
    EXPECT_TRUE(waited);
    EXPECT_FALSE(view->IsWaitingForInput());
}

} // namespace
