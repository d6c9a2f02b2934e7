#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

// The extended attributes that the user keeps on a file for themselves (those named
// "user."), such as a desktop's tags or comments: a file that replaces another takes them
// over, as it takes over the ACL.
class UserAttributes {
public:
    // The user attributes of the file at path, not following a link; none where its file
    // system keeps none. False, with the system's error in errno, when they could not be read.
    static bool Read(const QByteArray& path, UserAttributes& attributes);

    // Gives the open file these attributes; false, with errno, when that failed.
    bool ApplyTo(int descriptor) const;

private:
    std::vector<std::pair<QByteArray, QByteArray>> m_attributes; // name and value
};
