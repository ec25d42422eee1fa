#pragma once

#include <QByteArray>

#include <ftw.h>
#include <stdio.h>

namespace velk::test {

// Removes the folder at `path` and everything below it by the names' own
// bytes, never following a link and never crossing into another mount:
// Qt's removal decodes each name and passes over one that is not UTF-8, so
// a tree holding such a name would stay behind. True when nothing is left.
inline bool removeNativeTree(const QByteArray& path)
{
    if (path.isEmpty())
        return true;
    const auto removeEntry = [](const char* entry, const struct stat*, int, struct FTW*) {
        return ::remove(entry) == 0 ? 0 : 1;
    };
    ::nftw(path.constData(), removeEntry, 64, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    struct stat st;
    return ::lstat(path.constData(), &st) != 0;
}

} // namespace velk::test
