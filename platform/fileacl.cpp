#include "platform/fileacl.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <tuple>
#include <vector>

#include <sys/xattr.h>

namespace {
constexpr char ACCESS_ACL[] = "system.posix_acl_access";

// The attribute's layout: a version, then entries of a tag, permissions and an id, all
// little-endian.
constexpr std::uint32_t ACL_VERSION = 2;
constexpr qsizetype VERSION_SIZE = 4;
constexpr qsizetype ENTRY_SIZE = 8;
constexpr std::uint32_t NO_ID = 0xffffffff;

// The tags in the order in which the system wants them.
enum Tag : std::uint16_t {
    ownerTag = 0x01,
    namedUserTag = 0x02,
    owningGroupTag = 0x04,
    namedGroupTag = 0x08,
    maskTag = 0x10,
    everyoneTag = 0x20,
};

struct Entry {
    std::uint16_t tag;
    std::uint16_t permissions;
    std::uint32_t id;
};

// The entries of the attribute; none when it is not laid out as the system lays it out.
std::optional<std::vector<Entry>> EntriesOf(const QByteArray& bytes)
{
    if (bytes.size() < VERSION_SIZE || (bytes.size() - VERSION_SIZE) % ENTRY_SIZE != 0
        || qFromLittleEndian<std::uint32_t>(bytes.constData()) != ACL_VERSION)
        return std::nullopt;
    std::vector<Entry> entries;
    for (qsizetype at = VERSION_SIZE; at < bytes.size(); at += ENTRY_SIZE) {
        const char* entry = bytes.constData() + at;
        entries.push_back({qFromLittleEndian<std::uint16_t>(entry), qFromLittleEndian<std::uint16_t>(entry + 2),
                           qFromLittleEndian<std::uint32_t>(entry + 4)});
    }
    return entries;
}

QByteArray BytesOf(std::vector<Entry> entries)
{
    std::sort(entries.begin(), entries.end(), [](const Entry& one, const Entry& other) {
        return std::tie(one.tag, one.id) < std::tie(other.tag, other.id);
    });
    QByteArray bytes(VERSION_SIZE + qsizetype(entries.size()) * ENTRY_SIZE, '\0');
    qToLittleEndian(ACL_VERSION, bytes.data());
    char* entry = bytes.data() + VERSION_SIZE;
    for (const Entry& each : entries) {
        qToLittleEndian(each.tag, entry);
        qToLittleEndian(each.permissions, entry + 2);
        qToLittleEndian(each.id, entry + 4);
        entry += ENTRY_SIZE;
    }
    return bytes;
}

// The entry of tag and id; a new one without permissions when there is none.
Entry& EntryOf(std::vector<Entry>& entries, std::uint16_t tag, std::uint32_t id = NO_ID)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [tag, id](const Entry& entry) { return entry.tag == tag && entry.id == id; });
    if (found != entries.end())
        return *found;
    return entries.emplace_back(Entry{tag, 0, id});
}

// Whether the mask caps what the entry lets do: the entries of named users and groups and
// the group's.
bool IsOfTheGroupClass(const Entry& entry)
{
    return entry.tag == namedUserTag || entry.tag == owningGroupTag || entry.tag == namedGroupTag;
}

// Whether the file system keeps no ACLs at all.
bool KeepsNone(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }
} // namespace

bool FileAcl::Read(const QByteArray& path, std::optional<FileAcl>& acl)
{
    acl.reset();
    for (;;) {
        const ssize_t size = lgetxattr(path.constData(), ACCESS_ACL, nullptr, 0);
        if (size < 0)
            return errno == ENODATA || KeepsNone(errno);
        QByteArray bytes(size, '\0');
        const ssize_t read = lgetxattr(path.constData(), ACCESS_ACL, bytes.data(), std::size_t(bytes.size()));
        if (read >= 0) {
            bytes.truncate(read);
            acl = FileAcl(bytes);
            return true;
        }
        // It grew between the two calls: ask again.
        if (errno != ERANGE)
            return errno == ENODATA || KeepsNone(errno);
    }
}

bool FileAcl::RemoveFrom(int descriptor)
{
    return fremovexattr(descriptor, ACCESS_ACL) == 0 || errno == ENODATA || KeepsNone(errno);
}

FileAcl FileAcl::HandedOver(uid_t oldOwner, gid_t oldGroup, uid_t newOwner, gid_t newGroup) const
{
    std::optional<std::vector<Entry>> entries = EntriesOf(m_bytes);
    if (!entries || (oldOwner == newOwner && oldGroup == newGroup))
        return *this;
    const std::uint16_t owner = EntryOf(*entries, ownerTag).permissions;
    // The old mask (without one, the group's bits were the most that anyone but the owner
    // and everyone else had) capped every named entry and the group: each keeps what it
    // was let do, so that the new mask, which must let the old owner in, widens nobody.
    const auto oldMask = std::find_if(entries->begin(), entries->end(),
                                      [](const Entry& entry) { return entry.tag == maskTag; });
    const std::uint16_t cap =
        oldMask != entries->end() ? oldMask->permissions : EntryOf(*entries, owningGroupTag).permissions;
    std::erase_if(*entries, [](const Entry& entry) { return entry.tag == maskTag; });
    for (Entry& entry : *entries) {
        if (IsOfTheGroupClass(entry))
            entry.permissions &= cap;
    }
    Entry& owningGroup = EntryOf(*entries, owningGroupTag);
    const std::uint16_t group = owningGroup.permissions;
    if (oldGroup != newGroup)
        owningGroup.permissions = 0;
    // The owner had the owner's entry alone, a member of the group what the group's entry
    // and the named group gave together.
    if (oldOwner != newOwner)
        EntryOf(*entries, namedUserTag, oldOwner).permissions = owner;
    if (oldGroup != newGroup)
        EntryOf(*entries, namedGroupTag, oldGroup).permissions |= group;
    std::uint16_t mask = 0;
    for (const Entry& entry : *entries) {
        if (IsOfTheGroupClass(entry))
            mask |= entry.permissions;
    }
    entries->push_back({maskTag, mask, NO_ID});
    return FileAcl(BytesOf(*entries));
}

bool FileAcl::ApplyTo(int descriptor) const
{
    return fsetxattr(descriptor, ACCESS_ACL, m_bytes.constData(), std::size_t(m_bytes.size()), 0) == 0;
}
