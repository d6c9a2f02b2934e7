#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <optional>

#include <sys/types.h>

// Who may do what with a file: its owner, its group and its permission bits.
struct FileAccess {
    uid_t owner;
    gid_t group;
    mode_t mode;
};

// The access of what is at path (not of what a link there points to); none when nothing
// is there.
std::optional<FileAccess> FileAccessAt(const QString& path);

// Whether nobody could do more with a file as it is now than with it as it ends: the
// group and everyone else have at most what they end with; while the file's group is
// still another, its members have at most what everyone ends with, and everyone else at
// most what both the final group and everyone end with. (The owner is the saving user, or
// the superuser who gives the file to its final owner.)
::testing::AssertionResult NeverWider(const FileAccess& now, const FileAccess& end);

// The access ACL of what is at path as text, its entries in the order the system keeps
// them, as setfacl writes them: "u::rw-,u:4242:r--,g::---,g:100:rw-,m::rw-,o::---" (u the
// owner or a user by id, g the group or a group by id, m the mask, o everyone else). Empty
// when it has none; none when it could not be read.
std::optional<QString> AclAt(const QString& path);
// Gives the file at path the access ACL of that text (or, with defaultAcl, the folder at
// path that default ACL); false when the system refused it, as a file system that keeps no
// ACLs does.
bool SetAclAt(const QString& path, const QString& text, bool defaultAcl = false);

// Whether the file system of folder keeps ACLs, tried on a file made there.
bool KeepsAcls(const QString& folder);

// Whether nobody but the owner could do anything with a file as it is now (its mode's
// group bits, which are the mask of an ACL, and everyone else's bits are none), or it is
// as it ends, ACL and all.
::testing::AssertionResult OwnersAloneOrAsItEnds(const FileAccess& now, const QString& nowAcl, const FileAccess& end,
                                                 const QString& endAcl);

// A group of the user's other than their own, for a test to give a file; none when the
// user has no other. The superuser may give any: "users".
std::optional<gid_t> AnotherGroup();
