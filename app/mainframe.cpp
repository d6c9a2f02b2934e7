/*
 * Builds and runs the main window: a job area of job windows, the toolbars, a status bar with lock
 * indicators, the docked input bar, two menus (one while no job window is open, one while any is)
 * and the keyboard shortcuts. Menus, toolbars and shortcuts share one QAction per command id, and
 * every command goes through GetRoute: the active job's view, its job commands, its window, this
 * window, then the application. LoadFrame must follow the constructor, since it makes the bars,
 * menus and shortcuts and restores their stored state. OnIdle keeps button states and lock
 * indicators current whenever the event loop waits. Closing cancels waiting commands first, then
 * stores the window's state, asks to save each job and closes them all.
 */
#include "app/mainframe.h"

#include "app/childframe.h"
#include "app/commandstate.h"
#include "app/jobcommands.h"
#include "app/kestrovaapp.h"
#include "app/keyboardlocks.h"
#include "app/menuresource.h"
#include "app/ownerdrawmenustyle.h"
#include "app/splashwnd.h"
#include "document/exchange/dxfreader.h"
#include "document/kestrovadoc.h"
#include "foundation/controls/boldfontdialog.h"
#include "foundation/controls/colortoolbar.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/input/inputbar.h"
#include "view/kestrovaview.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>

namespace {
const QString SIZES_SECTION = QStringLiteral("WindowSizes");
const QString BAR_STATE_SECTION = QStringLiteral("ToolbarState");
const QString BAR_STATE_ENTRY = QStringLiteral("State");
// A stored position beyond this is taken for 0; a size below the minimum for the default.
constexpr int MAX_STORED_POSITION = 1024;
constexpr int MIN_STORED_SIZE = 200;
// Passed to both saveState and restoreState; a stored state of another version is not restored.
constexpr int BAR_STATE_VERSION = 1;

constexpr int TOOLBAR_IMAGE_SIZE = 32;
constexpr COLORREF TOOLBAR_MASK = RGB(255, 0, 255);
// The same count as the application's recent file list; with 4, the recent-file commands run from
// ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1 + 3.
constexpr int RECENT_FILE_COUNT = 4;

// One toolbar: caption, bar id, toolbar resource, the normal and the hot bitmap, where
// it starts and where it may dock.
struct ToolBarRow {
    const char* caption;
    int id;
    int resource;
    int normalBitmap;
    int hotBitmap;
    // side is where addToolBar first puts the bar; allowed limits where the user may move it
    // later.
    Qt::ToolBarArea side;
    Qt::ToolBarAreas allowed;
};

// In the order the bars are made.
const ToolBarRow TOOLBARS[] = {
    {"Main", AFX_IDW_TOOLBAR, IDR_MAINFRAME, 136, 135, Qt::TopToolBarArea, Qt::TopToolBarArea},
    {"Editing", IDW_EDITING_BAR, IDR_EDITING_TOOLBAR, 138, 137, Qt::LeftToolBarArea, Qt::LeftToolBarArea},
    {"Insert Entity", IDW_INSERT_ENTITY_BAR, IDR_INSERT_TOOLBAR, 134, 133, Qt::RightToolBarArea,
     Qt::RightToolBarArea},
    {"Snaps", IDW_SNAPS_BAR, IDR_SNAPS_TOOLBAR, 132, 131, Qt::TopToolBarArea, Qt::AllToolBarAreas},
    {"Reference", IDW_REFERENCE_BAR, IDR_REFERENCE_TOOLBAR, 140, 139, Qt::TopToolBarArea, Qt::AllToolBarAreas},
    {"View Helper", IDW_VIEW_HELPER_BAR, IDR_VIEW_HELPER_TOOLBAR, 352, 353, Qt::TopToolBarArea,
     Qt::TopToolBarArea},
};
// The order in which they are docked.
const int DOCKING_ORDER[] = {AFX_IDW_TOOLBAR,     IDW_EDITING_BAR,   IDW_INSERT_ENTITY_BAR,
                             IDW_VIEW_HELPER_BAR, IDW_REFERENCE_BAR, IDW_SNAPS_BAR};
// Hidden until the user shows them.
const int INITIALLY_HIDDEN[] = {IDW_SNAPS_BAR, IDW_REFERENCE_BAR};

// The View menu's bar commands and their bars.
const std::pair<int, int> BAR_COMMANDS[] = {
    {ID_VIEW_TOOLBAR, AFX_IDW_TOOLBAR},          {ID_VIEW_STATUS_BAR, AFX_IDW_STATUS_BAR},
    {ID_VIEW_ENTITY_BAR, IDW_INSERT_ENTITY_BAR}, {ID_VIEW_MODIFY_BAR, IDW_EDITING_BAR},
    {ID_VIEW_SNAPS_BAR, IDW_SNAPS_BAR},          {ID_VIEW_VIEW_BAR, IDW_VIEW_HELPER_BAR},
    {ID_VIEW_REFERENCE_BAR, IDW_REFERENCE_BAR},  {ID_VIEW_INPUT_BAR, IDW_INPUT_BAR},
};

// Bars are found again by object name, which is the bar id as decimal text; saveState and
// restoreState also know the bars by these names.
QString BarName(int barId) { return QString::number(barId); }

// ID_FILE_MRU_FILE1 + 3 is a recent-file command, ID_FILE_MRU_FILE1 + 4 is not.
bool IsRecentFileCommand(int id) { return id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + RECENT_FILE_COUNT; }

// A status-bar pane at least as wide as the text "SCRLW" in its font; it starts disabled, and
// OnIdle enables it while its lock is on.
QLabel* MakeIndicator(int textId)
{
    auto* pane = new QLabel(LoadString(textId));
    pane->setObjectName(QString::number(textId));
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRLW")));
    pane->setEnabled(false);
    return pane;
}
} // namespace

