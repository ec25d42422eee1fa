#include "platform/locations/MountTable.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unordered_map>
#include <unordered_set>

namespace velk::platform::locations {
namespace {

std::optional<std::uint64_t> parseUnsigned(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

constexpr std::string_view kVirtualTypes[] = {
    "autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs", "debugfs", "devpts", "devtmpfs",
    "efivarfs", "fuse.gvfsd-fuse", "fuse.lxcfs", "fuse.portal", "fusectl", "hugetlbfs", "mqueue", "nsfs",
    "overlay", "proc", "pstore", "ramfs", "rpc_pipefs", "securityfs", "selinuxfs", "sysfs", "tmpfs",
    "tracefs", "aufs"};

constexpr std::string_view kNetworkTypes[] = {
    "9p", "afs", "ceph", "cifs", "davfs", "fuse.davfs2", "fuse.glusterfs", "fuse.rclone", "fuse.s3fs",
    "fuse.sshfs", "glusterfs", "lustre", "ncpfs", "nfs", "nfs4", "smb3", "smbfs", "sshfs", "fuse.smbnetfs"};

constexpr std::string_view kLocalTypes[] = {
    "apfs", "bcachefs", "btrfs", "erofs", "exfat", "ext2", "ext3", "ext4", "f2fs", "fuseblk", "hfs",
    "hfsplus", "iso9660", "jfs", "minix", "msdos", "nilfs2", "ntfs", "ntfs3", "reiserfs", "squashfs",
    "udf", "vfat", "xfs"};

template <std::size_t N>
bool contains(const std::string_view (&table)[N], std::string_view type)
{
    return std::find(std::begin(table), std::end(table), type) != std::end(table);
}

// The next blank-separated field of `line` from `pos`; empty at the end.
std::string_view nextField(std::string_view line, std::size_t& pos)
{
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ')
        ++pos;
    return line.substr(start, pos - start);
}

std::optional<dev_t> parseDevice(std::string_view field)
{
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto major = parseUnsigned(field.substr(0, colon));
    const auto minor = parseUnsigned(field.substr(colon + 1));
    if (!major || !minor || *major > 0xffffffffu || *minor > 0xffffffffu)
        return std::nullopt;
    return makedev(static_cast<unsigned>(*major), static_cast<unsigned>(*minor));
}

// One line: "ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPEROPTIONS".
std::optional<Mount> parseLine(std::string_view line)
{
    std::size_t pos = 0;
    const auto id = parseUnsigned(nextField(line, pos));
    const auto parentId = parseUnsigned(nextField(line, pos));
    const auto device = parseDevice(nextField(line, pos));
    const std::string_view root = nextField(line, pos);
    const std::string_view mountPoint = nextField(line, pos);
    if (!device || mountPoint.empty() || mountPoint.front() != '/')
        return std::nullopt;
    for (;;) {
        const std::string_view field = nextField(line, pos);
        if (field.empty())
            return std::nullopt;
        if (field == "-")
            break;
    }
    const std::string_view type = nextField(line, pos);
    if (type.empty())
        return std::nullopt;
    const std::string_view source = nextField(line, pos);

    Mount mount;
    mount.nativePath = decodeMountField(mountPoint);
    mount.path = QFile::decodeName(mount.nativePath);
    const QByteArray typeBytes = decodeMountField(type);
    mount.fsType = QString::fromUtf8(typeBytes);
    mount.source = QFile::decodeName(decodeMountField(source));
    mount.device = *device;
    if (!root.empty() && root.front() == '/')
        mount.root = decodeMountField(root);
    mount.id = id.value_or(0);
    mount.parentId = parentId.value_or(0);
    mount.kind = mountKindOf(std::string_view(typeBytes.constData(), static_cast<std::size_t>(typeBytes.size())));
    return mount;
}

// Whether `inner` is `outer` or lies below it, whole components only.
bool isAtOrBelowBytes(const QByteArray& inner, const QByteArray& outer)
{
    if (outer == "/")
        return inner.startsWith('/');
    return inner == outer || (inner.startsWith(outer) && inner.at(outer.size()) == '/');
}

std::string_view view(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Whether `test` holds for a folder strictly above `path`, "/" included,
// whole components only.
bool anyFolderAbove(const QByteArray& path, const std::function<bool(std::string_view)>& test)
{
    const std::string_view whole = view(path);
    if (whole != "/" && test("/"))
        return true;
    for (std::size_t slash = whole.find('/', 1); slash != std::string_view::npos; slash = whole.find('/', slash + 1)) {
        if (test(whole.substr(0, slash)))
            return true;
    }
    return false;
}

// A folder named by a number (a mount id or a device) and a path.
struct FolderKey {
    std::uint64_t number = 0;
    std::string_view path;
    bool operator==(const FolderKey&) const = default;
};

struct FolderKeyHash {
    std::size_t operator()(const FolderKey& key) const
    {
        return std::hash<std::string_view>()(key.path) ^ (std::hash<std::uint64_t>()(key.number) * 0x9e3779b97f4a7c15ULL);
    }
};

// Sets Mount::hidden through the whole table, in time linear in its mounts
// (times the depth of their mount points).
void markHidden(std::vector<Mount>& mounts)
{
    // The last mount at each mount point of each mount.
    std::unordered_map<FolderKey, std::size_t, FolderKeyHash> lastAt;
    std::unordered_map<std::uint64_t, std::size_t> byId;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        lastAt[FolderKey{mounts[i].parentId, view(mounts[i].nativePath)}] = i;
        byId.try_emplace(mounts[i].id, i);
    }
    // Whether a mount is mounted over this one at its mount point.
    const auto stackedOn = [&](std::size_t i) {
        const auto over = lastAt.find(FolderKey{mounts[i].id, view(mounts[i].nativePath)});
        return over != lastAt.end() && over->second != i;
    };
    // Whether its mount point is still where it was mounted: no later mount
    // on the same mount in its place, none on a folder above it.
    const auto inPlace = [&](std::size_t i) {
        const Mount& mount = mounts[i];
        return lastAt.at(FolderKey{mount.parentId, view(mount.nativePath)}) == i
            && !anyFolderAbove(mount.nativePath, [&](std::string_view above) {
                   return lastAt.count(FolderKey{mount.parentId, above}) > 0;
               });
    };
    // A mount is reached when it is in place and the mount it is mounted on
    // is reached at the same mount point (a stack) or shown (a folder of
    // it); it is shown when reached and nothing is stacked on it. Each is
    // judged once, from the mount nearest the root down; a loop of parents
    // in a malformed table ends the walk.
    enum : char { Unknown, Walking, Done };
    std::vector<char> state(mounts.size(), Unknown);
    std::vector<bool> reached(mounts.size(), false);
    std::vector<bool> shown(mounts.size(), false);
    const auto parentOf = [&](std::size_t i) -> std::optional<std::size_t> {
        const auto parent = byId.find(mounts[i].parentId);
        if (parent == byId.end() || state[parent->second] != Done)
            return std::nullopt;
        return parent->second;
    };
    std::vector<std::size_t> walked;
    for (std::size_t start = 0; start < mounts.size(); ++start) {
        walked.clear();
        for (std::size_t i = start; state[i] == Unknown;) {
            state[i] = Walking;
            walked.push_back(i);
            const auto parent = byId.find(mounts[i].parentId);
            if (parent == byId.end())
                break;
            i = parent->second;
        }
        for (auto i = walked.rbegin(); i != walked.rend(); ++i) {
            const auto parent = parentOf(*i);
            const bool onStack = parent && mounts[*parent].nativePath == mounts[*i].nativePath;
            reached[*i] = inPlace(*i) && (!parent || (onStack ? reached[*parent] : shown[*parent]));
            shown[*i] = reached[*i] && !stackedOn(*i);
            mounts[*i].hidden = !shown[*i];
            state[*i] = Done;
        }
    }
}

// The place of `path` in what `mount` shows; none when the mount's root is
// not known or `path` does not lie below its mount point.
std::optional<FileSystemPlace> placeIn(const QByteArray& path, const Mount& mount)
{
    if (mount.root.isEmpty() || !isAtOrBelowBytes(path, mount.nativePath))
        return std::nullopt;
    const QByteArray rest = mount.nativePath == "/" ? path : path.mid(mount.nativePath.size());
    QByteArray inFileSystem = mount.root == "/" ? rest : mount.root + rest;
    if (inFileSystem.isEmpty())
        inFileSystem = "/";
    if (inFileSystem.size() > 1 && inFileSystem.endsWith('/'))
        inFileSystem.chop(1);
    return FileSystemPlace{mount.device, inFileSystem};
}

// The mount that shows `path`: the one of id `mountId` when the table has
// it there, else the one on the longest mount point of those not hidden.
const Mount* mountShowing(const QByteArray& path, const std::vector<Mount>& mounts, std::optional<std::uint64_t> mountId)
{
    if (mountId && *mountId != 0) {
        for (const Mount& mount : mounts) {
            if (mount.id == *mountId && isAtOrBelowBytes(path, mount.nativePath))
                return &mount;
        }
    }
    const Mount* shownBy = nullptr;
    for (const Mount& mount : mounts) {
        if (!mount.hidden && isAtOrBelowBytes(path, mount.nativePath)
            && (!shownBy || mount.nativePath.size() > shownBy->nativePath.size()))
            shownBy = &mount;
    }
    return shownBy;
}

} // namespace

MountKind mountKindOf(std::string_view fsType)
{
    if (contains(kVirtualTypes, fsType))
        return MountKind::Virtual;
    if (contains(kNetworkTypes, fsType))
        return MountKind::Network;
    if (contains(kLocalTypes, fsType))
        return MountKind::Local;
    return MountKind::Unknown;
}

QByteArray decodeMountField(std::string_view field)
{
    QByteArray decoded;
    decoded.reserve(static_cast<qsizetype>(field.size()));
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3'
            && field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            decoded.append(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
            continue;
        }
        decoded.append(field[i]);
    }
    return decoded;
}

std::vector<Mount> parseMountInfo(std::string_view text)
{
    std::vector<Mount> mounts;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (std::optional<Mount> mount = parseLine(line))
            mounts.push_back(std::move(*mount));
    }
    markHidden(mounts);
    return mounts;
}

