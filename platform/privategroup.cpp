/*
 * Decides whether a group is a user's private group: its id is the user's primary group, its name
 * is the user's name, and it lists no member but the user.
 */
#include "platform/privategroup.h"

#include <cstring>
#include <string>
#include <unistd.h>

bool IsPrivateGroup(const passwd& user, const group& group)
{
    if (group.gr_gid != user.pw_gid || std::strcmp(group.gr_name, user.pw_name) != 0)
        return false;
    // A null or empty member list passes, and so does one that names only the user.
    for (char** member = group.gr_mem; member != nullptr && *member != nullptr; ++member) {
        if (std::strcmp(*member, user.pw_name) != 0)
            return false;
    }
    return true;
}

bool IsPrivateGroupOfUser(gid_t gid)
{
    const passwd* user = ::getpwuid(::geteuid());
    if (user == nullptr)
        return false;
    // The user's entry is copied: the group lookup may reuse the library's buffers.
    passwd copy = *user;
    const std::string name = user->pw_name;
    copy.pw_name = const_cast<char*>(name.c_str());
    const group* found = ::getgrgid(gid);
    return found != nullptr && IsPrivateGroup(copy, *found);
}
