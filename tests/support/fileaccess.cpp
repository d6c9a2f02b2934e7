/*
 * Helpers for permission tests. They read a file's owner, group and mode, judge whether a file's
 * access while being written exceeds the access it ends with, find a second group to give a file,
 * and read and write POSIX access ACLs through extended attributes. AclAt and SetAclAt translate
 * between the binary layout (a four-byte header, then eight-byte entries of tag, permissions and
 * id) and the comma-separated text form, using the TAGS table in both directions.
 */
#include "support/fileaccess.h"

#include "support/fixtures.h"
#include "support/otheruser.h"

#include <QFile>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
// True when bits sets nothing outside limit: Within(04, 06) holds, while Within(06, 04) does not
// because 02 is left over.
bool Within(mode_t bits, mode_t limit) { return (bits & ~limit) == 0; }
} // namespace

std::optional<FileAccess> FileAccessAt(const QString& path)
{
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // Masking with 07777 keeps the permission bits along with setuid, setgid and sticky, and drops
    // the file type.
    return FileAccess{status.st_uid, status.st_gid, mode_t(status.st_mode & 07777)};
}

::testing::AssertionResult NeverWider(const FileAccess& now, const FileAccess& end)
{
    const mode_t group = (now.mode >> 3) & 7;
    const mode_t others = now.mode & 7;
    const mode_t endGroup = (end.mode >> 3) & 7;
    const mode_t endOthers = end.mode & 7;
    // When the groups differ, members of the current group are strangers at the end, so they are
    // held to the final others' bits. Everyone else might or might not be in the final group, so
    // they get only what both allow. Example: 0640 of another group, ending as 0664, gives group 4
    // within 4 and others 0 within 6&4=4, so it passes.
    const bool within = now.group == end.group
                            ? Within(group, endGroup) && Within(others, endOthers)
                            : Within(group, endOthers) && Within(others, endGroup & endOthers);
    // Every bit other than the owner's rwx, including setuid, setgid and sticky, must also be set
    // at the end.
    if (within && Within(now.mode, end.mode | S_IRWXU))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the new file was " << Octal(now.mode) << " of group " << now.group
                                         << " while it ends " << Octal(end.mode) << " of group " << end.group;
}

std::optional<gid_t> AnotherGroup()
{
    if (geteuid() == 0)
        return UsersGroup();
    // getgroups returns -1 when the user has more groups than fit here; the loop is then skipped
    // and none is returned.
    constexpr int MOST_GROUPS = 64;
    gid_t groups[MOST_GROUPS];
    const int count = getgroups(MOST_GROUPS, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != getegid())
            return groups[i];
    }
    return std::nullopt;
}

namespace {
constexpr char ACCESS_ACL[] = "system.posix_acl_access";
constexpr char DEFAULT_ACL[] = "system.posix_acl_default";
constexpr std::uint32_t NO_ID = 0xffffffff;

// The tags of the entries of an ACL, as the system numbers them, by their letter in the
// text: without an id the owner's and the group's entries, with one a named user's or group's.
struct Tag {
    char letter;
    std::uint16_t withoutId;
    std::uint16_t withId;
};
constexpr Tag TAGS[] = {{'u', 0x01, 0x02}, {'g', 0x04, 0x08}, {'m', 0x10, 0x10}, {'o', 0x20, 0x20}};
constexpr char PERMISSIONS[] = "rwx";
} // namespace

