#include "document/undomanager.h"

#include "document/docview.h"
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

#include <algorithm>
#include <cstring>

namespace {
const QString SNAPSHOT_TEMPLATE = QStringLiteral("ZN_XXXXXX.tmp");

void DeleteSnapshotFile(const CUndoSnapshot& entry)
{
    if (!entry.path.isEmpty())
        QFile::remove(entry.path);
}

std::vector<int> EntityCounts(const CKestrovaDoc& doc)
{
    std::vector<int> counts;
    counts.reserve(std::size_t(doc.GetLayerCount()));
    for (const auto& layer : doc.GetLayers())
        counts.push_back(layer->GetCount());
    return counts;
}

// Whether the file's next count bytes are these, read through the buffer a piece at a
// time.
bool NextBytesAre(QFile& file, std::vector<char>& buffer, const char* bytes, qsizetype count)
{
    for (qsizetype done = 0; done < count;) {
        const qsizetype piece = std::min(count - done, qsizetype(buffer.size()));
        if (file.read(buffer.data(), piece) != piece
            || std::memcmp(buffer.data(), bytes + done, std::size_t(piece)) != 0)
            return false;
        done += piece;
    }
    return true;
}

// Whether the blocks hold the bytes of those kept aside before. The very buffer kept aside
// needs no look at its bytes: a shared buffer is never changed in place (a change makes
// the changed copy its own), and one still kept cannot be freed for another to take its
// place.
bool SameBytes(const std::vector<QByteArray>& before, const std::vector<QByteArray>& now)
{
    return std::equal(before.begin(), before.end(), now.begin(), now.end(),
                      [](const QByteArray& was, const QByteArray& is) {
                          return (was.constData() == is.constData() && was.size() == is.size()) || was == is;
                      });
}
} // namespace

const CUndoManager::FileForm CUndoManager::SNAPSHOT_FORMS[1] = {{&CKestrovaDoc::SerializeSnapshot, false}};
const CUndoManager::FileForm CUndoManager::OPEN_STEP_FORMS[2] = {{&CKestrovaDoc::SerializeSnapshot, false},
                                                                 {&CKestrovaDoc::StorePictureLayer, true}};

CUndoManager::~CUndoManager()
{
    // The document goes with its change still open: nothing is left to decide.
    if (m_openStep != nullptr) {
        DeleteSnapshotFile(m_openStep->m_snapshot);
        m_openStep->m_manager = nullptr;
    }
    Clear();
}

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
    KeepLayerChoicesMade(m_entries.front().layerChoices);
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
    const CUndoSnapshot& undone = m_entries[std::size_t(m_current)];
    if (!RestoreSnapshot(undone)) {
        if (firstUndo)
            DropPresentState();
        return false;
    }
    GiveBackLayers(undone.layerChoices, &CLayerChoice::before);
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
    // The entry of the step redone holds the choices it made.
    GiveBackLayers(m_entries[std::size_t(newCurrent)].layerChoices, &CLayerChoice::after);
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
    FileParts parts;
    return WriteSnapshotFile(commandIndex, SNAPSHOT_FORMS, parts);
}

CUndoSnapshot CUndoManager::WriteSnapshotFile(int commandIndex, std::span<const FileForm> forms, FileParts& parts)
{
    const QString folder = UndoSnapshotFolder();
    // The file removes itself unless it was written completely.
    QTemporaryFile file(QDir(folder).filePath(SNAPSHOT_TEMPLATE));
    if (folder.isEmpty() || !file.open()) {
        ReportSnapshotFailure(IDS_UNDO_FOLDER_UNWRITABLE);
        return {};
    }
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (!StoreInto(file, forms[i], parts.bytesAside))
            return {};
        if (i == 0)
            parts.firstFormSize = file.pos();
    }
    m_failureReported = false;
    file.setAutoRemove(false);
    return {commandIndex, file.fileName(), CurrentLayers()};
}

