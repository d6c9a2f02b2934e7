#include "platform/privategroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A group counts as the user's private one only when it is named after the user, is the
// user's primary group and has no other member.
TEST(PrivateGroup, IsTheUsersOwnGroupWithNoOtherMember)
{
    char userName[] = "anna";
    char otherName[] = "boris";
    char sharedName[] = "users";
    passwd anna{};
    anna.pw_name = userName;
    anna.pw_gid = 1000;

    struct Case {
        const char* what;
        char* groupName;
        gid_t gid;
        std::vector<char*> members;
        bool privateGroup;
    };
    const std::vector<Case> cases = {
        {"named after the user, no members", userName, 1000, {}, true},
        {"named after the user, the user listed", userName, 1000, {userName}, true},
        {"named after the user, another member", userName, 1000, {otherName}, false},
        {"another member after the user", userName, 1000, {userName, otherName}, false},
        {"named after the user, not the primary group", userName, 1001, {}, false},
        {"the primary group with another name", sharedName, 1000, {}, false},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        c.members.push_back(nullptr);
        group entry{};
        entry.gr_name = c.groupName;
        entry.gr_gid = c.gid;
        entry.gr_mem = c.members.data();
        EXPECT_EQ(IsPrivateGroup(anna, entry), c.privateGroup);
    }
}

} // namespace
