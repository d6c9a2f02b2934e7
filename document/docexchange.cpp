// The document's exchange commands: DXF export and import, point-list import, Generate
// NC Code and Shift the group to a point.

#include "document/kestrovadoc.h"

#include "document/docview.h"
#include "document/exchange/dxfreader.h"
#include "document/exchange/dxfwriter.h"
#include "document/exchange/ncjob.h"
#include "document/exchange/pointlist.h"
#include "document/filechooser.h"
#include "document/programversion.h"
#include "entities/entpline.h"
#include "foundation/apppaths.h"
#include "foundation/filerefusal.h"
#include "foundation/units.h"
#include "geometry/contour2d.h"
#include "geometry/coordinaterange.h"
#include "platform/filelimits.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "resources/stringids.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

const QString DXF_FILTER = QStringLiteral("DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*|");
const QString POINT_LIST_FILTER = QStringLiteral("TXT Files (*.txt)|*.txt|All Files (*.*)|*.*|");
// This is the scale handed to the DXF reader when the document works in inches; otherwise 1.0 is
// used.
constexpr double MM_PER_INCH = 25.4;

} // namespace

void CKestrovaDoc::OnExportDxf()
{
    const QString path = AskFileToSave({LoadString(IDS_SELECT_DXF_SAVE_FOLDER), QStringLiteral("DXF"), DXF_FILTER});
    // An empty path exports nothing.
    if (!path.isEmpty())
        ExportDxf(path);
}

// This overload stamps the file with the current time; the other overload takes a given stamp.
bool CKestrovaDoc::ExportDxf(const QString& path) { return ExportDxf(path, QDateTime::currentDateTime()); }

bool CKestrovaDoc::ExportDxf(const QString& path, const QDateTime& stamp)
{
    // The range check comes before the writer is made, so a drawing beyond range produces only a
    // message and false.
    if (!IsWithinCoordinateRange()) {
        ShowMessage(IDS_DRAWING_BEYOND_RANGE, {CoordinateRangeText()});
        return false;
    }
    CDxfWriter writer(path, stamp);
    // Only layers from the part layer on are written, renumbered from 0. With a part layer index
    // of 2, layers 2, 3 and 4 are exported as 0, 1 and 2.
    for (int i = GetPartLayerIndex(); i < GetLayerCount(); ++i) {
        const CLayer& layer = *GetLayer(i);
        const int exportIndex = i - GetPartLayerIndex();
        writer.AddLayer(layer.GetName(), layer.GetProp().GetColor(), exportIndex);
        layer.WriteDxf(writer, exportIndex);
    }
    // The status from Save alone decides the result, and a failure is reported with the path.
    const FileWriteStatus written = writer.Save();
    if (written != FileWriteStatus::ok)
        ShowFileWriteFailure(IDP_FAILED_IO_ERROR_WRITE, path, written);
    return written == FileWriteStatus::ok;
}

void CKestrovaDoc::OnImportDxf()
{
    const QString path = AskFileToOpen({LoadString(IDS_SELECT_DXF_TO_LOAD), QStringLiteral("DXF"), DXF_FILTER});
    if (!path.isEmpty())
        ImportDxfFile(path);
}

bool CKestrovaDoc::ImportDxfFile(const QString& path)
{
    if (!ImportDxf(path))
        return false;
    // The title changes only after entities were added. An empty import still counts as success,
    // since 0 is a value.
    m_title = CPathName(path).GetTitle();
    return true;
}

std::optional<int> CKestrovaDoc::ImportDxf(const QString& path)
{
    // Whatever keeps the whole drawing from being read, the user learns only that the
    // file could not be used: nothing of a drawing read in part is added.
    CDxfReader reader(path, IsInchUnit() ? MM_PER_INCH : 1.0);
    if (!reader.Open() || !reader.ReadEntities()) {
        ShowMessage(IDS_CANNOT_OPEN_INPUT_FILE);
        return std::nullopt;
    }
    // A drawing that reaches beyond the range of coordinates is refused whole, with the
    // number of outlines that do: none of it is dropped without a word.
    int farOutlines = reader.GetUnusableOutlineCount();
    for (auto& contour : reader.GetContours()) {
        // Extents are renewed before the range test, so the test measures each contour's actual
        // geometry.
        contour->RecalcExtents();
        if (!IsInCoordinateRange(contour->GetExtents()))
            ++farOutlines;
    }
    // The refusal counts both outlines the reader could not use and contours beyond range.
    if (farOutlines > 0) {
        ShowMessage(IDS_DXF_BEYOND_RANGE, {path, QString::number(farOutlines), CoordinateRangeText()});
        return std::nullopt;
    }
    EntityList entities;
    for (auto& contour : reader.GetContours()) {
        // A contour for which no entity is made is dropped, so the count returned can be smaller
        // than the number of contours read.
        if (auto entity = CreateEntityFromContour(std::move(contour)))
            entities.push_back(std::move(entity));
    }
    CLayer& partLayer = *GetLayer(GetPartLayerIndex());
    // Lack of room returns without a message of its own and before any undo step is opened.
    if (!partLayer.CheckRoomFor(qint64(entities.size())))
        return std::nullopt;
    {
        // All additions fall inside one undo step, which the braces close before the view is
        // redrawn.
        const CUndoStep step(m_undoManager, ID_FILE_IMPORT_DXF);
        for (auto& entity : entities)
            partLayer.AddEntity(std::move(entity));
    }
    if (CDocView* view = GetFirstView())
        view->InvalidateAll();
    return int(entities.size());
}

