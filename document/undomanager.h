#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <span>
#include <vector>

class CArchive;
class CDocView;
class CKestrovaDoc;
class CUndoStep;
class QFileDevice;

// How a change of a document moved the current layer of one of its windows: the indices
// of the layer before and after it.
struct CLayerChoice {
    const CDocView* view;
    int before;
    int after;
};

// One undo step: the command it was taken for and the file that holds the document as it
// was; command index -1 stands for no snapshot. Written, it holds the current layer of
// each window; once it is a step, the windows whose current layer the step moved.
struct CUndoSnapshot {
    static constexpr int NO_SNAPSHOT = -1;

    int commandIndex = NO_SNAPSHOT;
    QString path;
    std::vector<CLayerChoice> layerChoices;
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
    // A window that closes has no current layer to be given back.
    void ForgetView(const CDocView* view);

    // The document's snapshot form in a new file of the process's snapshot folder; no
    // snapshot when the file could not be written. The user is told the first time that
    // happens after a snapshot could be written (or ever), not at every command.
    CUndoSnapshot WriteSnapshot(int commandIndex);
    // For a change that shows only afterwards whether it changed anything: a snapshot
    // written before it either becomes the newest undo step, as TakeSnapshot makes it
    // (false for no snapshot), or is discarded. The step keeps how the change moved the
    // windows' current layers, which Undo and Redo give back.
    bool AddSnapshot(const CUndoSnapshot& entry);
    static void DiscardSnapshot(const CUndoSnapshot& entry);
    // Reads the entry's file into the document and marks it modified; false, with the
    // document unchanged, when the file cannot be read. No snapshot does nothing.
    bool RestoreSnapshot(const CUndoSnapshot& entry);

private:
    friend class CUndoStep;
    static constexpr int NONE = -1;
    // A form in which the document stores itself into an archive.
    using DocumentForm = void (CKestrovaDoc::*)(CArchive&);
    // A form as a file holds it: byte for byte, or, where the file is only ever compared,
    // with its blocks of bytes (a picture's file, megabytes) kept aside in memory, sharing
    // the document's buffers.
    struct FileForm {
        DocumentForm store;
        bool bytesAside;
    };
    // What writing a file in its forms leaves besides the file: the length of the first
    // form in it, and the blocks of bytes kept aside.
    struct FileParts {
        qint64 firstFormSize = 0;
        std::vector<QByteArray> bytesAside;
    };
    // An undo step's file: the snapshot form alone.
    static const FileForm SNAPSHOT_FORMS[1];
    // An open step's file: the snapshot form, then what that form leaves out (the picture
    // layer) with the pictures' bytes kept aside, so that the file and those bytes hold
    // all of the document.
    static const FileForm OPEN_STEP_FORMS[2];

    void DropPresentState();
    // The current layer of each window of the document, as a choice not yet made.
    std::vector<CLayerChoice> CurrentLayers() const;
    // Keeps of the choices those the change since the snapshot made.
    void KeepLayerChoicesMade(std::vector<CLayerChoice>& choices) const;
    // Gives each window still open the layer of that side of the choices.
    void GiveBackLayers(const std::vector<CLayerChoice>& choices, int CLayerChoice::*side) const;
    // A new snapshot file holding the document in the forms given, one after the other; no
    // snapshot when it could not be written.
    CUndoSnapshot WriteSnapshotFile(int commandIndex, std::span<const FileForm> forms, FileParts& parts);
    // Stores the document in the form at the end of the file; false, after telling the
    // user, when that failed.
    bool StoreInto(QFileDevice& file, const FileForm& form, std::vector<QByteArray>& bytesAside);
    // Whether the file and the blocks kept aside hold, byte for byte, the document as it
    // is now in the forms given.
    bool HoldsDocumentAsItIs(const QString& path, std::span<const FileForm> forms,
                             const std::vector<QByteArray>& bytesAside) const;
    void OpenStep(CUndoStep& step, int commandIndex);
    void CloseStep(const CUndoStep& step);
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
    // The outermost step open now; null when none is.
    CUndoStep* m_openStep = nullptr;
    // What a compare reads the file into, a piece at a time: made once, for every compare.
    mutable std::vector<char> m_compareBuffer;
};

// One change of the document, such as an editing command from its start to its end, that
// becomes an undo step only when it did change the document. Opening it sets the document
// as it is aside in a snapshot file and touches nothing else: the redo part, the oldest
// step and the modified mark stay as they are. Closing it compares the whole document with
// what was set aside, the picture layer's entities too (which a snapshot leaves out). The
// bytes of the picture layer's pictures (a photograph's megabytes) are not written to the
// file but kept by their buffer, which is never changed in place: a picture that still
// holds that very buffer costs nothing to compare, and only a new one is compared byte for
// byte. When anything differs, the snapshot becomes the newest undo step, as TakeSnapshot
// makes it, and the document is marked modified; otherwise the file goes, and the list and
// the modified mark are exactly as they were when the step opened, whatever was marked
// meanwhile. A snapshot that could not be written tells nothing, so the change then counts
// as one (without an undo step).
//
// A step opened while another one of the same document is open is part of that one. When
// the document goes while its step is open, the step ends with it.
class CUndoStep {
public:
    CUndoStep(CUndoManager& manager, int commandIndex);
    ~CUndoStep();
    CUndoStep(const CUndoStep&) = delete;
    CUndoStep& operator=(const CUndoStep&) = delete;

private:
    friend class CUndoManager;

    // Null for a step that is part of another, and once the document has gone.
    CUndoManager* m_manager = nullptr;
    // The file holds the snapshot and, after its first form's bytes, the picture layer,
    // whose pictures' bytes are kept aside.
    CUndoSnapshot m_snapshot;
    CUndoManager::FileParts m_parts;
    bool m_wasModified = false;
    // How many entities each layer held: when that differs the document changed, which
    // spares the comparison most commands that change something.
    std::vector<int> m_entityCounts;
};
