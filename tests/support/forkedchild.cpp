/*
 * Runs test code in forked child processes that report back over pipes. RunInChild collects what
 * the child writes until it exits and accepts it only on a clean exit. LockedByChild uses one pipe
 * to learn that the child holds an exclusive flock on the file. It uses a second pipe, whose write
 * end the object keeps, to tell the child when to let go.
 */
#include "support/forkedchild.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
void WriteAll(int descriptor, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = write(descriptor, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        // Any other error, or a zero-byte write, ends the loop with the rest unwritten.
        if (written <= 0)
            return;
        done += written;
    }
}

QByteArray ReadAll(int descriptor)
{
    QByteArray bytes;
    char piece[4096];
    for (;;) {
        const ssize_t read = ::read(descriptor, piece, sizeof(piece));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return bytes;
        bytes.append(piece, read);
    }
}
} // namespace

std::optional<QByteArray> RunInChild(const std::function<QByteArray()>& work, const std::optional<TestUser>& user)
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (user && !BecomeUser(*user))
            _exit(126);
        WriteAll(channel[1], work());
        // _exit skips the exit handlers and static destructors the child inherited from the test
        // process.
        _exit(0);
    }
    // The parent drops its write end so that ReadAll sees end of file once the child has exited.
    close(channel[1]);
    const QByteArray answer = child > 0 ? ReadAll(channel[0]) : QByteArray();
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

LockedByChild::LockedByChild(const QString& path)
{
    int ready[2];
    int release[2];
    if (pipe(ready) != 0)
        return;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    const QByteArray name = QFile::encodeName(path);
    m_child = fork();
    if (m_child == 0) {
        close(ready[0]);
        close(release[1]);
        const int descriptor = open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor >= 0 && flock(descriptor, LOCK_EX) == 0)
            WriteAll(ready[1], "x");
        // Closing ready ends the parent's read even when locking failed and nothing was written,
        // so the parent then sees no "x".
        close(ready[1]);
        // Until the test closes its end.
        ReadAll(release[0]);
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    m_release = release[1];
    m_holds = m_child > 0 && ReadAll(ready[0]) == "x";
    close(ready[0]);
}

LockedByChild::~LockedByChild()
{
    // Closing the release end lets the child's read return and the child exit, which frees the
    // lock; waitpid then reaps the child.
    if (m_release >= 0)
        close(m_release);
    if (m_child > 0)
        waitpid(m_child, nullptr, 0);
}
