#include "app/kestrovaapp.h"

#include "app/abandonedfiles.h"
#include "app/aboutdlg.h"
#include "app/autoupdate.h"
#include "app/childframe.h"
#include "app/commandlineinfo.h"
#include "app/docstrings.h"
#include "app/mainframe.h"
#include "app/shellopen.h"
#include "app/splashwnd.h"
#include "app/tipdlg.h"
#include "document/busyindicator.h"
#include "document/jobpropertieseditor.h"
#include "document/kestrovadoc.h"
#include "document/programversion.h"
#include "foundation/grids/gridfontface.h"
#include "document/refrectlibrary.h"
#include "document/snapshotfolder.h"
#include "document/symbollibrary.h"
#include "foundation/apppaths.h"
#include "foundation/controls/unitconversiondlg.h"
#include "foundation/filerefusal.h"
#include "foundation/units.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/activeview.h"
#include "view/appprinter.h"
#include "view/kestrovaview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <clocale>
#include <type_traits>

namespace {
CKestrovaApp* g_theApp = nullptr;

// The NC program waits for its options window this long at most.
constexpr int NC_OPTIONS_TIMEOUT_MS = 600000;

// The web page each Help menu command opens.
int WebPageOf(int command)
{
    switch (command) {
    case ID_HELP_SUPPORT_PAGE:
        return IDS_WEB_SUPPORT_PAGE;
    case ID_HELP_DOWNLOAD_DEMOS:
        return IDS_WEB_DOWNLOAD_CENTRE;
    case ID_HELP_HOME_PAGE:
        return IDS_WEB_HOME_PAGE;
    default:
        return IDS_WEB_ORDER_PAGE;
    }
}

// The printer of a print-to command line: a name ending in ".pdf" is a PDF file to
// write, anything else the name of an installed printer.
void SelectPrinter(QPrinter& printer, const QString& name)
{
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
    } else {
        printer.setPrinterName(name);
    }
}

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
    if (m_messageSinkInstalled)
        SetMessageSink(m_messageSink);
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
    // The calibration belongs to no job, so it may change while a command waits; the
    // windows of information and the unit converter leave the jobs alone as well.
    constexpr auto transparent = Nesting::Transparent;
    OnCommand(ID_CAMERA_CALIBRATION, [this] { OnCameraCalibration(); }, transparent);
    OnCommand(ID_SETTINGS_SAVE_PREDEFINED_LAYERS, [this] { OnSavePredefinedLayers(); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); }, transparent);
    OnCommand(ID_TIP_OF_THE_DAY, [this] { OnTipOfTheDay(); }, transparent);
    for (int help : {ID_HELP_FINDER, ID_DEFAULT_HELP, ID_HELP, ID_CONTEXT_HELP})
        OnCommand(help, [this] { OnHelpTopics(); }, transparent);
    OnCommand(ID_HELP_TUTORIALS, [this] { OnTutorials(); }, transparent);
    for (int page : {ID_HELP_SUPPORT_PAGE, ID_HELP_DOWNLOAD_DEMOS, ID_HELP_HOME_PAGE, ID_HELP_ORDER_ONLINE})
        OnCommand(page, [this, page] { OpenWebPage(WebPageOf(page)); }, transparent);
    OnCommand(ID_HELP_CHECK_FOR_UPDATES, [this] { OnCheckForUpdates(); }, transparent);
    OnCommand(ID_TOOLS_UNIT_CONVERSION, [this] { OnUnitConversion(); }, transparent);
    OnCommand(ID_NC_OPTIONS, [this] { OnNcOptions(); }, transparent);
}

