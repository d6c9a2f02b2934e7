#include "document/kestrovadoc.h"

#include "document/docview.h"
#include "document/jobfile.h"
#include "document/jobpropertieseditor.h"
#include "document/programversion.h"
#include "entities/curvetolerance.h"
#include "entities/entityrange.h"
#include "foundation/apppaths.h"
#include "foundation/tolerance.h"
#include "platform/archive.h"
#include "platform/filelinks.h"
#include "platform/messages.h"
#include "resources/commandids.h"
#include "resources/stringids.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {
constexpr double NEW_JOB_PIXEL_SIZE = 0.1;
constexpr double MIN_PIXEL_SIZE = 0.01;
constexpr double CURVE_TOLERANCE_PER_PIXEL = 0.2;
// Edge detection needs a rectified picture of more than this many pixels per millimetre.
constexpr double MIN_EDGE_DETECTION_SCALE = 0.1;
constexpr CBox2D NEW_JOB_EXTENTS(0.0, 0.0, 1000.0, 600.0);
constexpr std::uint32_t NO_EMBEDDED_ITEMS = 0;

// One of the layers every job has, as a new job creates it.
struct StandardLayer {
    const QString& name;
    const char* remarks;
    bool pickable;
    bool locked;
    bool internal;
    int transparency;
    int color;
};

const std::array<StandardLayer, 4> STANDARD_LAYERS{{
    {PICTURE_LAYER_NAME, "__Picture", false, true, false, 50, 0},
    {VECTOR_LAYER_NAME, "__Vector", false, false, false, 0, 65535},
    {TEMP_LAYER_NAME, "This is the internal temp layer", true, false, true, 0, 0},
    {PART_LAYER_NAME, "Part Outer Profile", true, false, false, 100, PART_LAYER_COLOR},
}};
// The rows before "Part" are the layers the program itself fills (CreateInternalLayers).
constexpr std::size_t INTERNAL_LAYER_COUNT = 3;

std::unique_ptr<CLayer> MakeStandardLayer(const StandardLayer& row)
{
    auto layer = std::make_unique<CLayer>(row.name, QString::fromLatin1(row.remarks), row.transparency, row.color,
                                          0, 0, row.internal);
    layer->SetPickable(row.pickable);
    layer->SetLocked(row.locked);
    return layer;
}

// The index of the first layer of exactly that name; -1 when none has it.
int IndexOfLayer(const LayerList& layers, const QString& name)
{
    const auto found = std::find_if(layers.begin(), layers.end(),
                                    [&](const auto& layer) { return layer->GetName() == name; });
    return found == layers.end() ? -1 : int(found - layers.begin());
}

// The standard layers are reached by name, so a job must have every one of them: a file
// that lacks one gets it.
void EnsureStandardLayers(LayerList& layers)
{
    for (const StandardLayer& row : STANDARD_LAYERS) {
        if (IndexOfLayer(layers, row.name) < 0)
            layers.push_back(MakeStandardLayer(row));
    }
}

// Hands every entity of the layer over to the other layer, in order.
void MoveEntities(CLayer& from, CLayer& to)
{
    while (from.GetCount() > 0)
        to.AddEntity(from.RemoveEntity(from.GetEntity(0)));
}

// Keeps the entities of the picture layer out of an archive being written, and puts them
// back afterwards whatever happens.
class PictureEntitiesAside {
public:
    explicit PictureEntitiesAside(CLayer& layer) : m_layer(layer) { MoveEntities(m_layer, m_aside); }
    ~PictureEntitiesAside() { MoveEntities(m_aside, m_layer); }
    PictureEntitiesAside(const PictureEntitiesAside&) = delete;
    PictureEntitiesAside& operator=(const PictureEntitiesAside&) = delete;

private:
    CLayer& m_layer;
    CLayer m_aside;
};

CKestrovaDoc* g_serializingDoc = nullptr;
CKestrovaDoc* g_toleranceDoc = nullptr;

PredefinedLayerLoader& LayerLoader()
{
    static PredefinedLayerLoader loader;
    return loader;
}

// Makes the document the one GetSerializingDoc answers while an archive runs.
class SerializingScope {
public:
    explicit SerializingScope(CKestrovaDoc* doc) : m_previous(std::exchange(g_serializingDoc, doc)) {}
    ~SerializingScope() { g_serializingDoc = m_previous; }
    SerializingScope(const SerializingScope&) = delete;
    SerializingScope& operator=(const SerializingScope&) = delete;

private:
    CKestrovaDoc* m_previous;
};
} // namespace

struct CKestrovaDoc::JobContents {
    double scaleX = 0.0;
    double scaleY = 0.0;
    double pixelSize = 0.0;
    CJobInfo jobInfo;
    CRefRect refRect;
    CPartInfo partInfo;
    LayerList layers;
    std::uint32_t embeddedItems = 0;
    // Of the entities read, worked out as each layer was read, while its entities were
    // still at hand; not for a snapshot, whose picture layer changes afterwards.
    CBox2D extents;
};

