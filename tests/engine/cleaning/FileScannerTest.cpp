/*
 * Tests FileScanner's listing, sizing, trashing, deleting and Trash-emptying on real temporary
 * trees. Each test swaps in a fake or default FileRemover and a Locations profile through scoped
 * services. The cases cover sort order, hidden and linked entries, failed Trash moves, dates at
 * the int64 limits on tmpfs, names that are not UTF-8, and the freedesktop Trash's files and info
 * folders reached through links.
 */
#include "engine/cleaning/FileScanner.h"
#include "engine/cleaning/JunkItemRemover.h"
#include "engine/cleaning/SystemJunkScanner.h"
#include "platform/locations/Locations.h"
#include "platform/core/ServiceRegistry.h"
#include "support/FakeFileRemover.h"
#include "support/ScopedEnv.h"
#include "support/SystemFixtures.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using velk::cleaning::FileItem;
using velk::cleaning::FileScanner;
using velk::platform::files::FileRemover;
using velk::platform::locations::Locations;
using velk::platform::core::ScopedService;
using velk::test::FakeFileRemover;
using velk::test::ScopedEnv;
using velk::test::ScopedMount;
using velk::test::TempTree;

namespace {

// Names of the items in list order, so a scan's order can be checked in one assertion.
QStringList names(const QList<FileItem>& items)
{
    QStringList result;
    for (const FileItem& item : items)
        result << item.name;
    return result;
}

// An item typed as a file, with no modification date.
FileItem fileItem(const QString& path, qint64 size)
{
    return FileItem(path, size, std::nullopt, FileItem::ItemType::File);
}

// Without recursion only plain visible files are listed; the folder, the empty folder, the hidden
// file and the link are not. With recursion the folder appears as one directory item of 300 bytes,
// placed by that size between large.bin (900) and small.txt (5). The empty folder and the link to
// a 5000-byte file are still not listed.
TEST(FileScanner, ScansChildrenLargestFirstKeepingFoldersOnlyWhenRecursive)
{
    TempTree tree;
    TempTree outside;
    tree.file("small.txt", 5);
    tree.file("zero.txt", 0);
    tree.file("large.bin", 900);
    tree.file("folder/inside", 300);
    tree.dir("empty-folder");
    tree.file(".hidden", 50);
    tree.link("link", outside.file("t", 5000));

    const auto flat = FileScanner::shared().scanDirectory(tree.root(), false);
    EXPECT_EQ(names(flat), (QStringList{"large.bin", "small.txt", "zero.txt"}));
    // Every listed item starts out selected.
    for (const FileItem& item : flat)
        EXPECT_TRUE(item.isSelected);

    const auto deep = FileScanner::shared().scanDirectory(tree.root(), true);
    EXPECT_EQ(names(deep), (QStringList{"large.bin", "folder", "small.txt", "zero.txt"}));
    EXPECT_EQ(deep[1].itemType, FileItem::ItemType::Directory);
    EXPECT_EQ(deep[1].size, 300);

    // A missing root gives an empty list.
    EXPECT_TRUE(FileScanner::shared().scanDirectory(tree.path("missing"), true).isEmpty());
}

// Enough equal sizes that an unstable sort would shuffle them.
TEST(FileScanner, EqualSizesKeepTheListingOrder)
{
    TempTree tree;
    for (int i = 0; i < 40; ++i)
        tree.file(QStringLiteral("f%1").arg(i), i % 2 == 0 ? 10 : 20);
    // The expected order is the directory's own unsorted listing, taking the 20-byte files first
    // and then the 10-byte files. A stable descending sort by size must reproduce it exactly.
    QStringList listed = QDir(tree.root()).entryList(QDir::Files, QDir::Unsorted);
    QStringList expected;
    for (const qint64 size : {20, 10}) {
        for (const QString& name : listed) {
            if (QFileInfo(tree.path(name)).size() == size)
                expected << name;
        }
    }
    EXPECT_EQ(names(FileScanner::shared().scanDirectory(tree.root(), false)), expected);
}

TEST(FileScanner, TotalSizeOfFoldersFilesAndMissingPaths)
{
    TempTree tree;
    tree.file("folder/a", 30);
    tree.file("folder/.b", 7);
    // totalSize of the folder is 30 and leaves out the hidden .b, yet .b asked for directly counts
    // its 7 bytes. directorySize agrees with totalSize here, and a missing path counts 0.
    EXPECT_EQ(FileScanner::shared().totalSize(tree.path("folder")), 30);
    EXPECT_EQ(FileScanner::shared().totalSize(tree.path("folder/.b")), 7);
    EXPECT_EQ(FileScanner::shared().directorySize(tree.path("folder")), 30);
    EXPECT_EQ(FileScanner::shared().totalSize(tree.path("missing")), 0);
}

// What is freed is what went away; a failed move to the Trash is never
// turned into a removal.
TEST(FileScanner, RemovalCountsWhatWentAwayAndNeverRemovesWhatCouldNotBeTrashed)
{
    TempTree tree;
    auto remover = std::make_shared<FakeFileRemover>(true);
    ScopedService<FileRemover> scope(remover);
    const QList<FileItem> items{fileItem(tree.file("a", 10), 10), fileItem(tree.file("b", 20), 20),
                                fileItem(tree.file("c", 40), 40)};
    remover->failTrashFor(items[1].path);
    remover->failFor(items[2].path);
    // Only a's 10 bytes count: b's move to the Trash fails and so does c's. removed() stays empty
    // and b is still on disk, so neither fell back to a removal.
    EXPECT_EQ(FileScanner::shared().moveToTrash(items), 10);
    EXPECT_EQ(remover->trashed(), (QStringList{items[0].path, items[1].path, items[2].path}));
    EXPECT_TRUE(remover->removed().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(items[1].path));

    EXPECT_EQ(FileScanner::shared().deleteItems(items), 20) << "a is gone already, c fails";
    // An empty list frees nothing.
    EXPECT_EQ(FileScanner::shared().deleteItems({}), 0);
}

// With no Trash that can be used on the item's own disk (a file stands
// where it would be) and the home Trash on another, the move fails, and the
// item stays where it is with every byte.
TEST(FileScanner, MoveToTrashThatFailsLeavesTheItemInPlace)
{
    TempTree tree;
    // Two tmpfs mounts put the data home and the item on different devices, as the test's premise
    // needs.
    auto otherDevice = ScopedMount::tmpfs(tree.dir("data"));
    auto itemDevice = ScopedMount::tmpfs(tree.dir("disk"));
    ASSERT_TRUE(otherDevice.ok() && itemDevice.ok()) << otherDevice.error() << itemDevice.error();
    ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(tree.path("data")));
    ScopedService<Locations> locations(Locations::linuxProfile(tree.dir("home")));
    ScopedService<FileRemover> remover(FileRemover::createDefault());
    // A plain file named .Trash-<uid> at the top of the item's disk stands where that disk's own
    // Trash folder would be.
    tree.file("disk/.Trash-" + QString::number(::geteuid()));
    const QString item = tree.file("disk/docs/report.txt", 300);
    // The move frees 0 bytes, and the file keeps all 300 of its bytes.
    EXPECT_EQ(FileScanner::shared().moveToTrash({fileItem(item, 300)}), 0);
    EXPECT_EQ(QFileInfo(item).size(), 300);
}