bool CKestrovaApp::InitInstance(const QStringList& arguments)
{
    // The profile lives under the maker's name.
    QCoreApplication::setOrganizationName(QStringLiteral("Tamberu"));
    QCoreApplication::setApplicationName(LoadString(IDS_APP_TITLE));
    // Every message box first closes the splash window (without a sink no box shows).
    m_messageSink = SetMessageSink(nullptr);
    m_messageSinkInstalled = true;
    if (m_messageSink) {
        SetMessageSink([this](const MessageRequest& request) { return ShowStartupAwareMessage(request); });
    }
    const CCommandLineInfo commandLine = CCommandLineInfo::Parse(arguments);
    if (!TakeHandOffLock(commandLine))
        return false;
    LoadLanguagePack();
    LoadUnitSettings();
    // Undo snapshots that a crashed run left behind.
    RemoveLeftoverSnapshotFolders();
    CSplashWnd::EnableSplashScreen(commandLine.showSplash);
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

    switch (commandLine.shellCommand) {
    case CCommandLineInfo::ShellCommand::FileOpen:
        if (!OpenDocumentFile(commandLine.fileName))
            return false;
        break;
    case CCommandLineInfo::ShellCommand::FilePrint:
    case CCommandLineInfo::ShellCommand::FilePrintTo: {
        // Printing from the command line prints and ends without showing the window. A
        // script may have started it, with nobody to close a message box: messages go to
        // the standard error stream, and a failure gives a non-zero exit code.
        const MessageSink boxes = SetMessageSink(nullptr);
        QPrinter named(QPrinter::HighResolution);
        const bool printTo = commandLine.shellCommand == CCommandLineInfo::ShellCommand::FilePrintTo;
        if (printTo)
            SelectPrinter(named, commandLine.printerName);
        if (PrintFromCommandLine(commandLine.fileName, printTo ? named : GetAppPrinter()))
            m_startupExitCode = 0;
        SetMessageSink(boxes);
        return false;
    }
    case CCommandLineInfo::ShellCommand::FileNew:
        OnFileNew();
        break;
    }
    if (!g_appPaths.CheckInstallation())
        return false;
    // Files that a killed run was writing in the installation.
    RemoveAbandonedFiles();
    g_symbolLibrary.Load();
    if (!g_refRectLibrary.Load())
        return false;
    m_shellOpen->Listen();
    m_mainFrame->showMaximized();
    return true;
}

bool CKestrovaApp::TakeHandOffLock(const CCommandLineInfo& commandLine)
{
    // Printing runs in a process of its own.
    if (commandLine.shellCommand == CCommandLineInfo::ShellCommand::FilePrint
        || commandLine.shellCommand == CCommandLineInfo::ShellCommand::FilePrintTo)
        return true;
    m_shellOpen = std::make_unique<CShellOpenServer>([this] { return ShellOpenReadiness(); },
                                                     [this](const QString& path) { OpenFromShell(path); });
    const QString file =
        commandLine.shellCommand == CCommandLineInfo::ShellCommand::FileOpen ? commandLine.fileName : QString();
    // A program still starting (a start-up message open, say) gets the file once it is
    // ready; meanwhile a window says so.
    CHandOverWait waitWhileStarting(file);
    m_shellOpen->SetWaitWhileStarting([&waitWhileStarting] { return waitWhileStarting(); });
    const ShellOpenResult handedOver = m_shellOpen->TakeListenerLockOrHandOver(file);
    m_shellOpen->SetWaitWhileStarting({});
    if (handedOver == ShellOpenResult::NoProgram)
        return true;
    ReportHandOver(handedOver, file);
    m_startupExitCode = handedOver == ShellOpenResult::Accepted ? 0 : 1;
    return false;
}

ShellOpenResult CKestrovaApp::ShellOpenReadiness() const
{
    if (QApplication::activeModalWidget())
        return ShellOpenResult::DialogOpen;
    if (!m_mainFrame->UpdateCommand(ID_FILE_OPEN).IsEnabled())
        return ShellOpenResult::CommandWaits;
    return ShellOpenResult::Accepted;
}

bool CKestrovaApp::OpenFromShell(const QString& path)
{
    if (ShellOpenReadiness() != ShellOpenResult::Accepted)
        return false;
    CChildFrame* frame = OpenDocumentFile(path);
    if (frame == nullptr)
        return false;
    if (m_mainFrame->isMinimized())
        m_mainFrame->showMaximized();
    m_mainFrame->raise();
    m_mainFrame->activateWindow();
    return true;
}

int CKestrovaApp::ExitInstance(int exitCode)
{
    m_shellOpen.reset();
    CSplashWnd::HideSplashScreen();
    if (m_languagePackLoaded)
        UnregisterLanguagePack();
    m_languagePackLoaded = false;
    g_refRectLibrary.SaveIfModified();
    // A start that handed its file over read no list, and the running program keeps its own.
    if (m_mainFrame)
        m_recentFiles.WriteList();
    ReleaseAppPrinter();
    RemoveUndoSnapshotFolder();
    return exitCode;
}

