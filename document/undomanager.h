#pragma once

#include <QString>

#include <deque>

class CKestrovaDoc;

// One undo step: the command it was taken for and the file that holds the document as it
// was; command index -1 stands for no snapshot.
struct CUndoSnapshot {
    static constexpr int NO_SNAPSHOT = -1;

    int commandIndex = NO_SNAPSHOT;
    QString path;
};

// The undo list of one document. Each entry is a whole-document snapshot: a plain archive
// file named "ZN_....tmp" in the process's snapshot folder (see snapshotfolder.h), holding the document's
// snapshot form (the job without the entities of the picture layer). The list keeps the
// newest 16 entries. The first Undo after a change also records the present state, so
// that Redo can come back to it. Every file is deleted as soon as its entry is no longer
// needed, and all of them when the list is cleared or destroyed.
class CUndoManager {
public:
    static constexpr int MAX_ENTRIES = 16;
    // The command index of the present-state snapshot.
    static constexpr int PRESENT_STATE = 0;
    // The index of the snapshot taken before the layers are edited, which happens under
    // no command (beyond the command indices).
    static constexpr int LAYER_EDIT = 100;

    explicit CUndoManager(CKestrovaDoc& doc) : m_doc(doc) {}
    ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Before an editing command: drops what could be redone and records the document as
    // it is now. False when the snapshot could not be written; the command then has no
    // undo step.
    bool TakeSnapshot(int commandIndex);
    // Each answers false, leaving the list and the document as they were, when there is
    // nothing to undo (redo) or a snapshot could not be written or read.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_current != NONE; }
    bool CanRedo() const { return m_undoneCount > 0; }
    // Removes every entry and deletes every file.
    void Clear();

    // The document's snapshot form in a new file of the process's snapshot folder; no
    // snapshot when the file could not be written. The user is told the first time that
    // happens after a snapshot could be written (or ever), not at every command.
    CUndoSnapshot WriteSnapshot(int commandIndex);
    // For a change that shows only afterwards whether it changed anything: a snapshot
    // written before it either becomes the newest undo step, as TakeSnapshot makes it
    // (false for no snapshot), or is discarded.
    bool AddSnapshot(const CUndoSnapshot& entry);
    static void DiscardSnapshot(const CUndoSnapshot& entry);
    // Takes back the undo step of the entry when it is still the newest and the document
    // is still as the entry holds it (a command that ended without changing anything);
    // answers whether it did. What that step's snapshot ended (the redo part) stays ended.
    bool DropUnchangedSnapshot(const CUndoSnapshot& entry);
    // Reads the entry's file into the document and marks it modified; false, with the
    // document unchanged, when the file cannot be read. No snapshot does nothing.
    bool RestoreSnapshot(const CUndoSnapshot& entry);

private:
    static constexpr int NONE = -1;

    void DropPresentState();
    // Whether the document's snapshot form now is byte for byte the entry's file.
    bool HoldsDocumentAsItIs(const CUndoSnapshot& entry) const;
    CUndoSnapshot WriteSnapshotFile(int commandIndex);
    void ReportSnapshotFailure(int messageId);

    CKestrovaDoc& m_doc;
    // Newest first.
    std::deque<CUndoSnapshot> m_entries;
    // The index of the entry the next Undo restores; NONE when there is none.
    int m_current = NONE;
    // Undo steps made since the last snapshot was taken.
    int m_undoneCount = 0;
    // The state at the first Undo after a change; kept while something can be redone.
    CUndoSnapshot m_presentState;
    // Whether the user was told that snapshots cannot be written, since the last one was.
    bool m_failureReported = false;
};
