/*
 * Lists a folder's direct children with one depth-one walk, turning each entry into a ListedChild
 * with its path, native bytes, scanned identity, folder flag, size and modification date. The
 * visible variant skips hidden entries, links and mount points; the all variant keeps every entry.
 */
#include "engine/cleaning/FolderListing.h"

#include "platform/files/DirectoryWalker.h"

#include <QFile>

namespace velk::cleaning {

QList<ListedChild> listVisibleChildren(const QString& folder)
{
    // The folder is encoded with the local file-name encoding before the walk.
    return listVisibleChildren(QFile::encodeName(folder));
}

namespace {

QList<ListedChild> listChildren(const QByteArray& folder, bool everything)
{
    platform::files::WalkOptions options;
    options.maxDepth = 1;
    options.skipHidden = !everything;
    QList<ListedChild> children;
    platform::files::walkDirectory(folder, options, [&](const platform::files::WalkEntry& entry) {
        // Links and mount points are dropped only in the visible mode; listAllChildren keeps them.
        if (!everything && (entry.kind == platform::files::EntryKind::Symlink || entry.isMountPoint))
            return platform::files::WalkAction::Continue;
        ListedChild child;
        child.path = entry.path;
        child.nativePath = QByteArray(entry.nativePath.data(), static_cast<qsizetype>(entry.nativePath.size()));
        child.identity = platform::files::scannedIdentity(entry);
        child.isFolder = entry.kind == platform::files::EntryKind::Directory;
        // Folders get size 0 here; callers size them with a separate walk.
        child.size = child.isFolder ? 0 : entry.size;
        // The date stays unset when the walk read no modification time.
        if (entry.modifiedMs)
            child.modificationDate = QDateTime::fromMSecsSinceEpoch(*entry.modifiedMs, Qt::UTC);
        children.append(std::move(child));
        return platform::files::WalkAction::Continue;
    });
    return children;
}

} // namespace

QList<ListedChild> listVisibleChildren(const QByteArray& folder)
{
    return listChildren(folder, false);
}

QList<ListedChild> listAllChildren(const QString& folder)
{
    return listChildren(QFile::encodeName(folder), true);
}

} // namespace velk::cleaning
