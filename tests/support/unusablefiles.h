#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <thread>

// Things found at a file's name that a reader must refuse at once: it must neither wait
// for a writer nor read without end.
enum class UnusableFile {
    pipe,         // a FIFO: opening it for reading waits for a writer
    folder,       // a directory
    linkToDevice, // a symbolic link to /dev/zero, which reads without end
    zeroFilled,   // a regular file of zero bytes, no text and no archive
    oversize,     // a sparse regular file one byte beyond the reader's limit
};
inline constexpr std::array<UnusableFile, 5> ALL_UNUSABLE_FILES = {
    UnusableFile::pipe, UnusableFile::folder, UnusableFile::linkToDevice, UnusableFile::zeroFilled,
    UnusableFile::oversize};

const char* UnusableFileName(UnusableFile kind);

// Puts such a thing at path in place of what was there (its folders are made). The
// oversize file holds sizeLimit + 1 bytes and costs no disk; the zero-filled one holds 4096
// bytes, or the limit when that is smaller.
void MakeUnusableFile(UnusableFile kind, const QString& path, qint64 sizeLimit);

// Watches a read of path that must not wait: should a reader still wait on the pipe at
// path after a few seconds, a writer opens and closes it (ending the wait), and should the
// read run on for minutes, the test program ends with a message instead of hanging.
class HangGuard {
public:
    explicit HangGuard(const QString& path);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    // Whether a reader waited on the pipe so long that it was given a writer.
    bool SteppedIn() const { return m_steppedIn; }

private:
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_steppedIn = false;
    std::thread m_watchdog;
};

// Puts a pipe at path once a reader has checked the regular file there, before it reads
// it, as someone who may write the folder could do; the file comes back when the object
// goes. Only the first check of path is answered so: later readers find the pipe.
class PipeAfterCheck {
public:
    explicit PipeAfterCheck(const QString& path);
    ~PipeAfterCheck();
    PipeAfterCheck(const PipeAfterCheck&) = delete;
    PipeAfterCheck& operator=(const PipeAfterCheck&) = delete;

    // Whether a reader checked the file and the pipe took its place.
    bool Swapped() const { return m_swapped; }

private:
    QString m_path;
    QString m_aside;
    bool m_swapped = false;
};
