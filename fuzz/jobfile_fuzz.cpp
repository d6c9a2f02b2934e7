// Job files, compound or plain, read as File Open reads them, and the same bytes read as
// an undo snapshot, as Undo reads one. A file that cannot be read is reported and leaves
// the job as it was; a job that was read can be drawn, saved and read again.

#include "fuzzsupport.h"

#include "document/kestrovadoc.h"
#include "entities/devicecontext.h"
#include "entities/entline.h"
#include "platform/archive.h"

namespace {
// A job with an entity, so that a read that changes it shows.
void AddLine(CKestrovaDoc& doc)
{
    doc.GetLayer(doc.GetPartLayerIndex())->AddEntity(std::make_unique<CEntLine>(CPoint2D(1.0, 2.0), CPoint2D(30.0, 40.0)));
    doc.RecalcExtents();
}

// Draws without a painter: every entity's drawing code, no rasterising.
void Draw(const CKestrovaDoc& doc)
{
    CDeviceContext dc;
    doc.DrawLayers(dc);
}

void ReadAgain(const QByteArray& job)
{
    CKestrovaDoc doc;
    CArchive archive = CArchive::ForLoading(job);
    doc.Serialize(archive);
}

void OpenJob(const QString& path)
{
    CKestrovaDoc doc;
    AddLine(doc);
    const QByteArray before = JobBytes(doc);
    const int messages = FuzzMessageCount();
    if (doc.OnOpenDocument(path)) {
        Draw(doc);
        ReadAgain(JobBytes(doc));
        return;
    }
    FuzzCheck(FuzzMessageCount() > messages, "a job that could not be opened was not reported");
    FuzzCheck(JobBytes(doc) == before, "a job that could not be opened changed the document");
}

void RestoreSnapshot(const QString& path)
{
    CKestrovaDoc doc;
    AddLine(doc);
    const QByteArray before = JobBytes(doc);
    if (doc.GetUndoManager().RestoreSnapshot({1, path})) {
        ReadAgain(JobBytes(doc));
        return;
    }
    FuzzCheck(JobBytes(doc) == before, "a snapshot that could not be read changed the document");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("job.prj"), data, size);
    OpenJob(path);
    RestoreSnapshot(path);
    return 0;
}
