#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <optional>
#include <vector>

#include <sys/types.h>

// Another user for a test to act as (only the superuser may become one): a user id, its
// group and its supplementary groups.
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
// Becomes user for good; false when the system refused.
bool BecomeUser(const TestUser& user);

// Whether every folder from path up lets another user through.
bool ReachableByEveryone(const QString& path);

// Runs this test program as user with the one test named, in the root folder, with the
// environment variables given added (the test user's own folders and the runner's choices
// are not passed on); answers its output, or none when it could not be started.
std::optional<QByteArray> RunTestAs(const TestUser& user, const QString& test, const QProcessEnvironment& added);