// Both menus make their items through MenuItemActions, so a menu item and a toolbar button of one
// command share an action, and they call OnInitMenuPopup for their popups. The bars and the menus'
// contents come later, in LoadFrame.
CMainFrame::CMainFrame(CKestrovaApp& app)
    : m_app(app), m_mdiArea(new QMdiArea(this)),
      m_defaultMenu(
          this, [this](int id, const QString& text) { return MenuItemActions(id, text); },
          [this](COwnerDrawMenu& owner, QMenu* menu) { OnInitMenuPopup(owner, menu); }),
      m_documentMenu(
          this, [this](int id, const QString& text) { return MenuItemActions(id, text); },
          [this](COwnerDrawMenu& owner, QMenu* menu) { OnInitMenuPopup(owner, menu); })
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(ProgramIcon());
    m_mdiArea->setObjectName(QStringLiteral("JobArea"));
    m_mdiArea->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(m_mdiArea);
    setAcceptDrops(true);
    // Keeps m_activeChild and the activation of the views in step with the job area.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    RegisterCommands();
}

CMainFrame::~CMainFrame()
{
    // What the job area and its windows report while they go concerns this window no more.
    m_mdiArea->disconnect(this);
    for (CChildFrame* frame : GetChildFrames())
        frame->disconnect(this);
    // Deleting the area deletes its job windows along with it, while the rest of this window still
    // exists.
    delete m_mdiArea;
}

// Each bar command toggles its bar and is checked while the bar shows; bar = bar copies the
// structured binding, because a lambda cannot capture a structured binding before C++20.
void CMainFrame::RegisterCommands()
{
    // Showing bars and arranging windows leave the jobs alone.
    constexpr auto transparent = Nesting::Transparent;
    for (const auto& [command, bar] : BAR_COMMANDS) {
        OnCommand(command, [this, bar = bar] { ToggleBar(bar); }, transparent);
        OnUpdate(command, [this, bar = bar](CCmdUI& ui) { UpdateBarCheck(ui, bar); });
    }
    OnCommand(ID_WINDOW_CASCADE, [this] { m_mdiArea->cascadeSubWindows(); }, transparent);
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { m_mdiArea->tileSubWindows(); }, transparent);
}

