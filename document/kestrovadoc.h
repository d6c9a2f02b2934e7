#pragma once

#include "document/jobinfo.h"
#include "document/partinfo.h"
#include "document/refrect.h"
#include "document/undomanager.h"
#include "entities/entity.h"
#include "entities/layer.h"
#include "geometry/box2d.h"
#include "geometry/point2d.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CArchive;
class CDeviceContext;
class CDocView;
class QDateTime;
class CSnapCollector;

// Names of the standard layers that every job has.
inline const QString PICTURE_LAYER_NAME = QStringLiteral("__Picture");
inline const QString VECTOR_LAYER_NAME = QStringLiteral("__Vector");
inline const QString TEMP_LAYER_NAME = QStringLiteral("__TempLayer");
inline const QString PART_LAYER_NAME = QStringLiteral("Part");
// The colour "Part" starts with (red), which shows on the black drawing area.
inline constexpr int PART_LAYER_COLOR = 255;

// Appends the user's predefined layers to the array, which owns them from then on.
using PredefinedLayerLoader = std::function<void(LayerList&)>;

// The document of one job: its header records, reference rectangle and layers with their
// entities, the scale of the rectified picture and the picture files in use. It is saved
// as a compound job file (the stream "Contents" holds the job archive) and, without the
// entities of the picture layer, as the undo snapshots of its own undo list.
//
// Job archive: version (word), scale x, scale y, pixel size (doubles), job record,
// reference rectangle, part record, the layers as an object array of "CLayer", then the
// number of embedded items (dword), always 0 here.
class CKestrovaDoc {
public:
    // A new job: the extents 0..1000 by 0..600, the four standard layers "__Picture",
    // "__Vector", "__TempLayer" and "Part", then the predefined user layers; no picture
    // scale (-1.0) and a pixel size of 0.1 mm.
    CKestrovaDoc();
    ~CKestrovaDoc();
    CKestrovaDoc(const CKestrovaDoc&) = delete;
    CKestrovaDoc& operator=(const CKestrovaDoc&) = delete;

    // Installs what appends the predefined user layers to every new job; answers the one
    // it replaces. Without one a new job has the standard layers only.
    static PredefinedLayerLoader SetPredefinedLayerLoader(PredefinedLayerLoader loader);

