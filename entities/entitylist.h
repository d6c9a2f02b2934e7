#pragma once

#include "entities/entity.h"
#include "platform/filereplacement.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class CArchive;

// Entity lists are stored without class tags: each entity record follows its 16-bit
// kind code, which selects the class when the list is read.
//
// List record (no tag, no version): count (word), then per entity its kind (word) and
// its record. A list therefore holds at most 65535 entities.
inline constexpr int MAX_ENTITY_LIST_COUNT = 65535;

// The empty entity of the kind, to be filled by its Serialize; null for a kind without
// a class.
std::unique_ptr<CEntity> CreateEntity(int kind);
// An independent copy (same name, geometry, extents, layer, properties and selection);
// null for pictures.
std::unique_ptr<CEntity> CloneEntity(const CEntity& entity);

// Stores the list, or loads it and replaces the array's content with what was read. A
// kind without a class, a damaged or short record fail the load with CArchiveException
// and leave the array as it was; storing more than 65535 entities is refused the same
// way before anything is written. Loading makes owner (when given) the layer of every
// entity as it is read, while the entity is still at hand.
void SerializeEntityList(CArchive& archive, EntityList& entities, CLayer* owner = nullptr);
// Loads a list as SerializeEntityList does and answers it. When extents is given, it grows
// by each entity's extents in order (see AddEntityExtents) as the entity is read; a load
// that fails leaves it as it was.
EntityList LoadEntityList(CArchive& archive, CLayer* owner, CBox2D* extents = nullptr);
void StoreEntityList(CArchive& archive, std::span<CEntity* const> entities);

// The list as a file of its own (the clipboard file). Loading reads the whole file, which
// must be a regular file of at most MAX_CLIPBOARD_FILE_SIZE bytes; storing replaces the
// file only once the list has been written completely. False when the file cannot be read
// or written; a damaged list (or bytes after it) raises CArchiveException, and then
// entities stay as they were.
bool SerializeEntityFile(const QString& path, EntityList& entities, bool load);
// Stores the list as SerializeEntityFile does; when the file cannot be written, the
// answer says why.
FileWriteStatus StoreEntityFile(const QString& path, std::span<CEntity* const> entities);

// Select (on, tag) on every entity; answers how many calls answered true.
int SelectEntityArray(std::span<CEntity* const> entities, bool on, std::uint16_t tag);
