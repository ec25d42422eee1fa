/*
 * Tests how LargeFileScanner offers scan roots as trees of LargeFileScanNode choices. It also
 * covers how selections walk the tree, expand and persist through LargeFileScanSelectionStore, how
 * SystemLocation marks the system area, and how the name comparison orders titles. LargeFileTree
 * supplies a temporary root with fake volumes and stored defaults. The last test runs a real scan
 * and a move to the Trash for each home layout.
 */
#include "LargeFileFixture.h"

#include "engine/cleaning/LargeFileScanSelectionStore.h"
#include "engine/cleaning/LargeFileScanner.h"
#include "engine/cleaning/SystemLocation.h"
#include "platform/core/NameOrder.h"
#include "platform/files/FileRemover.h"
#include "support/HomeLayouts.h"
#include "support/PoolExecutor.h"
#include "support/ScopedEnv.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace velk;
using namespace velk::cleaning;
using velk::test::LargeFileTree;

namespace {

// Node titles in list order.
QStringList titles(const QList<LargeFileScanNode>& nodes)
{
    QStringList out;
    for (const LargeFileScanNode& node : nodes)
        out << node.title;
    return out;
}

// Finds the first direct child with that title, or gives null; only one level is searched.
const LargeFileScanNode* child(const LargeFileScanNode& node, const QString& title)
{
    for (const LargeFileScanNode& c : node.children) {
        if (c.title == title)
            return &c;
    }
    return nullptr;
}

// The top level of a start-up volume, with the three user folders.
void buildStartupVolume(const LargeFileTree& tree)
{
    // Besides ordinary folders, this builds ones the choices must leave out (Volumes, dev,
    // .nofollow) and names that check numeric sorting (data2 before data10).
    for (const char* folder : {"usr", "Library", "bin", "System/Volumes/Data", "private", "sbin", "Applications",
                               "opt", "Volumes/Backup", "dev", ".nofollow", ".hidden", "data10", "data2",
                               "Users/alice", "Users/Bob"})
        tree.dir(folder);
    // etc is a link into private, which checks that links are not offered.
    tree.link("etc", tree.at("private/etc"));
    tree.file("top.txt", 10);
}

} // namespace

TEST(LargeFileScanScopeTest, StartupTreeOffersTopFoldersInScopeOrderAndTheUserFolders)
{
    LargeFileTree tree;
    buildStartupVolume(tree);
    tree.volumes().setStartupVolumeName(QStringLiteral("Macintosh HD"));

    const QList<LargeFileScanNode> trees = LargeFileScanner().choices();
    ASSERT_EQ(trees.size(), 1);
    const LargeFileScanNode& startup = trees[0];
    EXPECT_EQ(startup.path, tree.root());
    EXPECT_EQ(startup.title, QStringLiteral("本机 · Macintosh HD"));
    // The volume node itself is not selected by default; defaultSelection gives only the home.
    EXPECT_FALSE(startup.selectedByDefault);
    // Volumes, dev, .nofollow and the link are never offered; hidden folders are.
    EXPECT_EQ(titles(startup.children), (QStringList{"Users", "Applications", ".hidden", "data2", "data10", "opt",
                                                     "bin", "Library", "private", "sbin", "System", "usr"}));
    const LargeFileScanNode* users = child(startup, "Users");
    ASSERT_TRUE(users);
    // Users lists alice and Bob in order regardless of case, and me.
    EXPECT_EQ(titles(users->children), (QStringList{"alice", "Bob", "me"}));
    EXPECT_EQ(LargeFileScanNode::defaultSelection(trees), (QSet<QString>{tree.home()}));
    EXPECT_TRUE(child(startup, "System")->isSystem);
    EXPECT_TRUE(child(startup, "usr")->isSystem);
    EXPECT_FALSE(child(startup, "opt")->isSystem);
    // opt is offered without children.
    EXPECT_TRUE(child(startup, "opt")->children.isEmpty());
}

