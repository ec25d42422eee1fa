/*
 * Opens or makes the folders a Trash move goes through, each below an already open folder:
 * openOwnFolder hands back a real folder owned by the effective user, or nothing with its Refusal.
 * openTrashFolders applies it first to `files` and then to `info`, stopping at the first one that
 * cannot be used.
 */
#include "platform/files/FileRemoverLinux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velk::platform::files::removal {

core::UniqueFd openOwnFolder(int parent, const char* name, Refusal& why)
{
    core::UniqueFd folder(::openat(parent, name, kOpenFolderFlags));
    // Only a missing entry is made; opening it again afterwards still refuses whatever took its
    // place meanwhile.
    if (!folder.isOpen() && errno == ENOENT && ::mkdirat(parent, name, 0700) == 0)
        folder.reset(::openat(parent, name, kOpenFolderFlags));
    if (!folder.isOpen()) {
        // Opening a link without following it answers "not a directory" (or
        // "too many links"), which would hide what stands there.
        const int error = errno;
        struct stat entry;
        // The entry is checked without following it, so a link is reported as such rather than as
        // the open's errno.
        if ((error == ENOTDIR || error == ELOOP) && ::fstatat(parent, name, &entry, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(entry.st_mode))
            why = {RemovalReason::NoTrash, 0,
                   QStringLiteral("a link stands in place of this folder; nothing is moved through it")};
        else
            why = {RemovalReason::NoTrash, error, errorText(error)};
        return folder;
    }
    struct stat opened;
    if (::fstat(folder.get(), &opened) != 0) {
        const int error = errno;
        why = {RemovalReason::NoTrash, error, errorText(error)};
        folder.close();
    } else if (opened.st_uid != ::geteuid()) {
        why = {RemovalReason::NoTrash, 0, QStringLiteral("belongs to another user (uid %1)").arg(opened.st_uid)};
        folder.close();
    }
    return folder;
}

bool openTrashFolders(OpenedTrash& trash, RemovalResult& failed)
{
    Refusal why;
    trash.files = openOwnFolder(trash.folder.get(), "files", why);
    if (!trash.files.isOpen()) {
        failed = refused(trash.path + "/files", why);
        return false;
    }
    // `info` is tried only once `files` is open.
    trash.info = openOwnFolder(trash.folder.get(), "info", why);
    if (!trash.info.isOpen()) {
        failed = refused(trash.path + "/info", why);
        return false;
    }
    return true;
}

} // namespace velk::platform::files::removal