// LoadBarState must come after every bar is made, because restoreState only places bars it finds
// by name. Returns false as soon as a toolbar resource yields no buttons.
bool CMainFrame::LoadFrame()
{
    RestoreWindowPlacement();
    if (!CreateToolBars())
        return false;
    CreateStatusBar();
    CreateInputBar();
    CreateMenus();
    CreateAccelerators();
    LoadBarState();
    // Toolbar buttons follow the commands' states whenever the program waits for input.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &CMainFrame::OnIdle);
    // The tip of the day is handed to the splash window, which runs it when it is done.
    CSplashWnd::ShowSplashScreen(this, [this] { m_app.ShowTipAtStartup(); });
    return true;
}

// Stored values are checked before use. For example, a stored X of 1500 becomes 0 and a CX of 150
// becomes DEFAULT_WIDTH. On a desktop 1280 wide, a CX of 3000 is then cut to the larger of 1280
// and DEFAULT_WIDTH.
void CMainFrame::RestoreWindowPlacement()
{
    int x = GetProfileInt(SIZES_SECTION, QStringLiteral("X"), 0);
    int y = GetProfileInt(SIZES_SECTION, QStringLiteral("Y"), 0);
    int cx = GetProfileInt(SIZES_SECTION, QStringLiteral("CX"), DEFAULT_WIDTH);
    int cy = GetProfileInt(SIZES_SECTION, QStringLiteral("CY"), DEFAULT_HEIGHT);
    if (x > MAX_STORED_POSITION)
        x = 0;
    if (y > MAX_STORED_POSITION)
        y = 0;
    if (cx < MIN_STORED_SIZE)
        cx = DEFAULT_WIDTH;
    if (cy < MIN_STORED_SIZE)
        cy = DEFAULT_HEIGHT;
    // Nor is the window made larger than the screens, beyond the default size, or placed
    // left of or above them, whatever the profile says.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->virtualGeometry();
        cx = std::min(cx, std::max(desktop.width(), DEFAULT_WIDTH));
        cy = std::min(cy, std::max(desktop.height(), DEFAULT_HEIGHT));
        x = std::max(x, desktop.left());
        y = std::max(y, desktop.top());
    }
    // The window opens maximised; this is where it goes when restored.
    setGeometry(x, y, cx, cy);
}

void CMainFrame::StoreWindowPlacement() const
{
    // The restored geometry is stored even while the window is maximised; where Qt has no normal
    // geometry, the current one is taken.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    WriteProfileInt(SIZES_SECTION, QStringLiteral("X"), normal.x());
    WriteProfileInt(SIZES_SECTION, QStringLiteral("Y"), normal.y());
    WriteProfileInt(SIZES_SECTION, QStringLiteral("CX"), normal.width());
    WriteProfileInt(SIZES_SECTION, QStringLiteral("CY"), normal.height());
}

// In a toolbar resource, id 0 becomes a separator and any other id gets the shared command action,
// which stays disabled until OnIdle updates it.
bool CMainFrame::CreateToolBars()
{
    for (const ToolBarRow& row : TOOLBARS) {
        const std::vector<int> buttons = LoadToolbarResource(row.resource);
        if (buttons.empty())
            return false;
        auto* bar = new CColorToolBar(QString::fromLatin1(row.caption), this);
        bar->setObjectName(BarName(row.id));
        for (int id : buttons) {
            if (id == 0)
                bar->addSeparator();
            else
                bar->addAction(CommandAction(id, QString()));
        }
        bar->SetImageLists(TOOLBAR_IMAGE_SIZE, row.normalBitmap, row.hotBitmap, 0, TOOLBAR_MASK);
        bar->setAllowedAreas(row.allowed);
    }
    for (int id : DOCKING_ORDER) {
        // Every id in DOCKING_ORDER appears in TOOLBARS, so row never reaches the end.
        const auto row = std::find_if(std::begin(TOOLBARS), std::end(TOOLBARS), [id](auto& r) { return r.id == id; });
        // The order of these calls sets the order within an area: at the top come Main, View
        // Helper, Reference, then Snaps.
        addToolBar(row->side, static_cast<QToolBar*>(GetControlBar(id)));
    }
    // A bar that is made but not yet hidden counts as shown, so the toggle hides it; a stored bar
    // state may show it again.
    for (int id : INITIALLY_HIDDEN)
        ToggleBar(id);
    return true;
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(BarName(AFX_IDW_STATUS_BAR));
    auto* message = new QLabel(LoadString(IDS_IDLE_MESSAGE));
    message->setObjectName(QStringLiteral("MessagePane"));
    // Stretch 1 gives the message pane all spare width; the permanent lock panes stay at the right
    // end, in the order caps, num, scroll.
    bar->addWidget(message, 1);
    m_capsPane = MakeIndicator(IDS_INDICATOR_CAPS);
    m_numPane = MakeIndicator(IDS_INDICATOR_NUM);
    m_scrollPane = MakeIndicator(IDS_INDICATOR_SCRL);
    for (QLabel* pane : {m_capsPane, m_numPane, m_scrollPane})
        bar->addPermanentWidget(pane);
}

