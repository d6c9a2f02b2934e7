#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>

// Systems that give each user a group of their own (named after the user, with no other
// member) let that group write in what the user makes (umask 002): a folder writable by
// such a group is still the user's alone.
bool IsPrivateGroup(const passwd& user, const group& group);

// Whether gid is the private group of the effective user.
bool IsPrivateGroupOfUser(gid_t gid);
