#pragma once

#include "platform/filebytes.h"
#include "platform/messages.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the user is told when a reader refuses a file: a sentence that names the file and
// says why (it is missing, cannot be read, is no regular file, or is larger than the
// reader takes), so that every reader says it alike.

// The sentence for status; empty for ok. sizeLimit is the reader's limit, named for a
// file that is too large.
QString FileRefusalReason(const QString& path, FileOpenStatus status, qint64 sizeLimit);

// Shows the message of messageId with that sentence on a line below it.
void ShowFileRefusal(int messageId, const QString& path, FileOpenStatus status, qint64 sizeLimit,
                     MessageIcon icon = MessageIcon::Warning);
// Shows the message of messageId, its %1 .. %9 replaced by args, with the reason on a line
// below it.
void ShowRefusal(int messageId, const QStringList& args, const QString& reason,
                 MessageIcon icon = MessageIcon::Warning);
