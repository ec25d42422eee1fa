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

// Every mount is kept, a stacked one too; the volumes list one per mount
// point, the one a path reaches.
TEST(MountTableTest, ParsesEveryMountAndListsTheTopMountOfAStack)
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
    const auto pathsOf = [](const std::vector<Mount>& mounts) {
        QStringList paths;
        for (const Mount& m : mounts)
            paths << m.path + (m.hidden ? " (hidden)" : "");
        return paths;
    };
    const std::vector<Mount> all = parseMountInfo(table);
    EXPECT_EQ(pathsOf(all), (QStringList{"/proc", "/", "/media/me/USB Stick", "/mnt/share (hidden)", "/mnt/share",
                                         "/mnt/odd"}));
    const std::vector<Mount> mounts = topMounts(all);
    EXPECT_EQ(pathsOf(mounts), (QStringList{"/proc", "/", "/media/me/USB Stick", "/mnt/share", "/mnt/odd"}));
    ASSERT_EQ(mounts.size(), 5u);
    EXPECT_EQ(mounts[1].kind, MountKind::Local);
    EXPECT_EQ(mounts[1].source, "/dev/vda");
    EXPECT_EQ(mounts[1].device, makedev(254, 0));
    EXPECT_EQ(mounts[1].parentId, 1u);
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

// A mount is hidden by one mounted over it, by one mounted over a folder above
// it, or with the mount it is mounted on. A path is placed by the mount the
// kernel says shows it, else by the deepest mount not hidden; its places are
// those in every mount below that one, hidden ones included. What the mounts
// at or below it show is known too.
TEST(MountTableTest, StackedMountsAreKeptAndAPathKnowsWhatItHides)
{
    const std::vector<Mount> mounts = parseMountInfo("26 1 254:0 / / rw - ext4 /dev/vda rw\n"
                                                     "30 26 8:2 / /data rw - ext4 /dev/sdb1 rw\n"
                                                     "60 26 0:60 / /x/y rw - tmpfs none rw\n"
                                                     "61 26 254:0 /home/me/Documents/sub /x rw - ext4 /dev/vda rw\n"
                                                     "62 26 8:2 /docs /home/me/Documents rw - ext4 /dev/sdb1 rw\n"
                                                     "63 62 0:61 / /home/me/Documents rw - tmpfs none rw\n"
                                                     "64 63 0:62 / /home/me/Documents/t rw - tmpfs none rw\n"
                                                     "65 62 0:63 / /home/me/Documents/u rw - tmpfs none rw\n"
                                                     "70 71 0:70 / /loop rw - tmpfs none rw\n"
                                                     "71 70 0:71 / /loop/a rw - tmpfs none rw\n");
    std::vector<std::uint64_t> hidden;
    for (const Mount& m : mounts) {
        if (m.hidden)
            hidden.push_back(m.id);
    }
    EXPECT_EQ(hidden, (std::vector<std::uint64_t>{60, 62, 65}));

    struct Case {
        const char* path;
        std::optional<std::uint64_t> mountId;  // as the kernel gives it
        std::vector<std::pair<dev_t, const char*>> places;  // the shown one first
    };
    const dev_t vda = makedev(254, 0);
    const dev_t sdb = makedev(8, 2);
    for (const Case& c : {
             Case{"/x/y/z", std::nullopt, {{vda, "/home/me/Documents/sub/y/z"}, {vda, "/x/y/z"}}},
             Case{"/x/y/z", 61, {{vda, "/home/me/Documents/sub/y/z"}, {vda, "/x/y/z"}}},
             Case{"/x/y/z", 999, {{vda, "/home/me/Documents/sub/y/z"}, {vda, "/x/y/z"}}},
             Case{"/home/me/Documents", std::nullopt,
                  {{makedev(0, 61), "/"}, {sdb, "/docs"}, {vda, "/home/me/Documents"}}},
             Case{"/home/me/Documents/u/a", 63,
                  {{makedev(0, 61), "/u/a"}, {sdb, "/docs/u/a"}, {vda, "/home/me/Documents/u/a"}}},
             Case{"/home/me/Documents/t", 64,
                  {{makedev(0, 62), "/"}, {makedev(0, 61), "/t"}, {sdb, "/docs/t"}, {vda, "/home/me/Documents/t"}}},
             Case{"/data/docs", 30, {{sdb, "/docs"}, {vda, "/data/docs"}}},
             Case{"/loop/a", std::nullopt, {{makedev(0, 71), "/"}, {makedev(0, 70), "/a"}}},
         }) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.mountId.value_or(0)));
        std::vector<std::pair<dev_t, QByteArray>> places;
        for (const FileSystemPlace& place : fileSystemPlaces(c.path, mounts, c.mountId))
            places.emplace_back(place.device, place.path);
        std::vector<std::pair<dev_t, QByteArray>> expected;
        for (const auto& [device, path] : c.places)
            expected.emplace_back(device, QByteArray(path));
        EXPECT_EQ(places, expected);
        const auto shown = fileSystemPlace(c.path, mounts, c.mountId);
        ASSERT_TRUE(shown);
        EXPECT_EQ(std::make_pair(shown->device, shown->path), expected.front());
    }

    // What the mounts at or below a path show, hidden ones included, whole
    // components only.
    for (const auto& [path, expected] : std::initializer_list<std::pair<const char*, std::vector<std::pair<dev_t, const char*>>>>{
             {"/home/me/Documents", {{sdb, "/docs"}, {makedev(0, 61), "/"}, {makedev(0, 62), "/"}, {makedev(0, 63), "/"}}},
             {"/home/me/Documents/t", {{makedev(0, 62), "/"}}},
             {"/home/me/Doc", {}},
             {"/x/y", {{makedev(0, 60), "/"}}},
         }) {
        SCOPED_TRACE(path);
        std::vector<std::pair<dev_t, QByteArray>> places;
        for (const FileSystemPlace& place : placesMountedAtOrBelow(path, mounts))
            places.emplace_back(place.device, place.path);
        std::vector<std::pair<dev_t, QByteArray>> wanted;
        for (const auto& [device, folder] : expected)
            wanted.emplace_back(device, QByteArray(folder));
        EXPECT_EQ(places, wanted);
    }
}
