#include "platform/userattributes.h"

#include <cerrno>

#include <sys/xattr.h>

namespace {
constexpr char USER_PREFIX[] = "user.";

// Whether the file system keeps no extended attributes, or none of the user's.
bool KeepsNone(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// Reads what the system answers into bytes, asking for the size first and again when the
// value grew between the two calls; false, with errno, when it failed otherwise.
template <typename Query>
bool ReadGrowing(QByteArray& bytes, const Query& query)
{
    for (;;) {
        const ssize_t size = query(nullptr, 0);
        if (size < 0)
            return false;
        bytes.resize(size);
        const ssize_t read = size == 0 ? 0 : query(bytes.data(), std::size_t(size));
        if (read >= 0) {
            bytes.truncate(read);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}
} // namespace

bool UserAttributes::Read(const QByteArray& path, UserAttributes& attributes)
{
    attributes.m_attributes.clear();
    QByteArray names;
    const auto list = [&path](char* bytes, std::size_t size) { return llistxattr(path.constData(), bytes, size); };
    if (!ReadGrowing(names, list))
        return KeepsNone(errno);
    for (const QByteArray& name : names.split('\0')) {
        if (!name.startsWith(USER_PREFIX))
            continue;
        QByteArray value;
        const bool read = ReadGrowing(value, [&path, &name](char* bytes, std::size_t size) {
            return lgetxattr(path.constData(), name.constData(), bytes, size);
        });
        // One removed since the list was read is gone.
        if (!read && errno == ENODATA)
            continue;
        if (!read)
            return false;
        attributes.m_attributes.emplace_back(name, value);
    }
    return true;
}

bool UserAttributes::ApplyTo(int descriptor) const
{
    for (const auto& [name, value] : m_attributes) {
        if (fsetxattr(descriptor, name.constData(), value.constData(), std::size_t(value.size()), 0) != 0)
            return false;
    }
    return true;
}
