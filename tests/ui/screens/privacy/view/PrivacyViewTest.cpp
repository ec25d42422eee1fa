/*
 * Drives the Privacy screen through its QML items against a real PrivacyViewModel. The files it
 * scans sit below a temporary home laid out by a macOS Locations profile, and background work is
 * run by hand through a ManualExecutor. The fixture creates the files the targets find and sets
 * English. Tests then press Scan, run the executor and settle before reading rows, the header
 * subtitle and alerts. Rows are found by index in the view model's target order.
 */
#include "engine/language/LanguageManager.h"
#include "engine/cleaning/PrivacyViewModel.h"
#include "platform/files/FileRemover.h"
#include "platform/locations/Locations.h"
#include "support/FakeFileRemover.h"
#include "support/ManualExecutor.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnv.h"
#include "support/SystemFixtures.h"
#include "support/TempTree.h"
#include "support/ui/ScreenFixture.h"

#include <QFileInfo>

namespace velk::test {
namespace {

// Row indices of the three targets the tests single out.
constexpr int kChromeCaches = 3, kFirefox = 4, kMail = 5;

// The Privacy screen over the real view model, scanning privacy targets laid
// out as on macOS below a temporary home (Firefox's caches empty), with
// background work stepped by the test.
class PrivacyViewTest : public ScreenFixture {
protected:
    TempTree tree;
    QString home = tree.dir("root/Users/me");
    // Installed before `vm` is constructed, so the view model sees targets below the temporary
    // root and home.
    platform::core::ScopedService<platform::locations::Locations> locations{platform::locations::Locations::macProfile(tree.path("root"), home)};
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    platform::core::ScopedService<platform::core::Executor> executorService{executor};
    // The two Chrome cache paths are kept because the tests check where these files end up.
    QString chromeCache = homeFile("Library/Caches/Google/Chrome/Default/Cache/data_0", 4000);
    QString chromeCache2 = homeFile("Library/Caches/Google/Chrome/Default/Cache/data_1", 5000);
    cleaning::PrivacyViewModel vm;

    PrivacyViewTest()
    {
        // Together with the Chrome caches the sizes add to 30000 bytes, shown as 30 KB. Without
        // the 7000-byte mail download they make 23 KB.
        homeFile("Library/Safari/History.db", 1000);
        homeFile("Library/Caches/com.apple.Safari/Cache.db", 2000);
        homeFile("Library/Application Support/Google/Chrome/Default/History", 3000);
        homeFile("Library/Containers/com.apple.mail/Data/Library/Mail Downloads/att.pdf", 7000);
        homeFile("Library/Application Support/com.apple.sharedfilelist/recents.sfl2", 8000);
        language::LanguageManager::shared().setCurrent("en");
    }
    ~PrivacyViewTest() override
    {
        item.reset();
        language::LanguageManager::shared().setCurrent("zh-Hans");
    }

    QString homeFile(const QString& relative, qint64 size) const { return tree.file("root/Users/me/" + relative, size); }

    void showScreen()
    {
        build("PrivacyView", {{"viewModel", QVariant::fromValue(&vm)}}, "import Velk.Privacy\n");
    }
    // A click, then time for the header to place the buttons it now shows.
    void press(QQuickItem* target)
    {
        click(target);
        settle();
    }
    void press(const char* name) { press(find(name)); }
    void scan()
    {
        // Scan, then the whole scan run before the view settles.
        click("privacy.scan");
        executor->runAll();
        settle();
    }
    void cleanConfirmed()
    {
        // Clean opens a confirmation, and the alert's Clean button starts the cleaning.
        press("privacy.clean");
        pressAlert("Clean");
    }

    QQuickItem* row(int index) const { return find(("privacy.row[" + QByteArray::number(index) + "]").constData()); }
    QQuickItem* inRow(int index, const char* name) const
    {
        // Flags a missing item in the test output, so a null return fails visibly.
        QQuickItem* found = findVisual(row(index), QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    bool shown(const char* name) const { return find(name)->isVisible(); }
    QList<int> selectedRows() const
    {
        QList<int> rows;
        // Indices of the selected items, in list order.
        for (int i = 0; i < vm.items().size(); ++i)
            if (vm.items()[i].isSelected)
                rows.append(i);
        return rows;
    }
    QString subtitle() const
    {
        QQuickItem* text = findVisual(find("privacy.header"), "pageHeader.subtitle");
        return text && text->isVisible() ? ItemDriver::text(text) : QString();
    }
};

TEST_F(PrivacyViewTest, SelectionFollowsTheScanAndAllLeavesTheMailRowToTheUser)
{
    showScreen();
    EXPECT_EQ(subtitle(), "");
    EXPECT_TRUE(inRow(0, "privacy.row.notScanned")->isVisible());
    // Before a scan, neither All nor a row click selects anything.
    press("privacy.all");
    press(row(0));
    EXPECT_EQ(selectedRows(), QList<int>{});
    EXPECT_FALSE(shown("privacy.none") || shown("privacy.clean"));

    press("privacy.scan");  // the scan runs: Scan and the rows wait for it
    EXPECT_EQ(text("privacy.scan"), "Scanning");
    EXPECT_FALSE(find("privacy.scan")->isEnabled());
    EXPECT_TRUE(findVisual(find("privacy.scan"), "buttonLabel.spinner")->isVisible());
    EXPECT_FALSE(row(0)->isEnabled());
    executor->runAll();
    settle();
    // 30000 bytes shown as 30 KB; row 0 holds Safari's 1000-byte history.
    EXPECT_EQ(subtitle(), "30 KB");
    EXPECT_EQ(ItemDriver::text(inRow(0, "privacy.row.size")), "1 KB");
    EXPECT_EQ(ItemDriver::text(inRow(kFirefox, "privacy.row.empty")), "0 KB");

    // All leaves out the empty Firefox row and the mail row.
    press("privacy.all");
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1, 2, 3, 6}));
    EXPECT_TRUE(shown("privacy.none") && shown("privacy.clean"));
    // The 30000 total less the 7000-byte mail download.
    EXPECT_EQ(text("privacy.clean"), "Clean (23 KB)");
    press(inRow(kMail, "privacy.row.checkbox"));  // only by hand, once
    EXPECT_EQ(text("privacy.clean"), "Clean (30 KB)");
    // All goes back to its own set and drops the hand-ticked mail row.
    press("privacy.all");
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1, 2, 3, 6}));

    press(row(kFirefox));  // nothing to clean there
    press(row(0));
    EXPECT_EQ(selectedRows(), (QList<int>{1, 2, 3, 6}));
    press("privacy.none");
    EXPECT_EQ(selectedRows(), QList<int>{});
    EXPECT_FALSE(shown("privacy.none") || shown("privacy.clean"));
}

