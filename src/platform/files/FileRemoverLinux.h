#pragma once

#include "platform/files/FileRemover.h"
#include "platform/files/FolderReader.h"
#include "platform/core/UniqueFd.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velk::platform::locations {
class Locations;
}

// Building blocks of the Linux file remover.
namespace velk::platform::files::removal {

// An absolute path taken apart into its folder and its last component.
// Trailing slashes are dropped; relative paths, "." and ".." components and
// "/" itself are refused.
struct SplitPath {
    std::string folder;
    std::string name;
};
std::optional<SplitPath> splitPath(const QByteArray& path);

// Folders that no removal takes, by identity.
using KeptFolders = std::vector<FileIdentity>;
// The given homes (real paths taken) and every folder above them, "/"
// included.
KeptFolders homesAndAncestors(const QStringList& homes);

// Why something stays: the reason for the user and the text for the log.
struct Refusal {
    RemovalReason reason = RemovalReason::SystemError;
    int error = 0; // errno, for a system error
    QString text;
};
// The system's refusal of an operation that failed with `error`.
Refusal systemRefusal(int error);
// The failed result of the entry at `path`, which stays for `why`; its log
// text (RemovalResult::failure) is "<path>: <text>".
RemovalResult refused(std::string_view path, const Refusal& why);
// The system's text for an errno value.
QString errorText(int error);
// What a folder that was not opened met (OpenStatus other than Opened); the
// errno of the attempt for a folder that could not be read.
Refusal openRefusal(OpenStatus status, int error);

// The item a target names, looked at from its folder: the folder opened
// without following any link, the item's attributes read without following
// it. Empty when the item is missing, is not the entry the target's
// identity was scanned from (isAsScanned), is a mount point or is one of
// `kept`; `failed` then says which.
struct LocatedItem {
    SplitPath split;
    core::UniqueFd folder;
    EntryAttributes folderAttributes;
    EntryAttributes item;
};
std::optional<LocatedItem> locate(const RemovalTarget& target, const KeptFolders& kept = {},
                                  RemovalResult* failed = nullptr);

// Why the located item may not be taken out of its folder by this process,
// checked before anything is touched so that an item whose top entry must
// stay is never emptied: the folder not writable or searchable for the
// effective user (a read-only file system included), a sticky folder and
// neither the item nor the folder this user's, or an immutable or
// append-only flag on the item or its folder. Empty when it may.
std::optional<Refusal> whyItemCannotLeave(const LocatedItem& located);

// The bytes unlinking an entry frees: a regular file's when this is its last
// link, nothing otherwise.
std::int64_t bytesFreedByUnlinking(const EntryAttributes& entry);

// Removes the target and everything below it (see FileRemover).
RemovalResult removeTree(const RemovalTarget& target, const KeptFolders& kept = {});

// Moves the target into the Trash below `dataHome` (the freedesktop home
// trash, `<dataHome>/Trash`) when it lies on that file system, else into
// its own disk's Trash (openDiskTrash), writing its record first (see
// FileRemover).
// A folder holding a mount point, or that cannot be opened to be looked
// through, stays where it is. Bytes are counted as removing the item would
// free them. `beforeMove`, when given, is called after the item was
// measured and before it is moved (tests swap the item there).
RemovalResult moveToTrash(const RemovalTarget& target, const QByteArray& dataHome, const KeptFolders& kept = {},
                          const std::function<void()>& beforeMove = {});

// A Trash opened for a move: its folder with the `files` and `info` folders
// inside, and where the paths its records hold start.
struct OpenedTrash {
    std::string path; // the Trash folder, for messages
    core::UniqueFd folder;
    core::UniqueFd files;
    core::UniqueFd info;
    // Empty for the home Trash, whose records hold absolute paths; the top
    // of the disk for a disk's own Trash, whose records hold the path below
    // that top.
    QByteArray top;
};

// Opens the folder `name` below the folder open at `parent`, making it
// private (0700) when missing. Only a real folder of this user's (its owner
// the effective user) is opened: nothing is moved through a link in its
// place, and another user's folder would let that user read what it
// receives. Empty when it cannot be used; `why` then says which (NoTrash).
core::UniqueFd openOwnFolder(int parent, const char* name, Refusal& why);

// Opens, making them when missing, the `files` and `info` folders of the
// Trash whose folder is open. False when one cannot be used; `failed` then
// says which and why.
bool openTrashFolders(OpenedTrash& trash, RemovalResult& failed);

// The Trash of the disk that holds the located item at `itemPath`, for an
// item on another file system or mount than the home Trash. The disk's top
// is found by walking up from the item's folder while the mount id and the
// device stay the same: the top of the mount, or of the btrfs subvolume
// (which has a device of its own inside one mount) that holds the item. Its
// Trash is `<top>/.Trash/<uid>` when `<top>/.Trash` is a real folder with
// the sticky bit and that folder is, or can be made, this user's own, else
// `<top>/.Trash-<uid>`, made private when missing. Neither is used through
// a link, when another user owns it or when it lies on another mount or
// device; a kernel pseudo file system has none. Empty when none can be
// used; `failed` then says why.
std::optional<OpenedTrash> openDiskTrash(const LocatedItem& located, const QByteArray& itemPath, RemovalResult& failed);

// The system call through which Move to Trash renames with flags
// (renameat2). Tests put in its place one that refuses RENAME_NOREPLACE, as
// FUSE file systems do.
using RenameWithFlags = int (*)(int fromFolder, const char* fromName, int toFolder, const char* toName,
                                unsigned int flags);
extern RenameWithFlags renameWithFlags;

// Renames `fromName` in the folder open at `fromFolder` to `toName` in the
// folder open at `toFolder` without replacing an entry there: with
// RENAME_NOREPLACE, or, where the file system refuses that flag (NTFS
// through ntfs-3g, exFAT and FAT through FUSE answer EINVAL), with a plain
// rename once `toName` was found free just before (the names used are held
// otherwise: a Trash name by its exclusive record, a put-back name by the
// item that just left it). Returns 0, or -1 with errno set (EEXIST when the
// name is taken).
int renameWithoutReplacing(int fromFolder, const char* fromName, int toFolder, const char* toName);

// Removes the record the Trash keeps of `path` when `path` lies directly in
// the Trash's files folder and the location map pairs that folder with an
// info folder (the freedesktop `<name>.trashinfo`); otherwise does nothing.
void removeTrashRecord(const QByteArray& path, const locations::Locations& locations);

} // namespace velk::platform::files::removal
