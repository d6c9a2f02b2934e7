#include "document/undomanager.h"

#include "document/jobfile.h"
#include "document/kestrovadoc.h"
#include "document/snapshotfolder.h"
#include "platform/archive.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cstring>

namespace {
const QString SNAPSHOT_TEMPLATE = QStringLiteral("ZN_XXXXXX.tmp");

void DeleteSnapshotFile(const CUndoSnapshot& entry)
{
    if (!entry.path.isEmpty())
        QFile::remove(entry.path);
}
} // namespace

CUndoManager::~CUndoManager() { Clear(); }

bool CUndoManager::TakeSnapshot(int commandIndex) { return AddSnapshot(WriteSnapshot(commandIndex)); }

bool CUndoManager::AddSnapshot(const CUndoSnapshot& entry)
{
    // What was undone cannot be redone once the document changes otherwise.
    const int dropped = m_current == NONE ? int(m_entries.size()) : m_current;
    for (int i = 0; i < dropped; ++i) {
        DeleteSnapshotFile(m_entries.front());
        m_entries.pop_front();
    }
    m_current = m_entries.empty() ? NONE : 0;
    m_undoneCount = 0;
    DropPresentState();

    if (entry.commandIndex == CUndoSnapshot::NO_SNAPSHOT)
        return false;
    m_entries.push_front(entry);
    m_current = 0;
    if (int(m_entries.size()) > MAX_ENTRIES) {
        DeleteSnapshotFile(m_entries.back());
        m_entries.pop_back();
    }
    return true;
}

bool CUndoManager::Undo()
{
    if (!CanUndo())
        return false;
    const bool firstUndo = m_undoneCount == 0;
    if (firstUndo) {
        // Without the present state Redo could not come back to it.
        m_presentState = WriteSnapshot(PRESENT_STATE);
        if (m_presentState.commandIndex == CUndoSnapshot::NO_SNAPSHOT)
            return false;
    }
    if (!RestoreSnapshot(m_entries[std::size_t(m_current)])) {
        if (firstUndo)
            DropPresentState();
        return false;
    }
    m_current = m_current + 1 < int(m_entries.size()) ? m_current + 1 : NONE;
    ++m_undoneCount;
    return true;
}

bool CUndoManager::Redo()
{
    if (!CanRedo())
        return false;
    const int newCurrent = m_current == NONE ? int(m_entries.size()) - 1 : m_current - 1;
    const CUndoSnapshot& target = m_undoneCount == 1 ? m_presentState : m_entries[std::size_t(newCurrent - 1)];
    if (!RestoreSnapshot(target))
        return false;
    m_current = newCurrent;
    if (--m_undoneCount == 0)
        DropPresentState();
    return true;
}

void CUndoManager::Clear()
{
    for (const CUndoSnapshot& entry : m_entries)
        DeleteSnapshotFile(entry);
    m_entries.clear();
    m_current = NONE;
    m_undoneCount = 0;
    DropPresentState();
}

CUndoSnapshot CUndoManager::WriteSnapshot(int commandIndex)
{
    const CUndoSnapshot snapshot = WriteSnapshotFile(commandIndex);
    if (snapshot.commandIndex != CUndoSnapshot::NO_SNAPSHOT)
        m_failureReported = false;
    return snapshot;
}

CUndoSnapshot CUndoManager::WriteSnapshotFile(int commandIndex)
{
    const QString folder = UndoSnapshotFolder();
    // The file removes itself unless it was written completely.
    QTemporaryFile file(QDir(folder).filePath(SNAPSHOT_TEMPLATE));
    if (folder.isEmpty() || !file.open()) {
        ReportSnapshotFailure(IDS_UNDO_FOLDER_UNWRITABLE);
        return {};
    }
    // The snapshot goes to the file as it is stored, never held whole.
    CArchive archive = CArchive::ForStoringTo(
        [&file](const char* bytes, qsizetype count) { return file.write(bytes, count) == count; });
    try {
        m_doc.SerializeSnapshot(archive);
    } catch (const CArchiveException&) {
        // The one thing a storing archive refuses is a list too long for its count.
        ReportSnapshotFailure(IDS_UNDO_LAYER_TOO_LARGE);
        return {};
    }
    if (!archive.Flush() || !file.flush()) {
        ReportSnapshotFailure(IDS_UNDO_FOLDER_UNWRITABLE);
        return {};
    }
    file.setAutoRemove(false);
    return {commandIndex, file.fileName()};
}

void CUndoManager::ReportSnapshotFailure(int messageId)
{
    // Once, not at every command, until a snapshot can be written again.
    if (m_failureReported)
        return;
    m_failureReported = true;
    ShowMessage(messageId, {QDir::toNativeSeparators(QDir::tempPath())});
}

bool CUndoManager::RestoreSnapshot(const CUndoSnapshot& entry)
{
    if (entry.commandIndex == CUndoSnapshot::NO_SNAPSHOT)
        return true;
    const JobFileStatus status = LoadPlainFile(entry.path, [this](CArchive& archive) {
        m_doc.SerializeSnapshot(archive);
        return JobFileStatus::ok;
    });
    if (status != JobFileStatus::ok) {
        ReportJobFileError(status, entry.path);
        return false;
    }
    m_doc.SetModifiedFlag();
    return true;
}

void CUndoManager::DiscardSnapshot(const CUndoSnapshot& entry) { DeleteSnapshotFile(entry); }

bool CUndoManager::DropUnchangedSnapshot(const CUndoSnapshot& entry)
{
    if (entry.commandIndex == CUndoSnapshot::NO_SNAPSHOT || m_entries.empty() || m_current != 0
        || m_undoneCount != 0 || m_entries.front().path != entry.path || !HoldsDocumentAsItIs(entry))
        return false;
    DeleteSnapshotFile(m_entries.front());
    m_entries.pop_front();
    m_current = m_entries.empty() ? NONE : 0;
    return true;
}

bool CUndoManager::HoldsDocumentAsItIs(const CUndoSnapshot& entry) const
{
    QFile file;
    if (OpenRegularFile(file, entry.path, NO_FILE_SIZE_LIMIT) != FileOpenStatus::ok)
        return false;
    // The document is stored piece by piece against the file, never held whole; after
    // the first difference the rest is not even read.
    QByteArray stored;
    CArchive archive = CArchive::ForStoringTo([&file, &stored](const char* bytes, qsizetype count) {
        stored.resize(count);
        return file.read(stored.data(), count) == count && std::memcmp(stored.constData(), bytes, size_t(count)) == 0;
    });
    try {
        m_doc.SerializeSnapshot(archive);
    } catch (const CArchiveException&) {
        return false;
    }
    return archive.Flush() && file.atEnd();
}

void CUndoManager::DropPresentState()
{
    DeleteSnapshotFile(m_presentState);
    m_presentState = {};
}
