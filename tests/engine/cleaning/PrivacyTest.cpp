/*
 * Tests the privacy cleaner's file handling and its view model over a temporary tree. On the file
 * side it covers PrivacyFileSafety's scan, scanLocations and clean; on the view model side it
 * covers PrivacyViewModel's scan, selection and clean flow. The fixture builds a home below a
 * temporary root and registers RedirectedLocations as the Locations service. It snapshots an
 * outside folder in its constructor and checks in its destructor that no test changed it. Links
 * and bind mounts point at that folder or at protected places, and the tests expect them to be
 * skipped or refused. View-model tests register a ManualExecutor, so queued scans and cleans run
 * only when the test calls runAll.
 */
#include "engine/cleaning/PrivacyFileSafety.h"
#include "engine/cleaning/PrivacyViewModel.h"
#include "platform/core/Executor.h"
#include "platform/files/FileRemover.h"
#include "platform/locations/Locations.h"
#include "platform/locations/SafeFolders.h"
#include "platform/core/ServiceRegistry.h"
#include "support/FakeFileRemover.h"
#include "support/HomeLayouts.h"
#include "support/ManualExecutor.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"
#include "support/SystemFixtures.h"
#include "support/TempTree.h"
#include "support/TreeSnapshot.h"

#include <QDir>
#include <optional>
#include <tuple>
#include <QHash>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velk;
using namespace velk::cleaning;
using velk::test::FakeFileRemover;
using velk::test::ManualExecutor;
using velk::test::ScopedMount;
using velk::test::TempTree;

namespace {

// The macOS layout over a temporary root, with single locations sent
// elsewhere the way an odd machine might.
class RedirectedLocations final : public platform::locations::Locations {
public:
    // Starts from the macOS profile over the given root and home; home, isSystemPath and
    // isPseudoFileSystem go straight to it.
    RedirectedLocations(const QString& root, const QString& home)
        : m_mac(platform::locations::Locations::macProfile(root, home))
    {
    }
    // Sets what one location key resolves to; a later call for the same key replaces the earlier
    // paths.
    void redirect(const QString& location, const QStringList& paths) { m_redirects.insert(location, paths); }

    QStringList resolveAll(const QString& location) const override
    {
        // A redirected key returns only its redirect paths, never the profile's paths.
        return m_redirects.contains(location) ? m_redirects.value(location) : m_mac->resolveAll(location);
    }
    QString home() const override { return m_mac->home(); }
    bool isSystemPath(const QString& path) const override { return m_mac->isSystemPath(path); }
    bool isPseudoFileSystem(const QString& path) const override { return m_mac->isPseudoFileSystem(path); }
    // Returns an empty folder name instead of asking the profile.
    QString trashInfoFolder() const override { return {}; }

private:
    std::shared_ptr<platform::locations::Locations> m_mac;
    QHash<QString, QStringList> m_redirects;
};

class PrivacyTest : public testing::Test {
protected:
    // Members are initialized in declaration order, so tree exists before root, home and outside
    // are created through it.
    PrivacyTest()
        : root(tree.dir("root"))
        , home(tree.dir("root/Users/alice"))
        , outside(tree.dir("outside"))
        , locations(std::make_shared<RedirectedLocations>(root, home))
        , locationService(locations)
    {
        tree.file("outside/secret.txt", 10);
        tree.file("outside/folder/inner.txt", 20);
        // The snapshot is taken after the two outside files exist; the destructor compares against
        // it.
        outsideBefore = velk::test::snapshotTree(outside);
    }
    // Fails any test that changed, removed or added anything under outside, whether through a
    // link, a mount or the trash.
    ~PrivacyTest() override { EXPECT_EQ(velk::test::snapshotTree(outside), outsideBefore); }

    // The relative path is taken below the fixture's home, inside the temporary root.
    QString homeFile(const QString& relative, qint64 size) { return tree.file("root/Users/alice/" + relative, size); }