    // Files. Opening replaces the job only once the whole file has been read and keeps
    // it untouched otherwise; saving replaces the file only once it has been written
    // completely. Both show the message of a failure and answer false. A job opened
    // through a link is saved at its own name to the file that the link named when it was
    // opened; a link that names another file by then is refused.
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);
    // The file last opened or saved; empty for a new job.
    const QString& GetPathName() const { return m_pathName; }
    // The name the job's windows show: the file name of the job's file once it has been
    // opened or saved, or the title of the DXF file read into it since; empty for a new
    // job, which its window names.
    const QString& GetTitle() const { return m_title; }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // The job archive in its full form.
    void Serialize(CArchive& archive);
    // The undo form: the job archive without the entities of the picture layer. Reading
    // it keeps the picture layer's present entities.
    void SerializeSnapshot(CArchive& archive);
    // Stores what the undo form leaves out: the picture layer with its entities, as the
    // job archive stores it.
    void StorePictureLayer(CArchive& archive);
    // Either form in either direction. Reading raises CArchiveException for a damaged
    // archive (or one with embedded items) and then leaves the job as it was. After a
    // read every standard layer exists: missing ones are added.
    void SerializeJob(CArchive& archive, bool snapshot);

    // Layers in drawing order; the document owns them.
    int GetLayerCount() const { return int(m_layers.size()); }
    // index must be below the layer count.
    CLayer* GetLayer(int index) const { return m_layers[std::size_t(index)].get(); }
    const LayerList& GetLayers() const { return m_layers; }
    // The index of the first layer of exactly that name (case counts); -1 when none has it
    // (index 0 is a real layer, "__Picture").
    int FindLayer(const QString& name) const;
    CLayer* GetPictureLayer() const { return GetLayer(FindLayer(PICTURE_LAYER_NAME)); }
    CLayer* GetVectorLayer() const { return GetLayer(FindLayer(VECTOR_LAYER_NAME)); }
    CLayer* GetTempLayer() const { return GetLayer(FindLayer(TEMP_LAYER_NAME)); }
    // The layer "Part", which new views draw into first.
    int GetPartLayerIndex() const { return m_partLayerIndex; }
    // Appends the layer (the document owns it from then on); answers the new count.
    int AddLayer(std::unique_ptr<CLayer> layer);
    // Lets the function change the layer array in place (the Edit Layer dialog adds,
    // deletes and changes layers). When any layer was added, deleted or changed, that
    // becomes one undo step and the job is marked modified; true then.
    bool EditLayers(const std::function<void(LayerList&)>& edit);

    // Drawing extents in millimetres.
    const CBox2D& GetExtents() const { return m_extents; }
    // The extents of all entities of all layers; the all-zero box without entities.
    void RecalcExtents();
    // Whether every entity lies within the range of coordinates, as every door keeps
    // them; the writers check it before they write.
    bool IsWithinCoordinateRange() const;

    // Picture pixels per millimetre of the rectified picture; -1.0 until one is made.
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    void SetScaleX(double scale) { m_scaleX = scale; }
    void SetScaleY(double scale) { m_scaleY = scale; }
    // Millimetres of one pixel of the rectified picture; never set below 0.01.
    double GetPixelSize() const { return m_pixelSize; }
    void SetPixelSize(double size);
    // The tolerance with which curves are approximated: 0.2 pixel sizes.
    double GetCurveTolerance() const;
    // Makes this document's curve tolerance the one entities use (the view calls it when
    // the document's window becomes active); it is withdrawn when the document goes.
    void ActivateCurveTolerance();

    // The picture loaded into the job; setting it names the project after the file.
    const QString& GetPicturePath() const { return m_picturePath; }
    void SetPicturePath(const QString& path);
    // The rectified copy of the picture, input of edge detection.
    const QString& GetRectifiedPicturePath() const { return m_rectifiedPicturePath; }
    void SetRectifiedPicturePath(const QString& path) { m_rectifiedPicturePath = path; }

    CJobInfo& GetJobInfo() { return m_jobInfo; }
    const CJobInfo& GetJobInfo() const { return m_jobInfo; }
    CPartInfo& GetPartInfo() { return m_partInfo; }
    const CPartInfo& GetPartInfo() const { return m_partInfo; }
    CRefRect& GetRefRect() { return m_refRect; }
    const CRefRect& GetRefRect() const { return m_refRect; }

    // Views showing the document, in the order they attached; the first is null without
    // any.
    void AddView(CDocView* view);
    void RemoveView(CDocView* view);
    CDocView* GetFirstView() const;
    const std::vector<CDocView*>& GetViews() const { return m_views; }

    // This document's own undo list.
    CUndoManager& GetUndoManager() { return m_undoManager; }

    // Command states: Generate NC Code and Export DXF need an entity; edge detection a
    // picture and a rectified scale above 0.1 on both axes.
    bool OnUpdateGenerateNcCode() const;
    bool OnUpdateEdgeDetection() const;
    // File Properties: EditJobProperties.
    void OnFileProperties();
    // Asks the installed job properties editor (the General Information dialog) to edit
    // the job and part records; 1 after OK, 0 after Cancel or without an editor. OK on
    // changed records is one undo step; on the same records it leaves no trace.
    int EditJobProperties();

    // Operations on the selection of every layer, in layer order, for the selecting
    // view's tag. Those that change the drawing mark the document modified.
    void SelectAll(std::uint16_t tag, bool on);
    int GetSelectedEntities(std::uint16_t tag, EntityPtrArray* selected = nullptr) const;
    // Toggles what lies inside the window; 0 when the corners coincide.
    int SelectInWindow(std::uint16_t tag, const CPoint2D& corner, const CPoint2D& otherCorner);
    // Nothing at all happens for a zero offset.
    void MoveSelected(std::uint16_t tag, double dx, double dy);
    int DeleteSelected(std::uint16_t tag);
    // Explode in two steps, so that the command can refuse before it begins: the pieces
    // of every layer, worked out with nothing changed; then, when every layer can hold
    // its pieces (CheckRoomFor), the selected entities give way to them.
    std::vector<CLayerPieces> ExplodeSelectedPieces(std::uint16_t tag) const;
    // Whether every layer can hold its pieces; when one cannot, the user is told why.
    bool CheckRoomFor(const std::vector<CLayerPieces>& pieces) const;
    void ReplaceByPieces(std::vector<CLayerPieces> pieces);
    void ScaleSelected(std::uint16_t tag, const CPoint2D& base, double factor);
    void RotateSelected(std::uint16_t tag, double angle, const CPoint2D& centre);
    // Axis angle 0 mirrors about the x axis, 90 about the y axis.
    void MirrorSelected(std::uint16_t tag, double axisAngle);
    // Changes nothing, after the message, when a layer could not hold its pieces, and
    // then answers false.
    bool BreakSelected(std::uint16_t tag, const CPoint2D& first, const CPoint2D& second);
    void DrawLayers(CDeviceContext& dc) const;
    // Entities on all layers, internal ones included.
    int GetEntityCount() const;
    // Grows the box by the extents of every entity of the array.
    static void UnionEntityExtents(CBox2D& box, const EntityPtrArray& entities);
    // The intersection snap: offers the crossing nearest to the cursor (the last of
    // equally near ones) of the entity under the cursor on the current layer with any
    // other entity of a pickable, unlocked layer; 1 when a point was offered.
    int FindIntersectionSnap(int currentLayer, CSnapCollector& collector) const;

    // Exchange (docexchange.cpp). The On... commands ask for a file first and end when
    // the user cancels.
    void OnExportDxf();
    // Writes the layers from "Part" on, each with every entity, visible or not, as a DXF
    // drawing dated now or at the stamp. False, after a message, when the file cannot be
    // written; an existing file is then left as it was.
    bool ExportDxf(const QString& path);
    bool ExportDxf(const QString& path, const QDateTime& stamp);
    // After a successful import the job takes the title of the DXF file (its name without
    // folder and extension); the job's own file stays the same.
    void OnImportDxf();
    // ImportDxf, the job then taking the file's title as above (Import DXF File, and a DXF
    // file dropped on the window); false when nothing was added.
    bool ImportDxfFile(const QString& path);
    // Adds the outlines of the DXF file to the layer "Part" as entities, as one undo step,
    // and redraws; answers how many were added. A file that cannot be opened or
    // read as a whole DXF drawing, or whose outlines would overfill "Part" (more entities
    // than a job file stores in a layer), is reported once, adds nothing and changes
    // nothing: then the answer is empty.
    std::optional<int> ImportDxf(const QString& path);
    void OnImportPointList();
    // Adds the polyline through the points of the point-list file to the layer
    // "__TempLayer" as one undo step; false, adding nothing and without a
    // message, when the file does not exist or holds fewer than two points; with a
    // message when it cannot be read (saying why) or the polyline or the layer would be
    // more than a job file can store.
    bool ImportPointList(const QString& path);
    // Writes the NC job file "cutseq.txt" into the Temp folder from the outlines of all
    // layers and runs the NC program on it; nothing happens for a job without outlines. A
    // file that cannot be written or a program that cannot be started is reported.
    void OnGenerateNcCode();
    // Moves the selected entities so that the lower-left corner of the job's extents
    // comes onto the point.
    void ShiftGroupTo(const CPoint2D& point, std::uint16_t tag);

    // Reference points: the corners 0 to 3 of the reference rectangle picked on the
    // picture, each shown by a marker on the picture layer. Clearing a corner and setting
    // one are each an undo step.
    // 1 when the corner may be picked now: never once the rectangle is defined, not
    // without a picture (after a message), and for a corner already set only when the
    // user agrees to replace it; its marker then goes and the first view is redrawn.
    int CanPickReferencePoint(int corner);
    // Stores the corner and adds its marker; 0, without a marker, when the rectangle
    // refuses the point because the corner is already set.
    int SetReferencePoint(int corner, const CPoint2D& point);
    bool IsReferenceDefined() const { return m_refRect.IsDefined(); }
    // 0 when ask is set, the corners are out of order (top-left right of top-right, a
    // bottom corner above a top one, ...) and the user chooses to pick them again; else 1.
    int CheckReferencePointOrder(bool ask) const;

    // The picture pipeline (docpicture.cpp).
    // Rectifies the picture to the reference rectangle of that name, length along x and
    // width along y (millimetres): the rectified copy of the picture file replaces the
    // picture entity and the corner markers, at true scale, and the job takes its scale,
    // pixel size and extents and the rectangle's size, as one undo step. Nothing happens
    // without a picture entity; without a picture file, or when the picture cannot be
    // rectified, the failure is shown and the job stays as it was. True when the picture
    // was rectified.
    bool ApplyReferenceRectangle(const QString& name, double length, double width);
    // Traces the edges of the rectified picture onto "__Vector", in place of the outlines
    // an earlier detection left there, then redraws.
    void OnEdgeDetection();
    // Makes an entity on "__Vector" of each contour longer than 1 mm, in place of the
    // outlines the layer held, as one undo step when that changed the layer; the list is
    // emptied. When the layer could not hold all the new outlines, the user is told and
    // the layer keeps the old ones. Answers how many were added.
    int ReplaceEdgeOutlines(ContourList& contours);