void CKestrovaApp::LoadLanguagePack()
{
    const QString pack = g_appPaths.GetLanguageFolder();
    m_languagePackLoaded = false;
    if (!pack.isEmpty()) {
        // A pack that cannot be read or is damaged is named with the reason; the program
        // goes on with its built-in texts.
        const LanguagePackRegistration registration = RegisterLanguagePack(pack);
        if (!registration) {
            ShowRefusal(IDS_LANGUAGE_PACK_MISSING, {}, LanguagePackRefusalReason(pack, registration));
            // Without the pack's resources the program keeps the classic locale.
            std::setlocale(LC_ALL, "C");
            return;
        }
        m_languagePackLoaded = true;
    }
    // Texts, dates and character classes follow the user; numbers that any code writes
    // or reads with the C library keep the decimal point of files and other programs.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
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

bool CKestrovaApp::PrintFromCommandLine(const QString& path, QPrinter& printer)
{
    CChildFrame* frame = OpenDocumentFile(path);
    if (!frame)
        return false;
    const bool printed = frame->GetView()->Print(printer);
    frame->CloseWithoutAsking();
    return printed;
}

CKestrovaApp::ProductVersion CKestrovaApp::GetProductVersion()
{
    return ProductVersion{PROGRAM_VERSION_MAJOR, PROGRAM_VERSION_MINOR, 0, 0};
}

int CKestrovaApp::GetProgramVersion() { return PROGRAM_VERSION; }

CKestrovaDoc* CKestrovaApp::GetActiveDocument() const
{
    CChildFrame* frame = m_mainFrame ? m_mainFrame->GetActiveChild() : nullptr;
    return frame ? &frame->GetDocument() : nullptr;
}

bool CKestrovaApp::IsInchUnit() { return ::IsInchUnit(); }

bool CKestrovaApp::GetGridFontFace(QString& face) { return ::GetGridFontFace(face); }

QString CKestrovaApp::GetWebPageUrl(int stringId)
{
    return VersionedPageUrl(LoadString(stringId).trimmed(), GetProgramVersion());
}

int CKestrovaApp::ShowStartupAwareMessage(const MessageRequest& request)
{
    CSplashWnd::HideSplashScreen();
    ++m_messageBoxDepth;
    const int answer = m_messageSink(request);
    --m_messageBoxDepth;
    if (m_messageBoxDepth == 0 && m_tipWaiting && m_mainFrame) {
        m_tipWaiting = false;
        QTimer::singleShot(0, m_mainFrame.get(), [this] { ShowTipAtStartup(); });
    }
    return answer;
}

void CKestrovaApp::ShowTipAtStartup()
{
    // Closing the splash for a start-up message queues the tip, and the message box's
    // own event loop would run it on top of the message.
    if (m_messageBoxDepth > 0) {
        m_tipWaiting = true;
        return;
    }
    CTipDlg tip;
    if (tip.GetShowAtStartup())
        tip.exec();
}

void CKestrovaApp::OnAppAbout()
{
    CAboutDlg about(m_mainFrame.get());
    about.exec();
}

void CKestrovaApp::OnTipOfTheDay()
{
    CTipDlg tip(m_mainFrame.get());
    tip.exec();
}

void CKestrovaApp::OnHelpTopics()
{
    // Whatever is asked about, the help page opens at its top.
    OpenInBrowser(QUrl::fromLocalFile(g_appPaths.GetHelpFile()));
}

void CKestrovaApp::OnTutorials()
{
    const QString tutorial = g_appPaths.GetTutorialFile();
    if (QFileInfo(tutorial).isExecutable())
        QProcess::startDetached(tutorial, {}, g_appPaths.GetInstallDir());
}

void CKestrovaApp::OpenWebPage(int stringId) { OpenInBrowser(QUrl(GetWebPageUrl(stringId))); }

void CKestrovaApp::OnCheckForUpdates()
{
    constexpr int PRODUCT_CODE = 6;
    constexpr int INTERACTIVE = 1;
    CAutoUpdate update(LoadString(IDS_WEB_DOWNLOAD_CENTRE).trimmed(), m_mainFrame.get(), PRODUCT_CODE,
                       GetProgramVersion(), QString(), QString());
    update.Update(INTERACTIVE);
}

void CKestrovaApp::OnUnitConversion()
{
    CUnitConversionDlg dialog(m_mainFrame.get());
    dialog.exec();
}

void CKestrovaApp::OnNcOptions()
{
    RunAndWait(g_appPaths.GetNcProgramFile(), {QStringLiteral("SHOW_OPTIONS=1")}, NC_OPTIONS_TIMEOUT_MS);
}
