// DXF import, as Import DXF reads a file into the layer "Part". A file that cannot be
// read is reported and adds nothing.

#include "fuzzsupport.h"

#include "document/kestrovadoc.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("input.dxf"), data, size);
    CKestrovaDoc doc;
    const QByteArray before = JobBytes(doc);
    const int messages = FuzzMessageCount();
    const std::optional<int> added = doc.ImportDxf(path);
    if (!added) {
        FuzzCheck(FuzzMessageCount() == messages + 1 && JobBytes(doc) == before && !doc.IsModified(),
                  "a DXF file that could not be read changed the job or was not reported once");
    } else {
        FuzzCheck(FuzzMessageCount() == messages, "a DXF file that was read was reported");
        FuzzCheck(*added == doc.GetLayer(doc.GetPartLayerIndex())->GetCount(), "the import added other entities");
    }
    return 0;
}
