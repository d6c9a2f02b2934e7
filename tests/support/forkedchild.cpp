#include "support/forkedchild.h"

#include <cerrno>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The usual numbers of "nobody", "nogroup" and "users" on Debian.
constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;
constexpr gid_t USERS = 100;

void WriteAll(int descriptor, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = write(descriptor, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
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

// Becomes user for good; false when the system refused.
bool Become(const TestUser& user)
{
    return setgroups(user.groups.size(), user.groups.data()) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0;
}
} // namespace

TestUser NobodyUser(std::vector<gid_t> groups)
{
    const passwd* nobody = getpwnam("nobody");
    return {nobody ? nobody->pw_uid : NOBODY, nobody ? nobody->pw_gid : NOGROUP, std::move(groups)};
}

gid_t UsersGroup()
{
    const group* users = getgrnam("users");
    return users ? users->gr_gid : USERS;
}

std::optional<QByteArray> RunInChild(const std::function<QByteArray()>& work, const std::optional<TestUser>& user)
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (user && !Become(*user))
            _exit(126);
        WriteAll(channel[1], work());
        _exit(0);
    }
    close(channel[1]);
    const QByteArray answer = child > 0 ? ReadAll(channel[0]) : QByteArray();
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}
