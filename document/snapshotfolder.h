#pragma once

#include <QString>

// Undo snapshots of this process live in a folder of its own in the system's temporary
// folder, so that what a crashed run leaves behind can be found and removed by the next
// run. The folder's name is the prefix "kestrova-undo-" and six characters nobody can
// guess (as mkdtemp makes them), so that no one who shares the temporary folder can take
// the name first. The run holds a lock (flock) on its folder for as long as it lives; the
// system drops the lock when the process ends, however it ends, so a folder whose lock can
// be taken belongs to a run that is over.

// The folder of this process in the temporary folder in use, made on first use and open
// to this user only; empty when it cannot be made.
QString UndoSnapshotFolder();

// Removes the snapshot folders of this user's runs that are over, with what they hold;
// answers how many were removed. Only real folders (never a link to one) of this user that
// nobody else may write into are touched, and only names this program makes.
int RemoveLeftoverSnapshotFolders();

// Removes this process's folders when no snapshot is left in them (at the end of the
// program).
void RemoveUndoSnapshotFolder();