TEST(LargeFileScanScopeTest, LocalVolumesGetTheirOwnTreeNetworkVolumesNone)
{
    LargeFileTree tree;
    tree.dir("Volumes/Backup/Photos");
    tree.dir("Volumes/Backup/Archive");
    tree.dir("Volumes/Share/x");
    tree.dir("Volumes/Odd");
    tree.volumes().addMount(tree.root(), "apfs");
    tree.volumes().addMount(tree.at("Volumes/Backup"), "apfs");
    tree.volumes().addMount(tree.at("Volumes/Share"), "smb3");
    tree.volumes().addMount(tree.at("Volumes/Odd"), "fuse.mystery");
    tree.volumes().addMount(tree.at("Volumes/Ram"), "tmpfs");

    const QList<LargeFileScanNode> trees = LargeFileScanner().choices();
    // Only some mounts get their own tree: the smb3 share is dropped and so is the tmpfs at
    // Volumes/Ram, which has no folder, while the fuse.mystery mount is kept. The root is titled
    // 本机 because no volume name is set here.
    EXPECT_EQ(titles(trees), (QStringList{"本机", "Backup", "Odd"}));
    ASSERT_EQ(trees.size(), 3);
    EXPECT_EQ(trees[1].path, tree.at("Volumes/Backup"));
    // A volume's children are sorted by name, so Archive comes before Photos.
    EXPECT_EQ(titles(trees[1].children), (QStringList{"Archive", "Photos"}));
}

TEST(LargeFileScanScopeTest, NamesSortByNumbersAndIgnoreCaseEvenInTheCLocale)
{
    // The same rules must hold in the C locale, in Chinese and in the system locale: numbers
    // compare by value (2 before 10) and case is ignored, so Same equals same.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Chinese, QLocale::China), QLocale::system()}) {
        const platform::core::LocalizedStandardCompare compare(locale);
        EXPECT_TRUE(compare.ascending(u"file2", u"file10")) << locale.name().toStdString();
        EXPECT_TRUE(compare.ascending(u"apple", u"Banana"));
        EXPECT_TRUE(compare.ascending(u"Apple", u"banana"));
        EXPECT_EQ(compare(u"Same", u"same"), 0);
    }
}

TEST(LargeFileScanScopeTest, SelectedPathsWalkTheTreeInPreOrder)
{
    LargeFileTree tree;
    buildStartupVolume(tree);
    const LargeFileScanNode startup = LargeFileScanner().choices().front();
    const QString alice = tree.at("Users/alice");
    EXPECT_EQ(startup.selectedPaths({tree.root(), alice}), (QStringList{tree.root(), alice}));
    // Paths come out in tree pre-order whatever the input order is: Users, then its child alice,
    // then opt.
    EXPECT_EQ(startup.selectedPaths({alice, tree.at("opt"), tree.at("Users")}),
              (QStringList{tree.at("Users"), alice, tree.at("opt")}));
    EXPECT_TRUE(startup.selectedPaths({}).isEmpty());
}

TEST(LargeFileScanScopeTest, OpenNodesAreTheAncestorsOfTheSelection)
{
    LargeFileTree tree;
    const QString root = tree.root();
    const QSet<QString> base{root, tree.at("Users")};
    // The root and Users are always open. The ancestors of each selected path are added, but not
    // the path itself.
    EXPECT_EQ(LargeFileScanSelectionStore::expanded({tree.at("Users/alice")}), base);
    EXPECT_EQ(LargeFileScanSelectionStore::expanded({tree.at("Volumes/Backup/Photos")}),
              (QSet<QString>{root, tree.at("Users"), tree.at("Volumes"), tree.at("Volumes/Backup")}));
    EXPECT_EQ(LargeFileScanSelectionStore::expanded({}), base);
    // Odd paths end without looping.
    EXPECT_EQ(LargeFileScanSelectionStore::expanded({".", "a/b", "/", ""}),
              (QSet<QString>{root, tree.at("Users"), "a", "/"}));
    // A trailing slash is ignored: /elsewhere/x/ opens /elsewhere and /.
    EXPECT_EQ(LargeFileScanSelectionStore::expanded({"/elsewhere/x/"}),
              (QSet<QString>{root, tree.at("Users"), "/elsewhere", "/"}));
}

