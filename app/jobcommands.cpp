/*
 * The constructor registers one job window's save, close and document commands, each forwarding to
 * the frame or its document. SaveModified, DoFileSave and DoSave chain, so a Yes to the save
 * question takes the same path as Save, and Save As reaches DoSave with an empty path.
 */
#include "app/jobcommands.h"

#include "app/childframe.h"
#include "app/docstrings.h"
#include "app/kestrovaapp.h"
#include "document/filechooser.h"
#include "document/kestrovadoc.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"

CJobCommands::CJobCommands(CChildFrame& frame) : m_frame(frame)
{
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave(QString()); });
    OnCommand(ID_FILE_CLOSE, [this] { m_frame.close(); });

    // Export DXF and Generate NC code share this update, and both are enabled only while the
    // document's OnUpdateGenerateNcCode answers true.
    const auto needEntities = [this](CCmdUI& ui) { ui.Enable(Doc().OnUpdateGenerateNcCode()); };
    OnCommand(ID_FILE_PROPERTIES, [this] { Doc().OnFileProperties(); });
    OnCommand(ID_FILE_EXPORT_DXF, [this] { Doc().OnExportDxf(); });
    OnUpdate(ID_FILE_EXPORT_DXF, needEntities);
    OnCommand(ID_FILE_IMPORT_DXF, [this] {
        Doc().OnImportDxf();
        // Importing may give the job a new title, so the frame shows it again.
        m_frame.UpdateTitle();
    });
    OnCommand(ID_FILE_IMPORT_POINT_LIST, [this] { Doc().OnImportPointList(); });
    OnCommand(ID_TOOLS_GENERATE_NC_CODE, [this] { Doc().OnGenerateNcCode(); });
    OnUpdate(ID_TOOLS_GENERATE_NC_CODE, needEntities);
    OnCommand(ID_TOOLS_EDGE_DETECTION, [this] { Doc().OnEdgeDetection(); });
    OnUpdate(ID_TOOLS_EDGE_DETECTION, [this](CCmdUI& ui) { ui.Enable(Doc().OnUpdateEdgeDetection()); });
}

CKestrovaDoc& CJobCommands::Doc() const { return m_frame.GetDocument(); }

bool CJobCommands::SaveModified()
{
    if (!Doc().IsModified())
        return true;
    switch (ShowMessage(IDP_ASK_TO_SAVE, {m_frame.GetTitle()}, MessageButtons::YesNoCancel, MessageIcon::Question)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return true;
    // Cancel, or any other answer, keeps the job open.
    default:
        return false;
    }
}

bool CJobCommands::DoFileSave() { return DoSave(Doc().GetPathName()); }

bool CJobCommands::DoSave(const QString& path)
{
    QString target = path;
    if (target.isEmpty()) {
        target = AskFileToSave(FileDialogRequest{QString(), JobFileExtension(), JobFileFilter()});
        if (target.isEmpty())
            return false;
    }
    // A failed save leaves the title and the recent-file list untouched.
    if (!Doc().OnSaveDocument(target))
        return false;
    m_frame.UpdateTitle();
    if (CKestrovaApp* app = GetKestrovaApp())
        app->AddToRecentFileList(target);
    return true;
}
