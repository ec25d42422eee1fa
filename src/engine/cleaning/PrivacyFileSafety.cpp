/*
 * Collects the regular files at and below a set of privacy target paths, then hands each one to a
 * caller-supplied trash function after checking it again. scanLocations resolves every location
 * and has the SafeFolders judge approve each resulting path before scan visits any of them. visit
 * looks at each top path without following a link at it, and visitFolder walks folders depth
 * first; both add to one shared ScanResult. The first failure anywhere throws away everything
 * gathered and is returned alone. clean checks each target again, so a file that has changed kind
 * or is now reached through a link since the scan is reported rather than trashed.
 */
#include "engine/cleaning/PrivacyFileSafety.h"
#include "engine/cleaning/CleaningLog.h"

#include "common/format/Formatting.h"
#include "platform/files/DirectoryWalker.h"
#include "platform/files/FileStatus.h"
#include "platform/locations/CanonicalPath.h"
#include "platform/locations/SafeFolders.h"

#include <QFile>
#include <cerrno>
#include <string_view>
#include <system_error>

namespace velk::cleaning {
namespace {

namespace files = platform::files;
using Failure = PrivacyFileSafety::ScanFailure;

// EACCES and EPERM become PermissionDenied and every other code becomes Unreadable; Refused is
// never produced here.
Failure failureFor(const QString& path, int error)
{
    return {path, error == EACCES || error == EPERM ? Failure::Cause::PermissionDenied : Failure::Cause::Unreadable};
}

// Walks one target folder, hidden entries and package contents included,
// depth first in listing order. Entries whose names do not survive the
// round trip through text are passed over: the path handed on would name
// another file.
std::optional<Failure> visitFolder(const QString& folder, PrivacyFileSafety::ScanResult& result)
{
    // Both skips are turned off, so hidden entries and the insides of packages are collected too.
    files::WalkOptions options;
    options.skipHidden = false;
    options.skipPackageDescendants = false;
    const files::WalkResult walked = files::walkDirectory(folder, options, [&](const files::WalkEntry& entry) {
        // Re-encoding the text path must give back exactly the native bytes; if it does not, the
        // text names a different file, so that entry and its children are skipped. Mount points
        // are skipped the same way, which keeps the walk on one file system.
        const QByteArray spelled = QFile::encodeName(entry.path);
        if (entry.isMountPoint || std::string_view(spelled.constData(), spelled.size()) != entry.nativePath)
            return files::WalkAction::SkipChildren;
        // Only regular files are collected; a folder adds only what is inside it, and entries of
        // any other kind add nothing.
        if (entry.kind == files::EntryKind::File) {
            result.targets.append(entry.path);
            result.size += qint64(entry.size);
        }
        return files::WalkAction::Continue;
    });
    // The walker reports its failing path as native bytes, so it is decoded back to text for the
    // message.
    if (!walked.failure)
        return std::nullopt;
    return failureFor(QFile::decodeName(QByteArray::fromStdString(walked.failure->path)), walked.failure->error);
}

// Visits one target path: a regular file, or a folder walked without
// following links or entering another mount. A target behind a link adds
// nothing.
std::optional<Failure> visit(const QString& top, PrivacyFileSafety::ScanResult& result)
{
    // errno is read only when entryStatus has failed, before any other call can change it.
    const auto status = files::entryStatus(QFile::encodeName(top));
    if (!status) {
        // A missing path, or one where a component is not a folder, counts as absent rather than
        // as a failure.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        return failureFor(top, errno);
    }
    // A link at the top path itself, or a linked component anywhere above it, makes the target add
    // nothing.
    if (status->kind == files::EntryKind::Symlink || !platform::locations::isReachedWithoutLinks(top))
        return std::nullopt;
    if (status->kind == files::EntryKind::Directory)
        return visitFolder(top, result);
    if (status->kind == files::EntryKind::File) {
        result.targets.append(top);
        result.size += qint64(status->size);
    }
    return std::nullopt;
}

} // namespace

QString PrivacyFileSafety::ScanFailure::text() const
{
    // If the cause holds a value outside the enum, the switch falls through and an empty string is
    // returned.
    switch (cause) {
    case Cause::PermissionDenied: return QStringLiteral("无法读取「%1」：没有权限").arg(fmt::isolatedName(path));
    case Cause::Unreadable: return QStringLiteral("无法读取「%1」").arg(fmt::isolatedName(path));
    case Cause::Refused: return QStringLiteral("「%1」是受保护的位置，不会清理").arg(fmt::isolatedName(path));
    }
    return {};
}

QString PrivacyFileSafety::ScanFailure::textEn() const
{
    switch (cause) {
    case Cause::PermissionDenied: return QStringLiteral("Cannot read \"%1\": permission denied").arg(fmt::isolatedName(path));
    case Cause::Unreadable: return QStringLiteral("Cannot read \"%1\"").arg(fmt::isolatedName(path));
    case Cause::Refused: return QStringLiteral("\"%1\" is a protected location and is not cleaned").arg(fmt::isolatedName(path));
    }
    return {};
}

// Files and sizes build up across all paths, but the first failure returns empty targets and a
// size of 0. For example, paths A (3 files) and then B (unreadable) give {}, 0 and B's failure,
// never A's three files.
PrivacyFileSafety::ScanResult PrivacyFileSafety::scan(const QStringList& paths)
{
    ScanResult result;
    for (const QString& path : paths) {
        if (std::optional<Failure> failure = visit(path, result))
            return ScanResult{{}, 0, std::move(failure)};
    }
    return result;
}

PrivacyFileSafety::ScanResult PrivacyFileSafety::scanLocations(const QStringList& locations,
                                                               const platform::locations::Locations& map)
{
    const platform::locations::SafeFolders safe(map);
    QStringList paths;
    for (const QString& location : locations) {
        for (const QString& path : map.resolveAll(location)) {
            // Every resolved path is judged before any scanning starts, so one refused place fails
            // the scan without anything being walked.
            if (safe.check(path, false, location) != platform::locations::SafeFolders::Refusal::None)
                return ScanResult{{}, 0, Failure{path, Failure::Cause::Refused}};
            paths << path;
        }
    }
    return scan(paths);
}

QList<RemovalFailure> PrivacyFileSafety::clean(const QStringList& targets,
                                               const std::function<platform::files::RemovalResult(const QString&)>& trash)
{
    QList<RemovalFailure> failures;
    for (const QString& target : targets) {
        const char* refusal = nullptr;
        std::string error;
        const auto status = platform::files::entryStatus(QFile::encodeName(target));
        // errno is saved straight away because the logging below can overwrite it.
        const int statusError = errno;
        if (!status)
            error = std::generic_category().message(statusError);
        else if (status->kind != platform::files::EntryKind::File)
            refusal = "is no longer a regular file";
        else if (!platform::locations::isReachedWithoutLinks(target))
            refusal = "is reached through a link";
        if (!error.empty() || refusal)
            qCWarning(cleaningLog).noquote() << "not cleaned:" << fmt::shownName(target) << (refusal ? refusal : error.c_str());
        // There are three outcomes: SystemError with the saved errno, NotAsScanned with no code,
        // or the trash result when the file is not gone. A target that is trashed successfully
        // adds nothing.
        if (!error.empty())
            failures << RemovalFailure{target, platform::files::RemovalReason::SystemError, statusError};
        else if (refusal)
            failures << RemovalFailure{target, platform::files::RemovalReason::NotAsScanned, 0};
        else if (const platform::files::RemovalResult result = trash(target); !result.gone)
            failures << RemovalFailure::of(target, result);
    }
    // Failures come back in the same order as the targets.
    return failures;
}

} // namespace velk::cleaning
