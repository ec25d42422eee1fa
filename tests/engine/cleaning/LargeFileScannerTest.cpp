/*
 * Checks the large-file scan from end to end. planLargeFileScan turns roots into work units, and
 * LargeFileScanner walks those units on a real PoolExecutor and returns FileItems. Each test
 * builds a LargeFileTree, which is a temporary folder tree with its own volume table, and fills it
 * with files sized around kMin. It then compares the reported paths, sizes, dates, identities and
 * progress counts. ScanHarness registers its pool as the Executor service for as long as it lives.
 * Tests that need real mounts or a private mount namespace run as root, and one of them runs in a
 * forked child.
 */
#include "LargeFileFixture.h"

#include "engine/cleaning/LargeFileScanPlan.h"
#include "engine/cleaning/LargeFileScanner.h"
#include "platform/core/Executor.h"
#include "support/PoolExecutor.h"
#include "support/SystemFixtures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <cstdio>
#include <limits>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velk;
using namespace velk::cleaning;
using velk::test::LargeFileTree;
using velk::test::PoolExecutor;

namespace {

// Threshold shared by every test: a file of exactly kMin bytes is reported and one of kMin - 1
// bytes is not, as ReportsFilesFromTheMinimumUpLinksNeverAndLargestFirst checks.
constexpr qint64 kMin = LargeFileScanner::kDefaultMinimumSizeBytes;

// Flattens a plan into its unit paths in plan order; callers sort the result wherever the order is
// not part of what they check.
QStringList unitPaths(const LargeFileScanPlan& plan)
{
    QStringList paths;
    for (const LargeFileScanUnit& unit : plan.units)
        paths << unit.path;
    return paths;
}

// Keeps the order the scanner returned, so a comparison made without sorting also checks the
// ordering.
QStringList pathsOf(const QList<FileItem>& items)
{
    QStringList paths;
    for (const FileItem& item : items)
        paths << item.path;
    return paths;
}

// Scans on a small real pool and waits for the result.
class ScanHarness {
public:
    // m_pool is declared before m_service, so the pool exists when the service takes it and is
    // destroyed only after the service has let go of it.
    explicit ScanHarness(int threads = 4)
        : m_pool(std::make_shared<PoolExecutor>(threads))
        , m_service(m_pool)
    {
    }
    // Drains the pool in the destructor body, while m_service still registers it; each test
    // declares the harness after its tree, so queued scan work ends before the tree is removed.
    ~ScanHarness() { m_pool->waitForDone(); }

    // Each call gets a fresh LargeFileScanStop, so no stop carries over between scans on the same
    // harness; progress defaults to no callback.
    QList<FileItem> scan(const QStringList& roots, qint64 minimum = kMin, LargeFileScanner::Progress progress = {})
    {
        return LargeFileScanner(minimum).scanAndWait(roots, std::make_shared<LargeFileScanStop>(), std::move(progress));
    }

    PoolExecutor& pool() { return *m_pool; }

private:
    std::shared_ptr<PoolExecutor> m_pool;
    platform::core::ScopedService<platform::core::Executor> m_service;
};

} // namespace

// Overlapping roots collapse: a root inside another root, given in either order, adds no units,
// and trailing single or double slashes name the same folder, so home given three ways still
// yields only its two sub-folders. An empty root list and a relative path each give an empty plan.
TEST(LargeFileScannerTest, NestedRepeatedAndTrailingSlashRootsAreSplitOnce)
{
    LargeFileTree tree;
    for (const char* folder : {"Users/me/Movies", "Users/me/Music", "Applications/A"})
        tree.dir(folder);
    const QString home = tree.home();
    QStringList homeUnits = unitPaths(planLargeFileScan({home}, kMin));
    homeUnits.sort();
    EXPECT_EQ(homeUnits, (QStringList{home + "/Movies", home + "/Music"}));
    EXPECT_EQ(unitPaths(planLargeFileScan({home, home + "/Movies"}, kMin)), unitPaths(planLargeFileScan({home}, kMin)));
    EXPECT_EQ(unitPaths(planLargeFileScan({home + "/Movies", home}, kMin)), unitPaths(planLargeFileScan({home}, kMin)));
    EXPECT_EQ(unitPaths(planLargeFileScan({home, home + "/", home + "//"}, kMin)).size(), 2);
    EXPECT_EQ(unitPaths(planLargeFileScan({tree.root(), home}, kMin)), unitPaths(planLargeFileScan({tree.root()}, kMin)));
    EXPECT_TRUE(planLargeFileScan({}, kMin).units.isEmpty());
    EXPECT_TRUE(planLargeFileScan({"relative/path"}, kMin).units.isEmpty());
}

