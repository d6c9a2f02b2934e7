/*
 * Makes the things a reader must refuse and guards reads of them. MakeUnusableFile clears the
 * path, then puts a FIFO, folder, link to /dev/zero or sparse file there. HangGuard's watchdog
 * thread frees a reader blocked on a FIFO and ends the process if a read never finishes.
 * PipeAfterCheck hooks the file check to swap the file for a FIFO, restoring it afterwards.
 */
#include "support/unusablefiles.h"

#include "platform/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 ZERO_FILLED_SIZE = 4096;
// How long a read may take before a reader waiting on the pipe gets a writer, and before
// the program ends: far beyond what a read that does not wait takes on a busy machine.
constexpr auto PIPE_WRITER_AFTER = std::chrono::seconds(5);
// Past this, the watchdog ends the whole test program with a failure.
constexpr auto GIVE_UP_AFTER = std::chrono::seconds(120);
constexpr auto POLL = std::chrono::milliseconds(20);
} // namespace

const char* UnusableFileName(UnusableFile kind)
{
    switch (kind) {
    case UnusableFile::pipe:
        return "pipe";
    case UnusableFile::folder:
        return "folder";
    case UnusableFile::linkToDevice:
        return "link to /dev/zero";
    case UnusableFile::zeroFilled:
        return "zero-filled file";
    case UnusableFile::oversize:
        return "oversize file";
    }
    return "?";
}

void MakeUnusableFile(UnusableFile kind, const QString& path, qint64 sizeLimit)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A real directory goes with its contents; a link to one is removed as a link, leaving its
    // target.
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case UnusableFile::pipe:
        ASSERT_EQ(mkfifo(native.constData(), 0600), 0) << path.toStdString();
        return;
    case UnusableFile::folder:
        ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
        return;
    case UnusableFile::linkToDevice:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)) << path.toStdString();
        return;
    case UnusableFile::zeroFilled:
    case UnusableFile::oversize: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        // With a limit of 1000, oversize gets 1001 bytes and zeroFilled 1000; with 1 MiB,
        // zeroFilled gets 4096.
        const qint64 size = kind == UnusableFile::oversize ? sizeLimit + 1 : std::min(ZERO_FILLED_SIZE, sizeLimit);
        // Resizing leaves a hole, which reads as zeros and takes no room on the disk.
        ASSERT_TRUE(file.resize(size)) << path.toStdString();
        return;
    }
    }
}

HangGuard::HangGuard(const QString& path)
{
    m_watchdog = std::thread([this, native = QFile::encodeName(path)] {
        const auto start = std::chrono::steady_clock::now();
        while (!m_done) {
            std::this_thread::sleep_for(POLL);
            const auto waited = std::chrono::steady_clock::now() - start;
            // Opening for writing without waiting succeeds only while a reader waits.
            if (!m_steppedIn && waited > PIPE_WRITER_AFTER) {
                struct stat status {};
                if (lstat(native.constData(), &status) == 0 && S_ISFIFO(status.st_mode)) {
                    // Non-blocking, so the watchdog never waits itself: with no reader the open
                    // fails and is tried again next poll.
                    const int writer = open(native.constData(), O_WRONLY | O_NONBLOCK);
                    if (writer >= 0) {
                        close(writer);
                        m_steppedIn = true;
                    }
                }
            }
            if (waited > GIVE_UP_AFTER) {
                std::fprintf(stderr, "A read of %s did not end: giving up.\n", native.constData());
                // _Exit ends at once, running no destructors, so the stuck read is never joined.
                std::_Exit(EXIT_FAILURE);
            }
        }
    });
}

HangGuard::~HangGuard()
{
    // The watchdog sees this within one poll of 20 ms, after which join returns.
    m_done = true;
    m_watchdog.join();
}

PipeAfterCheck::PipeAfterCheck(const QString& path) : m_path(path), m_aside(path + QStringLiteral(".checked"))
{
    SetFileCheckedHook([this](const QString& checked) {
        // Only the first check of this exact path is answered; later checks pass through.
        if (m_swapped || checked != m_path)
            return;
        const QByteArray native = QFile::encodeName(m_path);
        // Renamed aside rather than deleted, so the destructor can bring it back.
        ASSERT_EQ(std::rename(native.constData(), QFile::encodeName(m_aside).constData()), 0) << native.constData();
        ASSERT_EQ(mkfifo(native.constData(), 0600), 0) << native.constData();
        m_swapped = true;
    });
}

PipeAfterCheck::~PipeAfterCheck()
{
    // Unhooked first, since the hook captures this.
    SetFileCheckedHook({});
    if (!m_swapped)
        return;
    QFile::remove(m_path);
    std::rename(QFile::encodeName(m_aside).constData(), QFile::encodeName(m_path).constData());
}
