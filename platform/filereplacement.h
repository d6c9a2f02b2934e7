#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Every file the program writes at a fixed name (a job, an export, the clipboard file, a
// library) is written so that a failed write never destroys the previous file, and so
// that the file stays, for everyone who used it, what it was: its owner, its group, its
// permission bits, its ACL and the user's extended attributes. Where the saving user may
// keep them on a new file (the file is their own, of a group of theirs, or the user is
// the superuser) the file is written under a new name beside it and renamed over the name
// once it is complete; while it is written only its owner can open it, and at no moment
// can anybody open it wider than it ends. Where the user may not (another user's file
// that the user may write), and where the file has other names (hard links) that a new
// file would split from it, the file is written in place: its content is set aside in a
// copy beside it first, and put back from that copy when the write fails. A file new at
// its name gets what the umask and the folder (its default ACL) give any new file. A link
// at the name is replaced, never followed, and lends nothing.

// How writing a file at a fixed name ended.
enum class FileWriteStatus {
    ok,
    readOnly,      // the file at the name is one the user may not write
    stickyFolder,  // the file is another user's, and its folder's sticky bit lets only its owner replace it
    notPermitted,  // the user may not create or replace files in its folder
    readOnlyDisk,  // its file system is mounted read-only
    diskFull,      // no space is left on its disk, or the user's disk quota is used up
    missingFolder, // its folder does not exist
    folderAtName,  // a folder is at the name
    failed,        // the system failed otherwise, or the content could not be made
};

// The status of a system call that failed with error (an errno value).
FileWriteStatus FileWriteStatusOf(int error);

// The new file while ReplaceFileAt has it written.
class ReplacementFile {
public:
    explicit ReplacementFile(int descriptor) : m_descriptor(descriptor) {}

    // Appends the bytes; false, keeping the system's reason, when not all were written.
    bool Write(const char* bytes, qsizetype count);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // For a writer that writes the file by means of its own (a C stream over a copy of the
    // descriptor): it tells the reason of its failure, an errno value, with Failed.
    int Descriptor() const { return m_descriptor; }
    void Failed(int error);
    // The reason of the first failure; 0 when none is known.
    int Error() const { return m_error; }

private:
    int m_descriptor;
    int m_error = 0;
};

// Writes a new file at path through write, which answers false when it could not write
// everything. A file at path that the user may not write is refused (readOnly) before
// anything is made, and so is another user's file, link or pipe in a folder with the
// sticky bit, where the system lets only its owner replace it (stickyFolder). A new file
// is written beside path under a name of its own (path, ".saving-" and six letters or
// digits) and locked until it has taken the name, so that a start never removes it while it is written
// (RemoveAbandonedReplacements).
FileWriteStatus ReplaceFileAt(const QString& path, const std::function<bool(ReplacementFile& file)>& write);
// The same with bytes made beforehand.
FileWriteStatus ReplaceFileAt(const QString& path, const QByteArray& bytes);
// The same for a scratch file that every user of an installation shares (the clipboard
// file, the NC job file): one user's file there does not lock the others out, so any user
// who may change its folder takes its place, unless it is read-only for everyone or the
// folder's sticky bit keeps it for its owner. A user who may write it writes it as any
// file; one who may not replaces it and becomes its owner, and whoever was not kept as
// the owner or the group keeps what they had through its ACL, where it has one.
FileWriteStatus ReplaceSharedScratchFileAt(const QString& path,
                                           const std::function<bool(ReplacementFile& file)>& write);
FileWriteStatus ReplaceSharedScratchFileAt(const QString& path, const QByteArray& bytes);

// Removes from folder the new files of ReplaceFileAt that a program left behind when it
// was killed while writing them: regular files (never links) whose name is a new file's
// name of a target that isTarget accepts, and that no running program holds locked, as
// a writer does until its file has taken the name. Files that the user may not open or
// remove stay. Answers the number removed.
int RemoveAbandonedReplacements(const QString& folder, const std::function<bool(const QString& target)>& isTarget);

// Tests: runs hook with the new file's path when ReplaceFileAt has made it, and again
// when it has written it and given it the old file's group, ACL and mode, just before it
// takes the name: what another user could open at those moments. For a file written in
// place the hook runs with the path of the copy set aside, once it is made and once the
// file is written. An empty hook ends this.
void SetReplacementHook(std::function<void(const QString& newFile)> hook);
