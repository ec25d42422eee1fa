#include "platform/locations/MountTable.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <sys/sysmacros.h>

using namespace velk::platform::locations;

TEST(MountTableTest, MountTableFieldsLoseTheirOctalEscapes)
{
    EXPECT_EQ(decodeMountField("/media/me/My\\040Disk"), QByteArray("/media/me/My Disk"));
    EXPECT_EQ(decodeMountField("/a\\011b\\012c\\134d"), QByteArray("/a\tb\nc\\d"));
    EXPECT_EQ(decodeMountField("/raw\\377"), QByteArray("/raw\xff"));
    // Not an escape: kept as written.
    EXPECT_EQ(decodeMountField("/x\\9y\\04"), QByteArray("/x\\9y\\04"));
}

TEST(MountTableTest, ParsesTheMountTableAndKeepsTheTopMountOfAStack)
{
    const std::string table =
        "21 26 0:20 / /proc rw,relatime - proc proc rw\n"
        "26 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "40 26 8:17 / /media/me/USB\\040Stick rw master:3 shared:9 - vfat /dev/sdb1 rw\n"
        "41 26 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
        "garbage line\n"
        "42 26 0:51 / relative rw - ext4 /dev/x rw\n"
        "43 26 0:52 / /mnt/nofields rw\n"
        "44 26 8:33 / /mnt/share rw - ext4 /dev/sdc1 rw\n"
        "45 26 0:53 / /mnt/odd rw - zzfs none rw";
    const std::vector<Mount> mounts = parseMountInfo(table);
    QStringList paths;
    for (const Mount& m : mounts)
        paths << m.path;
    EXPECT_EQ(paths, (QStringList{"/proc", "/", "/media/me/USB Stick", "/mnt/share", "/mnt/odd"}));
    ASSERT_EQ(mounts.size(), 5u);
    EXPECT_EQ(mounts[1].kind, MountKind::Local);
    EXPECT_EQ(mounts[1].source, "/dev/vda");
    EXPECT_EQ(mounts[1].device, makedev(254, 0));
    EXPECT_EQ(mounts[2].nativePath, QByteArray("/media/me/USB Stick"));
    EXPECT_EQ(mounts[2].fsType, "vfat");
    // The disk mounted over the share is what the path reaches now.
    EXPECT_EQ(mounts[3].fsType, "ext4");
    EXPECT_EQ(mounts[3].kind, MountKind::Local);
    EXPECT_EQ(mounts[0].kind, MountKind::Virtual);
    EXPECT_EQ(mounts[4].kind, MountKind::Unknown);
}

// Of mounts showing the same folder of one file system only the first is the
// original; one showing a folder below what another shows is a repeat.
TEST(MountTableTest, MountsShowingWhatAnotherShowsAreRepeats)
{
    const std::vector<Mount> mounts = parseMountInfo("26 1 254:0 / / rw - ext4 /dev/vda rw\n"
                                                     "50 26 254:0 /home/sub /home/again rw - ext4 /dev/vda rw\n"
                                                     "51 26 0:40 /@ /mnt/pool rw - btrfs /dev/sda1 rw\n"
                                                     "52 26 0:40 /@home /mnt/home rw - btrfs /dev/sda1 rw\n"
                                                     "53 26 8:2 / /mnt/disk rw - ext4 /dev/sdb1 rw\n"
                                                     "54 26 8:2 / /mnt/disk2 rw - ext4 /dev/sdb1 rw\n");
    EXPECT_EQ(repeatedMounts(mounts), (std::vector<bool>{false, true, false, false, false, true}));
}

TEST(MountTableTest, KindsOfFileSystemTypes)
{
    for (const char* type : {"proc", "sysfs", "tmpfs", "devtmpfs", "cgroup2", "overlay", "autofs"})
        EXPECT_EQ(mountKindOf(type), MountKind::Virtual) << type;
    for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "sshfs"})
        EXPECT_EQ(mountKindOf(type), MountKind::Network) << type;
    for (const char* type : {"ext4", "xfs", "btrfs", "vfat", "exfat", "ntfs3", "fuseblk", "iso9660"})
        EXPECT_EQ(mountKindOf(type), MountKind::Local) << type;
    EXPECT_EQ(mountKindOf("fuse.mystery"), MountKind::Unknown);
}

// A path is placed in its file system by the mount that shows it, however
// many mount paths reach the same folder; a place lies inside a folder only
// on the same file system and by whole components.
TEST(MountTableTest, APathIsPlacedInItsFileSystemWhateverMountShowsIt)
{
    const std::vector<Mount> mounts = parseMountInfo("26 1 254:0 / / rw - ext4 /dev/vda rw\n"
                                                     "40 26 8:2 / /data rw - ext4 /dev/sdb1 rw\n"
                                                     "41 26 8:2 /docs /home/me/Documents rw - ext4 /dev/sdb1 rw\n"
                                                     "42 26 254:0 /home/me /mnt/me rw - ext4 /dev/vda rw\n"
                                                     "43 26 8:2 /docs/sub\\040x /mnt/sub rw - ext4 /dev/sdb1 rw\n"
                                                     "44 26 0:60 / /mnt/tmp rw - tmpfs none rw\n");
    struct Case {
        const char* path;
        dev_t device;
        const char* place;
    };
    for (const Case& c : {
             Case{"/", makedev(254, 0), "/"},
             Case{"/home/me/.cache", makedev(254, 0), "/home/me/.cache"},
             Case{"/data", makedev(8, 2), "/"},
             Case{"/data/docs/sub", makedev(8, 2), "/docs/sub"},
             Case{"/home/me/Documents", makedev(8, 2), "/docs"},
             Case{"/home/me/Documents/a", makedev(8, 2), "/docs/a"},
             Case{"/mnt/me/Documents", makedev(254, 0), "/home/me/Documents"},
             Case{"/mnt/sub/y", makedev(8, 2), "/docs/sub x/y"},
             Case{"/mnt/tmpx", makedev(254, 0), "/mnt/tmpx"},
         }) {
        SCOPED_TRACE(c.path);
        const auto place = fileSystemPlace(QString::fromUtf8(c.path), mounts);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->device, c.device);
        EXPECT_EQ(place->path, QByteArray(c.place));
    }
    const auto at = [&](const char* path) { return *fileSystemPlace(QString::fromUtf8(path), mounts); };
    EXPECT_TRUE(isAtOrBelow(at("/data/docs/sub"), at("/home/me/Documents")));
    EXPECT_TRUE(isAtOrBelow(at("/mnt/sub"), at("/home/me/Documents")));
    EXPECT_TRUE(isAtOrBelow(at("/home/me/Documents"), at("/data")));
    EXPECT_FALSE(isAtOrBelow(at("/data/docs2"), at("/home/me/Documents")));
    EXPECT_FALSE(isAtOrBelow(at("/mnt/me/Documents"), at("/home/me/Documents")));  // another disk's folder
    EXPECT_FALSE(fileSystemPlace("relative", mounts));
    EXPECT_FALSE(fileSystemPlace("/x", {}));
}