// tmpfs keeps any date it is given, and an unpacked archive can set one
// hundreds of millions of years away: such a file is listed with the
// latest or earliest date milliseconds hold, and trashed or deleted as any
// other.
TEST(FileScanner, FilesDatedBeyondWhatMillisecondsHoldAreListedAndRemoved)
{
    // Three cases. The int64 maximum and minimum in seconds overflow milliseconds and are expected
    // listed at those same limits. kLatest/1000 seconds is the largest that converts exactly, to
    // kLatest/1000*1000 ms.
    constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::int64_t seconds;
        std::int64_t listedMs;
    };
    // Each date runs once through deleteItems and once through moveToTrash, each time in a fresh
    // tree with its own tmpfs mount.
    for (const bool trash : {false, true}) {
        for (const Case& c : {Case{"far future", kLatest, kLatest}, Case{"far past", kEarliest, kEarliest},
                              Case{"latest whole millisecond", kLatest / 1000, kLatest / 1000 * 1000}}) {
            SCOPED_TRACE(std::string(c.name) + (trash ? ", trashed" : ", deleted"));
            TempTree tree;
            auto disk = ScopedMount::tmpfs(tree.dir("disk"));
            ASSERT_TRUE(disk.ok()) << disk.error();
            ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(tree.path("data")));
            ScopedService<Locations> locations(Locations::linuxProfile(tree.dir("home")));
            ScopedService<FileRemover> remover(FileRemover::createDefault());
            const QByteArray item = QFile::encodeName(tree.file("disk/dated.bin", 300));
            // Access and modification times are both set to the case's seconds.
            const struct timespec dates[2] = {{c.seconds, 0}, {c.seconds, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, item.constData(), dates, 0), 0) << std::strerror(errno);

            const QList<FileItem> listed = FileScanner::shared().scanDirectory(tree.path("disk"), false);
            ASSERT_EQ(names(listed), QStringList{"dated.bin"});
            ASSERT_TRUE(listed[0].modificationDate);
            EXPECT_EQ(listed[0].modificationDate->toMSecsSinceEpoch(), c.listedMs);
            // Both routes must report the full 300 bytes and leave no file behind.
            EXPECT_EQ(trash ? FileScanner::shared().moveToTrash(listed) : FileScanner::shared().deleteItems(listed), 300);
            EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(item)));
        }
    }
}