void CKestrovaDoc::OnImportPointList()
{
    const QString path = AskFileToOpen({QString(), QStringLiteral("TXT"), POINT_LIST_FILTER});
    if (!path.isEmpty())
        ImportPointList(path);
}

bool CKestrovaDoc::ImportPointList(const QString& path)
{
    std::vector<CPoint2D> points;
    const FileOpenStatus opened = ReadPointList(path, points);
    // A name that leads to nothing passes silently; anything else there is refused aloud.
    if (opened != FileOpenStatus::ok && opened != FileOpenStatus::missing)
        ShowFileRefusal(IDS_POINT_LIST_NOT_IMPORTED, path, opened, MAX_POINT_LIST_FILE_SIZE);
    // Fewer than two points give no segment, so nothing is imported. A file that is missing also
    // returns false here, without a message.
    if (opened != FileOpenStatus::ok || points.size() < 2)
        return false;
    const auto far =
        std::count_if(points.begin(), points.end(), [](const CPoint2D& p) { return !IsInCoordinateRange(p); });
    if (far > 0) {
        ShowMessage(IDS_POINT_LIST_BEYOND_RANGE, {path, QString::number(far), CoordinateRangeText()});
        return false;
    }
    // The polyline could never be saved with more segments than its record counts.
    if (points.size() - 1 > std::size_t(MAX_CONTOUR_SEGMENTS)) {
        ShowMessage(IDS_POINT_LIST_TOO_LONG, {path, QString::number(points.size())});
        return false;
    }
    auto contour = std::make_unique<CContour2D>(points, false);
    // A contour with no segments, or a temporary layer without room for one more entity, is
    // refused without a message.
    if (contour->GetCount() == 0 || !GetTempLayer()->CheckRoomFor(1))
        return false;
    {
        const CUndoStep step(m_undoManager, ID_FILE_IMPORT_POINT_LIST);
        GetTempLayer()->AddEntity(std::make_unique<CEntPline>(std::move(contour)));
    }
    if (CDocView* view = GetFirstView())
        view->InvalidateAll();
    return true;
}

void CKestrovaDoc::OnGenerateNcCode()
{
    if (!IsWithinCoordinateRange()) {
        ShowMessage(IDS_DRAWING_BEYOND_RANGE, {CoordinateRangeText()});
        return;
    }
    // Extents are renewed before width and height are taken from them. With xmin -10 and xmax 40,
    // the width is 50.
    RecalcExtents();
    CutSequenceHeader header;
    header.version = PROGRAM_VERSION;
    header.title = QFileInfo(m_pathName).completeBaseName();
    header.thickness = m_partInfo.GetThickness();
    header.material = m_partInfo.GetMaterial();
    header.width = std::fabs(m_extents.xmax - m_extents.xmin);
    header.height = std::fabs(m_extents.ymax - m_extents.ymin);
    NcMoveArray extentMoves;
    MakeExtentMoves(extentMoves, header.width, header.height);
    NcMoveArray layerMoves;
    for (const auto& layer : m_layers)
        layer->GenerateNc(layerMoves);
    // When no layer yields a move, nothing is written and no program is started.
    if (layerMoves.empty())
        return;
    const QString path = g_appPaths.GetCutSequenceFile();
    const FileWriteStatus written = WriteCutSequence(path, header, layerMoves, extentMoves);
    // The moves are freed after the write whether or not it succeeded.
    FreeNcMoves(layerMoves);
    FreeNcMoves(extentMoves);
    if (written != FileWriteStatus::ok) {
        ShowFileWriteFailure(IDP_FAILED_IO_ERROR_WRITE, path, written);
        return;
    }
    const QString program = g_appPaths.GetNcProgramFile();
    // The program is started on the cut sequence file just written.
    if (!RunNcProgram(program, path))
        ShowMessage(IDS_NC_PROGRAM_NOT_STARTED, {program});
}

void CKestrovaDoc::ShiftGroupTo(const CPoint2D& point, std::uint16_t tag)
{
    // The offset is measured from the current lower left corner of the whole drawing's extents.
    // With xmin 5, ymin 3 and a target of (0, 0), the selection moves by (-5, -3). The extents are
    // then renewed to show the move.
    RecalcExtents();
    MoveSelected(tag, point.x - m_extents.xmin, point.y - m_extents.ymin);
    RecalcExtents();
}