TEST(LargeFileScannerTest, TheStartupVolumeSplitsIntoItsFoldersWithoutOtherVolumes)
{
    LargeFileTree tree;
    // Volumes, dev and .nofollow are expected to be left out of the split below, and the link etc
    // gives no unit even though it points at a folder that is one; .hidden is kept.
    for (const char* folder : {"Users/me", "Applications", "Volumes/Backup", "dev/fd", ".nofollow/x", ".hidden"})
        tree.dir(folder);
    tree.link("etc", tree.at("Applications"));
    // leaf holds only a file, so it has no sub-folders and stays a unit of its own.
    tree.file("leaf/only.txt", 1);
    QStringList units = unitPaths(planLargeFileScan({tree.root()}, kMin));
    units.sort();
    EXPECT_EQ(units, (QStringList{tree.at(".hidden"), tree.at("Applications"), tree.at("Users"), tree.at("leaf")}));
    // A scan wanting more units splits them further.
    units = unitPaths(planLargeFileScan({tree.root()}, kMin, 5));
    units.sort();
    // With a wanted count of 5, Users is replaced by its one sub-folder Users/me, while the other
    // three units stay as before.
    EXPECT_EQ(units, (QStringList{tree.at(".hidden"), tree.at("Applications"), tree.at("Users/me"), tree.at("leaf")}));
    // No sub-folders, or no listing: the root is the unit.
    EXPECT_EQ(unitPaths(planLargeFileScan({tree.at("leaf")}, kMin)), QStringList{tree.at("leaf")});
    EXPECT_EQ(unitPaths(planLargeFileScan({tree.at("missing")}, kMin)), QStringList{tree.at("missing")});
}

TEST(LargeFileScannerTest, ReportsFilesFromTheMinimumUpLinksNeverAndLargestFirst)
{
    LargeFileTree tree;
    ScanHarness harness;
    // Two fixed dates let the test tell apart the two files that share the size kMin + 5.
    const QDateTime older = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    const QDateTime newer = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const QString exact = tree.file("Users/me/Movies/exact.mov", kMin);
    // One byte under the minimum, so it must be missing from the result.
    tree.file("Users/me/Movies/short.mov", kMin - 1);
    const QString inPackage = tree.file("Users/me/Apps/Tool.app/Contents/big.bin", kMin + 5, older);
    const QString inHidden = tree.file("Users/me/.cache/deep/big.bin", kMin + 5, newer);
    const QString atRoot = tree.file("Users/me/root-level.iso", 3 * kMin);
    // A symbolic link to the largest file must not show up as a second entry.
    tree.link("Users/me/Movies/link.iso", atRoot);
    tree.dir("Users/me/Empty");

    const QList<FileItem> found = harness.scan({tree.home()});
    // Expected order: 3 * kMin first, then the two kMin + 5 files, then exact at kMin. short.mov,
    // the link and the empty folder give nothing. The file inside a .app package and the one
    // inside a hidden folder are both reported.
    EXPECT_EQ(pathsOf(found), (QStringList{atRoot, inHidden, inPackage, exact}));
    for (const FileItem& item : found) {
        EXPECT_TRUE(item.isSelected);
        EXPECT_EQ(item.itemType, FileItem::ItemType::File);
    }
    EXPECT_EQ(found[0].size, 3 * kMin);
    // found[1] is the file in the hidden folder, which carries the newer date.
    EXPECT_EQ(found[1].modificationDate, newer);
}

