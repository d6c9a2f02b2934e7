#include "support/fileaccess.h"

#include "support/fixtures.h"
#include "support/otheruser.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {
bool Within(mode_t bits, mode_t limit) { return (bits & ~limit) == 0; }
} // namespace

std::optional<FileAccess> FileAccessAt(const QString& path)
{
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileAccess{status.st_uid, status.st_gid, mode_t(status.st_mode & 07777)};
}

::testing::AssertionResult NeverWider(const FileAccess& now, const FileAccess& end)
{
    const mode_t group = (now.mode >> 3) & 7;
    const mode_t others = now.mode & 7;
    const mode_t endGroup = (end.mode >> 3) & 7;
    const mode_t endOthers = end.mode & 7;
    const bool within = now.group == end.group
                            ? Within(group, endGroup) && Within(others, endOthers)
                            : Within(group, endOthers) && Within(others, endGroup & endOthers);
    if (within && Within(now.mode, end.mode | S_IRWXU))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the new file was " << Octal(now.mode) << " of group " << now.group
                                         << " while it ends " << Octal(end.mode) << " of group " << end.group;
}

std::optional<gid_t> AnotherGroup()
{
    if (geteuid() == 0)
        return UsersGroup();
    constexpr int MOST_GROUPS = 64;
    gid_t groups[MOST_GROUPS];
    const int count = getgroups(MOST_GROUPS, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != getegid())
            return groups[i];
    }
    return std::nullopt;
}
