#pragma once

#include "platform/locations/FolderIdentity.h"
#include "platform/locations/Locations.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace velk::platform::locations {

// Which resolved places a cleaner may work in. A place is judged by its real
// path (links resolved; for a missing place, those of its deepest existing
// ancestor), by device and inode and by where it lies in its file system (a
// folder's own places take in what every mount below its path shows), so
// that a link, a bind mount's spelling, a mount below a guarded folder
// or an odd XDG variable cannot turn it into "/", the home, an ancestor of
// the home, the folder of the user's settings, data or state or an ancestor
// of one, one of the user's own folders (documents, pictures, ...), an
// ancestor of one or a folder inside one, a system folder or a pseudo file
// system. A folder inside the settings, data or state folder
// ("~/.local/share/cache") is no such folder.
class SafeFolders {
public:
    enum class Refusal {
        None,
        Root,
        Home,
        HomeAncestor,
        SettingsOrData,    // is or holds the config, data or state home
        UserFolder,        // is or holds one of the user's own folders
        InsideUserFolder,  // lies inside one of them
        System,
        PseudoFileSystem,
        NotAbsolute
    };

    explicit SafeFolders(const Locations& locations);

    // Why `path` may not be cleaned, or None. `insideSystemAllowed` admits
    // folders below a system area (the machine-wide Library folders named by
    // the engines themselves) but never the top of one. `location`, when
    // given, is what `path` was resolved from: the user folder that very
    // location names ("~/Downloads") is admitted.
    Refusal check(const QString& path, bool insideSystemAllowed = false, const QString& location = {}) const;

    // resolveAll(location) without the refused results, in order; each
    // refused one is handed to `refused`, when given, with its refusal.
    using RefusedHandler = std::function<void(const QString& path, Refusal refusal)>;
    QStringList resolve(const QString& location, bool insideSystemAllowed = false,
                        const RefusedHandler& refused = {}) const;

    // Why a place is refused, in words for the log ("lies inside one of the
    // user's own folders"); empty for None.
    static QString reason(Refusal refusal);

    // Whether a base folder may lie inside one of the user's own folders.
    enum class Inside { UserFolderAdmitted, UserFolderRefused };
    // Why `folder`, a base folder below which the location map places others
    // (the cache or data home), can stand for none of them: it is "/", the
    // home, an ancestor of it, or it is or holds one of `userFolders` or of
    // `baseFolders` (the others of config, data and state), or, when
    // `inside` refuses it, it lies inside one of `userFolders`; all by real
    // path, by device and inode and by place in its file system. None for
    // any other folder, one inside the base folders included: what lies
    // below it is judged place by place.
    // `mounts` is the mount table that places them.
    static Refusal checkBaseFolder(const QString& folder, const QString& home, const QStringList& userFolders,
                                   const QStringList& baseFolders, Inside inside, const std::vector<Mount>& mounts);

    // The real path of `path`: links resolved, and for a part that does not
    // exist, the real path of its deepest existing ancestor followed by the
    // rest. Empty when `path` is not absolute.
    static QString realPath(const QString& path);

private:
    // One of the user's own folders: the location that names it and its
    // folder here.
    struct UserFolder {
        QString location;
        QString path;
    };
    // The folders no cleaner takes, nor any folder that holds one.
    struct Guards {
        struct Guard {
            QString location;
            GuardedFolder folder;
            bool holdsHome = false;  // a user folder at or above the home
        };
        GuardedFolder home;
        QList<Guard> userFolders;
        QList<GuardedFolder> settingsAndData;  // the config, data and state homes

        Guards() = default;
        Guards(const QString& homePath, const QList<UserFolder>& userFolderPaths,
               const QStringList& settingsAndDataPaths, const std::vector<Mount>& mounts);

        // Home, HomeAncestor, SettingsOrData, UserFolder or None for
        // `entry`; the user folder `location` names is passed over.
        Refusal holding(const KnownEntry& entry, const QString& location) const;
        bool isInsideUserFolder(const KnownEntry& entry, const QString& location) const;
    };

    const Locations& m_locations;
    std::vector<Mount> m_mounts;  // read once, when the judge is made
    Guards m_guards;
};

} // namespace velk::platform::locations
