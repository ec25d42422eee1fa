#pragma once

#include "platform/locations/MountTable.h"

#include <QString>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace velk::platform::locations {

// What a path names, however it is spelled: through a link, or through a
// bind mount, which shows the same device and inode at another path.
struct EntryIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const EntryIdentity&) const = default;
};

// The identity of the entry `path` names, links followed; none when there is
// no such entry or it cannot be read.
std::optional<EntryIdentity> entryIdentity(const QString& path);

// An entry known by its real path and by what names it whichever path
// reaches it: its identity, those of the folders above it on that path, and
// its place in its file system by the mount that shows it. A part of the
// path that does not exist has no identity.
class KnownEntry {
public:
    KnownEntry() = default;
    // `realPath` as SafeFolders::realPath gives it; `mounts` the mount table
    // that places it in its file system.
    KnownEntry(const QString& realPath, const std::vector<Mount>& mounts);

    const QString& path() const { return m_path; }

private:
    friend class GuardedFolder;

    QString m_path;
    std::optional<EntryIdentity> m_identity;
    std::vector<EntryIdentity> m_ancestors;
    std::optional<std::uint64_t> m_mountId;  // of the mount that shows it
    std::optional<FileSystemPlace> m_place;
};

// A folder to keep whole. Whether another entry is it, holds it or lies
// inside it is judged by path, by identity and by place in the file system,
// so that no link or second mount path of either one hides it. Its places
// are all that its path shows or hides (fileSystemPlaces()): a mount stacked
// over it, or over a folder above it, hides the folder without making what
// another path shows of it any less its own. What every mount at or below
// its path shows, hidden ones too, lies inside it as well
// (placesMountedAtOrBelow()), whatever other path reaches it.
class GuardedFolder {
public:
    GuardedFolder() = default;
    // `mounts` the table `folder` was placed by, as it is at the judgement.
    GuardedFolder(KnownEntry folder, const std::vector<Mount>& mounts);

    const QString& path() const { return m_folder.m_path; }
    // Whether `entry` is this folder.
    bool isNamedBy(const KnownEntry& entry) const;
    // Whether `entry` is this folder or one of its ancestors.
    bool isHeldBy(const KnownEntry& entry) const;
    // Whether `entry` lies above what a mount at or below this folder's path
    // shows, so that it holds a part of the folder without holding it.
    bool holdsAMountedPart(const KnownEntry& entry) const;
    // Whether `entry` is this folder or lies inside it.
    bool holdsInside(const KnownEntry& entry) const;

private:
    bool isAtOrBelowAPlace(const std::optional<FileSystemPlace>& place) const;
    bool isAtOrAboveAPlace(const std::optional<FileSystemPlace>& place) const;

    KnownEntry m_folder;
    std::vector<FileSystemPlace> m_places;
    std::vector<FileSystemPlace> m_mountedInside;  // what the mounts at or below its path show
};

} // namespace velk::platform::locations