    // Files for every target of the table.
    void fillEveryTarget()
    {
        // Sizes add up to 2800 (100 + 200 + 300 + 400 + 500 + 600 + 700); the 600 bytes in the
        // mail downloads are what the select-all test subtracts.
        homeFile("Library/Safari/History.db", 100);
        homeFile("Library/Caches/com.apple.Safari/Cache.db", 200);
        homeFile("Library/Application Support/Google/Chrome/Default/History", 300);
        homeFile("Library/Caches/Google/Chrome/Default/Cache/data_0", 400);
        homeFile("Library/Caches/Firefox/Profiles/abc.default/cache2/entry", 500);
        homeFile("Library/Containers/com.apple.mail/Data/Library/Mail Downloads/att.pdf", 600);
        homeFile("Library/Application Support/com.apple.sharedfilelist/recents.sfl2", 700);
    }

    TempTree tree;
    QString root;
    QString home;
    QString outside;
    std::shared_ptr<RedirectedLocations> locations;
    platform::core::ScopedService<platform::locations::Locations> locationService;
    QMap<QString, QString> outsideBefore;
};

// Runs `scan` as an unprivileged user in a child and returns its cause
// (-1 for no failure).
int scanCauseAsNobody(const QStringList& paths)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Dropping to user and group 65534 makes permission bits apply, which a root process would
        // bypass; the child exits with 100 if either call fails.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        // The failure cause is passed back as the exit status; 101 means the scan did not fail.
        const auto result = PrivacyFileSafety::scan(paths);
        ::_exit(result.failure ? int(result.failure->cause) : 101);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal is reported as 102.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 102;
    // Only 101 is mapped to -1; every other status, including 100 and 102, is returned unchanged.
    return code == 101 ? -1 : code;
}

} // namespace

TEST_F(PrivacyTest, ScanFindsRegularFilesOnlyAndNeverFollowsALink)
{
    const QString a = homeFile("target/a.txt", 1);
    const QString hidden = homeFile("target/.hidden", 2);
    const QString inner = homeFile("target/sub/inner.txt", 4);
    // Links inside the target, one to a file and one to a folder outside, must be neither listed
    // nor followed; the fixture's snapshot also confirms outside is untouched.
    tree.link("root/Users/alice/target/link-to-file", outside + "/secret.txt");
    tree.link("root/Users/alice/target/link-to-folder", outside + "/folder");
    const auto result = PrivacyFileSafety::scan({home + "/target"});
    EXPECT_FALSE(result.failure);
    QStringList sorted = result.targets;
    sorted.sort();
    // After sorting, .hidden comes before a.txt because '.' sorts before 'a', and sub/inner.txt
    // comes last.
    EXPECT_EQ(sorted, (QStringList{hidden, a, inner}));
    // The total is 1 + 2 + 4 bytes of the three regular files.
    EXPECT_EQ(result.size, 7);

    // A target whose parent folder is a link yields nothing, and a target
    // that does not exist is no error.
    tree.link("root/Users/alice/linked", outside + "/folder");
    const auto behindLink = PrivacyFileSafety::scan({home + "/linked/inner.txt", home + "/missing/file"});
    EXPECT_FALSE(behindLink.failure);
    EXPECT_TRUE(behindLink.targets.isEmpty());
    EXPECT_EQ(behindLink.size, 0);
}

// A mount below a target, a bind mount of a folder of the same file system
// included, is not entered; a name the path text cannot spell is passed over.
TEST_F(PrivacyTest, ScanNeverEntersAMountAndPassesOverNamesItCannotSpell)
{
    const QString own = homeFile("target/own.txt", 1);
    // Created through open on raw bytes, since a QString path cannot hold this name.
    const QByteArray odd = QFile::encodeName(home) + "/target/odd\xff";
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // A bind mount of the outside folder below the target; it sits on the same file system and
    // must still not be entered.
    auto bind = ScopedMount::bind(outside, tree.dir("root/Users/alice/target/mounted"));
    ASSERT_TRUE(bind.ok()) << bind.error();
    const auto result = PrivacyFileSafety::scan({home + "/target"});
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.targets, QStringList{own});
    ::unlink(odd.constData());
}

