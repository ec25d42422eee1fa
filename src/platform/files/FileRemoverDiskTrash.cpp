#include "platform/files/FileRemoverLinux.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace velk::platform::files::removal {
namespace {

// The top of the disk that holds the folder open at `folder` (on the mount
// `mountId`): the folder itself or the one above it where the walk up meets
// another mount or another device (a btrfs subvolume has a device of its
// own inside one mount, and no rename crosses into it), and how many
// folders up it lies. Empty when it cannot be told.
struct DiskTop {
    core::UniqueFd fd;
    int depth = 0;
};
std::optional<DiskTop> diskTopOf(int folder, std::uint64_t mountId)
{
    core::UniqueFd current(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    // A path has at most PATH_MAX / 2 components.
    for (int depth = 0; current.isOpen() && depth <= PATH_MAX / 2; ++depth) {
        const auto here = readAttributes(current.get(), "");
        if (!here || !here->hasMountId || here->mountId != mountId)
            return std::nullopt;
        if (here->isMountRoot)
            return DiskTop{std::move(current), depth};
        core::UniqueFd parent(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        const auto above = parent.isOpen() ? readAttributes(parent.get(), "") : std::nullopt;
        if (!above || above->identity == here->identity)
            return std::nullopt;
        if (!above->hasMountId || above->mountId != mountId || above->identity.device != here->identity.device)
            return DiskTop{std::move(current), depth};
        current = std::move(parent);
    }
    return std::nullopt;
}

// The folder open at `fd` is a folder on the item's own disk: the mount and
// the device of the item's folder `itemFolder`, where a rename reaches.
bool isOnItemsDisk(int fd, const EntryAttributes& itemFolder)
{
    const auto attributes = readAttributes(fd, "");
    return attributes && attributes->kind == EntryKind::Directory
        && attributes->identity.device == itemFolder.identity.device && attributes->hasMountId
        && attributes->mountId == itemFolder.mountId;
}

RemovalResult noDiskTrash(std::string_view where, const QString& why, int error = 0)
{
    return refused(where, {RemovalReason::NoTrash, error, why});
}

} // namespace

std::optional<OpenedTrash> openDiskTrash(const LocatedItem& located, const QByteArray& itemPath, RemovalResult& failed)
{
    const std::string path = itemPath.toStdString();
    const EntryAttributes& folder = located.folderAttributes;
    if (isOnPseudoFileSystem(located.folder.get())) {
        failed = noDiskTrash(path, QStringLiteral("on a kernel pseudo file system, which keeps no Trash"));
        return std::nullopt;
    }
    // The disk's top is the item's folder with as many folders taken off as
    // lie between it and the top of its disk; the path, reached without
    // links, names them one by one.
    const auto diskTop = folder.hasMountId ? diskTopOf(located.folder.get(), folder.mountId) : std::nullopt;
    QByteArray top = itemPath.left(std::max<qsizetype>(itemPath.lastIndexOf('/'), 1));
    for (int up = 0; diskTop && up < diskTop->depth && top != "/"; ++up)
        top = top.left(std::max<qsizetype>(top.lastIndexOf('/'), 1));
    if (!diskTop || !itemPath.startsWith('/')
        || itemPath.mid(top == "/" ? 1 : top.size() + 1).count('/') != diskTop->depth) {
        failed = noDiskTrash(path, QStringLiteral("the top of the disk that holds it cannot be found"));
        return std::nullopt;
    }

    OpenedTrash trash;
    trash.top = top;
    const std::string topPath = top == "/" ? std::string() : top.toStdString();
    const std::string uid = std::to_string(::geteuid());
    // The shared Trash of the disk, when its owner made one: a real, sticky
    // folder holding a folder of this user's.
    const core::UniqueFd shared(::openat(diskTop->fd.get(), ".Trash", kOpenFolderFlags));
    struct stat sharedStat;
    if (shared.isOpen() && ::fstat(shared.get(), &sharedStat) == 0 && (sharedStat.st_mode & S_ISVTX)) {
        Refusal unused;
        trash.folder = openOwnFolder(shared.get(), uid.c_str(), unused);
        if (trash.folder.isOpen() && isOnItemsDisk(trash.folder.get(), folder))
            trash.path = topPath + "/.Trash/" + uid;
        else
            trash.folder.close();
    }
    if (!trash.folder.isOpen()) {
        const std::string name = ".Trash-" + uid;
        trash.path = topPath + '/' + name;
        Refusal why;
        trash.folder = openOwnFolder(diskTop->fd.get(), name.c_str(), why);
        if (!trash.folder.isOpen()) {
            failed = noDiskTrash(trash.path,
                                 QStringLiteral("no Trash can be made on the disk that holds %1: %2")
                                     .arg(QFile::decodeName(itemPath), why.text),
                                 why.error);
            return std::nullopt;
        }
        if (!isOnItemsDisk(trash.folder.get(), folder)) {
            failed = noDiskTrash(trash.path,
                                 QStringLiteral("not a folder on the disk that holds %1, where a rename reaches")
                                     .arg(QFile::decodeName(itemPath)));
            return std::nullopt;
        }
    }
    if (!openTrashFolders(trash, failed))
        return std::nullopt;
    return trash;
}

} // namespace velk::platform::files::removal