void CMainFrame::CreateInputBar()
{
    // A strip above or below the job area, moved by its grip, never floating.
    auto* dock = new QDockWidget(CommandToolTip(ID_VIEW_INPUT_BAR), this);
    dock->setObjectName(BarName(IDW_INPUT_BAR));
    dock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    // Without DockWidgetClosable or DockWidgetFloatable the user can neither close nor float it;
    // only the View menu's Input Bar command hides it.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetVerticalTitleBar);
    dock->setWidget(new CInputBar(dock));
    addDockWidget(Qt::TopDockWidgetArea, dock);
}

// Null for a command that no menu, toolbar or shortcut table has asked an action for.
QAction* CMainFrame::GetCommandAction(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

// There is one action per command id, so enabling or checking it once shows in menus and toolbars
// alike. For example, a toolbar makes the action first with its tooltip as text, and the menu item
// "&Open..." then gives it that text. A text that a menu has already set is kept against any later
// menu text.
QAction* CMainFrame::CommandAction(int id, const QString& menuText)
{
    if (QAction* action = GetCommandAction(id)) {
        // Made for a toolbar button first: the menu gives it its text.
        if (!menuText.isEmpty() && action->text() == CommandToolTip(id))
            action->setText(menuText);
        return action;
    }
    auto* action = new QAction(menuText.isEmpty() ? CommandToolTip(id) : menuText, this);
    action->setObjectName(QString::number(id));
    action->setData(id);
    action->setStatusTip(CommandStatusText(id));
    const QString tip = CommandToolTip(id);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_actions[id] = action;
    return action;
}

// The recent-file item of a menu resource stands for all four recent-file commands. It yields four
// actions with the item's text, which UpdateRecentFileItems renames or hides, and that text is
// kept as the placeholder for an empty list.
QList<QAction*> CMainFrame::MenuItemActions(int id, const QString& text)
{
    if (id != ID_FILE_MRU_FILE1)
        return {CommandAction(id, text)};
    m_recentFilePlaceholder = text;
    QList<QAction*> items;
    for (int i = 0; i < RECENT_FILE_COUNT; ++i)
        items.append(CommandAction(ID_FILE_MRU_FILE1 + i, text));
    return items;
}

// The default menu shows while no job window exists and the document menu while one does;
// OnJobWindowsChanged switches between them.
void CMainFrame::CreateMenus()
{
    constexpr int pictures = COwnerDrawMenuStyle::MENU_PICTURE_TOOLBAR;
    m_defaultMenu.LoadMenu(IDR_MAINFRAME);
    m_defaultMenu.LoadToolbars({pictures});
    m_documentMenu.LoadMenu(IDR_KESTROTYPE);
    m_documentMenu.LoadToolbars({pictures});
    ShowMenu(IDR_MAINFRAME);
}

// Returns early when the menu already shows, so the frequent calls from OnJobWindowsChanged do not
// rebuild the menu bar.
void CMainFrame::ShowMenu(int menuId)
{
    if (m_shownMenu == menuId)
        return;
    m_shownMenu = menuId;
    menuBar()->clear();
    for (QMenu* menu : (menuId == IDR_MAINFRAME ? m_defaultMenu : m_documentMenu).GetMenus())
        menuBar()->addMenu(menu);
}

// Shortcuts run through the same route as menu items and buttons. The object name joins id and
// key, so id 100 with Ctrl+O gives "100:Ctrl+O".
void CMainFrame::CreateAccelerators()
{
    for (const AcceleratorResource& entry : LoadAcceleratorTable(IDR_MAINFRAME)) {
        auto* shortcut = new QShortcut(entry.key, this);
        shortcut->setObjectName(QStringLiteral("%1:%2").arg(entry.id).arg(entry.key.toString()));
        connect(shortcut, &QShortcut::activated, this, [this, id = entry.id] { ExecuteCommand(id); });
    }
}

void CMainFrame::SetFrameTitle(const QString& title)
{
    m_title = title;
    UpdateFrameTitle();
}

// For example, a main title "main" and a job "job1" give "main - [job1]" while the job window is
// maximised and "main - job1" otherwise.
void CMainFrame::UpdateFrameTitle()
{
    // The job's title in brackets while its window is maximised, as the job area itself
    // adds it (which leaves a caption alone that already holds it).
    CChildFrame* child = GetActiveChild();
    if (!child)
        setWindowTitle(m_title);
    else if (child->isMaximized())
        setWindowTitle(QStringLiteral("%1 - [%2]").arg(m_title, child->GetTitle()));
    else
        setWindowTitle(QStringLiteral("%1 - %2").arg(m_title, child->GetTitle()));
}

// The new window takes ownership of the job. Title changes and maximise or restore retitle this
// window. When the active window is about to go, its view is deactivated and m_activeChild
// cleared, so nothing refers to a window being deleted. destroyed is queued, so the menu and title
// are updated from the event loop after the deletion has finished.
CChildFrame* CMainFrame::CreateJobWindow(std::unique_ptr<CKestrovaDoc> doc, const QString& untitledName)
{
    auto* child = new CChildFrame(std::move(doc), untitledName);
    m_mdiArea->addSubWindow(child);
    connect(child, &CChildFrame::TitleChanged, this, &CMainFrame::UpdateFrameTitle);
    connect(child, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::UpdateFrameTitle);
    connect(child, &CChildFrame::AboutToBeDestroyed, this, [this](CChildFrame* frame) {
        if (m_activeChild == frame) {
            // The active job window going takes its layers out of the Input Bar; the
            // window activated next, if any, brings its own.
            frame->GetView()->OnActivateView(false);
            m_activeChild = nullptr;
        }
    });
    connect(child, &QObject::destroyed, this, &CMainFrame::OnJobWindowsChanged, Qt::QueuedConnection);
    child->show();
    child->GetView()->OnInitialUpdate();
    m_mdiArea->setActiveSubWindow(child);
    // The area activates windows only while the main window is active.
    OnSubWindowActivated(child);
    return child;
}

// Null without job windows, or when the current sub-window is not a job window.
CChildFrame* CMainFrame::GetActiveChild() const { return qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow()); }

