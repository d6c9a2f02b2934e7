// The view's picture command: Load a Picture.

#include "view/kestrovaview.h"

#include "document/busyindicator.h"
#include "document/filechooser.h"
#include "document/kestrovadoc.h"
#include "document/picture/calibrationsource.h"
#include "document/picture/cameracalibration.h"
#include "document/picture/undistortion.h"
#include "entities/entpicture.h"
#include "view/commandtable.h"

namespace {
// The zoom window shows this part of the picture's height around it.
constexpr double PICTURE_MARGIN = 0.1;

FileDialogRequest PictureFileRequest()
{
    return FileDialogRequest{
        QStringLiteral("Select the Scanned Bitmap file to be Loaded..."), QStringLiteral("jpg"),
        QStringLiteral("Jpeg Files (*.jpg;*.jpeg)|*.jpg; *.jpeg|Picture Files (*.bmp)|*.bmp|Image Files (*.gif)|*.gif|")};
}

// The file the picture is taken from: the undistorted copy of the chosen one while a
// camera calibration is loaded, else the chosen one. Empty when undistortion failed
// (it has said why).
QString PictureSource(const QString& chosen)
{
    const CCameraCalibration* calibration = GetInstalledCameraCalibration();
    if (!calibration || !calibration->IsLoaded())
        return chosen;
    return UndistortPicture(chosen);
}

} // namespace

void CKestrovaView::OnToolsLoadPicture()
{
    // The job's properties asked for first and the picture are one change of the job,
    // also when no picture follows.
    const CUndoStep step(m_doc.GetUndoManager(), CMD_LOAD_PICTURE);
    if (m_doc.EditJobProperties() == 0)
        return;
    const QString chosen = AskFileToOpen(PictureFileRequest());
    if (chosen.isEmpty())
        return;
    // The picture is read before the command begins. Reading and undistorting a
    // photograph takes seconds.
    QString path;
    std::unique_ptr<CEntPicture> picture;
    {
        const CBusyScope busy;
        path = PictureSource(chosen);
        if (!path.isEmpty())
            picture = CEntPicture::FromFile(path);
    }
    if (!picture)
        return;

    const CommandScope scope(CMD_LOAD_PICTURE);
    CBox2D window = picture->GetExtents();
    window.Inflate(PICTURE_MARGIN * window.GetHeight());
    m_doc.SetPicturePath(path);
    m_doc.GetPictureLayer()->AddEntity(std::move(picture));
    SetZoomWindow(window);
    InvalidateAll();
}

void CKestrovaView::OnUpdateToolsLoadPicture(CCmdUI& ui) const
{
    int last = 0;
    ui.Enable(m_doc.GetPictureLayer()->FindPicture(last) == 0);
}
