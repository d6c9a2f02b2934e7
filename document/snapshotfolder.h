#pragma once

#include <QString>

// Undo snapshots of this process live in a folder of its own in the system's temporary
// folder, named after the process id, so that what a crashed run leaves behind can be
// found and removed by the next run.

// The folder of this process, made on first use and open to this user only; empty when it
// cannot be made, or when something else than such a folder of this user holds its name.
QString UndoSnapshotFolder();

// Removes the snapshot folders of this user's processes that no longer run, with what
// they hold; answers how many were removed.
int RemoveLeftoverSnapshotFolders();

// Removes this process's folder when no snapshot is left in it (at the end of the
// program).
void RemoveUndoSnapshotFolder();
