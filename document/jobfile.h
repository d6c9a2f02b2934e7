#pragma once

#include "platform/filereplacement.h"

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
    notRegular,       // a folder, a pipe or a device, which is not read
    badFormat,        // not a job archive, or a damaged one
    embeddedItems,    // the job holds embedded objects, which cannot be kept here
    unwritable,       // the file or its temporary copy cannot be written
    layerTooLarge,    // a layer holds more entities than an entity list can store
    beyondRange,      // an entity reaches beyond the range of coordinates, or holds no number
};

// The name of the stream that holds the job archive.
inline const QString JOB_STREAM_NAME = QStringLiteral("Contents");

// Reads an archive that it is given; what it answers becomes the status of the load.
using ArchiveLoader = std::function<JobFileStatus(CArchive& archive)>;

// Loads the job archive of the file at path with load. The archive reads the file piece
// by piece as load asks for its fields, so that neither the file nor the archive is ever
// held whole. An archive error that load raises gives badFormat (unreadable when the file
// failed to read on). Anything but a regular file (a folder, a pipe, a device) is
// notRegular and is not opened.
JobFileStatus LoadJobFile(const QString& path, const ArchiveLoader& load);
// What became of writing a job file: for unwritable, written says why.
struct JobFileWrite {
    JobFileStatus status = JobFileStatus::ok;
    FileWriteStatus written = FileWriteStatus::ok;
};
// Writes the archive as a compound job file, replacing path only when the whole file was
// written.
JobFileWrite WriteJobFile(const QString& path, const QByteArray& archive);
// The same with the archive stored by store as the file is written, so that the archive
// is never held whole; an archive error of store (a layer too large) leaves path as it was.
JobFileWrite WriteJobFile(const QString& path, const std::function<void(CArchive&)>& store);
// The same for a plain archive file (an undo snapshot); an empty file is not loaded.
JobFileStatus LoadPlainFile(const QString& path, const ArchiveLoader& load);

// Shows the message for a status other than ok, naming the file and, for a file that was
// refused, saying why; for unwritable, the message says why it could not be written
// (written).
void ReportJobFileError(JobFileStatus status, const QString& path, FileWriteStatus written = FileWriteStatus::failed);
