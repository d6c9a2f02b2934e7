/*
 * Registers runtime-class records by name as they are constructed, and finds them again by name.
 */
#include "platform/object.h"

#include <map>

namespace {
// A function-local static is built on first use, so records constructed during static
// initialisation in any file find it ready.
std::map<std::string, const CRuntimeClass*>& Registry()
{
    static std::map<std::string, const CRuntimeClass*> registry;
    return registry;
}
} // namespace

CRuntimeClass::CRuntimeClass(const char* className, std::uint16_t classSchema, CObject* (*creator)())
    : name(className), schema(classSchema), create(creator)
{
    Registry()[className] = this;
}

const CRuntimeClass* CRuntimeClass::Find(const std::string& className)
{
    const auto found = Registry().find(className);
    return found == Registry().end() ? nullptr : found->second;
}