// A name that is not UTF-8 shows as U+FFFD; removing the item found must act
// on its own bytes, not on the file the display name spells.
TEST(FileScanner, RemovesTheFileScannedNotTheOneItsDisplayNameSpells)
{
    TempTree tree;
    ScopedService<FileRemover> remover(FileRemover::createDefault());
    const QByteArray root = QFile::encodeName(tree.root());
    // The name ends in the byte 0xFF, which is not valid UTF-8.
    const QByteArray selected = root + "/report\xff";
    const int fd = ::open(selected.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "0123456789", 10), 10);
    ::close(fd);
    const QList<FileItem> scanned = FileScanner::shared().scanDirectory(tree.root(), false);
    ASSERT_EQ(scanned.size(), 1);
    // This second file is named the way the scanned item's display name spells. It is made after
    // the scan, so the scan lists only the first file.
    const QString unselected = tree.file("report\xef\xbf\xbd", 3);

    // Only the scanned file's 10 bytes are freed. lstat failing shows its raw name is gone, while
    // the 3-byte lookalike stays.
    EXPECT_EQ(FileScanner::shared().deleteItems(scanned), 10);
    struct stat st;
    EXPECT_NE(::lstat(selected.constData(), &st), 0);
    EXPECT_TRUE(QFileInfo::exists(unselected));
}

// Uses the mac profile, whose Trash is the home's .Trash, together with a fake remover.
TEST(FileScanner, EmptyTrashRemovesEverythingAndReportsWhatWentAway)
{
    TempTree root;
    const QString home = root.dir("Users/me");
    ScopedService<Locations> locations(Locations::macProfile(root.root(), home));
    auto remover = std::make_shared<FakeFileRemover>(true);
    ScopedService<FileRemover> scope(remover);
    root.file("Users/me/.Trash/old.zip", 100);
    root.file("Users/me/.Trash/folder/inner", 50);
    root.file("Users/me/.Trash/.DS_Store", 7);
    root.file("Users/me/.Trash/stuck/inner", 30);
    remover->failFor(root.path("Users/me/.Trash/stuck"));

    // 150 = 100 + 50. The 7-byte .DS_Store goes but is not counted, and stuck (30) fails and
    // stays. removed() holds four entries, one for each top-level item in the Trash.
    EXPECT_EQ(FileScanner::shared().emptyTrash(), 150);
    EXPECT_EQ(remover->removed().size(), 4);
    EXPECT_FALSE(QFileInfo::exists(root.path("Users/me/.Trash/.DS_Store")));
    EXPECT_FALSE(QFileInfo::exists(root.path("Users/me/.Trash/old.zip")));
    EXPECT_TRUE(QFileInfo::exists(root.path("Users/me/.Trash/stuck/inner")));
    // The Trash folder itself is left in place.
    EXPECT_TRUE(QFileInfo(root.path("Users/me/.Trash")).isDir());
    EXPECT_EQ(FileScanner::shared().emptyTrash(), 0) << "the stuck item is still there, nothing more went";
}