TEST(LargeFileScannerTest, OtherVolumesPseudoFileSystemsAndClosedMountsAreNotEntered)
{
    LargeFileTree tree;
    ScanHarness harness;
    // When walking from the root, System/Library is entered, while System/Volumes/Data, Volumes
    // and dev are expected not to be.
    const QString kept = tree.file("System/Library/big.dylib", kMin);
    tree.file("System/Volumes/Data/hidden-copy.bin", kMin);
    tree.file("Volumes/Backup/backup.img", kMin);
    tree.file("dev/disk0", kMin);
    const QString local = tree.file("Users/me/disk/local.bin", kMin);
    tree.file("Users/me/nas/remote.bin", kMin);
    tree.file("Users/me/ram/scratch.bin", kMin);
    // These mounts exist only in the tree's volume table, so the file system type alone decides:
    // ext4 is entered, while nfs4 and tmpfs are not.
    tree.volumes().addMount(tree.at("Users/me/disk"), "ext4");
    tree.volumes().addMount(tree.at("Users/me/nas"), "nfs4");
    tree.volumes().addMount(tree.at("Users/me/ram"), "tmpfs");
    QStringList found = pathsOf(harness.scan({tree.root()}));
    found.sort();
    EXPECT_EQ(found, (QStringList{kept, local}));

    // A root on another volume is walked whole.
    const QString inner = tree.file("Volumes/Backup/dev/System/Volumes/x.bin", kMin);
    found = pathsOf(harness.scan({tree.at("Volumes/Backup")}));
    found.sort();
    EXPECT_EQ(found, (QStringList{tree.at("Volumes/Backup/backup.img"), inner}));
}

// Real mounts (the suite runs as root): a local disk mounted inside a unit is
// walked as a unit of its own, a virtual file system is not entered.
TEST(LargeFileScannerTest, LocalMountsInsideAUnitAreWalkedVirtualOnesNot)
{
    // Each mount is set up twice, once as a real mount and once as an entry in the tree's volume
    // table that gives its kind.
    LargeFileTree tree;
    velk::test::TempTree outside;
    ScanHarness harness;
    const QString disk = tree.dir("Users/me/work/disk");
    const QString ram = tree.dir("Users/me/work/ram");
    const QString elsewhere = outside.dir("disk/deep");
    // The only large file lies outside the tree and appears inside it only through the bind mount.
    QFile(outside.file("disk/deep/big.bin")).resize(kMin);
    const auto diskMount = velk::test::ScopedMount::bind(outside.path("disk"), disk);
    const auto ramMount = velk::test::ScopedMount::tmpfs(ram);
    ASSERT_TRUE(diskMount.ok()) << diskMount.error();
    ASSERT_TRUE(ramMount.ok()) << ramMount.error();
    // Written after the tmpfs mount, so the file lives on the memory file system and must not be
    // found.
    tree.file("Users/me/work/ram/scratch.bin", kMin);
    tree.volumes().addMount(disk, "ext4");
    tree.volumes().addMount(ram, "tmpfs");

    // The result is spelled through the mount point inside the tree, not through the outside
    // folder it shows.
    EXPECT_EQ(pathsOf(harness.scan({tree.home()})), QStringList{disk + "/deep/big.bin"});
    // The same when the mount point is a unit of the split.
    EXPECT_EQ(pathsOf(harness.scan({tree.at("Users/me/work")})), QStringList{disk + "/deep/big.bin"});
}

// The kernel's mount table, every file system counted as a disk (temporary
// folders may lie on a memory file system).
struct DiskTable final : platform::files::Volumes {
    // Takes the platform's default mount list and marks every entry Local, so the bind mounts made
    // below are not passed over because of their kind.
    std::vector<platform::files::Mount> mounts() const override
    {
        std::vector<platform::files::Mount> all = platform::files::Volumes::createDefault()->mounts();
        std::ranges::for_each(all, [](platform::files::Mount& m) { m.kind = platform::files::MountKind::Local; });
        return all;
    }
    std::optional<QString> startupVolumeName() const override { return {}; }
};

