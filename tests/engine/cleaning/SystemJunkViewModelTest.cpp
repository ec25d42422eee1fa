/*
 * These tests drive SystemJunkViewModel through scanning and cleaning a temporary home built by
 * JunkHome. The fixture's executor runs queued tasks one `step()` at a time, or all of them with
 * `runAll()`, so a test can look at the view model between a background task and the moment its
 * result is published. The helpers read a category by using its ScanCategoryID as an index into
 * `categories()`. The tests cover the order in which categories are published, the rule that
 * confirmation categories are never selected automatically, clean reports and re-measurement,
 * cancellation by a second scan, by `stopScan` or by destruction, and access through Qt
 * meta-object names. The last test swaps in the default thread-pool executor.
 */
#include "JunkFixture.h"

#include "engine/cleaning/SystemJunkViewModel.h"
#include "support/FakeFileRemover.h"
#include "support/SystemFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QStringList>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velk;
using namespace velk::cleaning;
using namespace velk::palette;
using velk::test::FakeFileRemover;
using velk::test::JunkHome;
using velk::test::Undeletable;

namespace {

const ScanCategory& categoryOf(const SystemJunkViewModel& vm, ScanCategoryID id)
{
    // Indexing by the enum's numeric value relies on `categories()` being laid out in
    // `allScanCategoryIDs` order, which the first test asserts.
    return vm.categories()[static_cast<std::size_t>(id)];
}

QStringList namesIn(const SystemJunkViewModel& vm, ScanCategoryID id)
{
    QStringList names;
    for (const FileItem& item : categoryOf(vm, id).items)
        names.append(item.name);
    return names;
}

bool allSelected(const SystemJunkViewModel& vm, ScanCategoryID id)
{
    const auto& items = categoryOf(vm, id).items;
    // An empty category yields false, so an expectation cannot pass vacuously on a category the
    // scan left empty.
    return !items.empty() && std::all_of(items.begin(), items.end(), [](const FileItem& i) { return i.isSelected; });
}

bool noneSelected(const SystemJunkViewModel& vm, ScanCategoryID id)
{
    const auto& items = categoryOf(vm, id).items;
    // Also false when empty, for the same reason as `allSelected`.
    return !items.empty() && std::none_of(items.begin(), items.end(), [](const FileItem& i) { return i.isSelected; });
}

// Junk in three ordinary categories and in two that need confirmation.
void buildJunk(const JunkHome& home)
{
    // Sizes are chosen so each sum names its sources: caches 300+200+100=600, logs 50, derived
    // data 70, which makes 720 selectable automatically. Downloads (1000) and trash (40) need
    // confirmation.
    home.file("Library/Caches/big.cache", 300);
    // The `locked` folder is listed as a single 200-byte item, and some tests make it undeletable.
    home.file("Library/Caches/locked/data", 200);
    home.file("Library/Caches/small.cache", 100);
    home.file("Library/Logs/app.log", 50);
    home.file("Library/Developer/Xcode/DerivedData/Proj-abc/Build/obj.o", 70);
    home.file("Downloads/installer.dmg", 1000);
    home.file(".Trash/old.txt", 40);
}

void scanToTheEnd(SystemJunkViewModel& vm, const JunkHome& home, bool autoClean = false)
{
    // `runAll` also drains any clean that an automatic scan queues, so after this call the report
    // of an autoClean scan is already in place.
    vm.startScan(autoClean);
    home.executor().runAll();
}

} // namespace

