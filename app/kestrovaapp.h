#pragma once

#include "app/filedialogchooser.h"
#include "app/recentfilelist.h"
#include "app/waitcursorindicator.h"
#include "document/picture/calibrationsource.h"
#include "document/picture/cameracalibration.h"
#include "entities/layer.h"
#include "view/commandtarget.h"
#include "view/dialogs/generalinfoeditor.h"

#include "platform/messages.h"

#include <QString>
#include <QStringList>

#include <memory>

class CChildFrame;
struct CCommandLineInfo;
class CKestrovaDoc;
class CMainFrame;
class CShellOpenServer;
enum class ShellOpenResult;
class QPrinter;

// The application: starts the program's services and its main window, ends them again,
// and handles the commands that belong to no job (new and open jobs, the recent files,
// print setup, exit, the camera calibration). One object lives for the program's run;
// GetKestrovaApp answers it. It holds the camera calibration that pictures are
// undistorted with, and is the picture pipeline's source of it while it lives.
class CKestrovaApp : public CCommandTarget, public ICameraCalibrationSource {
public:
    static constexpr int RECENT_FILE_COUNT = 4;

    CKestrovaApp();
    ~CKestrovaApp() override;

    // Start-up: the profile, the command line and the hand-off lock (or the hand-over of
    // the job file to the program that runs), the language pack, the units, the recent
    // files and the job template, the main window and its menus, the job the command line
    // asks for (a new one without a file), the installation check; then the window shows.
    // False when a step fails; the program then ends.
    bool InitInstance(const QStringList& arguments);
    // Shut-down; answers the program's exit code.
    int ExitInstance(int exitCode);

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }

    // The program's version: major and minor as built, no build or revision number.
    struct ProductVersion {
        int major = 0;
        int minor = 0;
        int build = 0;
        int revision = 0;
    };
    static ProductVersion GetProductVersion();
    // major × 100 + minor (1.52 gives 152), as files and web addresses carry it.
    static int GetProgramVersion();
    // The job of the active job window, or null.
    CKestrovaDoc* GetActiveDocument() const;
    // Whether lengths are shown in fractional or decimal inches.
    static bool IsInchUnit();
    // With "Settings" "UnicodeFont" set, the face grid windows use; false otherwise,
    // and the face stays as it is.
    static bool GetGridFontFace(QString& face);
    // The address of a web page of the string table with the program version appended
    // ("?pver=152").
    static QString GetWebPageUrl(int stringId);
    // What follows the splash window: the tip of the day, unless the user turned it
    // off. The next tip is taken either way. While a message box is open the tip waits
    // until it is answered.
    void ShowTipAtStartup();
    // After InitInstance answered false: the exit code of a command line that was
    // carried out without the main window (printing), else failure.
    int GetStartupExitCode() const { return m_startupExitCode; }

    // Registers the language pack the installation names; a missing pack is reported
    // and the built-in resources stay.
    void LoadLanguagePack();
    // The user's predefined layers (predefinedlayers.cpp), which new jobs receive after
    // "Part": profile section "UserLayers", "NoOfLayers" and one description per layer
    // under "L0", "L1", ... Loading appends them to the array. Saving writes the layers
    // that are not internal, in order, and their number (0 for none); it answers that
    // number.
    static void LoadPredefinedLayers(LayerList& layers);
    static int SavePredefinedLayers(const LayerList& layers);
    // Save Predefined Layers: the Edit Layer dialog on the stored layers, which are
    // stored again when it closes with Close. Open jobs keep their layers.
    void OnSavePredefinedLayers();

    // New: a job window with a new job named after the document ("Kestrova1", ...).
    CChildFrame* OnFileNew();
    // Open: asks for a job file and opens it.
    void OnFileOpen();
    // The window of the job in that file: the one already open, or a new one; null
    // (after the message) when the file cannot be read.
    CChildFrame* OpenDocumentFile(const QString& path);
    void OnFilePrintSetup();
    // Opens recent file index; an entry that cannot be opened leaves the list.
    void OnOpenRecentFile(int index);
    void OnAppExit();
    void OnAppAbout();
    void OnTipOfTheDay();
    // Help Topics, F1 and Shift+F1 all open the installed help page in the browser.
    void OnHelpTopics();
    // Starts the tutorial program; without one installed nothing happens.
    void OnTutorials();
    // Opens the web page of the string-table id; the outcome is not reported.
    void OpenWebPage(int stringId);
    // Check for updates: the download centre's page for this program version, where a
    // newer version is offered.
    void OnCheckForUpdates();
    void OnUnitConversion();
    // Shows the NC program's options window and waits until it is closed.
    void OnNcOptions();
    // Camera calibration: asks for a calibration file, starting in the calibration
    // folder, and loads it; loading reports the outcome. Cancel changes nothing.
    void OnCameraCalibration();

    // ICameraCalibrationSource
    const CCameraCalibration& GetCameraCalibration() const override { return m_cameraCalibration; }

    const CRecentFileList& GetRecentFileList() const { return m_recentFiles; }
    void AddToRecentFileList(const QString& path);

    // Whether a job file handed over by a second start of the program is taken now
    // (Accepted); refused while File Open is, that is while a command waits for input,
    // or while a dialog is open.
    ShellOpenResult ShellOpenReadiness() const;
    // A job file handed over: opened in a job window that comes to the front, as File
    // Open would; false while refused, or when the file cannot be read.
    bool OpenFromShell(const QString& path);

private:
    void RegisterCommands();
    // The first thing a start does: takes the hand-off lock, so that a second start finds
    // this program however early, or hands the job file of the command line to the
    // program that already runs or starts. False when the file went there, or could not
    // and the start said why: the start then ends. Printing takes no lock.
    bool TakeHandOffLock(const CCommandLineInfo& commandLine);
    int ShowStartupAwareMessage(const MessageRequest& request);
    // Prints the job of the file on the printer, then closes it; false (reported) when
    // the job cannot be read or printed.
    bool PrintFromCommandLine(const QString& path, QPrinter& printer);

    std::unique_ptr<CMainFrame> m_mainFrame;
    // Holds the hand-off lock from the start on, so that later starts find this program
    // however early, and takes their job files from the end of start-up on.
    std::unique_ptr<CShellOpenServer> m_shellOpen;
    CRecentFileList m_recentFiles{RECENT_FILE_COUNT};
    CFileDialogChooser m_fileChooser;
    CGeneralInfoEditor m_jobPropertiesEditor;
    CWaitCursorIndicator m_busyIndicator;
    CCameraCalibration m_cameraCalibration;
    int m_untitledCount = 0;
    bool m_languagePackLoaded = false;
    int m_startupExitCode = 1;
    // The message sink the application replaced with one that first closes the splash
    // window (which would otherwise take the first click meant for the message box), and
    // holds the tip of the day back until the message is answered.
    MessageSink m_messageSink;
    bool m_messageSinkInstalled = false;
    int m_messageBoxDepth = 0;
    bool m_tipWaiting = false;
};

// The application object of the running program, or null.
CKestrovaApp* GetKestrovaApp();
