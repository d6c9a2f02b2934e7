#pragma once

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

#include <sys/types.h>

// A user for a test to act as, in a forked child (only the superuser may become another
// user): a user id, its group and its supplementary groups.
struct TestUser {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

// The user "nobody" with its group "nogroup" (their usual numbers where the system names
// neither), and the supplementary groups given.
TestUser NobodyUser(std::vector<gid_t> groups = {});
// The group "users", which the user "nobody" is no member of.
gid_t UsersGroup();

// Runs work in a forked child process, as user when one is given, and answers what work
// answered; none when the child could not become the user, or ended without answering
// (it crashed). The child shares nothing with the test but what it inherited: a test
// asserts on the answer.
std::optional<QByteArray> RunInChild(const std::function<QByteArray()>& work,
                                     const std::optional<TestUser>& user = std::nullopt);
