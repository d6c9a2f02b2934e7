#pragma once

#include "app/filedialogchooser.h"
#include "app/recentfilelist.h"
#include "app/waitcursorindicator.h"
#include "document/picture/calibrationsource.h"
#include "document/picture/cameracalibration.h"
#include "entities/layer.h"
#include "view/commandtarget.h"
#include "view/dialogs/generalinfoeditor.h"

#include <QString>
#include <QStringList>

#include <memory>

class CChildFrame;
class CMainFrame;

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

    // Start-up: the profile, the language pack, the units, the command line, the
    // recent files and the job template, the main window and its menus, the job the
    // command line asks for (a new one without a file), the installation check; then
    // the window shows. False when a step fails; the program then ends.
    bool InitInstance(const QStringList& arguments);
    // Shut-down; answers the program's exit code.
    int ExitInstance(int exitCode);

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }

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
    // Camera calibration: asks for a calibration file, starting in the calibration
    // folder, and loads it; loading reports the outcome. Cancel changes nothing.
    void OnCameraCalibration();

    // ICameraCalibrationSource
    const CCameraCalibration& GetCameraCalibration() const override { return m_cameraCalibration; }

    const CRecentFileList& GetRecentFileList() const { return m_recentFiles; }
    void AddToRecentFileList(const QString& path);

private:
    void RegisterCommands();

    std::unique_ptr<CMainFrame> m_mainFrame;
    CRecentFileList m_recentFiles{RECENT_FILE_COUNT};
    CFileDialogChooser m_fileChooser;
    CGeneralInfoEditor m_jobPropertiesEditor;
    CWaitCursorIndicator m_busyIndicator;
    CCameraCalibration m_cameraCalibration;
    int m_untitledCount = 0;
    bool m_languagePackLoaded = false;
};

// The application object of the running program, or null.
CKestrovaApp* GetKestrovaApp();
