#pragma once

#include <QString>

// The file that path names once every link on the way is followed: its absolute path with
// no link in it, so that a file opened through a link is known by the file itself. The
// file need not exist (a link may name a file that is not there yet); empty when a folder
// on the way does not exist, or links name each other without end.
QString FileNamedBy(const QString& path);