// Emptying the Trash, or cleaning its row, takes each item's record with it,
// however the data home is reached: as itself, as an XDG variable that is a
// link, or as a linked ~/.local/share.
TEST(FileScanner, EmptyingTheFreedesktopTrashRemovesItsInfoEntries)
{
    // Three ways of reaching the data home, each tried both by emptying the Trash and by cleaning
    // the trash category through SystemJunkScanner and JunkItemRemover.
    struct Case {
        const char* name;
        const char* dataVariable;  // XDG_DATA_HOME below the temporary root; null: unset
        const char* shareLinkTo;   // ~/.local/share a link to this; null: none
    };
    for (const bool cleanTheRow : {false, true}) {
        for (const Case& c : {Case{"as itself", "data", nullptr}, Case{"variable is a link", "data-link", nullptr},
                              Case{"linked ~/.local/share", nullptr, "data"}}) {
            SCOPED_TRACE(std::string(c.name) + (cleanTheRow ? ", the Trash row cleaned" : ", emptied"));
            TempTree tree;
            tree.dir("home/.local");
            // data-link always exists and points at data, so the "variable is a link" case can
            // name it.
            tree.link("data-link", tree.dir("data"));
            if (c.shareLinkTo)
                tree.link("home/.local/share", tree.path(c.shareLinkTo));
            // An empty value leaves XDG_DATA_HOME unset, so the data home is ~/.local/share, which
            // the third case links to data.
            ScopedEnv data("XDG_DATA_HOME", c.dataVariable ? QFile::encodeName(tree.path(c.dataVariable)) : QByteArray());
            ScopedService<Locations> locations(Locations::linuxProfile(tree.path("home")));
            ScopedService<FileRemover> remover(FileRemover::createDefault());
            tree.file("data/Trash/files/photo.jpg", 64);
            tree.file("data/Trash/files/album/a.jpg", 16);
            tree.file("data/Trash/info/photo.jpg.trashinfo", 80);
            tree.file("data/Trash/info/album.trashinfo", 80);

            if (cleanTheRow) {
                const auto items = velk::cleaning::SystemJunkScanner().scan(velk::cleaning::ScanCategoryID::trash);
                // The freed bytes are 64 + 16 = 80, from the files folder alone; the two 80-byte
                // info records are removed but not counted.
                EXPECT_EQ(velk::cleaning::JunkItemRemover().removeAll(items).freedBytes, 80);
            } else {
                EXPECT_EQ(FileScanner::shared().emptyTrash(), 80);
            }
            // Both files/ and info/ must end up empty, hidden entries included.
            EXPECT_EQ(QDir(tree.path("data/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList());
            EXPECT_EQ(QDir(tree.path("data/Trash/info")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList());
        }
    }
    TempTree tree;
    // A data home that is the home has no Trash: nothing is emptied, neither
    // the user's "Trash/files" nor a folder named like the other Trash.
    ScopedEnv homeData("XDG_DATA_HOME", QFile::encodeName(tree.path("home")));
    ScopedService<Locations> odd(Locations::linuxProfile(tree.path("home")));
    const QString own = tree.file("home/Trash/files/thesis.tex", 32);
    const QString named = tree.file("home/.Trash/keep.txt", 16);
    EXPECT_EQ(FileScanner::shared().emptyTrash(), 0);
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(named));
}

} // namespace