TEST_F(PrivacyTest, UnreadableFolderFailsTheWholeScanWithOurOwnWords)
{
    homeFile("target/readable.txt", 1);
    const QString locked = tree.dir("root/Users/alice/target/locked");
    tree.file("root/Users/alice/target/locked/x", 1);
    ::chmod(QFile::encodeName(tree.root()).constData(), 0755);
    ::chmod(QFile::encodeName(locked).constData(), 0);
    // The root is opened to 0755 and locked is set to 0, so the unprivileged child reaches the
    // target but cannot list locked, and the whole scan fails with PermissionDenied.
    EXPECT_EQ(scanCauseAsNobody({home + "/target"}),
              int(PrivacyFileSafety::ScanFailure::Cause::PermissionDenied));
    ::chmod(QFile::encodeName(locked).constData(), 0755);

    // The path is shown isolated, with what would act on the text written out.
    const PrivacyFileSafety::ScanFailure failure{"/x/\u202Ey", PrivacyFileSafety::ScanFailure::Cause::PermissionDenied};
    EXPECT_EQ(failure.text(), QStringLiteral("无法读取「\u2068/x/<U+202E>y\u2069」：没有权限"));
    EXPECT_EQ(failure.textEn(), QStringLiteral("Cannot read \"\u2068/x/<U+202E>y\u2069\": permission denied"));
}

TEST_F(PrivacyTest, CleanChecksEachTargetAgainAndCountsFailures)
{
    const QString kept = homeFile("t/kept.txt", 1);
    const QString gone = homeFile("t/gone.txt", 1);
    const QString becameLink = homeFile("t/link.txt", 1);
    const QString becameFolder = homeFile("t/folder.txt", 1);
    // After setup, gone is missing, link.txt is a link to the outside secret, and folder.txt is a
    // folder.
    QFile::remove(gone);
    QFile::remove(becameLink);
    QFile::link(outside + "/secret.txt", becameLink);
    QFile::remove(becameFolder);
    QDir().mkpath(becameFolder);
    QStringList trashed;
    using platform::files::RemovalReason;
    // The trash callback records each path it gets and reports success; only kept should reach it.
    const auto failures = PrivacyFileSafety::clean({kept, gone, becameLink, becameFolder}, [&](const QString& p) {
        trashed << p;
        return platform::files::RemovalResult{true};
    });
    // A missing file reports SystemError with ENOENT; a link or folder where a file was scanned
    // reports NotAsScanned with error 0. None of the three reach the callback.
    EXPECT_EQ(failures, (QList<RemovalFailure>{{gone, RemovalReason::SystemError, ENOENT},
                                               {becameLink, RemovalReason::NotAsScanned, 0},
                                               {becameFolder, RemovalReason::NotAsScanned, 0}}));
    EXPECT_EQ(trashed, QStringList{kept});
    // A remover result whose reason is NoTrash is passed through as the failure's reason, with
    // error 0.
    platform::files::RemovalResult noTrash;
    noTrash.reason = RemovalReason::NoTrash;
    EXPECT_EQ(PrivacyFileSafety::clean({kept}, [&](const QString&) { return noTrash; }),
              (QList<RemovalFailure>{{kept, RemovalReason::NoTrash, 0}}));
}

TEST_F(PrivacyTest, TargetThatResolvesToAProtectedPlaceFailsItsScanOrIsNone)
{
    homeFile("Documents/report.txt", 5);
    // Redirecting the Chrome cache key to the home makes the whole scan fail with Refused and
    // report no targets, even though report.txt lies below it.
    locations->redirect("~/Library/Caches/Google/Chrome", {home});
    const auto result = PrivacyFileSafety::scanLocations({"~/Library/Caches/Google/Chrome"}, *locations);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->cause, PrivacyFileSafety::ScanFailure::Cause::Refused);
    EXPECT_TRUE(result.targets.isEmpty());
    // A link in the target's place that points at the home is refused too.
    tree.link("root/Users/alice/Library/Caches/Firefox/Profiles", home);
    EXPECT_TRUE(PrivacyFileSafety::scanLocations({"~/Library/Caches/Firefox/Profiles"}, *locations).failure);
    // So is one of the user's own folders.
    locations->redirect("~/Library/Caches/Google/Chrome", {home + "/Documents"});
    EXPECT_TRUE(PrivacyFileSafety::scanLocations({"~/Library/Caches/Google/Chrome"}, *locations).failure);

    // A cache home that is the settings folder leaves the cache targets with
    // no folder: the browser's profile there is no cache, and its history is
    // counted once, by its own target.
    const QString history = homeFile(".config/google-chrome/Default/History", 19);
    homeFile(".config/google-chrome/Default/Bookmarks", 5);
    const QByteArray config = QFile::encodeName(home + "/.config");
    // The cache and settings homes both point at ~/.config, and the data home points at
    // ~/.local/share.
    velk::test::ScopedEnv cache("XDG_CACHE_HOME", config);
    velk::test::ScopedEnv settings("XDG_CONFIG_HOME", config);
    velk::test::ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    const auto linux = platform::locations::Locations::linuxProfile(home);
    // Every target must scan without failure; only Chrome History finds its file, and Bookmarks,
    // though it lies below the cache home, is found by no target.
    for (const PrivacyItem& item : PrivacyItem::allTargets()) {
        const auto scanned = PrivacyFileSafety::scanLocations(item.paths, *linux);
        EXPECT_FALSE(scanned.failure) << item.titleEn.toStdString();
        EXPECT_EQ(scanned.targets, item.titleEn == u"Chrome History" ? QStringList{history} : QStringList{})
            << item.titleEn.toStdString();
    }
}

