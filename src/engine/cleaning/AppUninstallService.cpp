/*
 * Finds application bundles in the resolved applications folders, gathers the files a
 * LeftoverMatcher ties to one of them, and removes bundles together with their selected leftovers.
 * The constructor resolves the application, leftover and preference folder lists once, and
 * discovery, the leftover lookup and the removal checks all compare paths against those lists.
 * discoverApps builds one AppItem for each `.app` child, largest first. associatedFiles matches
 * child names of the leftover folders against the app's name and identifier, and also passes the
 * keys of the other installed apps. uninstall checks each app and each leftover again before
 * handing it to the FileRemover, and removes an app's leftovers only once its bundle is gone.
 */
#include "engine/cleaning/AppUninstallService.h"
#include "engine/cleaning/CleaningLog.h"

#include "common/format/Formatting.h"
#include "engine/cleaning/FolderListing.h"
#include "engine/cleaning/SyncFileScanner.h"
#include "platform/desktop/AppBundle.h"
#include "platform/files/FileDates.h"
#include "platform/files/FileRemover.h"
#include "platform/files/FileStatus.h"
#include "platform/files/FolderReader.h"
#include "platform/files/ParallelWalk.h"
#include "platform/locations/CanonicalPath.h"
#include "platform/locations/Locations.h"
#include "platform/plist/PropertyList.h"
#include "platform/locations/SafeFolders.h"
#include "platform/core/ServiceRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <fcntl.h>