TEST(LargeFileScanScopeTest, TheSystemAreaIsTheOperatingSystemsFolder)
{
    LargeFileTree tree;
    // The system area is the System folder below the root, also when reached under .nofollow. Near
    // names such as Systems, and other top folders, are not part of it.
    for (const char* yes : {"System", "System/Library/Fonts", ".nofollow/System/Library"})
        EXPECT_TRUE(SystemLocation::isSystem(tree.at(yes))) << yes;
    for (const char* no : {"Systems", "Library", "private/var", ".nofollow", "Users/me"})
        EXPECT_FALSE(SystemLocation::isSystem(tree.at(no))) << no;
    // A relative path is never in the system area.
    EXPECT_FALSE(SystemLocation::isSystem("relative/System"));

    // Under the Linux layout, absolute paths below /usr and /var count as system, while files in
    // the home do not.
    platform::core::ScopedService<platform::locations::Locations> linuxLayout(platform::locations::Locations::linuxProfile("/home/me"));
    EXPECT_TRUE(SystemLocation::isSystem("/usr/lib/big.so"));
    EXPECT_TRUE(SystemLocation::isSystem("/var/lib/x"));
    EXPECT_FALSE(SystemLocation::isSystem("/home/me/big.iso"));
}

TEST(LargeFileScanScopeTest, RemembersTheSelectionSortedAndRestoresWhatStillExists)
{
    LargeFileTree tree;
    buildStartupVolume(tree);
    const QList<LargeFileScanNode> trees = LargeFileScanner().choices();
    const QString alice = tree.at("Users/alice");
    const QString opt = tree.at("opt");

    // The selection is saved sorted: opt and alice go in as alice then opt, written as one
    // string-list value.
    LargeFileScanSelectionStore::save({opt, alice});
    EXPECT_EQ(tree.defaults().writesTo(LargeFileScanSelectionStore::key),
              (QVariantList{QStringList{alice, opt}}));
    EXPECT_EQ(LargeFileScanSelectionStore::restoredSelection(trees), (QSet<QString>{alice, opt}));

    // One path stored alone, and one among paths that are gone.
    tree.defaults().seed(LargeFileScanSelectionStore::key, QStringList{alice});
    EXPECT_EQ(LargeFileScanSelectionStore::restoredSelection(trees), (QSet<QString>{alice}));
    // A path that no longer exists is dropped, which leaves alice.
    tree.defaults().seed(LargeFileScanSelectionStore::key, QStringList{alice, tree.at("Volumes/Gone/x")});
    EXPECT_EQ(LargeFileScanSelectionStore::restoredSelection(trees), (QSet<QString>{alice}));

    // Saving nothing still writes an empty list.
    LargeFileScanSelectionStore::save({});
    EXPECT_EQ(tree.defaults().writesTo(LargeFileScanSelectionStore::key).last(), QVariant(QStringList{}));
}

TEST(LargeFileScanScopeTest, AnythingButAUsableListGivesTheDefaultSelection)
{
    LargeFileTree tree;
    buildStartupVolume(tree);
    const QList<LargeFileScanNode> trees = LargeFileScanner().choices();
    const QSet<QString> defaults{tree.home()};
    EXPECT_EQ(LargeFileScanSelectionStore::restoredSelection(trees), defaults);  // nothing stored
    const QString alice = tree.at("Users/alice");
    // A single string, a list holding a number, a plain number, a list whose only path is gone and
    // an empty list each fall back to the defaults.
    for (const QVariant& stored : {QVariant(alice), QVariant(QVariantList{alice, 3}), QVariant(42),
                                   QVariant(QStringList{tree.at("Users/gone")}), QVariant(QStringList{})}) {
        tree.defaults().seed(LargeFileScanSelectionStore::key, stored);
        EXPECT_EQ(LargeFileScanSelectionStore::restoredSelection(trees), defaults) << stored.toString().toStdString();
    }
}

TEST(LargeFileScanScopeTest, AHomeOutsideTheUserFoldersSelectsNothingByDefault)
{
    // The home is var/home/me, outside Users, so no node matches it and both the default and the
    // restored selection are empty.
    LargeFileTree tree(QStringLiteral("var/home/me"));
    tree.dir("Users/alice");
    const QList<LargeFileScanNode> trees = LargeFileScanner().choices();
    EXPECT_TRUE(LargeFileScanNode::defaultSelection(trees).isEmpty());
    EXPECT_TRUE(LargeFileScanSelectionStore::restoredSelection(trees).isEmpty());
}

