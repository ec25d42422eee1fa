/*
 * Builds KnownEntry values, each an entry's cleaned path plus the device and inode of the entry
 * and of every folder above it, and answers through GuardedFolder whether another entry is, holds
 * or lies inside a guarded folder. Each question is asked three ways: by path prefix, by identity
 * among ancestors, and by file-system place from the mount table. That way an entry reached
 * through a link or a bind mount is still caught.
 */
#include "platform/locations/FolderIdentity.h"

#include "platform/locations/LocationPaths.h"

#include <QFile>
#include <algorithm>
#include <sys/stat.h>

namespace velk::platform::locations {
namespace {

// An absent identity is among nothing.
bool isAmong(const std::optional<EntryIdentity>& identity, const std::vector<EntryIdentity>& identities)
{
    return identity && std::find(identities.begin(), identities.end(), *identity) != identities.end();
}

} // namespace

std::optional<EntryIdentity> entryIdentity(const QString& path)
{
    struct stat st {};
    // stat follows links, so a link and its target share one identity.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return EntryIdentity{st.st_dev, st.st_ino};
}

KnownEntry::KnownEntry(const QString& realPath, const std::vector<Mount>& mounts)
    : m_path(locationpaths::cleanAbsolute(realPath))
{
    // A relative path cleans to empty, and the entry then keeps no identity, mount id or place;
    // every GuardedFolder test returns false for such an entry.
    if (m_path.isEmpty())
        return;
    m_identity = entryIdentity(m_path);
    m_mountId = mountIdOf(m_path);
    m_place = fileSystemPlace(m_path, mounts, m_mountId);
    QString current = m_path;
    // Walks up one component at a time: "/a/b/c" records "/a/b", "/a" and then "/", skipping any
    // that cannot be stat'ed.
    while (current != u"/") {
        const qsizetype slash = current.lastIndexOf(u'/');
        current = slash <= 0 ? QStringLiteral("/") : current.left(slash);
        if (const auto identity = entryIdentity(current))
            m_ancestors.push_back(*identity);
    }
}

GuardedFolder::GuardedFolder(KnownEntry folder, const std::vector<Mount>& mounts)
    : m_folder(std::move(folder))
    , m_places(fileSystemPlaces(m_folder.m_path, mounts, m_folder.m_mountId))
    , m_mountedInside(placesMountedAtOrBelow(m_folder.m_path, mounts))
{
}

bool GuardedFolder::isAtOrBelowAPlace(const std::optional<FileSystemPlace>& place) const
{
    const auto below = [&](const FileSystemPlace& own) { return isAtOrBelow(*place, own); };
    return place
        && (std::any_of(m_places.begin(), m_places.end(), below)
            || std::any_of(m_mountedInside.begin(), m_mountedInside.end(), below));
}

bool GuardedFolder::isAtOrAboveAPlace(const std::optional<FileSystemPlace>& place) const
{
    return place && std::any_of(m_places.begin(), m_places.end(), [&](const FileSystemPlace& own) {
        return isAtOrBelow(own, *place);
    });
}

bool GuardedFolder::isNamedBy(const KnownEntry& entry) const
{
    if (path().isEmpty() || entry.m_path.isEmpty())
        return false;
    return entry.m_path == path() || (entry.m_identity && entry.m_identity == m_folder.m_identity);
}

bool GuardedFolder::isHeldBy(const KnownEntry& entry) const
{
    if (path().isEmpty() || entry.m_path.isEmpty())
        return false;
    // By path first: the folder lies below the entry, or the entry is the folder. Then a link to
    // an ancestor is caught by identity, and a second mount path by place.
    if (locationpaths::isAtOrBelow(path(), entry.m_path) || isNamedBy(entry))
        return true;
    if (isAmong(entry.m_identity, m_folder.m_ancestors))
        return true;
    return isAtOrAboveAPlace(entry.m_place);
}

bool GuardedFolder::holdsAMountedPart(const KnownEntry& entry) const
{
    // The top of what such a mount shows lies inside the folder; only a
    // place above it holds that part.
    const std::optional<FileSystemPlace>& place = entry.m_place;
    return !path().isEmpty() && !entry.m_path.isEmpty() && place
        && std::any_of(m_mountedInside.begin(), m_mountedInside.end(), [&](const FileSystemPlace& inside) {
               // The entry's place must differ from the mount's own path and lie above what it
               // shows.
               return inside.path != place->path && isAtOrBelow(inside, *place);
           });
}

bool GuardedFolder::holdsInside(const KnownEntry& entry) const
{
    if (path().isEmpty() || entry.m_path.isEmpty())
        return false;
    // The mirror of isHeldBy: the entry lies below the folder by path, the folder's identity is
    // among the entry's ancestors, or the entry's place lies under one of the folder's places or
    // of those mounted inside it.
    if (locationpaths::isAtOrBelow(entry.m_path, path()) || isNamedBy(entry))
        return true;
    if (isAmong(m_folder.m_identity, entry.m_ancestors))
        return true;
    return isAtOrBelowAPlace(entry.m_place);
}

} // namespace velk::platform::locations
