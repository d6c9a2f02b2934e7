// The entity-list file (the clipboard file), read as Paste reads it. A damaged list
// raises CArchiveException and leaves the array as it was; a list that was read can be
// drawn, copied, written and read again.

#include "fuzzsupport.h"

#include "entities/devicecontext.h"
#include "entities/entitylist.h"
#include "entities/entline.h"
#include "platform/archive.h"

namespace {
QByteArray ListBytes(EntityList& entities)
{
    CArchive archive = CArchive::ForStoring();
    SerializeEntityList(archive, entities);
    return archive.Data();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("Temp/clp.prj"), data, size);
    EntityList entities;
    entities.push_back(std::make_unique<CEntLine>(CPoint2D(1.0, 2.0), CPoint2D(30.0, 40.0)));
    const CEntity* const present = entities.front().get();
    try {
        FuzzCheck(SerializeEntityFile(path, entities, true), "the list file could not be opened");
    } catch (const CArchiveException&) {
        FuzzCheck(entities.size() == 1 && entities.front().get() == present, "a damaged list changed the array");
        return 0;
    }
    // Paste copies what it read and places it; a copy is written as the clipboard again.
    // The drawing runs without a painter: every entity's drawing code, no rasterising.
    CDeviceContext dc;
    EntityList copies;
    for (const auto& entity : entities) {
        entity->RecalcExtents();
        entity->Draw(dc);
        if (auto copy = CloneEntity(*entity))
            copies.push_back(std::move(copy));
    }
    CArchive again = CArchive::ForLoading(ListBytes(copies));
    EntityList reread;
    SerializeEntityList(again, reread);
    FuzzCheck(reread.size() == copies.size(), "a written list read back with another count");
    return 0;
}
