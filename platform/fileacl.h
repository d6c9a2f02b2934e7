#pragma once

#include <QByteArray>

#include <optional>
#include <utility>

#include <sys/types.h>

// A file's access ACL: which users and groups it names, besides its owner, its group and
// everyone else, and what it lets each read, write or run, as the system keeps it in the
// attribute "system.posix_acl_access". With an ACL, the group bits of the file's mode are
// the ACL's mask: the most that anyone but the owner and everyone else may do. A file
// without an ACL (or on a file system that keeps none) has its permission bits alone.
class FileAcl {
public:
    // The ACL of the file at path, not following a link; none when it has none. False,
    // with the system's error in errno, when it could not be read.
    static bool Read(const QByteArray& path, std::optional<FileAcl>& acl);
    // Removes from the open file any ACL it has (one that its folder's default ACL gave
    // it); false, with errno, when that failed.
    static bool RemoveFrom(int descriptor);

    // The same ACL for a copy of the file that could not keep its owner or its group: the
    // old owner and the old group keep what they had through named entries, the new group
    // gets nothing that it did not have by name, and everyone else named keeps exactly
    // what the old mask let them do (the new mask lets the old owner in).
    FileAcl HandedOver(uid_t oldOwner, gid_t oldGroup, uid_t newOwner, gid_t newGroup) const;
    // Gives the open file this ACL, and so the permission bits that it implies (the group's
    // bits being its mask); false, with errno, when that failed.
    bool ApplyTo(int descriptor) const;

private:
    explicit FileAcl(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    QByteArray m_bytes; // the attribute's value, as the system gives it
};
