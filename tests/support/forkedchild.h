#pragma once

#include "support/otheruser.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

// Runs work in a forked child process, as user when one is given, and answers what work
// answered; none when the child could not become the user, or ended without answering
// (it crashed). The child shares nothing with the test but what it inherited: a test
// asserts on the answer. Only this thread lives on in the child, so work must need no
// other: nothing that paints a window, which waits for the painting threads.
std::optional<QByteArray> RunInChild(const std::function<QByteArray()>& work,
                                     const std::optional<TestUser>& user = std::nullopt);

// Another program writing the file at path this moment, as the program's writer does: a
// child process that holds the file locked while the object lives.
class LockedByChild {
public:
    explicit LockedByChild(const QString& path);
    ~LockedByChild();
    LockedByChild(const LockedByChild&) = delete;
    LockedByChild& operator=(const LockedByChild&) = delete;

    // Whether the child holds the lock.
    bool Holds() const { return m_holds; }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_holds = false;
};