// Bind mounts of a sub-folder of the root and of an outside folder, made in a
// child's private mount namespace, are not walked: the sub-folder's file is
// listed once, by its own path, and so is a file with a second name.
TEST(LargeFileScannerTest, MountsShowingWhatAnotherMountShowsAreNotWalked)
{
    LargeFileTree tree;
    velk::test::TempTree outside;
    const QString inside = tree.file("Users/me/sub/big_inside.bin", kMin);
    // A hard link gives the same file a second name in the same folder; only the first name,
    // inside, may be listed.
    ASSERT_EQ(::link(QFile::encodeName(inside).constData(), QFile::encodeName(inside + ".link").constData()), 0);
    QFile(outside.file("ext/big_outside.bin")).resize(kMin);
    // The mounts are made in a child process, so they stay in its private namespace and end with
    // it.
    const pid_t child = ::fork();
    if (child == 0) {
        // Unsharing the mount namespace and then marking / recursively private keeps the bind
        // mounts below from reaching the parent's namespace; any failed step leaves ready false
        // and the child reports a failure.
        bool ready = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        for (const QString at : {"Users/me", "Users/me/a/b/c/d"}) {  // met by the split, then by a walk
            ready = ready && ::mount(QFile::encodeName(tree.at("Users/me/sub")), QFile::encodeName(tree.dir(at + "/again")),
                                     nullptr, MS_BIND, nullptr) == 0;
            ready = ready && ::mount(QFile::encodeName(outside.path("ext")), QFile::encodeName(tree.dir(at + "/ext")),
                                     nullptr, MS_BIND, nullptr) == 0;
        }
        const platform::core::ScopedService<platform::files::Volumes> table(std::make_shared<DiskTable>());
        // The child registers its own volume table and runs its own harness, because the pool and
        // services of the parent are not carried into it.
        const QStringList found = ready ? pathsOf(ScanHarness().scan({tree.home()})) : QStringList{"no mounts"};
        // The found list goes to stderr for diagnosis; the exit status, 0 only when the result is
        // exactly inside, carries the verdict back.
        std::fprintf(stderr, "found: %s\n", qPrintable(found.join(u' ')));
        ::_exit(found == QStringList{inside} ? 0 : 1);
    }
    int status = 0;
    // The parent checks only the child's exit status, so a crash, a failed mount or a wrong list
    // all fail the test.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(LargeFileScannerTest, FoundFilesKeepTheirNativeNameAndIdentity)
{
    // The tree is held in an optional so that it can be destroyed partway through and its removal
    // checked.
    auto tree = std::make_optional<LargeFileTree>();
    ScanHarness harness;
    const QByteArray folder = QFile::encodeName(tree->dir("Users/me/odd"));
    // The name holds the byte 0xff and is not valid UTF-8; it is created with open on the raw
    // bytes, so no QString conversion takes part.
    const QByteArray bytes = folder + "/report" + QByteArray(1, char(0xff)) + ".bin";
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kMin), 0);
    ::close(fd);
    const QList<FileItem> found = harness.scan({tree->home()});
    ASSERT_EQ(found.size(), 1);
    // fileSystemPath must give back the exact original bytes, not a re-encoded string.
    EXPECT_EQ(found[0].fileSystemPath(), bytes);
    struct stat st;
    ASSERT_EQ(::stat(bytes.constData(), &st), 0);
    ASSERT_TRUE(found[0].identity);
    // The identity must carry the inode that stat reports for the same bytes.
    EXPECT_EQ(found[0].identity->object.inode, static_cast<std::uint64_t>(st.st_ino));
    // The test's own tree goes whole, the name that is not UTF-8 included.
    const QByteArray root = QFile::encodeName(QFileInfo(tree->root()).path());
    tree.reset();
    EXPECT_NE(::lstat(root.constData(), &st), 0) << root.constData() << " was left behind";
}

// tmpfs keeps any date it is given: a file dated further off than
// milliseconds hold is found with the latest or earliest date they can.
TEST(LargeFileScannerTest, FilesDatedBeyondWhatMillisecondsHoldAreFound)
{
    LargeFileTree tree;
    ScanHarness harness;
    // A real tmpfs is mounted here so that the extreme dates below can be stored on the files.
    const QString ram = tree.dir("Volumes/Ram");
    const auto ramMount = velk::test::ScopedMount::tmpfs(ram);
    ASSERT_TRUE(ramMount.ok()) << ramMount.error();
    constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min();
    for (const auto& [name, seconds] : {std::pair{"future.bin", kLatest}, std::pair{"past.bin", kEarliest}}) {
        const QByteArray path = QFile::encodeName(tree.file(QStringLiteral("Volumes/Ram/") + name, kMin));
        // The access and modification times are both set to the extreme second count.
        const struct timespec dates[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), dates, 0), 0);
    }
    const QList<FileItem> found = harness.scan({ram});
    // Both files are kMin bytes; the expected order lists future.bin first.
    ASSERT_EQ(pathsOf(found), (QStringList{ram + "/future.bin", ram + "/past.bin"}));
    ASSERT_TRUE(found[0].modificationDate && found[1].modificationDate);
    // Second counts beyond the millisecond range come back clamped to the largest and smallest
    // millisecond values.
    EXPECT_EQ(found[0].modificationDate->toMSecsSinceEpoch(), kLatest);
    EXPECT_EQ(found[1].modificationDate->toMSecsSinceEpoch(), kEarliest);
}

