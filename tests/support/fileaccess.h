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

// A group of the user's other than their own, for a test to give a file; none when the
// user has no other. The superuser may give any: "users".
std::optional<gid_t> AnotherGroup();