// On Linux the browser caches are found below the cache home's real path,
// so a linked ~/.cache (or cache variable) is read as System Junk reads it
// and its files are cleaned there; a link below the cache home, and a cache
// home inside one of the user's own folders (in what a mount below them
// shows too), still give nothing.
TEST_F(PrivacyTest, LinuxBrowserCachesLieBelowTheCacheHomesRealPath)
{
    // One row per way of placing the cache home; found says whether the Chrome cache file must be
    // reported.
    struct Case {
        const char* name;
        const char* cacheVariable;  // below the home; null: unset
        const char* cacheLinkTo;    // ~/.cache a link to this folder of the temporary root
        const char* chromeLinkTo;   // <cache>/google-chrome a link to this folder of the temporary root
        bool found;
        bool cacheLinkToBoundInDocuments = false;  // the link's folder mounted below the documents too
    };
    for (const Case& c : {
             Case{"the default cache home", nullptr, nullptr, nullptr, true},
             Case{"~/.cache a link", nullptr, "disk/cache", nullptr, true},
             Case{"the variable a link", "/cache-link", "disk/cache", nullptr, true},
             Case{"a link below the cache home", nullptr, nullptr, "disk/chrome", false},
             Case{"~/.cache a link into the documents", nullptr, "root/Users/alice/Documents/cache", nullptr, false},
             Case{"~/.cache a link to a folder bound in the documents", nullptr, "disk/cache", nullptr, false, true},
         }) {
        SCOPED_TRACE(c.name);
        // Each row builds its own tree, so its links and mounts do not carry over into the next
        // row.
        TempTree machine;
        const QString linuxHome = machine.dir("root/Users/alice");
        machine.dir("root/Users/alice/Documents/cache");
        machine.dir("disk/cache");
        // The real parent of google-chrome: the link target when ~/.cache or the variable is a
        // link, otherwise ~/.cache itself.
        const QString folder = c.cacheLinkTo ? c.cacheLinkTo : "root/Users/alice/.cache";
        // The link is named .cache, or the variable's folder name when a variable is set, directly
        // below the home.
        if (c.cacheLinkTo)
            machine.link(QString("root/Users/alice") + (c.cacheVariable ? c.cacheVariable : "/.cache"), machine.dir(folder));
        if (c.chromeLinkTo)
            machine.link(folder + "/google-chrome", machine.dir(c.chromeLinkTo));
        std::optional<ScopedMount> bound;
        if (c.cacheLinkToBoundInDocuments) {
            bound.emplace(ScopedMount::bind(machine.path(folder), machine.dir("root/Users/alice/Documents/sub")));
            ASSERT_TRUE(bound->ok()) << bound->error();
        }
        // The cache file is written through the real folders, behind any link.
        const QString cacheFile =
            machine.file((c.chromeLinkTo ? QString(c.chromeLinkTo) : folder + "/google-chrome") + "/Default/Cache/data_0", 40);
        velk::test::ScopedEnv cache("XDG_CACHE_HOME",
                                    c.cacheVariable ? QFile::encodeName(linuxHome + c.cacheVariable) : QByteArray());
        velk::test::ScopedEnv settings("XDG_CONFIG_HOME", QFile::encodeName(linuxHome + "/.config"));
        velk::test::ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(linuxHome + "/.local/share"));
        const auto linux = platform::locations::Locations::linuxProfile(linuxHome);

        // The macOS-style key is resolved through the Linux profile's cache home.
        const auto scanned = PrivacyFileSafety::scanLocations({"~/Library/Caches/Google/Chrome"}, *linux);
        EXPECT_FALSE(scanned.failure);
        const QString real = platform::locations::SafeFolders::realPath(cacheFile);
        // A found file is reported by its real path with every link resolved; rows marked not
        // found must give an empty list and still no failure.
        EXPECT_EQ(scanned.targets, c.found ? QStringList{real} : QStringList{});
        QStringList trashed;
        // clean must hand exactly the scanned targets to the callback, in order, and report no
        // failure, even when the list is empty.
        EXPECT_TRUE(PrivacyFileSafety::clean(scanned.targets, [&](const QString& target) {
                        return trashed << target, platform::files::RemovalResult{true};
                    }).isEmpty());
        EXPECT_EQ(trashed, scanned.targets);
    }
}

