#include "support/smalldisk.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// Moves the process (its calling thread, which runs the test) into a mount namespace of
// its own, once, in which mounts propagate nowhere.
bool OwnMountNamespace()
{
    static const bool own = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return own;
}
} // namespace

SmallDisk::SmallDisk(const QString& folder, qint64 size, Acls acls) : m_folder(QFile::encodeName(folder))
{
    // A ramfs keeps no extended attributes, and so no ACLs; it takes no size.
    const char* type = acls == Acls::kept ? "tmpfs" : "ramfs";
    const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
    m_mounted = OwnMountNamespace()
                && mount("kestrova-test", m_folder.constData(), type, MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        umount2(m_folder.constData(), MNT_DETACH);
}

bool SmallDisk::Fill() const
{
    const int descriptor = open((m_folder + "/filler").constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const QByteArray piece(4096, 'x');
    while (write(descriptor, piece.constData(), std::size_t(piece.size())) > 0) {
    }
    const bool full = errno == ENOSPC;
    close(descriptor);
    return full;
}

bool SmallDisk::MakeReadOnly() const
{
    return mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}
