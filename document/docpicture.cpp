// The picture commands of CKestrovaDoc: rectifying the loaded picture to the reference
// rectangle, and tracing the edges of the rectified picture into polylines.

#include "document/kestrovadoc.h"

#include "document/busyindicator.h"
#include "document/docview.h"
#include "document/picture/edgedetection.h"
#include "document/picture/rectification.h"
#include "entities/entityrange.h"
#include "entities/entmarker.h"
#include "entities/entpicture.h"
#include "entities/entpline.h"
#include "foundation/picturereader.h"
#include "geometry/contour2d.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"

namespace {
// Traced chains of this length or shorter, in millimetres, become no entity.
constexpr double MIN_EDGE_ENTITY_LENGTH = 1.0;
} // namespace

bool CKestrovaDoc::ApplyReferenceRectangle(const QString& name, double length, double width)
{
    CLayer& layer = *GetPictureLayer();
    int pictureIndex = 0;
    if (layer.FindPicture(pictureIndex) == 0)
        return false;
    if (m_picturePath.isEmpty()) {
        ShowMessage(IDS_RELOAD_AND_SET_REFERENCE);
        return false;
    }
    const auto& oldPicture = static_cast<const CEntPicture&>(*layer.GetEntity(pictureIndex));
    std::array<CPoint2D, CRefRect::CORNER_COUNT> corners;
    for (int corner = 0; corner < CRefRect::CORNER_COUNT; ++corner)
        corners[std::size_t(corner)] = m_refRect.GetPoint(corner);
    // Everything that can fail comes first, so that a failure leaves the job as it was.
    // The corners were picked on the photograph as loaded, one unit a pixel, and the
    // rectification starts from the photograph itself: the picture on "__Picture" may be
    // an earlier rectification of it that Undo left there.
    const QSize photograph = CPictureReader(m_picturePath).StatedSize();
    if (!photograph.isValid()) {
        ShowMessage(IDS_PICTURE_UNREADABLE, {m_picturePath}, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    ReferenceRectification result;
    if (!RectifyToReference(m_picturePath, corners, photograph.width(), photograph.height(), length, width, result))
        return false;
    std::unique_ptr<CEntPicture> picture = CEntPicture::FromFile(result.rectifiedPath);
    if (!picture)
        return false;
    picture->SetWidth(result.pictureWidth);
    picture->SetHeight(result.pictureHeight);
    picture->RecalcExtents();
    // A tiny rectangle in a large photograph gives a picture of many kilometres: it, and
    // the outlines traced on it, would lie beyond the range of coordinates.
    if (!IsEntityInCoordinateRange(*picture)) {
        ShowMessage(IDS_RESULT_BEYOND_RANGE, {CoordinateRangeText()});
        return false;
    }

    const CUndoStep step(m_undoManager, ID_REFERENCES_SET_RECTANGLE_SIZE);
    // The rectified picture replaces the picture and the corner markers picked on it.
    std::vector<const CEntity*> replaced{&oldPicture};
    for (const auto& entity : layer.GetEntities()) {
        if (entity->GetKind() == KIND_MARKER)
            replaced.push_back(entity.get());
    }
    for (const CEntity* entity : replaced)
        layer.RemoveEntity(entity);
    layer.AddEntity(std::move(picture));

    m_rectifiedPicturePath = result.rectifiedPath;
    m_extents = result.extents;
    m_refRect.SetSize(name, length, width);
    m_scaleX = result.scaleX;
    m_scaleY = result.scaleY;
    SetPixelSize(result.pixelSize);
    return true;
}

void CKestrovaDoc::OnEdgeDetection()
{
    {
        const CBusyScope busy;
        ContourList contours;
        if (DetectEdges(m_rectifiedPicturePath, contours, m_scaleX, m_scaleY))
            ReplaceEdgeOutlines(contours);
    }
    if (CDocView* view = GetFirstView())
        view->InvalidateAll();
}

void CKestrovaDoc::RemoveEdgeOutlines()
{
    CLayer& layer = *GetVectorLayer();
    while (layer.GetCount() > 0)
        layer.RemoveEntity(layer.GetEntity(layer.GetCount() - 1));
}

int CKestrovaDoc::ReplaceEdgeOutlines(ContourList& contours)
{
    EntityList outlines;
    for (auto& contour : contours) {
        if (contour->GetLength() <= MIN_EDGE_ENTITY_LENGTH)
            continue;
        if (std::unique_ptr<CEntity> entity = CreateEntityFromContour(std::move(contour)))
            outlines.push_back(std::move(entity));
    }
    contours.clear();
    // A new detection replaces the outlines of an earlier one instead of doubling them,
    // and only when the layer can hold all the new ones.
    CLayer& layer = *GetVectorLayer();
    if (!layer.CheckRoomFor(qint64(outlines.size()) - layer.GetCount()))
        return 0;
    const CUndoStep step(m_undoManager, ID_TOOLS_EDGE_DETECTION);
    RemoveEdgeOutlines();
    const int added = int(outlines.size());
    for (auto& outline : outlines)
        layer.AddEntity(std::move(outline));
    return added;
}
