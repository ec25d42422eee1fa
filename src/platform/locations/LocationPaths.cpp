/*
 * String helpers for "/"-separated paths: parsing "~" and absolute locations, cleaning, prefix
 * tests on whole components, splitting and joining, and fixed lists of system and pseudo folders.
 * None of them touches the file system.
 */
#include "platform/locations/LocationPaths.h"

namespace velk::platform::locations::locationpaths {
namespace {

// "/"-rooted path without empty, "." or ".." parts; ".." stops at the root.
QString cleanRooted(const QString& path)
{
    QStringList kept;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        // ".." drops the last kept part and does nothing at the root, so "/a/../../b" becomes
        // "/b".
        if (part == u"..") {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << part;
    }
    return '/' + kept.join(u'/');
}

} // namespace

std::optional<ParsedLocation> parse(const QString& location)
{
    // A home location's path is relative to the home, so "~" gives "/" and "~/x/../y" gives "/y".
    if (location == u"~")
        return ParsedLocation{true, "/"};
    if (location.startsWith(u"~/"))
        return ParsedLocation{true, cleanRooted(location.mid(1))};
    if (location.startsWith(u'/'))
        return ParsedLocation{false, cleanRooted(location)};
    return std::nullopt;
}

bool isAtOrBelow(const QString& path, const QString& folder)
{
    if (folder == u"/")
        return path.startsWith(u'/');
    // Checking the character after the prefix keeps "/usrx" from counting as below "/usr".
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == u'/');
}

QString remainder(const QString& path, const QString& folder)
{
    // Below "/" the whole path is the rest; elsewhere the prefix is cut off, so "/a/b" under "/a"
    // gives "/b".
    return folder == u"/" ? (path == u"/" ? QString() : path) : path.mid(folder.size());
}

QString parent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString join(const QString& base, const QString& absolutePart)
{
    if (absolutePart.isEmpty() || absolutePart == u"/")
        return base;
    if (base.isEmpty() || base == u"/")
        return absolutePart;
    // A trailing "/" on base is dropped first, so "/home/u/" and "/x" give "/home/u/x".
    return (base.endsWith(u'/') ? base.chopped(1) : base) + absolutePart;
}

QString cleanAbsolute(const QString& path)
{
    return path.startsWith(u'/') ? cleanRooted(path) : QString();
}

bool isAtOrBelowAny(const QString& path, const QStringList& folders)
{
    for (const QString& folder : folders) {
        if (isAtOrBelow(path, folder))
            return true;
    }
    return false;
}

bool isHostSystemPath(const QString& path)
{
    static const QStringList systemFolders{
        "/System", "/Library", "/private", "/usr", "/bin", "/sbin", "/etc", "/var", "/boot",
        "/opt", "/lib", "/lib32", "/lib64", "/libx32", "/srv", "/snap"};
    return isAtOrBelowAny(path, systemFolders);
}

bool isHostPseudoFileSystem(const QString& path)
{
    static const QStringList pseudoFolders{"/proc", "/sys", "/dev", "/run"};
    // "/run/media" is carved out of "/run" so that removable media mounted there are walked.
    return isAtOrBelowAny(path, pseudoFolders) && !isAtOrBelow(path, "/run/media");
}

} // namespace velk::platform::locations::locationpaths