TEST(SystemJunkViewModel, ScanPublishesEveryCategoryInOrder)
{
    JunkHome home;
    buildJunk(home);
    SystemJunkViewModel vm;
    // There are 24 categories, in `allScanCategoryIDs` order, and all of them are idle before any
    // scan.
    ASSERT_EQ(vm.categories().size(), 24u);
    for (std::size_t i = 0; i < vm.categories().size(); ++i) {
        EXPECT_EQ(vm.categories()[i].id, allScanCategoryIDs[i]);
        EXPECT_TRUE(vm.categories()[i].scanState == ScanState::idle());
    }

    QSignalSpy rows(vm.categoryModel(), &QAbstractItemModel::dataChanged);
    vm.startScan();
    EXPECT_TRUE(vm.isScanning());
    EXPECT_FALSE(vm.scanComplete());
    EXPECT_EQ(vm.scanningCategory(), ScanCategoryID::userCaches);
    // Every category turns to scanning at once, not only the one reported by `scanningCategory`.
    for (const ScanCategory& category : vm.categories())
        EXPECT_TRUE(category.isScanning());
    EXPECT_EQ(home.executor().lastPriority(), platform::core::Priority::UserInitiated);

    // The first category's result arrives alone and changes only its row.
    rows.clear();
    // Two steps are needed: the first runs the background scan of userCaches and the second
    // delivers its result on the view model's side, giving totalFound 300+200+100=600.
    home.executor().step();
    home.executor().step();
    EXPECT_TRUE(categoryOf(vm, ScanCategoryID::userCaches).isDone());
    EXPECT_TRUE(categoryOf(vm, ScanCategoryID::systemLogs).isScanning());
    EXPECT_EQ(vm.scanningCategory(), ScanCategoryID::systemLogs);
    EXPECT_EQ(vm.totalFound(), 600);
    // Exactly one dataChanged is emitted, and both its top-left and bottom-right rows are 0, so
    // publishing a category touches only its own row.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(rows.first().at(1).toModelIndex().row(), 0);

    home.executor().runAll();
    EXPECT_FALSE(vm.isScanning());
    EXPECT_TRUE(vm.scanComplete());
    // `scanningCategory` is an empty optional once the scan has ended.
    EXPECT_FALSE(vm.scanningCategory());
    for (const ScanCategory& category : vm.categories())
        EXPECT_TRUE(category.isDone());
    // Items are the top-level entries of the caches folder; the nested `locked/data` counts as the
    // single item `locked`.
    EXPECT_EQ(namesIn(vm, ScanCategoryID::userCaches), QStringList({"big.cache", "locked", "small.cache"}));
    EXPECT_EQ(vm.totalFound(), 300 + 200 + 100 + 50 + 70 + 1000 + 40);
    // The seven items are the three caches, the log, one derived-data item, the installer and the
    // trashed file.
    EXPECT_EQ(vm.remainingJunkCount(), 7);
}

TEST(SystemJunkViewModel, CategoriesNeedingConfirmationAreNeverSelectedAutomatically)
{
    JunkHome home;
    buildJunk(home);
    SystemJunkViewModel vm;
    scanToTheEnd(vm, home);

    EXPECT_TRUE(allSelected(vm, ScanCategoryID::userCaches));
    EXPECT_TRUE(allSelected(vm, ScanCategoryID::derivedData));
    EXPECT_TRUE(noneSelected(vm, ScanCategoryID::downloads));
    EXPECT_TRUE(noneSelected(vm, ScanCategoryID::trash));
    // Three categories are selected (userCaches, userLogs, derivedData), giving 600+50+70=720
    // bytes.
    EXPECT_EQ(vm.selectedSize(), 300 + 200 + 100 + 50 + 70);
    EXPECT_EQ(vm.selectedCategories().size(), 3u);

    // Deep-clean preparation after the user cleared everything.
    vm.setAllSelected(false);
    EXPECT_EQ(vm.selectedSize(), 0);
    EXPECT_FALSE(vm.selectedContainsDerivedData());
    // `prepareDeepCleanSelection` selects derived data even after everything was cleared, yet
    // still leaves downloads and trash alone.
    vm.prepareDeepCleanSelection();
    EXPECT_TRUE(vm.selectedContainsDerivedData());
    EXPECT_TRUE(noneSelected(vm, ScanCategoryID::downloads));
    EXPECT_TRUE(noneSelected(vm, ScanCategoryID::trash));

    // The user's own choices do select them.
    vm.toggleSelectAll(QStringLiteral("trash"), true);
    EXPECT_TRUE(allSelected(vm, ScanCategoryID::trash));
    const QUuid download = categoryOf(vm, ScanCategoryID::downloads).items.front().id;
    // Downloads holds one item, so selecting that item selects the whole category.
    vm.setItemSelected(ScanCategoryID::downloads, download, true);
    EXPECT_TRUE(allSelected(vm, ScanCategoryID::downloads));
    vm.setAllSelected(false);
    // Unlike the selection made after a scan, `setAllSelected(true)` also takes in the
    // confirmation categories, so selectedSize equals totalFound.
    vm.setAllSelected(true);
    EXPECT_EQ(vm.selectedSize(), vm.totalFound());

    const std::int64_t trashBytes = categoryOf(vm, ScanCategoryID::trash).selectedSize();
    vm.toggleSelectAll(ScanCategoryID::trash, false);
    EXPECT_TRUE(noneSelected(vm, ScanCategoryID::trash));
    EXPECT_EQ(vm.selectedSize(), vm.totalFound() - trashBytes);
    vm.toggleSelectAll(QStringLiteral("no_such_category"), false);
    EXPECT_EQ(vm.selectedSize(), vm.totalFound() - trashBytes);
}

