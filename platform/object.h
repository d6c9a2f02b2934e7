#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CArchive;
class CObject;

// A class that can be written into an archive with a class tag and created again by
// name when the archive is read. Each serialisable class owns one static record;
// records enter the registry when they are constructed.
struct CRuntimeClass {
    CRuntimeClass(const char* className, std::uint16_t schema, CObject* (*create)());

    const char* name;
    std::uint16_t schema;
    CObject* (*create)();

    // The registered class of that name, or null.
    static const CRuntimeClass* Find(const std::string& className);
};

// Base of every object that the archive can write with a class tag.
class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const = 0;
    virtual void Serialize(CArchive& archive) = 0;
};

// Declares the runtime-class record of a serialisable class; the matching
// IMPLEMENT_SERIAL goes into the class's source file.
#define DECLARE_SERIAL(ClassName)                                            \
public:                                                                      \
    static const CRuntimeClass runtimeClass;                                 \
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; } \
    static CObject* CreateObject();

#define IMPLEMENT_SERIAL(ClassName, schemaNumber)                            \
    CObject* ClassName::CreateObject() { return new ClassName; }             \
    const CRuntimeClass ClassName::runtimeClass(#ClassName, schemaNumber, &ClassName::CreateObject);