// Wherever the home really lies, and whether the home, /home or the folder
// holding it is a link, the users folder is the one that really holds it: the
// start-up volume offers it, never as a system folder, with the home's node
// selected by default. The scan walks real paths, so what it lists, even
// from a root spelled through the link, lies outside the system area and
// moves to the Trash.
TEST(LargeFileScanScopeTest, ALinuxHomeIsOfferedAndSelectedWhereverItReallyLies)
{
    using velk::test::HomeLayout;
    // Each layout in kHomeLayouts gets a fresh fixture and a home laid out with the links that
    // layout describes.
    for (const HomeLayout layout : velk::test::kHomeLayouts) {
        SCOPED_TRACE(velk::test::nameOf(layout));
        const LargeFileTree fixture;
        const velk::test::LaidOutHome laidOut(layout);
        ASSERT_TRUE(laidOut.isValid());
        const QString real = laidOut.realHome();
        const QString film = laidOut.file("Videos/film.mkv", 0);
        // The film is resized to 60 MiB; each scan below expects it as its only result.
        ASSERT_TRUE(QFile::resize(film, 60 * 1024 * 1024));
        // Empty values leave the XDG variables unset, so every user folder is derived from the
        // laid-out home.
        velk::test::ScopedEnv cache("XDG_CACHE_HOME", QByteArray());
        velk::test::ScopedEnv config("XDG_CONFIG_HOME", QByteArray());
        velk::test::ScopedEnv data("XDG_DATA_HOME", QByteArray());
        platform::core::ScopedService<platform::locations::Locations> linuxLayout(
            platform::locations::Locations::linuxProfile(laidOut.home()));

        const QList<LargeFileScanNode> trees = LargeFileScanner().choices();
        ASSERT_FALSE(trees.isEmpty());
        // The users folder is the real home's parent: for a real home at /x/users/me it is
        // /x/users, titled "x/users" without the leading slash.
        const QString usersPath = real.left(real.lastIndexOf(u'/'));
        const auto users = std::find_if(trees[0].children.begin(), trees[0].children.end(),
                                        [&](const LargeFileScanNode& node) { return node.path == usersPath; });
        ASSERT_NE(users, trees[0].children.end());
        EXPECT_EQ(users, trees[0].children.begin()) << "the users folder comes first";
        EXPECT_FALSE(users->isSystem);
        EXPECT_EQ(users->title, usersPath.mid(1)) << "titled by its path, not to be taken for /home";
        const auto own = std::find_if(users->children.begin(), users->children.end(),
                                      [&](const LargeFileScanNode& node) { return node.path == real; });
        ASSERT_NE(own, users->children.end());
        EXPECT_TRUE(own->selectedByDefault);
        EXPECT_EQ(LargeFileScanSelectionStore::restoredSelection(trees), QSet<QString>{real});

        // A two-thread pool stands in as the executor, and waitForDone lets its work finish before
        // the move to the Trash.
        const auto pool = std::make_shared<velk::test::PoolExecutor>(2);
        const platform::core::ScopedService<platform::core::Executor> executor(pool);
        const auto scan = [](const QString& root) {
            return LargeFileScanner().scanAndWait({root}, std::make_shared<LargeFileScanStop>());
        };
        // Scanning from the real home and from the home as spelled through the links each finds
        // exactly the film, at its real path.
        EXPECT_EQ(scan(real).size(), 1);
        const QList<FileItem> found = scan(laidOut.home());
        pool->waitForDone();
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].path, film);
        EXPECT_FALSE(SystemLocation::isSystem(found[0].path));
        // The default remover moves the film into the Trash under the real home's .local/share,
        // since XDG_DATA_HOME is unset.
        const auto moved = platform::files::FileRemover::createDefault()->moveToTrash(found[0].removalTarget());
        EXPECT_TRUE(moved.gone) << moved.failure.toStdString();
        EXPECT_TRUE(QFile::exists(real + "/.local/share/Trash/files/film.mkv"));
    }
}
