#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class CArchive;

// The job file on disk: a compound file whose stream "Contents" holds the job archive. A
// file that is not a compound file is taken as the plain archive itself (undo snapshots
// and older jobs are such files).

// What became of reading or writing a job file or an undo snapshot.
enum class JobFileStatus {
    ok,
    missing,          // there is no such file
    unreadable,       // the file exists but cannot be read
    badFormat,        // not a job archive, or a damaged one
    embeddedItems,    // the job holds embedded objects, which cannot be kept here
    unwritable,       // the file or its temporary copy cannot be written
    layerTooLarge,    // a layer holds more entities than an entity list can store
};

// The name of the stream that holds the job archive.
inline const QString JOB_STREAM_NAME = QStringLiteral("Contents");

// The archive bytes of the job file at path.
JobFileStatus ReadJobArchive(const QString& path, QByteArray& archive);
// Writes the archive as a compound job file, replacing path only when the whole file was
// written.
JobFileStatus WriteJobFile(const QString& path, const QByteArray& archive);
// The same with the archive stored by store as the file is written, so that the archive
// is never held whole; an archive error of store (a layer too large) leaves path as it was.
JobFileStatus WriteJobFile(const QString& path, const std::function<void(CArchive&)>& store);
// The whole content of a plain file (an undo snapshot).
JobFileStatus ReadPlainFile(const QString& path, QByteArray& bytes);

// Shows the message for a status other than ok, naming the file.
void ReportJobFileError(JobFileStatus status, const QString& path);