CKestrovaDoc* GetSerializingDoc() { return g_serializingDoc; }

CKestrovaDoc::CKestrovaDoc()
{
    InitNewJob();
    SetPixelSize(NEW_JOB_PIXEL_SIZE);
}

CKestrovaDoc::~CKestrovaDoc()
{
    if (g_toleranceDoc == this) {
        SetCurveToleranceSource({});
        g_toleranceDoc = nullptr;
    }
    // Layers are read and made first to last; their entities go back newest first.
    ClearNewestFirst(m_layers);
}

PredefinedLayerLoader CKestrovaDoc::SetPredefinedLayerLoader(PredefinedLayerLoader loader)
{
    return std::exchange(LayerLoader(), std::move(loader));
}

void CKestrovaDoc::InitNewJob()
{
    m_extents = NEW_JOB_EXTENTS;
    CreateInternalLayers();
    m_partLayerIndex = AddLayer(MakeStandardLayer(STANDARD_LAYERS[INTERNAL_LAYER_COUNT])) - 1;
    if (LayerLoader())
        LayerLoader()(m_layers);
}

void CKestrovaDoc::CreateInternalLayers()
{
    for (std::size_t i = 0; i < INTERNAL_LAYER_COUNT; ++i)
        AddLayer(MakeStandardLayer(STANDARD_LAYERS[i]));
}

bool CKestrovaDoc::OnOpenDocument(const QString& path)
{
    // The job read is the file that the path names now, and the one it is saved to.
    const QString file = FileNamedBy(path);
    const JobFileStatus status = LoadJobFile(file.isEmpty() ? path : file, [this](CArchive& archive) {
        JobContents contents = ReadJobContents(archive, false);
        if (contents.embeddedItems != NO_EMBEDDED_ITEMS)
            return JobFileStatus::embeddedItems;
        if (!AreLayersInCoordinateRange(contents.layers))
            return JobFileStatus::beyondRange;
        ApplyJob(contents, false);
        return JobFileStatus::ok;
    });
    if (status != JobFileStatus::ok) {
        ReportJobFileError(status, path);
        return false;
    }
    // Snapshots of what the document held before cannot apply to the job just read.
    m_undoManager.Clear();
    SetPathName(path, file);
    SetModifiedFlag(false);
    return true;
}

