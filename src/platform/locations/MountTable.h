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
    std::uint64_t parentId = 0;  // the id of the mount it is mounted on
    // Whether another mount hides it: one mounted over it at its mount
    // point, one mounted on a folder above its mount point in the same
    // mount, or one hiding the mount it is mounted on.
    bool hidden = false;
};

// Parses the text of /proc/self/mountinfo: every mount, stacked and hidden
// ones included, in table order. Malformed lines are skipped.
std::vector<Mount> parseMountInfo(std::string_view text);

// One mount per mount point, as a list of volumes shows them: of mounts at
// the same point the last in the table, in the place of the first.
std::vector<Mount> topMounts(const std::vector<Mount>& mounts);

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

// The kernel's id of the mount that shows `path`, or, when `path` does not
// exist, its deepest existing ancestor; none when the kernel does not say.
std::optional<std::uint64_t> mountIdOf(const QString& path);

// The place of the entry at the real path `realPath` (links resolved), by
// the mount that shows it in `mounts`: the one of id `mountId`, as
// mountIdOf() gives it, else the one on the longest mount point of those no
// other mount hides. None when no mount of known root shows it.
std::optional<FileSystemPlace> fileSystemPlace(const QString& realPath, const std::vector<Mount>& mounts,
                                               std::optional<std::uint64_t> mountId = std::nullopt);

// Every place `realPath` shows or hides, the shown one first: its place in
// the mount that shows it, then in each mount below that one (one stacked
// under it at the same mount point, the one holding its mount point, and so
// on down to the root).
std::vector<FileSystemPlace> fileSystemPlaces(const QString& realPath, const std::vector<Mount>& mounts,
                                              std::optional<std::uint64_t> mountId = std::nullopt);

// The places of every mount whose mount point is `realPath` or lies below
// it, hidden ones too, each by its file system and root: what such a mount
// shows lies inside the folder at `realPath` however else it is reached. A
// mount whose root is not known has none.
std::vector<FileSystemPlace> placesMountedAtOrBelow(const QString& realPath, const std::vector<Mount>& mounts);

// Whether `place` is `folder` or lies below it in the same file system.
bool isAtOrBelow(const FileSystemPlace& place, const FileSystemPlace& folder);

} // namespace velk::platform::locations