std::optional<QString> AclAt(const QString& path)
{
    char bytes[4096];
    const ssize_t size = lgetxattr(QFile::encodeName(path).constData(), ACCESS_ACL, bytes, sizeof bytes);
    // A file without an ACL, or a file system without ACL support, gives an empty text; any other
    // failure gives none.
    if (size < 0)
        return errno == ENODATA || errno == EOPNOTSUPP ? std::optional(QString()) : std::nullopt;
    QStringList entries;
    // Reading starts after the four-byte header; a trailing piece shorter than eight bytes is
    // ignored.
    for (ssize_t at = 4; at + 8 <= size; at += 8) {
        const auto tag = qFromLittleEndian<std::uint16_t>(bytes + at);
        const auto permissions = qFromLittleEndian<std::uint16_t>(bytes + at + 2);
        const auto id = qFromLittleEndian<std::uint32_t>(bytes + at + 4);
        QString entry;
        for (const Tag& each : TAGS) {
            // The mask and others use the same number with or without an id. An id of NO_ID is
            // written as an empty id, so tag 0x02 with id 4242 gives the prefix u:4242:.
            if (tag == each.withoutId || tag == each.withId)
                entry = QChar::fromLatin1(each.letter) + u':' + (id == NO_ID ? QString() : QString::number(id)) + u':';
        }
        for (int bit = 0; bit < 3; ++bit)
            entry += (permissions & (4 >> bit)) != 0 ? QChar::fromLatin1(PERMISSIONS[bit]) : u'-';
        entries.append(entry);
    }
    return entries.join(u',');
}

bool SetAclAt(const QString& path, const QString& text, bool defaultAcl)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<std::uint32_t>(2, bytes.data());
    for (const QString& entry : text.split(u',')) {
        const QStringList parts = entry.split(u':');
        // Empty text splits into one empty entry, which is refused here too.
        if (parts.size() != 3 || parts[0].size() != 1)
            return false;
        const Tag* tag = std::find_if(std::begin(TAGS), std::end(TAGS),
                                      [&parts](const Tag& each) { return parts[0] == QChar::fromLatin1(each.letter); });
        if (tag == std::end(TAGS))
            return false;
        std::uint16_t permissions = 0;
        for (int bit = 0; bit < 3; ++bit) {
            // Letters are only searched for, so their order and any dashes do not matter: "w-r"
            // sets both r and w.
            if (parts[2].contains(QChar::fromLatin1(PERMISSIONS[bit])))
                permissions |= std::uint16_t(4 >> bit);
        }
        char encoded[8];
        // An empty id picks the tag without an id and stores NO_ID, so u::rw- encodes tag 0x01,
        // permissions 6 and id NO_ID.
        qToLittleEndian<std::uint16_t>(parts[1].isEmpty() ? tag->withoutId : tag->withId, encoded);
        qToLittleEndian<std::uint16_t>(permissions, encoded + 2);
        qToLittleEndian<std::uint32_t>(parts[1].isEmpty() ? NO_ID : parts[1].toUInt(), encoded + 4);
        bytes.append(encoded, sizeof encoded);
    }
    return setxattr(QFile::encodeName(path).constData(), defaultAcl ? DEFAULT_ACL : ACCESS_ACL, bytes.constData(),
                    std::size_t(bytes.size()), 0)
           == 0;
}

bool KeepsAcls(const QString& folder)
{
    const QString probe = folder + QStringLiteral("/acl probe");
    QFile file(probe);
    const bool kept =
        file.open(QIODevice::WriteOnly) && SetAclAt(probe, QStringLiteral("u::rw-,u:4242:r--,g::---,m::r--,o::---"));
    QFile::remove(probe);
    return kept;
}

::testing::AssertionResult OwnersAloneOrAsItEnds(const FileAccess& now, const QString& nowAcl, const FileAccess& end,
                                                 const QString& endAcl)
{
    const bool ownersAlone = (now.mode & (S_IRWXG | S_IRWXO)) == 0;
    // Otherwise the mode, group and ACL text must all equal the final ones exactly.
    const bool asItEnds = now.mode == end.mode && now.group == end.group && nowAcl == endAcl;
    if (ownersAlone || asItEnds)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the new file was " << Octal(now.mode) << " of group " << now.group
                                         << " with the ACL \"" << nowAcl.toStdString() << "\" while it ends "
                                         << Octal(end.mode) << " of group " << end.group << " with \""
                                         << endAcl.toStdString() << '"';
}