// Listed in creation order, the default order of subWindowList, which also numbers the Window
// menu's list.
QList<CChildFrame*> CMainFrame::GetChildFrames() const
{
    QList<CChildFrame*> frames;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<CChildFrame*>(window))
            frames.append(frame);
    }
    return frames;
}

// Called with null when the area has no active window, for example when the main window is
// deactivated. The last job window then stays active for its view. When the active window changes,
// the old view is deactivated before the new one is activated.
void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    auto* child = qobject_cast<CChildFrame*>(window);
    if (child && child != m_activeChild) {
        if (m_activeChild)
            m_activeChild->GetView()->OnActivateView(false);
        child->GetView()->OnActivateView(true);
        m_activeChild = child;
    }
    OnJobWindowsChanged();
}

// The menu follows whether any job window is left; after a deletion this call comes queued.
void CMainFrame::OnJobWindowsChanged()
{
    ShowMenu(GetChildFrames().isEmpty() ? IDR_MAINFRAME : IDR_KESTROTYPE);
    UpdateFrameTitle();
}

// The targets are listed in this order; without a job window the first three are null.
CCommandRoute CMainFrame::GetRoute() const
{
    CChildFrame* child = GetActiveChild();
    return CCommandRoute({child ? child->GetView() : nullptr, child ? &child->GetJobCommands() : nullptr, child, this,
                          &m_app});
}

