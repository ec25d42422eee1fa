/*
 * Reads folder entries' attributes with statx and opens child folders through descriptors,
 * refusing to step onto another mount or into a folder that changed since it was looked at.
 * readAttributes turns a statx result into EntryAttributes. scannedIdentity, isScannedObject and
 * isAsScanned compare a later reading with one kept from a scan, and stampOf and crossesMount
 * compare an entry with its parent's device and mount id. openChildFolder chains these in order:
 * attributes, then the checks, then openat, then optionally an fstat confirming the same device
 * and inode. openFolderWithoutLinks opens an absolute starting folder with openat2 refusing links,
 * and walks component by component where the kernel has no openat2.
 */
#include "platform/files/FolderReader.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace velk::platform::files {
namespace {

// The fields asked of statx; any the kernel cannot give come back unset in stx_mask, which is why
// the times and the mount id are tested before use.
constexpr unsigned kAttributeMask =
    STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_INO | STATX_NLINK | STATX_MTIME | STATX_CTIME | STATX_BTIME | STATX_MNT_ID;

// Fallback for openFolderWithoutLinks: starts at "/" and opens each component relative to the
// previous descriptor, so "/a//./b" opens "a" and then "b". The loop stops as soon as an open
// leaves no descriptor, and the last descriptor's ownership passes to the caller.
int openComponentByComponent(std::string_view path)
{
    core::UniqueFd current(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string component;
    std::size_t at = 0;
    while (current.isOpen() && at < path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        component.assign(path.substr(at, end - at));
        at = end + 1;
        if (component.empty() || component == ".")
            continue;
        // ".." is refused rather than followed, so the walk only ever goes down from the root.
        if (component == "..")
            return -1;
        current.reset(::openat(current.get(), component.c_str(), kOpenFolderFlags));
    }
    const int fd = current.get();
    current.release();
    return fd;
}

} // namespace

EntryKind kindFromMode(unsigned mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Directory;
    if (S_ISLNK(mode))
        return EntryKind::Symlink;
    return EntryKind::Other;
}

std::optional<EntryAttributes> readAttributes(int folderFd, const char* name)
{
    struct statx st;
    // An empty name makes statx describe folderFd itself; a link is described rather than
    // followed, and looking sets off no automount.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name[0] == '\0' ? AT_EMPTY_PATH : 0);
    if (::statx(folderFd, name, flags, kAttributeMask, &st) != 0)
        return std::nullopt;
    EntryAttributes a;
    a.kind = kindFromMode(st.stx_mode);
    // Folders report size 0 whatever the file system gives, so their size never takes part in
    // comparisons.
    a.size = a.kind == EntryKind::Directory ? 0 : static_cast<std::int64_t>(st.stx_size);
    if (st.stx_mask & STATX_MTIME) {
        a.modified = FileTime{st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec};
        a.modifiedMs = a.modified->milliseconds();
    }
    if (st.stx_mask & STATX_CTIME)
        a.changed = FileTime{st.stx_ctime.tv_sec, st.stx_ctime.tv_nsec};
    if (st.stx_mask & STATX_BTIME)
        a.born = FileTime{st.stx_btime.tv_sec, st.stx_btime.tv_nsec};
    a.identity = FileIdentity{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
    a.linkCount = st.stx_nlink;
    a.hasMountId = (st.stx_mask & STATX_MNT_ID) != 0;
    a.mountId = a.hasMountId ? st.stx_mnt_id : 0;
    // Counts only when stx_attributes_mask shows that the kernel reports this attribute; otherwise
    // the entry is taken as no mount root.
    a.isMountRoot = (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (st.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return a;
}

ScannedIdentity scannedIdentity(const EntryAttributes& entry)
{
    return {entry.identity, entry.kind, entry.size, entry.modified, entry.changed, entry.born};
}

bool isScannedObject(const EntryAttributes& now, const ScannedIdentity& scanned)
{
    // The birth time counts only when the scan recorded one, so on file systems without birth
    // times a match rests on identity and kind alone.
    return now.identity == scanned.object && now.kind == scanned.kind && (!scanned.born || now.born == scanned.born);
}

bool isAsScanned(const EntryAttributes& now, const ScannedIdentity& scanned)
{
    if (!isScannedObject(now, scanned))
        return false;
    // A folder matches on identity alone; a file must also keep its size and both its modification
    // and change times, so a same-size rewrite still shows through the change time.
    return now.kind == EntryKind::Directory
        || (now.size == scanned.size && now.modified == scanned.modified && now.changed == scanned.changed);
}

FolderStamp stampOf(const EntryAttributes& folder)
{
    return {folder.identity, folder.mountId, folder.hasMountId};
}

bool crossesMount(const EntryAttributes& entry, const FolderStamp& parent)
{
    // A different device number or the mount-root flag is enough; mount ids are compared only when
    // both sides have one.
    if (entry.isMountRoot || entry.identity.device != parent.identity.device)
        return true;
    return entry.hasMountId && parent.hasMountId && entry.mountId != parent.mountId;
}

OpenedFolder openChildFolder(int parentFd, const char* name, const FolderStamp& parent, const ChildCheck& check)
{
    OpenedFolder result;
    // Looked at before it is opened, so that an automount is never set off
    // and a mount point is never entered.
    const auto before = check.known ? std::optional<EntryAttributes>(*check.known) : readAttributes(parentFd, name);
    if (!before) {
        result.error = errno;
        result.status = result.error == ENOENT ? OpenStatus::Gone : OpenStatus::Unreadable;
        return result;
    }
    if (before->kind != EntryKind::Directory) {
        result.status = OpenStatus::NotFolder;
        return result;
    }
    if (crossesMount(*before, parent)) {
        result.status = OpenStatus::MountPoint;
        return result;
    }
    // check.expected lets the caller insist on an identity seen earlier, for example in a scan.
    if (check.expected && before->identity != *check.expected) {
        result.status = OpenStatus::Changed;
        return result;
    }
    result.fd.reset(::openat(parentFd, name, kOpenFolderFlags));
    if (!result.fd.isOpen()) {
        result.error = errno;
        switch (result.error) {
        case ENOENT: result.status = OpenStatus::Gone; break;
        // A link or a non-folder at the name both count as NotFolder rather than Unreadable.
        case ELOOP:
        case ENOTDIR: result.status = OpenStatus::NotFolder; break;
        // Running out of descriptors, per process or system-wide, is reported apart so a caller
        // can tell it from an unreadable folder.
        case EMFILE:
        case ENFILE: result.status = OpenStatus::NoDescriptors; break;
        default: result.status = OpenStatus::Unreadable; break;
        }
        return result;
    }
    // The folder opened must be the one looked at: a folder swapped in
    // between (a mount included) is not entered.
    struct stat opened;
    // Without this check a folder renamed or mounted over between statx and openat would be
    // entered under the checked identity; the descriptor is closed and Changed returned instead.
    if (check.verifyOpened && (::fstat(result.fd.get(), &opened) != 0 || opened.st_dev != before->identity.device
        || opened.st_ino != before->identity.inode)) {
        result.fd.close();
        result.status = OpenStatus::Changed;
        return result;
    }
    result.attributes = *before;
    result.status = OpenStatus::Opened;
    return result;
}

int openFolderWithoutLinks(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return -1;
    // openat2 needs a NUL-terminated path, which a string_view does not promise.
    const std::string terminated(path);
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    // Any symlink or magic link met on the way makes openat2 fail instead of being followed.
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    // Called through syscall, so the result is a long holding either the descriptor or -1.
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, terminated.c_str(), &how, sizeof how);
    if (fd >= 0)
        return static_cast<int>(fd);
    // Only ENOSYS, a kernel without openat2, falls back to the component walk; any other failure,
    // such as a refused link, returns -1.
    if (errno != ENOSYS)
        return -1;
    return openComponentByComponent(path);
}

// Matches the file system type reported by fstatfs against the kernel header's constants for proc,
// sysfs, cgroup, debugfs, tracefs, securityfs, devpts, bpf, pstore and efivarfs; a failed fstatfs
// counts as not pseudo.
bool isOnPseudoFileSystem(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace velk::platform::files