bool CKestrovaDoc::OnSaveDocument(const QString& path)
{
    const QString file = FileNamedBy(path);
    // Saved at its own name, the job goes to the file it was read from, never to another
    // that a link there names by now (which may be anybody's).
    if (path == m_pathName && !m_file.isEmpty() && !file.isEmpty() && file != m_file) {
        ShowMessage(IDS_JOB_LINK_NAMES_ANOTHER_FILE, {path, m_file}, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    const QString target = file.isEmpty() || path != m_pathName ? path : file;
    const JobFileWrite write = WriteJobFile(target, [this](CArchive& archive) { StoreJob(archive, false); });
    if (write.status != JobFileStatus::ok) {
        ReportJobFileError(write.status, path, write.written);
        return false;
    }
    SetPathName(path, FileNamedBy(path));
    SetModifiedFlag(false);
    return true;
}

void CKestrovaDoc::SetPathName(const QString& path, const QString& file)
{
    m_pathName = path;
    m_file = file;
    m_title = CPathName(path).GetFileName();
}

void CKestrovaDoc::Serialize(CArchive& archive) { SerializeJob(archive, false); }

void CKestrovaDoc::SerializeSnapshot(CArchive& archive) { SerializeJob(archive, true); }

void CKestrovaDoc::StorePictureLayer(CArchive& archive)
{
    SerializingScope scope(this);
    archive.WriteObject(GetPictureLayer());
}

void CKestrovaDoc::SerializeJob(CArchive& archive, bool snapshot)
{
    if (archive.IsStoring()) {
        StoreJob(archive, snapshot);
        return;
    }
    JobContents contents = ReadJobContents(archive, snapshot);
    if (contents.embeddedItems != NO_EMBEDDED_ITEMS)
        throw CArchiveException(CArchiveException::badClass, "The job holds embedded objects");
    ApplyJob(contents, snapshot);
}

void CKestrovaDoc::StoreJob(CArchive& archive, bool snapshot)
{
    SerializingScope scope(this);
    std::optional<PictureEntitiesAside> aside;
    if (snapshot)
        aside.emplace(*GetPictureLayer());
    archive << std::uint16_t(PROGRAM_VERSION) << m_scaleX << m_scaleY << m_pixelSize;
    m_jobInfo.Serialize(archive);
    m_refRect.Serialize(archive);
    m_partInfo.Serialize(archive);
    archive.WriteCount(std::uint32_t(m_layers.size()));
    for (const auto& layer : m_layers)
        archive.WriteObject(layer.get());
    archive << NO_EMBEDDED_ITEMS;
}

CKestrovaDoc::JobContents CKestrovaDoc::ReadJobContents(CArchive& archive, bool snapshot)
{
    SerializingScope scope(this);
    JobContents contents;
    std::uint16_t version = 0; // not consulted: every version reads alike
    archive >> version >> contents.scaleX >> contents.scaleY >> contents.pixelSize;
    // Every job stores its texts as UTF-16 strings, the first one right here: data that do
    // not go on so (a run of zero bytes reads as an empty job otherwise) are no job.
    if (!archive.NextIsWideString())
        throw CArchiveException(CArchiveException::badData, "The data do not start as a job archive");
    contents.jobInfo.Serialize(archive);
    contents.refRect.Serialize(archive);
    contents.partInfo.Serialize(archive);
    const std::uint32_t layerCount = archive.ReadCount();
    for (std::uint32_t i = 0; i < layerCount; ++i) {
        if (!archive.ReadObjectTag(CLayer::runtimeClass))
            throw CArchiveException(CArchiveException::badData, "A job layer is missing");
        // A job's extents grow while each entity is loaded; a snapshot's are worked out
        // once its picture entities are back.
        auto layer = std::make_unique<CLayer>();
        layer->Load(archive, snapshot ? nullptr : &contents.extents);
        contents.layers.push_back(std::move(layer));
    }
    archive >> contents.embeddedItems;
    EnsureStandardLayers(contents.layers);
    return contents;
}

void CKestrovaDoc::ApplyJob(JobContents& contents, bool snapshot)
{
    if (snapshot) {
        CLayer& picture = *contents.layers[std::size_t(IndexOfLayer(contents.layers, PICTURE_LAYER_NAME))];
        MoveEntities(*GetPictureLayer(), picture);
    } else {
        m_picturePath.clear();
        m_rectifiedPicturePath.clear();
    }
    m_scaleX = contents.scaleX;
    m_scaleY = contents.scaleY;
    m_pixelSize = contents.pixelSize;
    m_jobInfo = contents.jobInfo;
    m_refRect = contents.refRect;
    m_partInfo = contents.partInfo;
    NotifyLayersChanging();
    ClearNewestFirst(m_layers);
    m_layers = std::move(contents.layers);
    m_partLayerIndex = IndexOfLayer(m_layers, PART_LAYER_NAME);
    NotifyLayersChanged();
    if (snapshot) {
        // The markers stay while the rectangle goes back to the snapshot's corners.
        SyncReferenceMarkers();
        // The picture entities and the markers changed after the layers were read.
        RecalcExtents();
    } else {
        m_extents = contents.extents;
    }
}

int CKestrovaDoc::FindLayer(const QString& name) const { return IndexOfLayer(m_layers, name); }

int CKestrovaDoc::AddLayer(std::unique_ptr<CLayer> layer)
{
    m_layers.push_back(std::move(layer));
    return GetLayerCount();
}

void CKestrovaDoc::RecalcExtents()
{
    CBox2D extents;
    for (const auto& layer : m_layers)
        AddEntityArrayExtents(extents, layer->GetEntities());
    m_extents = extents;
}

void CKestrovaDoc::SetPixelSize(double size) { m_pixelSize = std::max(size, MIN_PIXEL_SIZE); }

double CKestrovaDoc::GetCurveTolerance() const { return m_pixelSize * CURVE_TOLERANCE_PER_PIXEL; }

void CKestrovaDoc::ActivateCurveTolerance()
{
    g_toleranceDoc = this;
    SetCurveToleranceSource([] { return g_toleranceDoc->GetCurveTolerance(); });
}

void CKestrovaDoc::SetPicturePath(const QString& path)
{
    m_picturePath = path;
    m_jobInfo.SetProjectName(CPathName(path).GetTitle());
}

void CKestrovaDoc::AddView(CDocView* view) { m_views.push_back(view); }

void CKestrovaDoc::RemoveView(CDocView* view)
{
    std::erase(m_views, view);
    m_undoManager.ForgetView(view);
}

void CKestrovaDoc::NotifyLayersChanging() const
{
    for (CDocView* view : m_views)
        view->OnLayersChanging();
}

void CKestrovaDoc::NotifyLayersChanged() const
{
    for (CDocView* view : m_views)
        view->OnLayersChanged();
}

CDocView* CKestrovaDoc::GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }

bool CKestrovaDoc::OnUpdateGenerateNcCode() const { return GetEntityCount() != 0; }

bool CKestrovaDoc::OnUpdateEdgeDetection() const
{
    return !m_picturePath.isEmpty() && m_scaleX > MIN_EDGE_DETECTION_SCALE && m_scaleY > MIN_EDGE_DETECTION_SCALE;
}

void CKestrovaDoc::OnFileProperties() { EditJobProperties(); }

int CKestrovaDoc::EditJobProperties()
{
    // The editor works on copies, so that Cancel leaves the records as they were.
    CJobInfo job = m_jobInfo;
    CPartInfo part = m_partInfo;
    if (!AskToEditJobProperties(job, part))
        return 0;
    const CUndoStep step(m_undoManager, ID_FILE_PROPERTIES);
    m_jobInfo = std::move(job);
    m_partInfo = std::move(part);
    return 1;
}