// The browser history and the recent items, spelled through the home, lie
// below the home's real path: a home reached through a link, or kept in a
// system area, reads and cleans them as any home does. A link below the home
// still adds nothing.
TEST_F(PrivacyTest, LinuxHistoryAndRecentItemsLieBelowTheHomesRealPath)
{
    const QStringList history{"~/Library/Application Support/Google/Chrome/Default/History"};
    const QStringList recents{"~/Library/Application Support/com.apple.sharedfilelist"};
    for (const velk::test::HomeLayout layout : velk::test::kHomeLayouts) {
        SCOPED_TRACE(velk::test::nameOf(layout));
        const velk::test::LaidOutHome laidOut(layout);
        // Each layout places the home differently, for example behind a link or in a system area;
        // the validity check guards the layout setup.
        ASSERT_TRUE(laidOut.isValid());
        const QString chrome = laidOut.file(".config/google-chrome/Default/History", 300);
        const QString xbel = laidOut.file(".local/share/recently-used.xbel", 70);
        velk::test::ScopedEnv cache("XDG_CACHE_HOME", QByteArray());
        velk::test::ScopedEnv settings("XDG_CONFIG_HOME", QByteArray());
        velk::test::ScopedEnv data("XDG_DATA_HOME", QByteArray());
        const auto linux = platform::locations::Locations::linuxProfile(laidOut.home());

        // History expects 300 bytes and recents 70, the sizes of the files written above.
        for (const auto& [locations, file, size] : {std::tuple{history, chrome, 300}, {recents, xbel, 70}}) {
            const auto scanned = PrivacyFileSafety::scanLocations(locations, *linux);
            EXPECT_FALSE(scanned.failure) << (scanned.failure ? scanned.failure->textEn().toStdString() : "");
            EXPECT_EQ(scanned.targets, QStringList{file});
            EXPECT_EQ(scanned.size, size);
            QStringList trashed;
            EXPECT_TRUE(PrivacyFileSafety::clean(scanned.targets, [&](const QString& target) {
                            return trashed << target, platform::files::RemovalResult{true};
                        }).isEmpty());
            EXPECT_EQ(trashed, scanned.targets);
        }
        // For the layout whose home is a link to another disk, ~/.config is replaced by a link to
        // a folder that holds a History file; a link below the home must add nothing.
        if (layout == velk::test::HomeLayout::LinkToAnotherDisk) {
            const QString elsewhere = laidOut.tree().dir("disk/config");
            laidOut.tree().file("disk/config/google-chrome/Default/History", 300);
            ASSERT_TRUE(QDir(laidOut.realHome() + "/.config").removeRecursively());
            ASSERT_TRUE(QFile::link(elsewhere, laidOut.realHome() + "/.config"));
            EXPECT_TRUE(PrivacyFileSafety::scanLocations(history, *linux).targets.isEmpty());
        }
    }
}