bool CUndoManager::StoreInto(QFileDevice& file, const FileForm& form, std::vector<QByteArray>& bytesAside)
{
    // The document goes to the file as it is stored, never held whole.
    CArchive archive = CArchive::ForStoringTo(
        [&file](const char* bytes, qsizetype count) { return file.write(bytes, count) == count; });
    if (form.bytesAside)
        archive.PutBytesAside(bytesAside);
    try {
        (m_doc.*form.store)(archive);
    } catch (const CArchiveException&) {
        // The one thing a storing archive refuses is a list too long for its count.
        ReportSnapshotFailure(IDS_UNDO_LAYER_TOO_LARGE);
        return false;
    }
    if (!archive.Flush() || !file.flush()) {
        ReportSnapshotFailure(IDS_UNDO_FOLDER_UNWRITABLE);
        return false;
    }
    return true;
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

bool CUndoManager::HoldsDocumentAsItIs(const QString& path, std::span<const FileForm> forms,
                                       const std::vector<QByteArray>& bytesAside) const
{
    QFile file;
    if (OpenRegularFile(file, path, NO_FILE_SIZE_LIMIT) != FileOpenStatus::ok)
        return false;
    // The document is stored piece by piece against the file, read into one buffer, never
    // held whole; after the first difference the rest is not even read.
    std::vector<char>& stored = m_compareBuffer;
    stored.resize(static_cast<std::size_t>(CArchive::WRITE_PIECE));
    std::vector<QByteArray> bytesNow;
    for (const FileForm& form : forms) {
        CArchive archive = CArchive::ForStoringTo([&file, &stored](const char* bytes, qsizetype count) {
            return NextBytesAre(file, stored, bytes, count);
        });
        if (form.bytesAside)
            archive.PutBytesAside(bytesNow);
        try {
            (m_doc.*form.store)(archive);
        } catch (const CArchiveException&) {
            return false;
        }
        if (!archive.Flush())
            return false;
    }
    return file.atEnd() && SameBytes(bytesAside, bytesNow);
}

void CUndoManager::OpenStep(CUndoStep& step, int commandIndex)
{
    // A change inside another one of this document is part of it.
    if (m_openStep != nullptr)
        return;
    m_openStep = &step;
    step.m_manager = this;
    step.m_wasModified = m_doc.IsModified();
    step.m_entityCounts = EntityCounts(m_doc);
    step.m_snapshot = WriteSnapshotFile(commandIndex, OPEN_STEP_FORMS, step.m_parts);
}

void CUndoManager::CloseStep(const CUndoStep& step)
{
    m_openStep = nullptr;
    const CUndoSnapshot& snapshot = step.m_snapshot;
    const bool written = snapshot.commandIndex != CUndoSnapshot::NO_SNAPSHOT;
    const bool unchanged = written && EntityCounts(m_doc) == step.m_entityCounts
                           && HoldsDocumentAsItIs(snapshot.path, OPEN_STEP_FORMS, step.m_parts.bytesAside);
    if (unchanged) {
        DeleteSnapshotFile(snapshot);
        m_doc.SetModifiedFlag(step.m_wasModified);
        return;
    }
    // The undo step's file is the snapshot alone.
    CUndoSnapshot entry = snapshot;
    if (written && !QFile::resize(entry.path, step.m_parts.firstFormSize)) {
        DeleteSnapshotFile(entry);
        entry = {};
    }
    AddSnapshot(entry);
    m_doc.SetModifiedFlag();
}

void CUndoManager::ForgetView(const CDocView* view)
{
    const auto forget = [view](CUndoSnapshot& entry) {
        std::erase_if(entry.layerChoices, [view](const CLayerChoice& choice) { return choice.view == view; });
    };
    std::for_each(m_entries.begin(), m_entries.end(), forget);
    forget(m_presentState);
    if (m_openStep != nullptr)
        forget(m_openStep->m_snapshot);
}

std::vector<CLayerChoice> CUndoManager::CurrentLayers() const
{
    std::vector<CLayerChoice> choices;
    for (const CDocView* view : m_doc.GetViews()) {
        const int current = view->GetCurrentLayerIndex();
        choices.push_back({view, current, current});
    }
    return choices;
}

void CUndoManager::KeepLayerChoicesMade(std::vector<CLayerChoice>& choices) const
{
    for (const CLayerChoice& now : CurrentLayers()) {
        const auto choice = std::find_if(choices.begin(), choices.end(),
                                         [&now](const CLayerChoice& choice) { return choice.view == now.view; });
        if (choice != choices.end())
            choice->after = now.after;
    }
    std::erase_if(choices, [](const CLayerChoice& choice) { return choice.before == choice.after; });
}

void CUndoManager::GiveBackLayers(const std::vector<CLayerChoice>& choices, int CLayerChoice::*side) const
{
    const std::vector<CDocView*>& views = m_doc.GetViews();
    for (const CLayerChoice& choice : choices) {
        const auto view = std::find(views.begin(), views.end(), choice.view);
        if (view != views.end())
            (*view)->RestoreCurrentLayer(choice.*side);
    }
}

void CUndoManager::DropPresentState()
{
    DeleteSnapshotFile(m_presentState);
    m_presentState = {};
}

CUndoStep::CUndoStep(CUndoManager& manager, int commandIndex) { manager.OpenStep(*this, commandIndex); }

CUndoStep::~CUndoStep()
{
    if (m_manager != nullptr)
        m_manager->CloseStep(*this);
}
