#include "entities/entitylist.h"

#include "entities/entarc.h"
#include "entities/entellipse.h"
#include "entities/entline.h"
#include "entities/entmarker.h"
#include "entities/entpicture.h"
#include "entities/entpline.h"
#include "entities/entpolygon.h"
#include "entities/entspline.h"
#include "entities/entsymbol.h"
#include "entities/enttext.h"
#include "platform/archive.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

// The list's count is a word.
static_assert(MAX_ENTITY_LIST_COUNT == std::numeric_limits<std::uint16_t>::max());

namespace {

EntityPtrArray Pointers(const EntityList& entities)
{
    EntityPtrArray pointers;
    for (const auto& entity : entities)
        pointers.push_back(entity.get());
    return pointers;
}

// The count, then each entity's kind and record; entities is a range of entity pointers.
template <class Entities>
void StoreEntities(CArchive& archive, const Entities& entities)
{
    if (entities.size() > std::size_t(MAX_ENTITY_LIST_COUNT))
        throw CArchiveException(CArchiveException::badData,
                                "An entity list holds at most 65535 entities, not " + std::to_string(entities.size()));
    archive << std::uint16_t(entities.size());
    // A list's entities lie scattered in memory, so each is fetched a few entities ahead
    // of its turn: otherwise storing waits on memory for every one. Every cache line of
    // the commonest entities (lines and arcs) is fetched, wherever in a line they start.
    constexpr std::size_t FETCH_AHEAD = 4;
    constexpr std::size_t FETCHED_BYTES = std::max(sizeof(CEntLine), sizeof(CEntArc));
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (i + FETCH_AHEAD < entities.size())
            FetchAhead(&*entities[i + FETCH_AHEAD], FETCHED_BYTES);
        CEntity& entity = *entities[i];
        archive << entity.GetKind();
        entity.Serialize(archive);
    }
}

// A line or an arc whose record, after the list's kind word, has the plain form, taken at
// once; null, consuming nothing, for any other record.
std::unique_ptr<CEntity> TakePlainSegment(CArchive& archive)
{
    const char* kind = archive.PeekBytes(sizeof(std::uint16_t));
    if (kind == nullptr)
        return nullptr;
    switch (CArchive::Decode<std::uint16_t>(kind)) {
    case KIND_LINE:
        return CSegmentEntity::TakePlainRecord<CEntLine, CLine2D>(archive, KIND_LINE);
    case KIND_ARC:
        return CSegmentEntity::TakePlainRecord<CEntArc, CArc2D>(archive, KIND_ARC);
    default:
        return nullptr;
    }
}

// The list's kind word and the entity's record, of any form.
std::unique_ptr<CEntity> LoadEntity(CArchive& archive)
{
    std::uint16_t kind = 0;
    archive >> kind;
    std::unique_ptr<CEntity> entity = CreateEntity(kind);
    if (entity == nullptr)
        throw CArchiveException(CArchiveException::badData,
                                "Unknown entity kind " + std::to_string(kind) + " in entity list");
    entity->Serialize(archive);
    return entity;
}

} // namespace

EntityList LoadEntityList(CArchive& archive, CLayer* owner, CBox2D* extents)
{
    std::uint16_t count = 0;
    archive >> count;
    EntityList loaded;
    // Each entity takes at least its kind word, so a damaged count reserves no more than
    // the data could hold.
    loaded.reserve(std::size_t(std::min<qint64>(count, archive.Remaining() / qint64(sizeof(std::uint16_t)))));
    // The box grows in a local: the entities' fields could be the caller's box for all the
    // compiler knows, which would be loaded and stored again for every entity.
    CBox2D box = extents != nullptr ? *extents : CBox2D();
    // Once the box is at least EPSILON wide or high (not merely inverted), joining keeps it
    // so and AddEntityExtents would always join: from then on each entity's extents are
    // joined to it without asking its size first.
    bool boxHasSize = false;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<CEntity> entity = TakePlainSegment(archive);
        if (entity == nullptr)
            entity = LoadEntity(archive);
        entity->SetLayer(owner);
        if (extents != nullptr) {
            if (boxHasSize) {
                box.Union(entity->GetExtents());
            } else {
                AddEntityExtents(box, *entity);
                boxHasSize = box.xmax - box.xmin >= EPSILON || box.ymax - box.ymin >= EPSILON;
            }
        }
        loaded.push_back(std::move(entity));
    }
    if (extents != nullptr)
        *extents = box;
    return loaded;
}

std::unique_ptr<CEntity> CreateEntity(int kind)
{
    switch (kind) {
    case KIND_MARKER:
        return std::make_unique<CEntMarker>();
    case KIND_LINE:
        return std::make_unique<CEntLine>();
    case KIND_ARC:
        return std::make_unique<CEntArc>();
    case KIND_ELLIPSE:
        return std::make_unique<CEntEllipse>();
    case KIND_TEXT:
        return std::make_unique<CEntText>();
    case KIND_POLYGON:
        return std::make_unique<CEntPolygon>();
    case KIND_PICTURE:
        return std::make_unique<CEntPicture>();
    case KIND_PLINE:
        return std::make_unique<CEntPline>();
    case KIND_SPLINE:
        return std::make_unique<CEntSpline>(CEntSpline::MODE_INTERPOLATING);
    case KIND_SYMBOL:
        return std::make_unique<CEntSymbol>();
    default:
        return nullptr;
    }
}

std::unique_ptr<CEntity> CloneEntity(const CEntity& entity) { return entity.Clone(); }

void SerializeEntityList(CArchive& archive, EntityList& entities, CLayer* owner)
{
    // A list is stored as it stands, without gathering its pointers first.
    if (archive.IsStoring())
        StoreEntities(archive, entities);
    else
        entities = LoadEntityList(archive, owner);
}

void StoreEntityList(CArchive& archive, std::span<CEntity* const> entities) { StoreEntities(archive, entities); }

bool SerializeEntityFile(const QString& path, EntityList& entities, bool load)
{
    if (!load)
        return StoreEntityFile(path, Pointers(entities)) == FileWriteStatus::ok;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, MAX_CLIPBOARD_FILE_SIZE);
    if (!bytes)
        return false;
    CArchive archive = CArchive::ForLoading(*bytes);
    EntityList read = LoadEntityList(archive, nullptr);
    // The file holds the list and nothing else: bytes after it (a file of zeros reads as
    // an empty list followed by zeros) mean the file is not what was written.
    if (archive.Remaining() != 0)
        throw CArchiveException(CArchiveException::badData, "An entity list file holds bytes after its list");
    entities = std::move(read);
    return true;
}

FileWriteStatus StoreEntityFile(const QString& path, std::span<CEntity* const> entities)
{
    // The clipboard file lies in the Temp folder that every user of the installation
    // shares: a link placed at its name is replaced, never written through.
    return ReplaceSharedScratchFileAt(path, [entities](ReplacementFile& file) {
        CArchive archive = CArchive::ForStoringTo(
            [&file](const char* bytes, qsizetype count) { return file.Write(bytes, count); });
        StoreEntityList(archive, entities);
        return archive.Flush();
    });
}

int SelectEntityArray(std::span<CEntity* const> entities, bool on, std::uint16_t tag)
{
    int count = 0;
    for (CEntity* entity : entities) {
        if (entity->Select(on, tag))
            ++count;
    }
    return count;
}