TEST_F(PrivacyTest, SelectAllLeavesOutTheMailAndTheUnscanned)
{
    auto executor = std::make_shared<ManualExecutor>();
    platform::core::ScopedService<platform::core::Executor> executorService(executor);
    fillEveryTarget();
    PrivacyViewModel vm;
    ASSERT_EQ(vm.items().size(), 7);
    EXPECT_EQ(vm.items()[6].titleEn, "Recent Items");
    EXPECT_FALSE(vm.canClean());
    // Before any scan, select-all selects nothing.
    vm.setAllSelected(true);
    EXPECT_FALSE(vm.hasSelection());

    vm.scan();
    // With a ManualExecutor the scan waits for runAll, so it is still running here and no scan has
    // finished.
    EXPECT_TRUE(vm.isScanning());
    EXPECT_FALSE(vm.hasScanned());
    vm.clean();  // refused while scanning
    EXPECT_FALSE(vm.isCleaning());
    executor->runAll();
    EXPECT_TRUE(vm.hasScanned());
    // 2800 is the sum of the sizes written by fillEveryTarget.
    EXPECT_EQ(vm.totalFoundSize(), 2800);
    vm.setAllSelected(true);
    // Select-all leaves out the mail row, whose icon is envelope, so its 600 bytes drop out.
    for (const PrivacyItem& item : vm.items())
        EXPECT_EQ(item.isSelected, item.icon != "envelope") << item.titleEn.toStdString();
    EXPECT_EQ(vm.selectedSize(), 2800 - 600);
    EXPECT_TRUE(vm.canClean());
    // Row 5 is the mail row; selecting it directly adds its 600 bytes back.
    vm.setSelected(5, true);
    EXPECT_EQ(vm.selectedSize(), 2800);
    vm.setAllSelected(false);
    EXPECT_FALSE(vm.hasSelection());
}

TEST_F(PrivacyTest, FailedScanIsDeselectedAndNeverCleanable)
{
    auto executor = std::make_shared<ManualExecutor>();
    platform::core::ScopedService<platform::core::Executor> executorService(executor);
    fillEveryTarget();
    // Redirecting the Chrome cache key to / makes the scan of row 3 fail.
    locations->redirect("~/Library/Caches/Google/Chrome", {"/"});
    PrivacyViewModel vm;
    vm.scan();
    executor->runAll();
    vm.setSelected(3, true);
    vm.scan();  // the selection it starts with is dropped for the failed row
    executor->runAll();
    const PrivacyItem& chrome = vm.items()[3];
    EXPECT_FALSE(chrome.isSelected);
    ASSERT_TRUE(chrome.scanError);
    // The error names the refused path, and the English text mentions that it is protected.
    EXPECT_TRUE(chrome.scanError->contains("/"));
    EXPECT_TRUE(chrome.scanErrorEn->contains("protected"));
    // Even after selecting again, a failed row gives nothing to clean, and the list model reports
    // it as not selectable.
    vm.setSelected(3, true);
    EXPECT_TRUE(vm.cleanableItems().isEmpty());
    EXPECT_EQ(vm.itemModel()->index(3).data(PrivacyListModel::CanSelectRole).toBool(), false);
}

TEST_F(PrivacyTest, CleanMovesFilesToTheSandboxedTrashAndCountsTheOneFailure)
{
    auto executor = std::make_shared<ManualExecutor>();
    platform::core::ScopedService<platform::core::Executor> executorService(executor);
    // The platform's default remover, so the files really move to the trash.
    platform::core::ScopedService<platform::files::FileRemover> remover(platform::files::FileRemover::createDefault());
    // The Trash of the location map: below the temporary home.
    const QString trash = locations->dataHome() + "/Trash/files";
    // Stops the test before any trash outside the temporary folder could be touched.
    ASSERT_TRUE(trash.startsWith(QDir::tempPath())) << "the test's Trash must be sandboxed";
    const QString first = homeFile("Library/Caches/Google/Chrome/one.bin", 10);
    const QString second = homeFile("Library/Caches/Google/Chrome/two.bin", 20);

    PrivacyViewModel vm;
    vm.scan();
    executor->runAll();
    vm.setSelected(3, true);
    ASSERT_TRUE(vm.canClean());
    QFile::remove(second);  // someone else removes it after the scan
    vm.clean();
    EXPECT_TRUE(vm.isCleaning());
    executor->runAll();
    EXPECT_FALSE(vm.isCleaning());
    // The file removed after scanning is the one failure, and the view model still counts as
    // scanned.
    EXPECT_EQ(vm.failureCount(), 1);
    EXPECT_TRUE(vm.hasScanned());
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(trash + "/one.bin"));
    // After cleaning, row 3 reports no items.
    EXPECT_EQ(vm.items()[3].itemCount, 0);
    // Removes the trashed file and its info record so nothing is left behind in the temporary
    // trash.
    QFile::remove(trash + "/one.bin");
    QFile::remove(trash + "/../info/one.bin.trashinfo");
}