private:
    // Empties "__Vector".
    void RemoveEdgeOutlines();
    // What a job archive holds, read completely before any of it replaces the job.
    struct JobContents;

    void InitNewJob();
    void CreateInternalLayers();
    void StoreJob(CArchive& archive, bool snapshot);
    // The snapshot form leaves the extents to ApplyJob.
    JobContents ReadJobContents(CArchive& archive, bool snapshot);
    // Takes the contents over; the snapshot form keeps the present picture-layer
    // entities.
    void ApplyJob(JobContents& contents, bool snapshot);
    // Tell the views before and after the layers are replaced or rearranged.
    void NotifyLayersChanging() const;
    void NotifyLayersChanged() const;
    // Makes the corner markers agree with the reference rectangle: one marker at the
    // point of each set corner, none for the others.
    void SyncReferenceMarkers();
    // The job's file from now on, known as path, which names file; the job takes its file
    // name as title.
    void SetPathName(const QString& path, const QString& file);

    CBox2D m_extents;
    CJobInfo m_jobInfo;
    CPartInfo m_partInfo;
    CRefRect m_refRect;
    LayerList m_layers;
    double m_scaleX = -1.0;
    double m_scaleY = -1.0;
    int m_partLayerIndex = 0;
    double m_pixelSize = 0.0;
    QString m_picturePath;
    QString m_rectifiedPicturePath;

    QString m_pathName;
    // The file that the path named, every link followed, when it was opened or saved:
    // what a save at the same path writes.
    QString m_file;
    QString m_title;
    bool m_modified = false;
    std::vector<CDocView*> m_views;
    CUndoManager m_undoManager{*this};
};

// The document whose job archive is being read or written; null at all other times.
CKestrovaDoc* GetSerializingDoc();
