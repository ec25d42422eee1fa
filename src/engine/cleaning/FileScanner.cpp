/*
 * A shared scanner whose methods each hold one mutex, so that sizing, listing and removal calls
 * from different threads run one at a time. Listing goes through listVisibleChildren, sizes come
 * from SyncFileScanner or folderTotal, and removals go through the registered FileRemover, whose
 * freed-byte counts are summed. emptyTrash removes each direct child of the resolved Trash and
 * reports how much its size dropped.
 */
#include "engine/cleaning/FileScanner.h"

#include "engine/cleaning/FolderListing.h"
#include "engine/cleaning/SyncFileScanner.h"
#include "platform/files/DirectoryWalker.h"
#include "platform/files/FileRemover.h"
#include "platform/files/FileStatus.h"
#include "platform/locations/Locations.h"
#include "platform/locations/SafeFolders.h"
#include "platform/core/ServiceRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace velk::cleaning {
namespace {

// Every direct child of `folder`, hidden ones included, as found.
QList<platform::files::RemovalTarget> allChildren(const QString& folder)
{
    // A depth-one walk that keeps hidden entries; each path carries the identity read during the
    // walk.
    platform::files::WalkOptions options;
    options.skipHidden = false;
    options.maxDepth = 1;
    QList<platform::files::RemovalTarget> children;
    platform::files::walkDirectory(folder, options, [&](const platform::files::WalkEntry& entry) {
        children.append({QByteArray(entry.nativePath.data(), static_cast<qsizetype>(entry.nativePath.size())),
                         platform::files::scannedIdentity(entry)});
        return platform::files::WalkAction::Continue;
    });
    return children;
}

} // namespace

FileScanner& FileScanner::shared()
{
    // A function-local static, created on the first call; C++ makes that first construction safe
    // across threads.
    static FileScanner instance;
    return instance;
}

qint64 FileScanner::directorySize(const QString& folder)
{
    std::lock_guard lock(m_mutex);
    return SyncFileScanner::dirSizePublic(folder);
}

QList<FileItem> FileScanner::scanDirectory(const QString& folder, bool recursive)
{
    std::lock_guard lock(m_mutex);
    QList<FileItem> items;
    // Hidden entries, links and mount points are left out by the listing. Files are always kept,
    // with the size the listing read.
    for (const ListedChild& child : listVisibleChildren(folder)) {
        if (!child.isFolder) {
            items.append(FileItem::scanned(child.nativePath, child.identity, child.size, child.modificationDate,
                                           FileItem::ItemType::File));
            continue;
        }
        // Without recursion, sub-folders are skipped entirely rather than listed unsized.
        if (!recursive)
            continue;
        const qint64 size = platform::files::folderTotal(child.nativePath).bytes;
        // Folders whose contents total zero bytes are left out.
        if (size != 0)
            items.append(FileItem::scanned(child.nativePath, child.identity, size, child.modificationDate,
                                           FileItem::ItemType::Directory));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const FileItem& a, const FileItem& b) { return a.size > b.size; });
    return items;
}

qint64 FileScanner::totalSize(const QString& path)
{
    std::lock_guard lock(m_mutex);
    // isDir follows a link, so a link to a folder is sized as the folder. A path with no status
    // gives 0.
    if (QFileInfo(path).isDir())
        return SyncFileScanner::dirSizePublic(path);
    const auto status = platform::files::entryStatus(QFile::encodeName(path));
    return status ? status->size : 0;
}

qint64 FileScanner::moveToTrash(const QList<FileItem>& items)
{
    std::lock_guard lock(m_mutex);
    const auto remover = platform::core::service<platform::files::FileRemover>();
    qint64 freed = 0;
    // Only the freed bytes are summed; an item that stays is not reported.
    for (const FileItem& item : items)
        freed += remover->moveToTrash(item.removalTarget()).freedBytes;
    return freed;
}

qint64 FileScanner::deleteItems(const QList<FileItem>& items)
{
    std::lock_guard lock(m_mutex);
    const auto remover = platform::core::service<platform::files::FileRemover>();
    qint64 freed = 0;
    for (const FileItem& item : items)
        freed += remover->removePermanently(item.removalTarget()).freedBytes;
    return freed;
}

qint64 FileScanner::emptyTrash()
{
    std::lock_guard lock(m_mutex);
    // No Trash here (a data home that is no place to clean): nothing to empty,
    // and above all not a folder named like one.
    const QStringList trashes =
        platform::core::service<platform::locations::Locations>()->resolveAll(QStringLiteral("~/.Trash"));
    if (trashes.isEmpty())
        return 0;
    // Emptied at its real path: the remover follows no link, and a linked
    // data home is the user's own choice.
    const QString trash = platform::locations::SafeFolders::realPath(trashes.first());
    // When the real path cannot be found as an absolute path, nothing is removed.
    if (!QDir::isAbsolutePath(trash))
        return 0;
    const qint64 before = SyncFileScanner::dirSizePublic(trash);
    const auto remover = platform::core::service<platform::files::FileRemover>();
    // Each child is removed on its own, and its result is not read.
    for (const platform::files::RemovalTarget& child : allChildren(trash))
        remover->removePermanently(child);
    // Freed space is the drop in the folder's size: 500 bytes before and 120 after gives 380. The
    // value is clamped at zero if the Trash grew meanwhile.
    return std::max<qint64>(0, before - SyncFileScanner::dirSizePublic(trash));
}

} // namespace velk::cleaning
