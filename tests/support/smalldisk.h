#pragma once

#include <QString>

// A file system of a few pages mounted at a folder while the object lives, so that a test
// can fill it or make it read-only. It is mounted in a mount namespace of the test
// process's own, which nobody else sees and which goes with the process, so that a
// test that crashes leaves no mount behind. Only the superuser can mount it: Mounted()
// says whether it was. It keeps ACLs, unless it is made without: such a disk has no size
// and must not be filled.
class SmallDisk {
public:
    enum class Acls { kept, none };

    explicit SmallDisk(const QString& folder, qint64 size = qint64(64) << 10, Acls acls = Acls::kept);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    // Fills the room left with a file, so that the next write fails for want of space.
    // False when the disk did not fill.
    bool Fill() const;
    // Mounts it again read-only, keeping what it holds.
    bool MakeReadOnly() const;

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