TEST(LargeFileScannerTest, ProgressCoversEveryUnitAndNoRootsMeansNoCall)
{
    LargeFileTree tree;
    ScanHarness harness;
    for (int i = 0; i < 1200; ++i)
        tree.file(QString("Users/me/many/f%1").arg(i), 1);
    tree.file("Users/me/other/big", kMin);
    std::mutex lock;
    std::int64_t maxVisited = 0;
    std::int64_t lastMatched = 0;
    int calls = 0;
    // The callback may run on several pool threads, so its counters are guarded by a mutex; taking
    // the max makes the result independent of the order of the calls.
    harness.scan({tree.home()}, kMin, [&](std::int64_t visited, std::int64_t matched, const QString&) {
        std::lock_guard guard(lock);
        ++calls;
        maxVisited = std::max(maxVisited, visited);
        lastMatched = std::max(lastMatched, matched);
    });
    EXPECT_EQ(maxVisited, 1203);  // two folders and every file below them
    EXPECT_EQ(lastMatched, 1);
    EXPECT_GE(calls, 4);

    calls = 0;
    // With no roots, the result is empty and the callback never runs.
    EXPECT_TRUE(harness.scan({}, kMin, [&](std::int64_t, std::int64_t, const QString&) { ++calls; }).isEmpty());
    EXPECT_EQ(calls, 0);
}

TEST(LargeFileScannerTest, AStoppedScanReturnsNothing)
{
    LargeFileTree tree;
    ScanHarness harness;
    for (int i = 0; i < 20; ++i)
        tree.file(QString("Users/me/d%1/big").arg(i), kMin);
    auto stop = std::make_shared<LargeFileScanStop>();
    std::atomic<int> calls = 0;
    // Stops from inside the progress callback as soon as one match is counted; the stopped scan
    // must return an empty list rather than the files it found so far.
    const QList<FileItem> found = LargeFileScanner().scanAndWait({tree.home()}, stop,
                                                                 [&](std::int64_t, std::int64_t matched, const QString&) {
                                                                     ++calls;
                                                                     if (matched >= 1)
                                                                         stop->stop();
                                                                 });
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(stop->isStopped());

    // A signal that is already stopped before the scan begins gives an empty result and no
    // progress call at all.
    auto early = std::make_shared<LargeFileScanStop>();
    early->stop();
    calls = 0;
    EXPECT_TRUE(LargeFileScanner().scanAndWait({tree.home()}, early, [&](auto, auto, const QString&) { ++calls; }).isEmpty());
    EXPECT_EQ(calls, 0);
}

// Callbacks that call back into the scanner, and scans that overlap on a
// pool of two threads, finish: no worker waits on work queued behind it.
TEST(LargeFileScannerTest, ReentrantCallbacksAndOverlappingScansOnTwoThreadsFinish)
{
    LargeFileTree tree;
    // Only two workers: if a worker blocked waiting for the nested scan or for the scan queued
    // from a pool task, the test would hang.
    ScanHarness harness(2);
    for (int i = 0; i < 6; ++i)
        tree.file(QString("Users/me/d%1/big").arg(i), kMin);

    std::mutex lock;
    std::condition_variable ready;
    int finished = 0;
    std::vector<qsizetype> sizes;
    // Completion callback shared by all three scans; it records each result size and wakes the
    // waiting test thread.
    auto done = [&](QList<FileItem> found) {
        std::lock_guard guard(lock);
        sizes.push_back(found.size());
        ++finished;
        ready.notify_all();
    };
    const LargeFileScanner scanner;
    auto stop = std::make_shared<LargeFileScanStop>();
    std::atomic<bool> nested = false;
    // The progress callback reads the stop signal and starts a nested scan.
    scanner.scan({tree.home()}, stop, [&](std::int64_t, std::int64_t, const QString&) {
        // exchange lets the nested scan start at most once, however many progress calls arrive.
        if (!stop->isStopped() && !nested.exchange(true))
            scanner.scan({tree.home()}, std::make_shared<LargeFileScanStop>(), {}, done);
    }, done);
    // A third scan is launched from a pool worker itself and overlaps the other two.
    harness.pool().run(platform::core::Priority::UserInitiated, [&] {
        scanner.scan({tree.home()}, std::make_shared<LargeFileScanStop>(), {}, done);
    });
    std::unique_lock guard(lock);
    // Waits up to 60 seconds for all three completions, so a deadlock shows up as a failure
    // instead of a hung suite.
    ASSERT_TRUE(ready.wait_for(guard, std::chrono::seconds(60), [&] { return finished == 3; }));
    // Each of the three scans sees all six files.
    EXPECT_EQ(sizes, (std::vector<qsizetype>{6, 6, 6}));
}
