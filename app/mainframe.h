#pragma once

#include "app/ownerdrawmenu.h"
#include "view/commandtarget.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class CChildFrame;
class CKestrovaApp;
class CKestrovaDoc;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

// The main window: the job windows in a multiple-document area, the menu bar (menu 106
// while no job is open, menu 107 with jobs), six toolbars, the Input Bar, the status bar
// and the accelerators. It routes every command (view, job, job window, main window,
// application), keeps the menu items and toolbar buttons in step with the commands'
// states (before a menu opens and whenever the program goes idle), and keeps its
// placement and the toolbar layout in the profile.
class CMainFrame : public QMainWindow, public CCommandTarget {
    Q_OBJECT

public:
    // The layout of the window when the profile holds none or an unusable one.
    static constexpr int DEFAULT_WIDTH = 1024;
    static constexpr int DEFAULT_HEIGHT = 768;

    explicit CMainFrame(CKestrovaApp& app);
    ~CMainFrame() override;

    // Places the window as the profile says, creates the bars, the menus and the
    // accelerators, and restores the toolbar layout; false when a bar cannot be made.
    bool LoadFrame();
    // The caption; the active job's title is added to it.
    void SetFrameTitle(const QString& title);

    // A new window for the job, made active, its view showing the whole job.
    CChildFrame* CreateJobWindow(std::unique_ptr<CKestrovaDoc> doc, const QString& untitledName);
    // The current job window, or null.
    CChildFrame* GetActiveChild() const;
    QList<CChildFrame*> GetChildFrames() const;
    QMdiArea* GetMdiArea() const { return m_mdiArea; }

    // The route of commands through the active job window, this window and the
    // application.
    CCommandRoute GetRoute() const;
    // Runs the command when it is enabled; false when it is not.
    bool ExecuteCommand(int id);
    CCmdUI UpdateCommand(int id) const;
    // Brings the toolbar buttons and the status-bar indicators up to date.
    void OnIdle();
    // The menu the menu bar shows: 106 or 107.
    int GetShownMenu() const { return m_shownMenu; }
    // The action of the command: one per command, shared by menus and toolbars.
    QAction* GetCommandAction(int id) const;
    // The toolbar, the Input Bar or the status bar of that id, or null.
    QWidget* GetControlBar(int barId) const;
    // Shows a hidden bar or hides a visible one; false when there is no such bar.
    bool ToggleBar(int barId);
    // The command's check mark tells whether the bar shows.
    void UpdateBarCheck(CCmdUI& ui, int barId) const;

    // Asks to save every modified job; false when the user cancelled (or a save failed).
    bool SaveAllModified();
    // Closes every job window without asking.
    void CloseAllJobs();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A DXF file dropped on the window: imported into the active job, or, without a job or
    // while a command waits, refused with a message that says what it is and how to
    // bring it in.
    void ImportDroppedDxf(const QString& path);

private:
    void RegisterCommands();
    void RestoreWindowPlacement();
    void StoreWindowPlacement() const;
    bool CreateToolBars();
    void CreateStatusBar();
    void CreateInputBar();
    void CreateMenus();
    void CreateAccelerators();
    // The command's action, made when it does not exist yet.
    QAction* CommandAction(int id, const QString& menuText);
    // The menu items of a command item of the menu resources: the recent files' placeholder
    // stands for one item per recent file.
    QList<QAction*> MenuItemActions(int id, const QString& text);
    // Before a drop-down menu opens: its items follow the commands' states, the recent
    // files and the open job windows.
    void OnInitMenuPopup(COwnerDrawMenu& owner, QMenu* menu);
    void ShowMenu(int menuId);
    void UpdateFrameTitle();
    void UpdateRecentFileItems();
    void UpdateWindowList(QMenu* menu);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void OnJobWindowsChanged();
    void LoadBarState();
    void SaveBarState() const;

    CKestrovaApp& m_app;
    QMdiArea* m_mdiArea;
    QString m_title;
    std::map<int, QAction*> m_actions;
    // The window-list items each drop-down menu shows at its end.
    std::map<QMenu*, std::vector<QAction*>> m_windowItems;
    // The text of the first recent-file item while there are none.
    QString m_recentFilePlaceholder;
    int m_shownMenu = 0;
    QLabel* m_capsPane = nullptr;
    QLabel* m_numPane = nullptr;
    QLabel* m_scrollPane = nullptr;
    QPointer<CChildFrame> m_activeChild;
    // Menu 106, shown while no job is open, and menu 107, shown with jobs.
    COwnerDrawMenu m_defaultMenu;
    COwnerDrawMenu m_documentMenu;
};
