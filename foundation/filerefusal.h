#pragma once

#include "platform/filebytes.h"
#include "platform/filereplacement.h"
#include "platform/messages.h"
#include "platform/resources.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the user is told when a reader refuses a file: a sentence that names the file and
// says why (it is missing, cannot be read, is no regular file, or is larger than the
// reader takes; for a language pack also what is wrong with its bytes), so that every
// reader says it alike.

// The sentence for status; empty for ok. sizeLimit is the reader's limit, named for a
// file that is too large.
QString FileRefusalReason(const QString& path, FileOpenStatus status, qint64 sizeLimit);

// The sentence for a language pack that was not registered: why its file could not be
// read, or what is wrong with its bytes; empty for a registered pack.
QString LanguagePackRefusalReason(const QString& path, const LanguagePackRegistration& registration);

// Shows the message of messageId, its %1 .. %9 replaced by args, with the reason on a line
// below it.
void ShowRefusal(int messageId, const QStringList& args, const QString& reason,
                 MessageIcon icon = MessageIcon::Warning);
// The same with the sentence of FileRefusalReason.
void ShowFileRefusal(int messageId, const QString& path, FileOpenStatus status, qint64 sizeLimit,
                     MessageIcon icon = MessageIcon::Warning);

// The same for a file that could not be written: a sentence that names the file and says
// why (it is read-only, its folder may not be changed or does not exist, its disk is
// read-only or full); empty for ok.
QString FileWriteFailureReason(const QString& path, FileWriteStatus status);

// Shows the message of messageId, with the file as its %1, and that sentence on a line
// below it.
void ShowFileWriteFailure(int messageId, const QString& path, FileWriteStatus status,
                          MessageIcon icon = MessageIcon::Warning);
