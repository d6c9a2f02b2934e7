// Point lists, read as Import Point List reads them into the layer "__TempLayer". A file
// with fewer than two points adds nothing.

#include "fuzzsupport.h"

#include "document/kestrovadoc.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("points.txt"), data, size);
    CKestrovaDoc doc;
    const QByteArray before = JobBytes(doc);
    if (doc.ImportPointList(path)) {
        FuzzCheck(doc.GetTempLayer()->GetCount() == 1, "the import added other than one polyline");
        FuzzCheck(doc.IsModified(), "the import did not mark the job modified");
    } else {
        FuzzCheck(JobBytes(doc) == before && !doc.IsModified(), "a refused point list changed the job");
    }
    return 0;
}