TEST(SystemJunkViewModel, CleanReportsOnlyWhatWasRemovedAndReselectsTheRest)
{
    JunkHome home;
    buildJunk(home);
    SystemJunkViewModel vm;
    scanToTheEnd(vm, home);
    // With derived data and logs off, the clean covers only the three caches (600 bytes).
    vm.toggleSelectAll(ScanCategoryID::derivedData, false);
    vm.toggleSelectAll(ScanCategoryID::userLogs, false);

    const QString locked = home.home() + "/Library/Caches/locked";
    // `locked` cannot be removed, so the clean makes 3 attempts with 1 failure and frees big 300 +
    // small 100 = 400.
    Undeletable undeletable(locked, locked);

    QStringList order;
    // Each notify signal appends its label, so the test can assert the exact order in which
    // signals are emitted.
    for (auto [signal, name] : std::initializer_list<std::pair<void (SystemJunkViewModel::*)(), const char*>>{
             {&SystemJunkViewModel::errorMessageChanged, "errorMessage"},
             {&SystemJunkViewModel::totalCleanedChanged, "totalCleaned"},
             {&SystemJunkViewModel::isCleaningChanged, "isCleaning"},
             {&SystemJunkViewModel::cleanReportChanged, "cleanReport"},
             {&SystemJunkViewModel::categoriesChanged, "categories"},
             {&SystemJunkViewModel::totalFoundChanged, "totalFound"}}) {
        QObject::connect(&vm, signal, &vm, [&order, label = QString::fromLatin1(name)] { order.append(label); });
    }

    vm.clean();
    EXPECT_TRUE(vm.isCleaning());
    // `clean()` announces isCleaning synchronously, before its task has run.
    EXPECT_EQ(order, QStringList{"isCleaning"});
    order.clear();
    home.executor().runAll();

    // Once the task finishes, the figures come first, then the cleaning flag and the report, and
    // the category list changes twice, around the totalFound update.
    EXPECT_EQ(order, QStringList({"errorMessage", "totalCleaned", "isCleaning", "cleanReport", "categories",
                                  "totalFound", "categories"}));
    ASSERT_TRUE(vm.cleanReport());
    EXPECT_EQ(vm.cleanReport()->freedBytes, 400);
    EXPECT_EQ(vm.cleanReport()->failureCount, 1);
    EXPECT_EQ(vm.cleanReport()->attemptedCount, 3);
    // The error message carries the number of failures as text.
    EXPECT_EQ(vm.errorMessage(), QStringLiteral("1"));
    EXPECT_EQ(vm.totalCleaned(), 400);
    EXPECT_FALSE(vm.isCleaning());
    EXPECT_TRUE(vm.scanComplete());

    EXPECT_FALSE(QFileInfo::exists(home.home() + "/Library/Caches/big.cache"));
    EXPECT_TRUE(QFileInfo::exists(locked + "/data"));
    // Only `locked` is left in the caches, and totalFound becomes 200+50+70+1000+40=1360.
    EXPECT_EQ(namesIn(vm, ScanCategoryID::userCaches), QStringList{"locked"});
    EXPECT_TRUE(allSelected(vm, ScanCategoryID::userCaches));
    // Whatever remains is selected again, except what needs confirmation.
    EXPECT_TRUE(allSelected(vm, ScanCategoryID::derivedData));
    EXPECT_TRUE(allSelected(vm, ScanCategoryID::userLogs));
    EXPECT_TRUE(noneSelected(vm, ScanCategoryID::downloads));
    EXPECT_TRUE(noneSelected(vm, ScanCategoryID::trash));
    EXPECT_EQ(vm.totalFound(), 200 + 50 + 70 + 1000 + 40);

    // A second clean replaces the figures rather than adding to them.
    const QUuid firstReport = vm.cleanReport()->id;
    // With caches off, this clean covers derived data 70 + logs 50 = 120 bytes in 2 attempts. It
    // has no failures, so the error message is cleared.
    vm.toggleSelectAll(ScanCategoryID::userCaches, false);
    vm.clean();
    home.executor().runAll();
    EXPECT_NE(vm.cleanReport()->id, firstReport);
    EXPECT_EQ(vm.cleanReport()->freedBytes, 120);
    EXPECT_EQ(vm.cleanReport()->failureCount, 0);
    EXPECT_EQ(vm.cleanReport()->attemptedCount, 2);
    EXPECT_EQ(vm.totalCleaned(), 120);
    EXPECT_FALSE(vm.errorMessage());
}

