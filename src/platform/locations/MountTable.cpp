#include "platform/locations/MountTable.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <sys/sysmacros.h>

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
    nextField(line, pos);  // parent id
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
        std::optional<Mount> mount = parseLine(line);
        if (!mount)
            continue;
        // A later mount on the same point covers the earlier one.
        const auto same = std::find_if(mounts.begin(), mounts.end(),
                                       [&](const Mount& m) { return m.nativePath == mount->nativePath; });
        if (same != mounts.end())
            *same = std::move(*mount);
        else
            mounts.push_back(std::move(*mount));
    }
    return mounts;
}

std::vector<bool> repeatedMounts(const std::vector<Mount>& mounts)
{
    std::vector<bool> repeated(mounts.size(), false);
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        const Mount& mount = mounts[i];
        if (mount.root.isEmpty())
            continue;
        for (std::size_t j = 0; j < mounts.size() && !repeated[i]; ++j) {
            const Mount& other = mounts[j];
            if (j == i || other.root.isEmpty() || other.device != mount.device || !isAtOrBelowBytes(mount.root, other.root))
                continue;
            repeated[i] = other.root != mount.root || j < i;
        }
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

std::optional<FileSystemPlace> fileSystemPlace(const QString& realPath, const std::vector<Mount>& mounts)
{
    const QByteArray path = QFile::encodeName(realPath);
    if (!path.startsWith('/'))
        return std::nullopt;
    // The mount a path reaches is the one on its longest mount point; the
    // table keeps only the topmost of a stack.
    const Mount* shownBy = nullptr;
    for (const Mount& mount : mounts) {
        if (isAtOrBelowBytes(path, mount.nativePath)
            && (!shownBy || mount.nativePath.size() > shownBy->nativePath.size()))
            shownBy = &mount;
    }
    if (!shownBy || shownBy->root.isEmpty())
        return std::nullopt;
    const QByteArray rest = shownBy->nativePath == "/" ? path : path.mid(shownBy->nativePath.size());
    QByteArray inFileSystem = shownBy->root == "/" ? rest : shownBy->root + rest;
    if (inFileSystem.isEmpty())
        inFileSystem = "/";
    if (inFileSystem.size() > 1 && inFileSystem.endsWith('/'))
        inFileSystem.chop(1);
    return FileSystemPlace{shownBy->device, inFileSystem};
}

bool isAtOrBelow(const FileSystemPlace& place, const FileSystemPlace& folder)
{
    return place.device == folder.device && isAtOrBelowBytes(place.path, folder.path);
}

} // namespace velk::platform::locations