std::vector<Mount> topMounts(const std::vector<Mount>& mounts)
{
    std::vector<Mount> top;
    std::unordered_map<std::string_view, std::size_t> atPoint;
    for (const Mount& mount : mounts) {
        const auto [slot, added] = atPoint.try_emplace(view(mount.nativePath), top.size());
        if (added)
            top.push_back(mount);
        else
            top[slot->second] = mount;
    }
    return top;
}

std::vector<bool> repeatedMounts(const std::vector<Mount>& mounts)
{
    // The first mount showing each folder of each file system.
    std::unordered_map<FolderKey, std::size_t, FolderKeyHash> firstShowing;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        if (!mounts[i].root.isEmpty())
            firstShowing.try_emplace(FolderKey{mounts[i].device, view(mounts[i].root)}, i);
    }
    std::vector<bool> repeated(mounts.size(), false);
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        const Mount& mount = mounts[i];
        if (mount.root.isEmpty())
            continue;
        repeated[i] = firstShowing.at(FolderKey{mount.device, view(mount.root)}) < i
            || anyFolderAbove(mount.root, [&](std::string_view above) {
                   return firstShowing.count(FolderKey{mount.device, above}) > 0;
               });
    }
    return repeated;
}

QString mountTablePath()
{
    return QStringLiteral("/proc/self/mountinfo");
}