TEST_F(PrivacyViewTest, UnreadableTargetShowsCannotAccessAndRefusesSelection)
{
    const QString locked = tree.dir("root/Users/me/Library/Caches/Google/Chrome/Default/Locked");
    // Lets the unprivileged thread reach the tree; the folder at mode 0 stays unreadable.
    openToEveryone(tree.root());
    ::chmod(QFile::encodeName(locked).constData(), 0);
    showScreen();
    press("privacy.scan");
    {
        // The scan's background work runs while an UnprivilegedThread is held, so the locked
        // folder is refused.
        const UnprivilegedThread unprivileged;
        ASSERT_TRUE(unprivileged.ok());
        executor->runBackground();
    }
    executor->runAll();
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    settle();

    QQuickItem* status = inRow(kChromeCaches, "privacy.row.cannotAccess");
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(ItemDriver::text(status), "Cannot Access");
    EXPECT_EQ(ItemDriver::text(inRow(kChromeCaches, "privacy.row.error")),
              "Cannot read \"\u2068" + locked + "\u2069\": permission denied");
    for (QQuickItem* target : {row(kChromeCaches), inRow(kChromeCaches, "privacy.row.checkbox")}) {
        press(target);
        EXPECT_EQ(selectedRows(), QList<int>{});
    }
    press("privacy.all");
    // All skips the row that could not be read.
    EXPECT_EQ(selectedRows(), (QList<int>{0, 1, 2, 6}));
}

TEST_F(PrivacyViewTest, CleanMovesTheSelectedFilesIntoTheHomesTrash)
{
    // Points the default remover's Trash into the temporary home, so the test can find the moved
    // files.
    const ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    const platform::core::ScopedService<platform::files::FileRemover> remover(platform::files::FileRemover::createDefault());
    showScreen();
    scan();
    press(row(kChromeCaches));
    cleanConfirmed();
    executor->runAll();
    settle();

    for (const QString& file : {chromeCache, chromeCache2}) {
        EXPECT_FALSE(QFileInfo::exists(file));
        // The moved file keeps its name inside Trash/files.
        EXPECT_TRUE(QFileInfo::exists(home + "/.local/share/Trash/files/" + QFileInfo(file).fileName())) << file.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(home + "/Library/Safari/History.db"));
    EXPECT_EQ(alertTitle(), "");
    // The rescan found nothing left; the row stays selected with nothing to clean.
    EXPECT_TRUE(inRow(kChromeCaches, "privacy.row.empty")->isVisible());
    EXPECT_EQ(text("privacy.clean"), "Clean (Zero KB)");
    EXPECT_FALSE(find("privacy.clean")->isEnabled());
}

TEST_F(PrivacyViewTest, FilesThatCannotBeMovedAreReportedOnceTheRescanHasEnded)
{
    auto remover = std::make_shared<FakeFileRemover>();
    const platform::core::ScopedService<platform::files::FileRemover> removerService(remover);
    // The first fails with the default reason and the second for lack of a Trash.
    remover->failTrashFor(chromeCache);
    remover->failTrashFor(chromeCache2, platform::files::RemovalReason::NoTrash);
    showScreen();
    scan();
    press("privacy.all");
    cleanConfirmed();
    executor->runBackground();
    executor->step();  // the clean's result: the count is set and the rescan starts
    settle();
    // Both failures are counted, but the alert waits until the rescan has ended.
    EXPECT_EQ(vm.failureCount(), 2);
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(text("privacy.scan"), "Scanning");

    executor->runAll();
    settle();
    EXPECT_EQ(alertTitle(), "Some Files Could Not Be Cleaned");
    // Each file is named with why it stayed, in the order they were met.
    const QStringList lines = text("alert.message").split(u'\n');
    EXPECT_EQ(lines.mid(0, 2), QStringList({"2 files could not be cleaned. Results were refreshed; check access "
                                            "permissions or whether files are in use.", ""}));
    // Compared as a set, so the test does not fix the order of the two lines.
    EXPECT_EQ(QSet<QString>(lines.begin() + 2, lines.end()),
              QSet<QString>({"\u2068" + chromeCache + "\u2069: permission denied",
                             "\u2068" + chromeCache2 + "\u2069: no usable Trash on its disk"}));
    pressAlert("OK");
    settle();
    // Closing the alert resets the failure count.
    EXPECT_EQ(vm.failureCount(), 0);
    EXPECT_EQ(alertTitle(), "");
}

} // namespace
} // namespace velk::test