// Removes only `part` of an item and answers that the item stayed.
struct PartRemover final : platform::files::FileRemover {
    QString part;
    explicit PartRemover(QString path) : part(std::move(path)) {}
    // Frees the bytes of `part` but answers false for the item, so the view model sees a partly
    // cleaned item that still exists.
    platform::files::RemovalResult removePermanently(const platform::files::RemovalTarget&) override
    {
        const qint64 size = QFileInfo(part).size();
        // The size is read before removal, because afterwards it would be 0.
        return {false, QFile::remove(part) ? size : 0};
    }
    // Trash moves report a default result; this test only takes the permanent-removal path.
    platform::files::RemovalResult moveToTrash(const platform::files::RemovalTarget&) override { return {}; }
};

TEST(SystemJunkViewModel, AFolderThatStaysShowsWhatIsLeftOfIt)
{
    JunkHome home;
    // Installed for the test's scope, so the view model's clean goes through PartRemover.
    platform::core::ScopedService<platform::files::FileRemover> remover(
        std::make_shared<PartRemover>(home.file("Library/Caches/app/old", 100'000)));
    home.file("Library/Caches/app/stuck", 300'000);
    SystemJunkViewModel vm;
    scanToTheEnd(vm, home);
    vm.clean();
    home.executor().runAll();
    EXPECT_EQ(vm.cleanReport()->freedBytes, 100'000);
    ASSERT_EQ(namesIn(vm, ScanCategoryID::userCaches), QStringList{"app"});
    // `app` is measured again after the clean: 400,000 minus the 100,000 freed leaves 300,000.
    EXPECT_EQ(categoryOf(vm, ScanCategoryID::userCaches).items.front().size, 300'000);
    EXPECT_EQ(vm.totalFound(), 300'000);
}

// Between the scan and the clean one cache went, another file was put in
// the place of a second and a link in the place of a cache folder by someone
// else. None is freed by this clean; what is gone is no failure, what took
// an item's name is refused with its reason and kept. The caches are
// measured again, so they show what is there now.
TEST(SystemJunkViewModel, AnItemGoneBeforeTheCleanLeavesTheListAndItsCategoryIsMeasuredAgain)
{
    JunkHome home;
    const QString gone = home.file("Library/Caches/gone.cache", 5'000'000);
    // `chopped(5)` drops `/data`, giving the folder that will later be replaced by a link.
    const QString linked = home.file("Library/Caches/linked/data", 4'000).chopped(5);
    const QString swapped = home.file("Library/Caches/swapped.cache", 3'000);
    home.file("Library/Caches/untouched/data", 7'000);
    home.file("Library/Logs/app.log", 50);
    // `chopped(10)` drops `/notes.txt`, leaving the folder the link will point to.
    const QString elsewhere = home.file("Documents/keep/notes.txt", 800).chopped(10);
    SystemJunkViewModel vm;
    scanToTheEnd(vm, home);
    // Index 1 relies on the listing order of the caches; the name is asserted just below.
    const FileItem untouched = categoryOf(vm, ScanCategoryID::userCaches).items[1];
    ASSERT_EQ(untouched.name, "untouched");
    // `untouched` is deselected, so the only items attempted are the log and the three altered
    // caches.
    vm.setItemSelected(ScanCategoryID::userCaches, untouched.id, false);

    ASSERT_TRUE(QFile::remove(gone));
    // Made while the scanned file still exists, so it is another object.
    ASSERT_EQ(std::rename(QFile::encodeName(home.file("incoming", 9)).constData(), QFile::encodeName(swapped).constData()), 0);
    ASSERT_TRUE(QDir(linked).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, linked));
    vm.clean();
    home.executor().runAll();

    // Only the 50-byte log is freed: the gone cache frees nothing and is no failure, and both
    // replaced items are refused.
    EXPECT_EQ(vm.cleanReport()->freedBytes, 50);
    using platform::files::RemovalReason;
    // Failures are listed link first, then the swapped file, each with NotAsScanned.
    EXPECT_EQ(vm.failures(), (QList<RemovalFailure>{{linked, RemovalReason::NotAsScanned}, {swapped, RemovalReason::NotAsScanned}}));
    EXPECT_EQ(vm.cleanReport()->failureCount, 2);
    EXPECT_EQ(vm.errorMessage(), QStringLiteral("2"));
    EXPECT_TRUE(QFileInfo::exists(swapped)) << "not the object scanned";
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/notes.txt"));
    // The link is dropped from the list while the swapped file stays, now measured at its 9 new
    // bytes.
    EXPECT_EQ(namesIn(vm, ScanCategoryID::userCaches), QStringList({"untouched", "swapped.cache"})) << "a link is no cache";
    EXPECT_EQ(categoryOf(vm, ScanCategoryID::userCaches).totalSize(), 7'000 + 9);
    EXPECT_EQ(vm.totalFound(), 7'000 + 9);
}

// The pip cache lies inside the caches folder: it is listed once, by the
// narrower category, so the total counts its bytes once and the clean ends
// without failures or items that no longer exist.
TEST(SystemJunkViewModel, OverlappingCategoriesCountEachByteOnce)
{
    JunkHome home;
    home.file("Library/Caches/pip/wheels/a.whl", 500);
    home.file("Library/Caches/pip/http/b", 300);
    home.file("Library/Caches/app/c", 40);
    SystemJunkViewModel vm;
    scanToTheEnd(vm, home);
    EXPECT_EQ(namesIn(vm, ScanCategoryID::userCaches), QStringList{"app"});
    // The pip subfolders are listed only under pipCache and never inside userCaches, so 500+300+40
    // is counted once, giving 840.
    EXPECT_EQ(namesIn(vm, ScanCategoryID::pipCache), QStringList({"wheels", "http"}));
    EXPECT_EQ(vm.totalFound(), 840);

    vm.clean();
    home.executor().runAll();
    EXPECT_EQ(vm.cleanReport()->freedBytes, 840);
    EXPECT_EQ(vm.cleanReport()->failureCount, 0);
    // The three attempts are wheels, http and app.
    EXPECT_EQ(vm.cleanReport()->attemptedCount, 3);
    EXPECT_EQ(vm.remainingJunkCount(), 0);
    EXPECT_FALSE(vm.errorMessage());
}

TEST(SystemJunkViewModel, CleanRunsOnlyAfterACompleteScanAndNeverTwice)
{
    JunkHome home;
    buildJunk(home);
    SystemJunkViewModel vm;
    QSignalSpy cleaning(&vm, &SystemJunkViewModel::isCleaningChanged);

    // Neither a clean before any scan nor one during a scan starts anything, as the empty spy
    // shows.
    vm.clean();  // before any scan
    vm.startScan();
    vm.clean();  // during a scan
    EXPECT_EQ(cleaning.size(), 0);
    home.executor().runAll();

    vm.clean();
    // `pending()` counts queued tasks; a clean while cleaning queues none and emits nothing.
    const std::size_t queued = home.executor().pending();
    vm.clean();  // while cleaning
    EXPECT_EQ(home.executor().pending(), queued);
    EXPECT_EQ(cleaning.size(), 1);
    home.executor().runAll();
    // The five attempts are the three caches, the log and derived data.
    EXPECT_EQ(vm.cleanReport()->attemptedCount, 5);

    // Nothing selected: an empty report, and what remains is selected again.
    vm.setAllSelected(false);
    vm.clean();
    home.executor().runAll();
    EXPECT_EQ(vm.cleanReport()->freedBytes, 0);
    EXPECT_EQ(vm.cleanReport()->failureCount, 0);
    EXPECT_EQ(vm.cleanReport()->attemptedCount, 0);
    EXPECT_EQ(vm.totalCleaned(), 0);
    EXPECT_FALSE(vm.errorMessage());
    EXPECT_TRUE(noneSelected(vm, ScanCategoryID::downloads));
    // Only downloads and trash remain, and they are not reselected, so nothing is selected.
    EXPECT_EQ(vm.selectedSize(), 0);  // only confirmation categories remain

    vm.clearCleanReport();
    EXPECT_FALSE(vm.cleanReport());
}

TEST(SystemJunkViewModel, AutomaticCleanAfterTheScan)
{
    JunkHome home;
    buildJunk(home);
    SystemJunkViewModel vm;
    // The automatic clean frees the 720 auto-selected bytes and leaves the installer in place.
    scanToTheEnd(vm, home, true);
    ASSERT_TRUE(vm.cleanReport());
    EXPECT_EQ(vm.cleanReport()->attemptedCount, 5);
    EXPECT_EQ(vm.cleanReport()->freedBytes, 720);
    EXPECT_TRUE(QFileInfo::exists(home.home() + "/Downloads/installer.dmg"));

    // The flag is spent: the next scan does not clean.
    scanToTheEnd(vm, home);
    EXPECT_EQ(vm.cleanReport()->freedBytes, 720);
    EXPECT_EQ(vm.remainingJunkCount(), 2);
}

TEST(SystemJunkViewModel, ASecondScanDropsTheLateResultsOfTheFirst)
{
    JunkHome home;
    const QString first = home.file("Library/Caches/first.cache", 100);
    SystemJunkViewModel vm;

    vm.startScan();
    // The first scan's caches task has run; its result, which still names `first.cache`, waits in
    // the queue.
    home.executor().step();  // the first scan has listed the caches; its result waits
    QFile::remove(first);
    home.file("Library/Caches/second.cache", 200);

    bool sawFirst = false;
    QObject::connect(&vm, &SystemJunkViewModel::categoriesChanged, &vm, [&] {
        sawFirst = sawFirst || namesIn(vm, ScanCategoryID::userCaches).contains("first.cache");
    });
    QSignalSpy scanning(&vm, &SystemJunkViewModel::isScanningChanged);
    vm.startScan();
    home.executor().runAll();

    EXPECT_FALSE(sawFirst);
    EXPECT_EQ(namesIn(vm, ScanCategoryID::userCaches), QStringList{"second.cache"});
    EXPECT_EQ(vm.totalFound(), 200);
    EXPECT_TRUE(vm.scanComplete());
    // The first scan's task neither went on scanning nor finished the second.
    EXPECT_EQ(home.executor().backgroundRuns(), 1 + 24);
    EXPECT_EQ(scanning.size(), 3);  // stopped, started, finished
}

// Each scan judges its folders by the mounts of its own time: the caches
// folder, once a mount shows it inside the documents, is no longer listed.
TEST(SystemJunkViewModel, EachScanJudgesItsFoldersByTheMountsOfItsTime)
{
    JunkHome home;
    home.file("Library/Caches/app.cache", 100);
    SystemJunkViewModel vm;
    scanToTheEnd(vm, home);
    EXPECT_EQ(namesIn(vm, ScanCategoryID::userCaches), QStringList{"app.cache"});

    // The bind mount makes the caches folder a view of `Documents/sub`, so the second scan lists
    // nothing there.
    const auto mount = test::ScopedMount::bind(home.home() + "/Library/Caches", home.dir("Documents/sub"));
    ASSERT_TRUE(mount.ok()) << mount.error();
    scanToTheEnd(vm, home);
    EXPECT_TRUE(namesIn(vm, ScanCategoryID::userCaches).isEmpty());
    EXPECT_TRUE(vm.scanComplete());
}

TEST(SystemJunkViewModel, StopKeepsWhatIsFoundAndLeavesTheScanIncomplete)
{
    JunkHome home;
    buildJunk(home);
    SystemJunkViewModel vm;
    vm.startScan();
    home.executor().step();  // userCaches scanned
    home.executor().step();  // ... and published
    // The result of this step is never published, because `stopScan` comes first.
    home.executor().step();  // systemLogs scanned, not yet published
    vm.stopScan();
    home.executor().runAll();

    EXPECT_FALSE(vm.isScanning());
    EXPECT_FALSE(vm.scanComplete());
    EXPECT_FALSE(vm.scanningCategory());
    EXPECT_TRUE(categoryOf(vm, ScanCategoryID::userCaches).isDone());
    EXPECT_EQ(categoryOf(vm, ScanCategoryID::userCaches).items.size(), 3u);
    // Categories after the first stay in the scanning state, with no items.
    for (std::size_t i = 1; i < vm.categories().size(); ++i) {
        EXPECT_TRUE(vm.categories()[i].isScanning());
        EXPECT_TRUE(vm.categories()[i].items.empty());
    }
    EXPECT_EQ(vm.totalFound(), 600);

    vm.clean();
    // The scan is incomplete, so `clean` is refused and queues nothing.
    EXPECT_FALSE(vm.isCleaning());
    EXPECT_EQ(home.executor().pending(), 0u);
}

TEST(SystemJunkViewModel, ResultsForAViewModelThatIsGoneAreDropped)
{
    JunkHome home;
    buildJunk(home);
    auto vm = std::make_unique<SystemJunkViewModel>();
    vm->startScan();
    home.executor().step();
    // The view model is destroyed while a result is pending; running the rest must neither crash
    // nor delete anything.
    vm.reset();
    EXPECT_NO_FATAL_FAILURE(home.executor().runAll());
    EXPECT_TRUE(QFileInfo::exists(home.home() + "/Library/Caches/big.cache"));
}

TEST(SystemJunkViewModel, TheScreensReachEveryStateAndOperationByName)
{
    JunkHome home;
    buildJunk(home);
    SystemJunkViewModel vm;
    const QMetaObject* meta = vm.metaObject();
    for (const char* name :
         {"categories", "isScanning", "isCleaning", "scanComplete", "scanningCategory", "totalFound", "totalCleaned",
          "errorMessage", "cleanReport", "selectedSize", "totalFoundFormatted", "selectedSizeFormatted",
          "totalCleanedFormatted", "selectedContainsDerivedData"}) {
        const int index = meta->indexOfProperty(name);
        ASSERT_GE(index, 0) << name;
        const QMetaProperty property = meta->property(index);
        // Each property needs a notify signal or must be constant for the screens to follow its
        // changes.
        EXPECT_TRUE(property.hasNotifySignal() || property.isConstant()) << name;
    }
    // Calls go by method name through the meta-object, the same way a QML screen reaches them.
    auto call = [&](const char* method, auto... args) {
        EXPECT_TRUE(QMetaObject::invokeMethod(&vm, method, args...)) << method;
    };

    auto* categories = vm.property("categories").value<QAbstractListModel*>();
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->rowCount(), 24);
    // An empty report or message reads as an invalid QVariant, not an empty value.
    EXPECT_FALSE(vm.property("cleanReport").isValid());
    EXPECT_FALSE(vm.property("errorMessage").isValid());
    EXPECT_EQ(vm.property("scanningCategory").toString(), QString());

    call("startScan", Q_ARG(bool, false));
    EXPECT_EQ(vm.property("scanningCategory").toString(), QStringLiteral("user_caches"));
    call("stopScan");
    EXPECT_FALSE(vm.property("isScanning").toBool());
    call("startScan", Q_ARG(bool, false));
    home.executor().runAll();
    EXPECT_TRUE(vm.property("scanComplete").toBool());

    call("setAllSelected", Q_ARG(bool, false));
    call("prepareDeepCleanSelection");
    EXPECT_TRUE(vm.property("selectedContainsDerivedData").toBool());
    // Derived data is switched off by its string name, which leaves the caches and the log
    // selected.
    call("toggleSelectAll", Q_ARG(QString, QStringLiteral("derived_data")), Q_ARG(bool, false));
    EXPECT_FALSE(vm.property("selectedContainsDerivedData").toBool());

    const QString locked = home.home() + "/Library/Caches/locked";
    Undeletable undeletable(locked, locked);
    call("clean");
    home.executor().runAll();
    EXPECT_EQ(vm.property("errorMessage").toString(), QStringLiteral("1"));
    const QVariantMap report = vm.property("cleanReport").toMap();
    EXPECT_FALSE(report.value("id").toString().isEmpty());
    // The caches free 400 (`locked` fails) and the log frees 50, over 4 attempts.
    EXPECT_EQ(report.value("freedBytes").toLongLong(), 400 + 50);
    EXPECT_EQ(report.value("failureCount").toInt(), 1);
    EXPECT_EQ(report.value("attemptedCount").toInt(), 4);
    EXPECT_EQ(vm.property("totalCleaned").toLongLong(), 450);

    // Dismissing the alerts.
    call("clearErrorMessage");
    call("clearCleanReport");
    EXPECT_FALSE(vm.property("errorMessage").isValid());
    EXPECT_FALSE(vm.property("cleanReport").isValid());
}

TEST(SystemJunkViewModel, ScanAndCleanOnTheThreadPool)
{
    JunkHome home;
    buildJunk(home);
    // The default thread-pool executor replaces the step-by-step one for this test's scope.
    platform::core::ScopedService<platform::core::Executor> pool(platform::core::Executor::createDefault());
    SystemJunkViewModel vm;
    vm.startScan(true);
    // `qWaitFor` keeps processing events for up to 10 seconds while the pool's results arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.cleanReport().has_value(); }, 10000));
    EXPECT_TRUE(vm.scanComplete());
    EXPECT_FALSE(vm.isCleaning());
    EXPECT_EQ(vm.cleanReport()->freedBytes, 720);
    EXPECT_EQ(vm.remainingJunkCount(), 2);
}