std::vector<Mount> readMountTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    return parseMountInfo(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

std::optional<std::uint64_t> mountIdOf(const QString& path)
{
    QByteArray current = QFile::encodeName(path);
    while (current.startsWith('/')) {
        struct statx info {};
        if (::statx(AT_FDCWD, current.constData(), AT_STATX_SYNC_AS_STAT | AT_NO_AUTOMOUNT, STATX_MNT_ID, &info) == 0)
            return (info.stx_mask & STATX_MNT_ID) ? std::optional<std::uint64_t>(info.stx_mnt_id) : std::nullopt;
        if ((errno != ENOENT && errno != ENOTDIR) || current == "/")
            return std::nullopt;
        const qsizetype slash = current.lastIndexOf('/');
        current = slash == 0 ? QByteArray("/") : current.left(slash);
    }
    return std::nullopt;
}

std::optional<FileSystemPlace> fileSystemPlace(const QString& realPath, const std::vector<Mount>& mounts,
                                               std::optional<std::uint64_t> mountId)
{
    const QByteArray path = QFile::encodeName(realPath);
    if (!path.startsWith('/'))
        return std::nullopt;
    const Mount* shownBy = mountShowing(path, mounts, mountId);
    return shownBy ? placeIn(path, *shownBy) : std::nullopt;
}

std::vector<FileSystemPlace> fileSystemPlaces(const QString& realPath, const std::vector<Mount>& mounts,
                                              std::optional<std::uint64_t> mountId)
{
    const QByteArray path = QFile::encodeName(realPath);
    std::vector<FileSystemPlace> places;
    if (!path.startsWith('/'))
        return places;
    std::unordered_map<std::uint64_t, const Mount*> byId;
    for (const Mount& m : mounts)
        byId.try_emplace(m.id, &m);
    // Down the mounts below the one that shows it, each once, so that a loop
    // of parents in a malformed table ends.
    std::unordered_set<const Mount*> seen;
    for (const Mount* mount = mountShowing(path, mounts, mountId);
         mount && isAtOrBelowBytes(path, mount->nativePath) && seen.insert(mount).second;) {
        if (const auto place = placeIn(path, *mount))
            places.push_back(*place);
        const auto below = byId.find(mount->parentId);
        mount = below == byId.end() ? nullptr : below->second;
    }
    return places;
}

std::vector<FileSystemPlace> placesMountedAtOrBelow(const QString& realPath, const std::vector<Mount>& mounts)
{
    const QByteArray path = QFile::encodeName(realPath);
    std::vector<FileSystemPlace> places;
    if (!path.startsWith('/'))
        return places;
    for (const Mount& mount : mounts) {
        if (!mount.root.isEmpty() && isAtOrBelowBytes(mount.nativePath, path))
            places.push_back(FileSystemPlace{mount.device, mount.root});
    }
    return places;
}

bool isAtOrBelow(const FileSystemPlace& place, const FileSystemPlace& folder)
{
    return place.device == folder.device && isAtOrBelowBytes(place.path, folder.path);
}

} // namespace velk::platform::locations
