/*
 * Decides whether a path a location resolves to may be cleaned. The constructor reads the mount
 * table once and builds the guarded folders from it: the home, the user's own folders and the
 * config, data and state homes, each judged by real path and mount. check() takes a path's real
 * path and refuses, in turn, an empty result, "/", a guarded folder or one holding it, a place
 * inside a user folder, a pseudo file system and a system area. resolve() filters resolveAll()
 * through check(). checkBaseFolder() builds a one-off set of guards from the paths it is given.
 */
#include "platform/locations/SafeFolders.h"

#include "platform/locations/CanonicalPath.h"
#include "platform/locations/LocationPaths.h"

#include <QFileInfo>

namespace velk::platform::locations {
namespace {

namespace lp = locationpaths;

// "/a/b" gives "/a"; "/a" (slash at 0) and a path with no slash (-1) both give "/".
QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// A location in one spelling, for comparisons; empty when it is none.
QString normalLocation(const QString& location)
{
    // Home-relative locations get a "~" prefix, so both spellings of the same location compare
    // equal. A location that fails to parse gives an empty string, which callers take as naming no
    // folder.
    const auto parsed = lp::parse(location);
    return !parsed ? QString() : (parsed->inHome ? QStringLiteral("~") : QString()) + parsed->path;
}

} // namespace

SafeFolders::SafeFolders(const Locations& locations)
    : m_locations(locations)
    , m_mounts(readMountTable())
{
    // Each user folder keeps its normalized location so that holding() can pass over the folder
    // that check()'s location names.
    QList<UserFolder> userFolders;
    for (const Locations::UserFolder& folder : m_locations.userFolders())
        userFolders.append({normalLocation(folder.location), folder.path});
    m_guards = Guards(m_locations.home(), userFolders,
                      {m_locations.configHome(), m_locations.dataHome(), m_locations.stateHome()}, m_mounts);
}

SafeFolders::Guards::Guards(const QString& homePath, const QList<UserFolder>& userFolderPaths,
                            const QStringList& settingsAndDataPaths, const std::vector<Mount>& mounts)
{
    // Kept apart so that each user folder can be tested against the home.
    const KnownEntry homeEntry(realPath(homePath), mounts);
    home = GuardedFolder(homeEntry, mounts);
    for (const UserFolder& folder : userFolderPaths) {
        GuardedFolder guarded(KnownEntry(realPath(folder.path), mounts), mounts);
        // xdg-user-dirs sets a folder the user does without to the home
        // itself: such a folder at or above the home is judged as the home.
        const bool holdsHome = guarded.holdsInside(homeEntry);
        userFolders.append({folder.location, guarded, holdsHome});
    }
    for (const QString& folder : settingsAndDataPaths)
        settingsAndData.append(GuardedFolder(KnownEntry(realPath(folder), mounts), mounts));
}

QString SafeFolders::realPath(const QString& path)
{
    QString rest;
    QString current = lp::cleanAbsolute(path);
    if (current.isEmpty())
        return {};
    // Example with "/home/me" existing: "/home/me/new/x" fails, so rest is "/x"; "/home/me/new"
    // fails, so rest is "/new/x"; "/home/me" resolves, giving "/home/me/new/x".
    for (;;) {
        const QString real = canonicalPath(current);
        if (!real.isEmpty())
            return lp::cleanAbsolute(real + rest);
        if (current == u"/")
            return lp::cleanAbsolute(rest);
        const qsizetype slash = current.lastIndexOf(u'/');
        // mid(slash) keeps the leading slash, so rest can be appended straight to a real path.
        rest.prepend(current.mid(slash));
        current = parentOf(current);
    }
}

SafeFolders::Refusal SafeFolders::Guards::holding(const KnownEntry& entry, const QString& location) const
{
    // Home is tested before HomeAncestor so that the home itself gets the narrower refusal.
    if (home.isNamedBy(entry))
        return Refusal::Home;
    if (home.isHeldBy(entry))
        return Refusal::HomeAncestor;
    // A place above what a mount inside one of these folders shows holds
    // that part of the folder. The home has no such rule: a cleaner takes
    // parts of the home, only never one of these folders or a part of one.
    for (const GuardedFolder& folder : settingsAndData) {
        if (folder.isHeldBy(entry) || folder.holdsAMountedPart(entry))
            return Refusal::SettingsOrData;
    }
    const QString named = normalLocation(location);
    for (const Guard& folder : userFolders) {
        // The folder that the location names is passed over. An empty name matches none, so every
        // user folder is checked when no location is given.
        if ((named.isEmpty() || folder.location != named)
            && (folder.folder.isHeldBy(entry) || folder.folder.holdsAMountedPart(entry)))
            return Refusal::UserFolder;
    }
    return Refusal::None;
}

// Inside a user folder is judged whatever path reaches the entry: a bind
// mount of a folder inside one, or of one, lies inside it as well. A user
// folder that holds the home makes nothing inside it a user's own folder:
// the home is judged on its own.
bool SafeFolders::Guards::isInsideUserFolder(const KnownEntry& entry, const QString& location) const
{
    const QString named = normalLocation(location);
    for (const Guard& folder : userFolders) {
        // A folder holding the home is skipped; otherwise everything in the home would count as
        // inside a user folder.
        if (folder.holdsHome || (!named.isEmpty() && folder.location == named))
            continue;
        if (folder.folder.holdsInside(entry))
            return true;
    }
    return false;
}

SafeFolders::Refusal SafeFolders::check(const QString& path, bool insideSystemAllowed, const QString& location) const
{
    const QString real = realPath(path);
    if (real.isEmpty())
        return Refusal::NotAbsolute;
    // "/" is reported as Root before the guards are asked, so it gets its own refusal.
    if (real == u"/")
        return Refusal::Root;
    const KnownEntry entry(real, m_mounts);
    if (const Refusal refusal = m_guards.holding(entry, location); refusal != Refusal::None)
        return refusal;
    if (m_guards.isInsideUserFolder(entry, location))
        return Refusal::InsideUserFolder;
    // Either spelling lying on a pseudo file system refuses the path, the real one or the one as
    // given.
    if (m_locations.isPseudoFileSystem(real) || m_locations.isPseudoFileSystem(path))
        return Refusal::PseudoFileSystem;
    if (m_locations.isSystemPath(real)) {
        // Example: real is a system path but its parent is not, so real is the top of a system
        // area and is refused even when insideSystemAllowed is set.
        const bool topOfSystemArea = !m_locations.isSystemPath(parentOf(real));
        if (!insideSystemAllowed || topOfSystemArea)
            return Refusal::System;
    }
    return Refusal::None;
}

SafeFolders::Refusal SafeFolders::checkBaseFolder(const QString& folder, const QString& home,
                                                  const QStringList& userFolders, const QStringList& baseFolders,
                                                  Inside inside, const std::vector<Mount>& mounts)
{
    const QString real = realPath(folder);
    if (real.isEmpty())
        return Refusal::NotAbsolute;
    if (real == u"/")
        return Refusal::Root;
    QList<UserFolder> userFolderPaths;
    for (const QString& userFolder : userFolders)
        userFolderPaths.append({QString(), userFolder});
    const Guards guards(home, userFolderPaths, baseFolders, mounts);
    const KnownEntry entry(real, mounts);
    if (const Refusal refusal = guards.holding(entry, {}); refusal != Refusal::None)
        return refusal;
    // Lying inside a user folder refuses a base folder only when the caller asks for it.
    if (inside == Inside::UserFolderRefused && guards.isInsideUserFolder(entry, {}))
        return Refusal::InsideUserFolder;
    return Refusal::None;
}

QStringList SafeFolders::resolve(const QString& location, bool insideSystemAllowed,
                                 const RefusedHandler& refused) const
{
    QStringList safe;
    // Results keep resolveAll's order; refused paths go only to the handler.
    for (const QString& path : m_locations.resolveAll(location)) {
        const Refusal refusal = check(path, insideSystemAllowed, location);
        if (refusal == Refusal::None)
            safe << path;
        else if (refused)
            refused(path, refusal);
    }
    return safe;
}

QString SafeFolders::reason(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None: return {};
    case Refusal::Root: return QStringLiteral("is the root folder");
    case Refusal::Home: return QStringLiteral("is the home folder");
    case Refusal::HomeAncestor: return QStringLiteral("holds the home folder");
    case Refusal::SettingsOrData:
        return QStringLiteral("is or holds the folder of the user's settings, data or state");
    case Refusal::UserFolder: return QStringLiteral("is or holds one of the user's own folders");
    case Refusal::InsideUserFolder: return QStringLiteral("lies inside one of the user's own folders");
    case Refusal::System: return QStringLiteral("is a system folder");
    case Refusal::PseudoFileSystem: return QStringLiteral("lies on a pseudo file system");
    case Refusal::NotAbsolute: return QStringLiteral("is not an absolute path");
    }
    // Reached only for a value outside the enumerators, which gets an empty reason.
    return {};
}

} // namespace velk::platform::locations
