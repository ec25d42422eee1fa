#include "platform/files/FileRemoverLinux.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

namespace velk::platform::files::removal {

RenameWithFlags renameWithFlags = ::renameat2;

int renameWithoutReplacing(int fromFolder, const char* fromName, int toFolder, const char* toName)
{
    if (renameWithFlags(fromFolder, fromName, toFolder, toName, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // The flag is refused, or the move itself is invalid (a folder into
    // itself); a plain rename tells which. It replaces whatever holds the
    // name, so the name must be free at that moment.
    struct stat existing;
    if (::fstatat(toFolder, toName, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    return ::renameat(fromFolder, fromName, toFolder, toName);
}

} // namespace velk::platform::files::removal
