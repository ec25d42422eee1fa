/*
 * Reads an entry's birth or modification time through statx, without following a final symbolic
 * link, and returns it as a UTC QDateTime.
 */
#include "platform/files/FileDates.h"

#include "platform/files/FileIdentity.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace velk::platform::files {
namespace {

std::optional<QDateTime> statxTime(const QString& path, unsigned mask)
{
    struct statx sx {};
    // The result is empty when the call fails or the file system does not report the requested
    // field, such as a birth time it does not keep.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, mask, &sx) != 0
        || (sx.stx_mask & mask) == 0)
        return std::nullopt;
    // Any mask other than STATX_BTIME reads the modification time.
    const struct statx_timestamp& t = mask == STATX_BTIME ? sx.stx_btime : sx.stx_mtime;
    return QDateTime::fromMSecsSinceEpoch(FileTime{t.tv_sec, t.tv_nsec}.milliseconds(), Qt::UTC);
}

} // namespace

std::optional<QDateTime> creationDate(const QString& path)
{
    return statxTime(path, STATX_BTIME);
}

std::optional<QDateTime> modificationDate(const QString& path)
{
    return statxTime(path, STATX_MTIME);
}

} // namespace velk::platform::files