namespace velk::cleaning {
namespace {

// Gives every entry name, hidden and system ones included, in no set order and without "." and
// "..". An unreadable folder gives an empty list.
QStringList childNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
}

// Gives the folder part of the path, so "/Applications/Foo.app" gives "/Applications". Callers
// compare it with the resolved folder lists, so an entry nested one level deeper never matches.
QString parentOf(const QString& path)
{
    return QFileInfo(path).path();
}

// Resolves each name through SafeFolders. Names starting with '~' resolve as user folders and all
// others as machine-wide ones. Duplicates are dropped, since two names can resolve to the same
// folder.
QStringList resolveFolders(const platform::locations::Locations& locations, const QStringList& names)
{
    const platform::locations::SafeFolders safe(locations);
    QStringList folders;
    for (const QString& name : names) {
        // The machine-wide Library folders lie in the system area by nature.
        const bool machineWide = !name.startsWith(u'~');
        folders << safe.resolve(name, machineWide);
    }
    folders.removeDuplicates();
    return folders;
}

// Gives the value only when it is stored as a string. A missing key, or a number under the key,
// gives nullopt rather than a converted value.
std::optional<QString> textValue(const QVariantMap& info, const QString& key)
{
    const QVariant value = info.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// A leftover as the lookup found it. A link is sized as the link: what it
// points at is not removed.
FileItem leftoverItem(const ListedChild& child)
{
    // A folder takes the byte total of a parallel walk of its contents. Any other entry keeps the
    // size the listing read.
    const qint64 size = child.isFolder ? platform::files::parallelFolderTotal(child.nativePath).bytes : child.size;
    return FileItem::scanned(child.nativePath, child.identity, size, std::nullopt,
                             child.isFolder ? FileItem::ItemType::Directory : FileItem::ItemType::File, true);
}

// Gives the text after the last '/'. A path without a slash comes back whole, because lastIndexOf
// gives -1, and "/a/b/" gives an empty name.
QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

// These are unresolved names; resolveFolders turns them into real folders in the constructor.
const QStringList& AppUninstallService::applicationLocations()
{
    static const QStringList locations{"~/Applications", "/Applications"};
    return locations;
}

const QStringList& AppUninstallService::leftoverLocations()
{
    // Built once, on the first call: seven user Library subfolders plus two machine-wide ones,
    // nine names in all.
    static const QStringList locations = [] {
        QStringList list;
        for (const char* folder : {"Application Support", "Preferences", "Caches", "Logs", "Containers",
                                   "Group Containers", "Application Scripts"})
            list << QStringLiteral("~/Library/") + QLatin1String(folder);
        list << "/Library/Application Support" << "/Library/Preferences";
        return list;
    }();
    return locations;
}

// Takes locations, the remover and the running app's bundle from the service registry, so these
// must be installed before the first construction.
AppUninstallService::AppUninstallService()
    : AppUninstallService(platform::core::service<platform::locations::Locations>(), platform::core::service<platform::files::FileRemover>(),
                          platform::core::service<platform::desktop::AppBundle>())
{
}

// The app's own bundle path is made canonical once so that isAllowedApp can refuse it. The
// preference folders are resolved on their own for the second, extension-less pass of
// associatedFiles.
AppUninstallService::AppUninstallService(std::shared_ptr<const platform::locations::Locations> locations,
                                         std::shared_ptr<platform::files::FileRemover> remover,
                                         std::shared_ptr<const platform::desktop::AppBundle> bundle)
    : m_remover(std::move(remover))
    , m_ownBundlePath(platform::locations::canonicalPath(bundle->bundlePath()))
    , m_ownIdentifier(bundle->bundleIdentifier())
    , m_appFolders(resolveFolders(*locations, applicationLocations()))
    , m_leftoverFolders(resolveFolders(*locations, leftoverLocations()))
    , m_preferenceFolders(resolveFolders(*locations, {"~/Library/Preferences"}))
{
}

// ---- Discovery ------------------------------------------------------------

QStringList AppUninstallService::bundlePaths() const
{
    // Only direct, non-hidden children whose last suffix is "app" are kept: "Foo.app" qualifies,
    // "Foo.app.zip" gives "zip" and does not.
    QStringList paths;
    for (const QString& folder : m_appFolders) {
        for (const QString& name : childNames(folder)) {
            if (!name.startsWith(u'.') && QFileInfo(name).suffix() == u"app")
                paths << folder + u'/' + name;
        }
    }
    return paths;
}

QList<AppItem> AppUninstallService::discoverApps() const
{
    QList<AppItem> apps;
    for (const QString& path : bundlePaths())
        apps.append(appItem(path));
    // Largest first; the stable sort keeps the listing order among bundles of equal size.
    std::stable_sort(apps.begin(), apps.end(),
                     [](const AppItem& a, const AppItem& b) { return a.diskSize > b.diskSize; });
    return apps;
}

std::optional<QString> AppUninstallService::bundleIdentifier(const QString& bundlePath, std::optional<QString>* version)
{
    // An unreadable Info.plist, or one whose top level is not a dictionary, gives nullopt and
    // leaves *version untouched. Otherwise the version is written only when a pointer was passed.
    const auto info = platform::plist::readFile(bundlePath + "/Contents/Info.plist");
    if (!info || info->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = info->toMap();
    if (version)
        *version = textValue(map, "CFBundleShortVersionString");
    return textValue(map, "CFBundleIdentifier");
}

AppItem AppUninstallService::appItem(const QString& bundlePath) const
{
    // What the bundle is, read before anything else about it, so that a
    // removal later acts on this folder or on nothing.
    const auto attributes = platform::files::readAttributes(AT_FDCWD, QFile::encodeName(bundlePath).constData());
    // Filled in by bundleIdentifier below, and left as nullopt when the plist holds no string
    // version.
    std::optional<QString> version;
    const std::optional<QString> bundleID = bundleIdentifier(bundlePath, &version);
    // No metadata index here: the date the bundle was added is its birth
    // time, else its modification time; last use and use count are unknown.
    std::optional<QDateTime> installDate = platform::files::creationDate(bundlePath);
    if (!installDate)
        installDate = platform::files::modificationDate(bundlePath);
    // completeBaseName drops only the final suffix, so "My.Tool.app" gives "My.Tool". The size
    // comes from a full walk of the bundle.
    AppItem item(QFileInfo(bundlePath).completeBaseName(), bundleID, bundlePath, version,
                 SyncFileScanner::dirSizePublic(bundlePath), installDate, std::nullopt, 0);
    // When the attributes could not be read, the item keeps its default identity.
    if (attributes)
        item.identity = platform::files::scannedIdentity(*attributes);
    return item;
}

// ---- Leftovers ------------------------------------------------------------

QList<LeftoverMatcher::Keys> AppUninstallService::otherInstalledKeys(const AppItem& app) const
{
    // Every bundle except this app's, told apart by path. A bundle without an identifier
    // contributes an empty string as its identifier key.
    QList<LeftoverMatcher::Keys> keys;
    for (const QString& path : bundlePaths()) {
        if (path != app.path)
            keys.append({QFileInfo(path).completeBaseName(), bundleIdentifier(path).value_or(QString())});
    }
    return keys;
}

QList<FileItem> AppUninstallService::associatedFiles(const AppItem& app) const
{
    // Without a bundle identifier no leftovers are looked up at all.
    if (!app.bundleID)
        return {};
    const LeftoverMatcher matcher({app.name, *app.bundleID}, otherInstalledKeys(app));

    QList<FileItem> files;
    // Native paths already added, so that the preference pass skips entries the first pass took.
    QSet<QByteArray> seen;
    for (const QString& folder : m_leftoverFolders) {
        for (const ListedChild& child : listAllChildren(folder)) {
            // Only the entry's own name is matched. listAllChildren keeps hidden entries and links
            // too.
            if (!matcher.matches(nameOf(child.path)))
                continue;
            files.append(leftoverItem(child));
            seen.insert(child.nativePath);
        }
    }
    // Preference files matched on their name without the extension. The
    // first pass has usually found them already; an entry is listed once.
    for (const QString& folder : m_preferenceFolders) {
        for (const ListedChild& child : listAllChildren(folder)) {
            const QFileInfo info(nameOf(child.path));
            // For "a.b.c.plist" the suffix is "plist" and "a.b.c" is matched. Any other extension
            // is skipped in this pass.
            if (info.suffix() != u"plist" || seen.contains(child.nativePath) || !matcher.matches(info.completeBaseName()))
                continue;
            files.append(leftoverItem(child));
            seen.insert(child.nativePath);
        }
    }
    // Largest leftovers first, in listing order among equal sizes.
    std::stable_sort(files.begin(), files.end(), [](const FileItem& a, const FileItem& b) { return a.size > b.size; });
    return files;
}

// ---- Removal --------------------------------------------------------------

bool AppUninstallService::isUnlinked(const QString& path)
{
    // The path must already be in clean form: "/Applications//Foo.app" differs from its cleaned
    // form and is refused. It must also be reached without links, and the entry must not itself be
    // a link. An entry with no status at all counts as unlinked.
    const QString standardized = QDir::cleanPath(path);
    if (standardized != path || !platform::locations::isReachedWithoutLinks(standardized))
        return false;
    const auto status = platform::files::entryStatus(QFile::encodeName(standardized));
    return !status || status->kind != platform::files::EntryKind::Symlink;
}

bool AppUninstallService::isAllowedApp(const AppItem& app) const
{
    // Checks run in order: the `.app` suffix, a parent that is exactly one of the applications
    // folders, no links on the way, then not this app's own path or identifier, and no identifier
    // starting with "com.apple.".
    const QString standardized = QDir::cleanPath(app.path);
    if (QFileInfo(standardized).suffix() != u"app")
        return false;
    if (!m_appFolders.contains(parentOf(standardized)))
        return false;
    if (!isUnlinked(standardized))
        return false;
    // Skipped when the app's own bundle path could not be made canonical.
    if (!m_ownBundlePath.isEmpty() && standardized == m_ownBundlePath)
        return false;
    if (app.bundleID.value_or(QString()) == m_ownIdentifier)
        return false;
    return !(app.bundleID && app.bundleID->startsWith(u"com.apple."));
}

bool AppUninstallService::isAllowedAssociatedFile(const QString& path) const
{
    // Only direct children of a leftover folder pass. isUnlinked gets the raw path, so a path that
    // is not already clean is refused.
    return m_leftoverFolders.contains(parentOf(QDir::cleanPath(path))) && isUnlinked(path);
}

AppUninstallService::UninstallResult AppUninstallService::uninstall(const QList<AppItem>& apps) const
{
    UninstallResult result;
    // Paths of leftovers already removed, so a leftover listed under two apps is removed once and
    // not reported as a failure the second time.
    QSet<QString> removed;
    for (const AppItem& app : apps) {
        // A refused app is reported as Protected, and neither its bundle nor its leftovers are
        // touched.
        if (!isAllowedApp(app)) {
            qCWarning(cleaningLog).noquote() << "not uninstalled:" << fmt::shownName(app.path)
                                             << "is not an application of an applications folder that may be removed";
            result.failures << RemovalFailure{app.path, platform::files::RemovalReason::Protected};
            continue;
        }
        // Freed is the remover's count: a file linked elsewhere too frees
        // nothing, and a bundle that stayed may still have lost a part.
        const platform::files::RemovalResult bundle = m_remover->removePermanently(app.removalTarget());
        result.freed += bundle.freedBytes;
        // When the bundle stays, its leftovers are kept and its remaining size is measured again
        // for the caller.
        if (!bundle.gone) {
            result.failures << RemovalFailure::of(app.path, bundle);
            result.leftAppSizes.insert(app.id, SyncFileScanner::appSize(app.path));
            continue;
        }
        result.removedAppIDs.insert(app.id);
        for (const FileItem& file : app.associatedFiles) {
            // Unselected leftovers, and ones already removed for an earlier app in the list, are
            // skipped.
            if (!file.isSelected || removed.contains(file.path))
                continue;
            if (!isAllowedAssociatedFile(file.path)) {
                qCWarning(cleaningLog).noquote() << "not removed:" << fmt::shownName(file.path)
                                                 << "does not lie directly in a leftover folder, or is reached through a link";
                result.failures << RemovalFailure{file.path, platform::files::RemovalReason::Protected};
                continue;
            }
            const platform::files::RemovalResult leftover = m_remover->removePermanently(file.removalTarget());
            result.freed += leftover.freedBytes;
            if (!leftover.gone) {
                result.failures << RemovalFailure::of(file.path, leftover);
                continue;
            }
            removed.insert(file.path);
        }
    }
    return result;
}

} // namespace velk::cleaning
