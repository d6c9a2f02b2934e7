#include "app/kestrovaapp.h"

#include "app/childframe.h"
#include "app/commandlineinfo.h"
#include "app/docstrings.h"
#include "app/mainframe.h"
#include "document/busyindicator.h"
#include "document/jobpropertieseditor.h"
#include "document/kestrovadoc.h"
#include "document/symbollibrary.h"
#include "foundation/apppaths.h"
#include "foundation/units.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/activeview.h"
#include "view/appprinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QPageSetupDialog>

#include <clocale>
#include <type_traits>

namespace {
CKestrovaApp* g_theApp = nullptr;

bool IsSameFile(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// Removes the application's own object from where the install function keeps it, unless
// another one has been installed in its place since.
template <typename Interface>
void Uninstall(Interface* (*install)(Interface*), const std::type_identity_t<Interface>* own)
{
    Interface* installed = install(nullptr);
    if (installed != own)
        install(installed);
}
} // namespace

CKestrovaApp* GetKestrovaApp() { return g_theApp; }

CKestrovaApp::CKestrovaApp()
{
    g_theApp = this;
    SetCameraCalibrationSource(this);
    RegisterCommands();
}

CKestrovaApp::~CKestrovaApp()
{
    if (m_mainFrame)
        SetMainWindow(nullptr);
    m_mainFrame.reset();
    if (GetInstalledCameraCalibration() == &m_cameraCalibration)
        SetCameraCalibrationSource(nullptr);
    Uninstall(&SetJobPropertiesEditor, &m_jobPropertiesEditor);
    Uninstall(&SetBusyIndicator, &m_busyIndicator);
    g_theApp = nullptr;
}

void CKestrovaApp::RegisterCommands()
{
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        OnCommand(ID_FILE_MRU_FILE1 + i, [this, i] { OnOpenRecentFile(i); });
        OnUpdate(ID_FILE_MRU_FILE1 + i, [this, i](CCmdUI& ui) { ui.Enable(i < m_recentFiles.GetCount()); });
    }
    OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    // The calibration belongs to no job, so it may change while a command waits.
    OnCommand(ID_CAMERA_CALIBRATION, [this] { OnCameraCalibration(); }, Nesting::Transparent);
    OnCommand(ID_SETTINGS_SAVE_PREDEFINED_LAYERS, [this] { OnSavePredefinedLayers(); });
}

bool CKestrovaApp::InitInstance(const QStringList& arguments)
{
    // The profile lives under the maker's name.
    QCoreApplication::setOrganizationName(QStringLiteral("Tamberu"));
    QCoreApplication::setApplicationName(LoadString(IDS_APP_TITLE));
    LoadLanguagePack();
    LoadUnitSettings();
    const CCommandLineInfo commandLine = CCommandLineInfo::Parse(arguments);
    m_recentFiles.ReadList();

    // The job template: new jobs receive the predefined layers; files are chosen with
    // the desktop's dialogs, the job's properties with the General Information dialog,
    // and long work shows the wait cursor.
    CKestrovaDoc::SetPredefinedLayerLoader(&CKestrovaApp::LoadPredefinedLayers);
    SetFileChooser(&m_fileChooser);
    SetJobPropertiesEditor(&m_jobPropertiesEditor);
    SetBusyIndicator(&m_busyIndicator);

    m_mainFrame = std::make_unique<CMainFrame>(*this);
    if (!m_mainFrame->LoadFrame())
        return false;
    SetMainWindow(m_mainFrame.get());
    m_mainFrame->SetFrameTitle(LoadString(IDS_FRAME_TITLE));

    if (commandLine.shellCommand == CCommandLineInfo::ShellCommand::FileOpen) {
        if (!OpenDocumentFile(commandLine.fileName))
            return false;
    } else {
        OnFileNew();
    }
    if (!g_appPaths.CheckInstallation())
        return false;
    g_symbolLibrary.Load();
    m_mainFrame->showMaximized();
    return true;
}

int CKestrovaApp::ExitInstance(int exitCode)
{
    if (m_languagePackLoaded)
        UnregisterLanguagePack();
    m_languagePackLoaded = false;
    m_recentFiles.WriteList();
    ReleaseAppPrinter();
    return exitCode;
}

void CKestrovaApp::LoadLanguagePack()
{
    const QString pack = g_appPaths.GetLanguageFolder();
    m_languagePackLoaded = false;
    if (!pack.isEmpty() && !RegisterLanguagePack(pack)) {
        ShowMessage(IDS_LANGUAGE_PACK_MISSING);
        // Without the pack's resources the program keeps the classic locale.
        std::setlocale(LC_ALL, "C");
        return;
    }
    m_languagePackLoaded = !pack.isEmpty();
    std::setlocale(LC_ALL, "");
}

CChildFrame* CKestrovaApp::OnFileNew()
{
    const QString name = GetDocString(DocString::docName) + QString::number(++m_untitledCount);
    return m_mainFrame->CreateJobWindow(std::make_unique<CKestrovaDoc>(), name);
}

void CKestrovaApp::OnFileOpen()
{
    const QString path = AskFileToOpen(FileDialogRequest{QString(), JobFileExtension(), JobFileFilter()});
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

CChildFrame* CKestrovaApp::OpenDocumentFile(const QString& path)
{
    for (CChildFrame* frame : m_mainFrame->GetChildFrames()) {
        if (!frame->GetDocument().GetPathName().isEmpty() && IsSameFile(frame->GetDocument().GetPathName(), path)) {
            m_mainFrame->GetMdiArea()->setActiveSubWindow(frame);
            return frame;
        }
    }
    auto doc = std::make_unique<CKestrovaDoc>();
    if (!doc->OnOpenDocument(path))
        return nullptr;
    CChildFrame* frame = m_mainFrame->CreateJobWindow(std::move(doc), QString());
    AddToRecentFileList(path);
    return frame;
}

void CKestrovaApp::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&GetAppPrinter(), m_mainFrame.get());
    dialog.setObjectName(QStringLiteral("PrintSetup"));
    dialog.exec();
}

void CKestrovaApp::OnOpenRecentFile(int index)
{
    if (index >= m_recentFiles.GetCount())
        return;
    if (!OpenDocumentFile(m_recentFiles.GetFile(index))) {
        m_recentFiles.Remove(index);
        m_recentFiles.WriteList();
    }
}

void CKestrovaApp::OnAppExit() { m_mainFrame->close(); }

void CKestrovaApp::OnCameraCalibration()
{
    const FileDialogRequest request{LoadString(IDS_LOAD_CALIBRATION_TITLE), QStringLiteral("cfg"),
                                    QStringLiteral("Configuration Files (*.cfg)|*.cfg|All Files (*.*)|*.*|"),
                                    g_appPaths.GetCalibrationFolder()};
    const QString path = AskFileToOpen(request);
    if (!path.isEmpty())
        m_cameraCalibration.LoadFromFile(path);
}

void CKestrovaApp::AddToRecentFileList(const QString& path)
{
    m_recentFiles.Add(path);
    m_recentFiles.WriteList();
}
