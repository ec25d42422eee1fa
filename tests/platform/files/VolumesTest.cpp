/*
 * Tests which mounts become offered volumes and how locality is reported. The fake-table tests run
 * under a Linux or macOS Locations service. The startup-name test builds a real mountinfo file and
 * a by-label link folder in a temporary tree, and the last test reads the running machine. Results
 * are reduced to paths, or to path-and-locality pairs, so whole lists compare at once.
 */
#include "platform/locations/Locations.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/files/Volumes.h"
#include "support/FakeVolumes.h"
#include "support/TempTree.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velk::platform::core;
using namespace velk::platform::files;
using namespace velk::platform::locations;
using velk::test::FakeVolumes;
using velk::test::TempTree;

namespace {

QStringList pathsOf(const std::vector<Mount>& mounts)
{
    QStringList paths;
    for (const Mount& m : mounts)
        paths << m.path;
    return paths;
}

// isLocal is nullopt where locality is unknown, as for the fuse.mystery mount below.
struct Shown {
    QString path;
    std::optional<bool> isLocal;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> shown(const Volumes& volumes)
{
    std::vector<Shown> out;
    for (const Volume& v : volumes.mountedVolumes())
        out.push_back({v.path, v.isLocal});
    return out;
}

// gtest finds this through argument lookup and uses it to print mismatching Shown values.
void PrintTo(const Shown& s, std::ostream* os)
{
    *os << s.path.toStdString() << " local=" << (s.isLocal ? (*s.isLocal ? "yes" : "no") : "unknown");
}

} // namespace

TEST(VolumesTest, OnlyRealVolumesBelowTheVolumesFoldersAreOffered)
{
    ScopedService<Locations> locations(Locations::linuxProfile("/home/me"));
    FakeVolumes volumes;
    volumes.addMount("/", "ext4");
    volumes.addMount("/home", "ext4");
    volumes.addMount("/media/me/USB", "vfat");
    volumes.addMount("/mnt/share", "nfs4");
    volumes.addMount("/mnt/sandbox", "tmpfs");
    volumes.addMount("/run/media/me/Disk", "fuse.mystery");
    volumes.addMount("/run/user/1000", "tmpfs");
    volumes.addMount("/mediaX/fake", "ext4");
    volumes.addMount("/mnt", "xfs");
    // Only mounts at or below /media, /mnt and /run/media appear, in the order they were added
    // (/mnt comes last). /mediaX/fake shares only a name prefix, and the tmpfs at /mnt/sandbox is
    // left out. vfat reads as local, nfs4 as remote and the unknown fuse type as unknown.
    EXPECT_EQ(shown(volumes), (std::vector<Shown>{{"/media/me/USB", true},
                                                  {"/mnt/share", false},
                                                  {"/run/media/me/Disk", std::nullopt},
                                                  {"/mnt", true}}));
}

TEST(VolumesTest, TheMacLayoutOffersWhatIsMountedInItsVolumesFolder)
{
    ScopedService<Locations> locations(Locations::macProfile("/r", "/r/Users/me"));
    FakeVolumes volumes;
    volumes.addMount("/r", "apfs");
    volumes.addMount("/r/Volumes/Backup", "apfs");
    volumes.addMount("/r/System/Volumes/Data", "apfs");
    // Only /r/Volumes counts; /r/System/Volumes/Data is not offered.
    EXPECT_EQ(shown(volumes), (std::vector<Shown>{{"/r/Volumes/Backup", true}}));
}

TEST(VolumesTest, TheStartupNameIsTheLabelOfTheRootDevice)
{
    TempTree tree;
    const QString device = tree.file("dev/vda");
    tree.file("dev/vdb");
    tree.link("dev/disk/by-label/Other", "../../vdb");
    // The \x20 and \x2f escapes in the link name read back as a space and a slash (see the
    // expectation below).
    tree.link("dev/disk/by-label/Main\\x20Disk\\x2fA", "../../vda");
    const QString table = tree.fileWithContent(
        "mountinfo", ("26 1 254:0 / / rw - ext4 " + QFile::encodeName(device) + " rw\n"
                      "27 26 254:16 / /data rw - ext4 " + QFile::encodeName(tree.path("dev/vdb")) + " rw\n"));
    const auto volumes = Volumes::linuxBackend(table, tree.path("dev/disk/by-label"));
    EXPECT_EQ(volumes->startupVolumeName(), QString("Main Disk/A"));
    EXPECT_EQ(pathsOf(volumes->mounts()), (QStringList{"/", "/data"}));

    // No label for the root device, no labels at all, no mount table.
    QFile::remove(tree.path("dev/disk/by-label/Main\\x20Disk\\x2fA"));
    // The root device is left without a label even though Other still names vdb.
    EXPECT_EQ(volumes->startupVolumeName(), std::nullopt);
    EXPECT_EQ(Volumes::linuxBackend(table, tree.path("nowhere"))->startupVolumeName(), std::nullopt);
    // A missing mount table gives no mounts and no name instead of failing.
    const auto missing = Volumes::linuxBackend(tree.path("none"), tree.path("dev/disk/by-label"));
    EXPECT_TRUE(missing->mounts().empty());
    EXPECT_EQ(missing->startupVolumeName(), std::nullopt);
}

TEST(VolumesTest, ThisMachineHasARootMount)
{
    const QStringList paths = pathsOf(Volumes::createDefault()->mounts());
    EXPECT_TRUE(paths.contains("/"));
}
