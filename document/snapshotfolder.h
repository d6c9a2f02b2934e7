#pragma once

#include <QString>

#include <functional>

// Undo snapshots of this process live in a folder of its own inside the folder of the
// user's snapshot folders (kestrova-<user id> in the system's temporary folder, made for
// the user alone), so that what a crashed run leaves behind can be found and removed by
// the next run, and the clean-up looks at the user's own folders only: another user's in
// the shared temporary folder cost a start nothing. When another user took the name of
// the user's folder first, the run's folder lies in the temporary folder itself. The folder's name is the prefix "kestrova-undo-" and six
// characters nobody can guess (as mkdtemp makes them). The run holds a lock (flock) on its folder for as long as it lives; the
// system drops the lock when the process ends, however it ends, so a folder whose lock can
// be taken belongs to a run that is over.

// The folder of this user's snapshot folders for the temporary folder in use, made when
// missing; empty when it is no private folder of the user's.
QString UserSnapshotFolders();

// The folder of this process for the temporary folder in use, made on first use and open
// to this user only; empty when it cannot be made.
QString UndoSnapshotFolder();

// Removes the snapshot folders of this user's runs that are over, with what they hold,
// looking in the user's folder only; answers how many were removed. Only real folders (never a link to one) of this user that
// nobody else may write into are touched, and only names this program makes. A folder is
// emptied through the descriptor it was checked by, never again by its path, so that
// whatever is put at its name in between (where the temporary folder lets others rename
// what is in it) is left alone.
int RemoveLeftoverSnapshotFolders();

// Tests: runs hook with the path of each leftover folder once it was checked, before
// anything in it is removed, so that a test can put something else at the name in
// between. An empty hook ends this.
void SetLeftoverFolderCheckedHook(std::function<void(const QString& path)> hook);

// Tests: runs hook with the path of each folder the clean-up looks at. An empty hook ends
// this.
void SetSnapshotFolderLookHook(std::function<void(const QString& path)> hook);

// Removes this process's folders when no snapshot is left in them (at the end of the
// program).
void RemoveUndoSnapshotFolder();