bool CMainFrame::ExecuteCommand(int id) { return GetRoute().Execute(id); }

CCmdUI CMainFrame::UpdateCommand(int id) const { return GetRoute().Update(id); }

// The changing parts are rebuilt before the menu updates its items' states along the current
// route. The recent files are renewed only for a menu that holds them, and the window list only
// for the menu that carries it.
void CMainFrame::OnInitMenuPopup(COwnerDrawMenu& owner, QMenu* menu)
{
    const QList<QAction*> items = menu->actions();
    if (std::any_of(items.begin(), items.end(), [](QAction* item) { return IsRecentFileCommand(item->data().toInt()); }))
        UpdateRecentFileItems();
    if (owner.HasWindowList(menu))
        UpdateWindowList(menu);
    owner.UpdateMenu(menu, GetRoute());
}

// For example, with 2 recent files items 0 and 1 show their menu texts while items 2 and 3 are
// hidden; with none, only item 0 shows, with the placeholder text.
void CMainFrame::UpdateRecentFileItems()
{
    const CRecentFileList& files = m_app.GetRecentFileList();
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        QAction* action = GetCommandAction(ID_FILE_MRU_FILE1 + i);
        if (!action)
            continue;
        // Without recent files the first item stays as a disabled placeholder.
        const bool used = i < files.GetCount();
        action->setVisible(used || i == 0);
        if (used)
            action->setText(files.GetMenuText(i));
        else if (i == 0)
            action->setText(m_recentFilePlaceholder);
    }
}

// The items this menu received last time, kept per menu in m_windowItems, are deleted first, so
// opening the menu again never lists the windows twice. For example, three jobs give a separator
// and "&1 A", "&2 B", "&3 C", with the active one checked. An & in a title is doubled, so it shows
// instead of marking a mnemonic.
void CMainFrame::UpdateWindowList(QMenu* menu)
{
    std::vector<QAction*>& items = m_windowItems[menu];
    for (QAction* item : items)
        delete item;
    items.clear();
    const QList<CChildFrame*> frames = GetChildFrames();
    if (frames.isEmpty())
        return;
    items.push_back(menu->addSeparator());
    for (int i = 0; i < frames.size(); ++i) {
        CChildFrame* frame = frames[i];
        QString title = frame->GetTitle();
        QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title.replace('&', "&&")));
        item->setCheckable(true);
        item->setChecked(frame == GetActiveChild());
        // The QPointer makes the item do nothing if its window has closed since the list was
        // built.
        connect(item, &QAction::triggered, this, [this, frame = QPointer<CChildFrame>(frame)] {
            if (frame)
                m_mdiArea->setActiveSubWindow(frame);
        });
        items.push_back(item);
    }
}

// Runs each time the event loop is about to wait, so one route serves all buttons. Actions without
// a command id, such as separators, have data 0 and are skipped. When the lock states are unknown
// (not on X), all three indicators show off.
void CMainFrame::OnIdle()
{
    const CCommandRoute route = GetRoute();
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            if (const int id = action->data().toInt())
                ApplyCommandState(action, route.Update(id));
        }
    }
    const std::optional<KeyboardLocks> locks = ReadKeyboardLocks();
    m_capsPane->setEnabled(locks && locks->caps);
    m_numPane->setEnabled(locks && locks->num);
    m_scrollPane->setEnabled(locks && locks->scroll);
}

