#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace velk::platform::locations {

// What a mounted file system holds, as far as walking it goes.
enum class MountKind {
    Local,    // a disk of this machine
    Network,  // served by another machine
    Virtual,  // made up by the kernel or a service (proc, tmpfs, cgroup, ...)
    Unknown,  // a type this table does not know
};

// The kind of a file-system type as the mount table names it ("ext4",
// "nfs4", "fuse.sshfs", ...).
MountKind mountKindOf(std::string_view fsType);

// One entry of the mount table.
struct Mount {
    QByteArray nativePath;  // mount point as the kernel spells it
    QString path;           // the same, decoded for display and comparison
    QString fsType;
    QString source;         // device or server share; may be empty
    dev_t device = 0;       // the file system's device number
    MountKind kind = MountKind::Unknown;
    // The folder of the file system shown there, "/" for all of it (a bind
    // mount shows one of its folders); empty when not known.
    QByteArray root;
    std::uint64_t id = 0;   // the kernel's mount id; 0 when not known
};

// Parses the text of /proc/self/mountinfo. Malformed lines are skipped;
// stacked mounts are reduced as mounts() describes.
std::vector<Mount> parseMountInfo(std::string_view text);

// Which mounts of `mounts` only show again what another one shows: a bind
// mount of a folder another mount shows too, or a file system mounted once
// more. Of mounts showing the very same folder the first in the table is the
// original. Mounts whose root is not known are never repeats. One flag per
// mount, in table order.
std::vector<bool> repeatedMounts(const std::vector<Mount>& mounts);

// Undoes the octal escapes (\040 for a blank, \011, \012, \134) of a
// mount-table field.
QByteArray decodeMountField(std::string_view field);

// Where the kernel shows this process's mount table.
QString mountTablePath();

// The mount table at `path` (this process's, as the kernel shows it now, by
// default); empty when it cannot be read.
std::vector<Mount> readMountTable(const QString& path = mountTablePath());

// Where an entry lies within its file system, whatever mount path reaches
// it: the file system's device and the entry's path from that file system's
// top ("/home/me/Documents" whether it is reached there or through a bind
// mount of "/home/me" at "/mnt/me").
struct FileSystemPlace {
    dev_t device = 0;
    QByteArray path;
};

// The place of the entry at the real path `realPath` (links resolved), by
// the mount that shows it in `mounts`; none when no mount of known root
// shows it.
std::optional<FileSystemPlace> fileSystemPlace(const QString& realPath, const std::vector<Mount>& mounts);

// Whether `place` is `folder` or lies below it in the same file system.
bool isAtOrBelow(const FileSystemPlace& place, const FileSystemPlace& folder);

} // namespace velk::platform::locations