// Searches direct children by id name: the status bar, the toolbars, then the input bar's dock.
// Null for an id that has no bar.
QWidget* CMainFrame::GetControlBar(int barId) const
{
    if (barId == AFX_IDW_STATUS_BAR)
        return statusBar();
    if (auto* toolBar = findChild<QToolBar*>(BarName(barId), Qt::FindDirectChildrenOnly))
        return toolBar;
    return findChild<QDockWidget*>(BarName(barId), Qt::FindDirectChildrenOnly);
}

// Uses isHidden rather than isVisible, so a bar of a main window not yet shown still counts as
// shown and the toggle hides it. Returns false for an id that has no bar.
bool CMainFrame::ToggleBar(int barId)
{
    QWidget* bar = GetControlBar(barId);
    if (!bar)
        return false;
    bar->setVisible(bar->isHidden());
    return true;
}

// For an unknown bar id the check is left alone.
void CMainFrame::UpdateBarCheck(CCmdUI& ui, int barId) const
{
    if (QWidget* bar = GetControlBar(barId))
        ui.SetCheck(!bar->isHidden());
}

// An empty entry means no state was saved; otherwise the entry is base64 text of saveState's
// bytes. A state of another version leaves the bars as CreateToolBars made them.
void CMainFrame::LoadBarState()
{
    const QString state = GetProfileString(BAR_STATE_SECTION, BAR_STATE_ENTRY);
    if (!state.isEmpty())
        restoreState(QByteArray::fromBase64(state.toLatin1()), BAR_STATE_VERSION);
}

void CMainFrame::SaveBarState() const
{
    WriteProfileString(BAR_STATE_SECTION, BAR_STATE_ENTRY,
                       QString::fromLatin1(saveState(BAR_STATE_VERSION).toBase64()));
}

// Asks each job in turn and returns false at the first refusal; jobs asked before it keep whatever
// they saved.
bool CMainFrame::SaveAllModified()
{
    for (CChildFrame* frame : GetChildFrames()) {
        if (!frame->GetJobCommands().SaveModified())
            return false;
    }
    return true;
}

// No job asks to be saved here, because SaveAllModified has already asked.
void CMainFrame::CloseAllJobs()
{
    for (CChildFrame* frame : GetChildFrames())
        frame->CloseWithoutAsking();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Commands that wait for input are cancelled first; the window closes (asking to save
    // as usual) once their handlers have returned.
    bool waiting = false;
    for (CChildFrame* frame : GetChildFrames()) {
        if (frame->GetView()->IsWaitingForInput()) {
            waiting = true;
            frame->GetView()->CancelInput([this] { close(); });
        }
    }
    if (waiting) {
        event->ignore();
        return;
    }
    // Bar state and placement are stored before the save question, so they are kept even when the
    // user then cancels closing.
    SaveBarState();
    StoreWindowPlacement();
    if (!SaveAllModified()) {
        event->ignore();
        return;
    }
    CloseAllJobs();
    event->accept();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    UpdateFrameTitle();
}

// Any drag carrying URLs is accepted here; the kinds of file are sorted out on drop.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // A dropped job file opens as File Open would, and is refused when File Open is; a
    // dropped DXF drawing is imported into the active job as Import DXF File would.
    const bool canOpen = UpdateCommand(ID_FILE_OPEN).IsEnabled();
    bool taken = false;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (LooksLikeDxf(path)) {
            ImportDroppedDxf(path);
            taken = true;
        } else if (canOpen) {
            m_app.OpenDocumentFile(path);
            taken = true;
        }
    }
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::ImportDroppedDxf(const QString& path)
{
    // The import changes the active job: there must be one, and no command may wait.
    CChildFrame* job = GetActiveChild();
    if (job == nullptr || !UpdateCommand(ID_FILE_IMPORT_DXF).IsEnabled()) {
        // Reported for each refused file, with its path.
        ShowMessage(IDS_DROPPED_DXF_NOT_IMPORTED, {path});
        return;
    }
    job->GetDocument().ImportDxfFile(path);
    job->UpdateTitle();
}
