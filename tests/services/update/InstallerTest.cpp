#include "UpdateTestSupport.h"

#include "platform/locations/Locations.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/tools/ToolRunnerLinux.h"
#include "support/FakeAppBundle.h"
#include "support/FakeFileRemover.h"
#include "support/ScopedEnv.h"
#include "support/SystemFixtures.h"
#include "support/TempTree.h"

#include <QDirIterator>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velk {
namespace {

using platform::core::ScopedService;
using test::LoopbackServer;
using test::runUntil;
using test::ScopedUpdateServer;
using test::TempTree;
using K = InstallError::Kind;

// Runs the disk-image tool for real (a stand-in script) and records detached
// launches instead of starting them.
class ImageToolRunner final : public platform::tools::ToolRunner {
public:
    explicit ImageToolRunner(const QString& imageTool)
        : m_real([&] {
            platform::tools::ToolTable table;
            table.add("/usr/bin/hdiutil", imageTool.isEmpty() ? QStringList{} : QStringList{imageTool});
            return table;
        }())
    {
    }

    platform::tools::ToolResult run(const platform::tools::ToolRequest& request) override { return m_real.run(request); }

    bool launchDetached(const platform::tools::ToolRequest& request) override
    {
        std::lock_guard lock(m_mutex);
        m_detached.append(request);
        return m_detachedStarts;
    }

    QList<platform::tools::ToolRequest> detached() const
    {
        std::lock_guard lock(m_mutex);
        return m_detached;
    }
    void setDetachedStarts(bool starts)
    {
        std::lock_guard lock(m_mutex);
        m_detachedStarts = starts;
    }

private:
    platform::tools::LinuxToolRunner m_real;
    mutable std::mutex m_mutex;
    QList<platform::tools::ToolRequest> m_detached;
    bool m_detachedStarts = true;
};

// Stands in for the disk-image tool: "attach" unpacks the image (a tar
// archive) into the mount point, "detach" empties it; every call is logged,
// one argument a line and "--" after each call. `attachExit` other than 0
// makes attach fail with that status; "crash" makes it die by a signal.
QString writeImageTool(const TempTree& tree, const QByteArray& attachExit = "0")
{
    const QString path = tree.fileWithContent(
        "bin/image-tool",
        "#!/bin/sh\n"
        "printf '%s\\n' \"$@\" -- >> \"$0.log\"\n"
        "case \"$1\" in\n"
        "attach)\n"
        "  [ " + attachExit + " = crash ] && kill -SEGV $$\n"
        "  [ " + attachExit + " = 0 ] || exit " + attachExit + "\n"
        "  tar -xf \"$5\" -C \"$4\" ;;\n"
        "detach) find \"$2\" -mindepth 1 -delete ;;\n"
        "esac\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList toolCalls(const QString& tool)
{
    QFile log(tool + ".log");
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList calls;
    for (const QString& call : QString::fromUtf8(log.readAll()).split("--\n", Qt::SkipEmptyParts))
        calls << call.trimmed().replace('\n', ' ');
    return calls;
}

// A tar archive of the folder `content` inside `tree`.
QByteArray archiveOf(const QString& folder)
{
    QProcess tar;
    tar.setWorkingDirectory(folder);
    tar.start("tar", {"-cf", "-", "."});
    tar.waitForFinished(60000);
    return tar.readAllStandardOutput();
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

class InstallerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        ASSERT_TRUE(base.accepted());
        // A bundle with a program, a hidden file and a link inside it.
        tree.fileWithContent("image/VelkClean.app/Contents/MacOS/velkclean", "#!/bin/sh\n");
        QFile::setPermissions(tree.path("image/VelkClean.app/Contents/MacOS/velkclean"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        tree.fileWithContent("image/VelkClean.app/Contents/.hidden", "h");
        tree.link("image/VelkClean.app/Contents/Current", "MacOS");
        tree.fileWithContent("image/README", "read me");
        serveImage("image");
    }

    void serveImage(const QString& folder)
    {
        image = archiveOf(tree.path(folder));
        server.respond("/download/VelkClean.dmg", 200, image);
    }

    AppUpdate update() const { return {"9.0", server.url("/download/VelkClean.dmg"), ""}; }

    std::optional<InstallError> install(const AppUpdate& offer)
    {
        bool done = false;
        std::optional<InstallError> outcome;
        EXPECT_TRUE(UpdateCheck::install(offer, nullptr, [&](std::optional<InstallError> e) {
            done = true;
            outcome = std::move(e);
        }));
        EXPECT_TRUE(runUntil([&] { return done; }));
        return outcome;
    }

    QString workFolder() const { return tree.path("cache/VelkClean/update"); }
    QStringList installFolders() const
    {
        QStringList folders;
        for (const QString& name : QDir(workFolder()).entryList({"install-*"}, QDir::Dirs | QDir::Hidden))
            folders << workFolder() + '/' + name;
        return folders;
    }

    TempTree tree;
    test::ScopedEnv cacheHome{"XDG_CACHE_HOME", QFile::encodeName(tree.path("cache"))};
    ScopedService<platform::locations::Locations> locations{platform::locations::Locations::linuxProfile(tree.dir("home"))};
    QString imageTool = writeImageTool(tree);
    std::shared_ptr<ImageToolRunner> runner = std::make_shared<ImageToolRunner>(imageTool);
    ScopedService<platform::tools::ToolRunner> runnerService{runner};
    std::shared_ptr<test::FakeAppBundle> bundle =
        std::make_shared<test::FakeAppBundle>(tree.path("Applications/VelkClean.app"), "org.velk.VelkClean", 4242);
    ScopedService<platform::desktop::AppBundle> bundleService{bundle};
    LoopbackServer server;
    ScopedUpdateServer base{server.baseUrl()};
    QByteArray image;
};

TEST_F(InstallerTest, StagesTheApplicationStartsTheScriptAndAsksTheAppToEnd)
{
    // Leftovers of an earlier attempt go.
    tree.fileWithContent("cache/VelkClean/update/Velk-Clean-Mac-update-app/stale", "old");
    tree.fileWithContent("cache/VelkClean/update/Velk-Clean-Mac-update.dmg.a1b2c3", "half a download");
    ::chmod(QFile::encodeName(workFolder()).constData(), 0700);

    EXPECT_FALSE(install(update()));

    const QString folder = workFolder();
    EXPECT_EQ(modeOf(folder) & 07777, 0700u);
    QFile downloaded(folder + "/Velk-Clean-Mac-update.dmg");
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), image);
    const QStringList own = installFolders();
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Velk-Clean-Mac-update-mount", "Velk-Clean-Mac-update.dmg", QFileInfo(own[0]).fileName()}))
        << "the leftovers went";
    EXPECT_EQ(modeOf(own[0]) & 07777, 0700u);

    const QString staged = own[0] + "/Velk-Clean-Mac-update-app";
    EXPECT_TRUE(QFile::exists(staged + "/Contents/.hidden"));
    EXPECT_EQ(modeOf(staged + "/Contents/MacOS/velkclean") & 0777, 0705u);
    EXPECT_TRUE(S_ISLNK(modeOf(staged + "/Contents/Current"))) << "links are copied as links";
    EXPECT_EQ(QFile::symLinkTarget(staged + "/Contents/Current"), staged + "/Contents/MacOS");
    EXPECT_FALSE(QFile::exists(staged + "/README")) << "the bundle itself is copied, not the image";

    const QString script = own[0] + "/velk-clean-install.sh";
    QFile scriptFile(script);
    ASSERT_TRUE(scriptFile.open(QIODevice::ReadOnly));
    const QByteArray app = QFile::encodeName(bundle->bundlePath());
    EXPECT_EQ(scriptFile.readAll(), "#!/bin/bash\nwhile kill -0 4242 2>/dev/null; do sleep 0.2; done\nditto \""
                                        + QFile::encodeName(staged) + "\" \"" + app + "\"\nopen \"" + app
                                        + "\"\nrm -rf \"" + QFile::encodeName(staged) + "\" \""
                                        + QFile::encodeName(script) + "\"");
    EXPECT_EQ(modeOf(script) & 07777, 0755u);

    ASSERT_EQ(runner->detached().size(), 1);
    EXPECT_EQ(runner->detached().first().tool, "/bin/bash");
    EXPECT_EQ(runner->detached().first().arguments, QStringList{script});
    EXPECT_EQ(bundle->terminationRequests(), 1);

    const QString mount = folder + "/Velk-Clean-Mac-update-mount";
    EXPECT_EQ(toolCalls(imageTool), (QStringList{"attach -nobrowse -mountpoint " + mount + ' ' + downloaded.fileName(),
                                                 "detach " + mount}))
        << "the image is detached once the app was asked to end and is still running";
}

// Installs one after the other, each script still waiting for the app to
// end: each has its staged copy and script of its own, and an earlier
// one's script, once run, removes only its own. A later install clears the
// folder such a script emptied and keeps one whose script has not run.
TEST_F(InstallerTest, InstallsOneAfterTheOtherKeepTheirOwnFiles)
{
    ASSERT_FALSE(install(update()));
    ASSERT_FALSE(install(update()));
    ASSERT_EQ(runner->detached().size(), 2);
    const QString first = runner->detached()[0].arguments.value(0);
    const QString second = runner->detached()[1].arguments.value(0);
    ASSERT_NE(QFileInfo(first).path(), QFileInfo(second).path());

    QFile script(first);
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QByteArray cleanUp = script.readAll().split('\n').last();
    ASSERT_TRUE(cleanUp.startsWith("rm -rf "));
    ASSERT_EQ(QProcess::execute("/bin/bash", {"-c", QString::fromUtf8(cleanUp)}), 0);
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(QFileInfo(second).path() + "/Velk-Clean-Mac-update-app/Contents/.hidden"));

    ASSERT_FALSE(install(update()));
    EXPECT_FALSE(QFile::exists(QFileInfo(first).path()));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(installFolders().size(), 2);
}

// A cache home on another disk, reached through a link at it or above it:
// the installer works below its real path, so each install clears what the
// one before left and succeeds.
TEST_F(InstallerTest, CacheHomeBehindALinkTakesInstallAfterInstall)
{
    const QString disk = tree.dir("disk");
    tree.link("linked-cache", disk);
    tree.link("linked-parent", tree.root());
    for (const QString& cache : {tree.path("linked-cache"), tree.path("linked-parent/disk")}) {
        SCOPED_TRACE(cache.toStdString());
        test::ScopedEnv variable("XDG_CACHE_HOME", QFile::encodeName(cache));
        ScopedService<platform::locations::Locations> linked(platform::locations::Locations::linuxProfile(tree.dir("home")));
        for (int round = 0; round < 3; ++round) {
            const auto error = install(update());
            EXPECT_FALSE(error) << round << ' ' << error->detail.toStdString();
        }
        QFile downloaded(disk + "/VelkClean/update/Velk-Clean-Mac-update.dmg");
        ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
        EXPECT_EQ(downloaded.readAll(), image);
    }
}

// A leftover the remover keeps fails the install before anything is
// downloaded, with the remover's reason.
TEST_F(InstallerTest, LeftoverThatCannotBeClearedFailsBeforeTheDownload)
{
    const auto remover = std::make_shared<test::FakeFileRemover>(true);
    ScopedService<platform::files::FileRemover> removerService(remover);
    const QString mount = tree.dir("cache/VelkClean/update/Velk-Clean-Mac-update-mount");
    ::chmod(QFile::encodeName(workFolder()).constData(), 0700);
    remover->failFor(mount);

    const auto error = install(update());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, K::FileOperationFailed);
    EXPECT_TRUE(error->detail.contains(mount) && error->detail.contains("Permission denied")) << error->detail.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(toolCalls(imageTool).isEmpty());
}

// Every failure is logged as a warning of the update service, once, with
// its kind and what failed and why (the path and the system's reason, the
// address); never with the user name and password of an address.
TEST_F(InstallerTest, InstallFailureIsLoggedWithWhatFailedAndWhy)
{
    static QStringList logged;
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (QLatin1String(context.category) != QLatin1String("velk.services.update"))
            previous(type, context, text);
        else if (type == QtWarningMsg)
            logged << text;
    });
    const QByteArray withPassword = "http://user:s3cretPW@192.0.2.1/a.dmg";
    const QString mount = workFolder() + "/Velk-Clean-Mac-update-mount";
    struct Case {
        const char* name;
        // What the case needs while the install runs.
        std::function<std::shared_ptr<void>()> arrange;
        AppUpdate offer;
        K kind;
        QStringList mentions;
    };
    const Case cases[] = {
        {"offered address with a password", [] { return nullptr; }, {"9.0", QUrl::fromEncoded(withPassword), ""},
         K::InsecureAddress, {"http://192.0.2.1/a.dmg"}},
        {"redirect with a password",
         [&] {
             server.respond("/download/VelkClean.dmg", {302, {}, "text/plain", false, false, -1, withPassword});
             return nullptr;
         },
         update(), K::InsecureAddress, {"http://192.0.2.1/a.dmg"}},
        {"proxy with a password",
         [] { return std::make_shared<test::ScopedProxyVariables>(QHash<QByteArray, QByteArray>{{"https_proxy", "http://u:s3cretPW@[::1"}}); },
         {"9.0", QUrl("https://updates.example.invalid/VelkClean.dmg"), ""}, K::DownloadFailed, {}},
        {"status 404",
         [&] {
             server.respond("/download/VelkClean.dmg", 404, image);
             return nullptr;
         },
         update(), K::BadResponse, {"404"}},
        {"leftover that cannot be cleared",
         [&] {
             tree.dir("cache/VelkClean/update/Velk-Clean-Mac-update-mount");
             ::chmod(QFile::encodeName(workFolder()).constData(), 0700);
             auto remover = std::make_shared<test::FakeFileRemover>(true);
             remover->failFor(mount);
             return std::make_shared<ScopedService<platform::files::FileRemover>>(remover);
         },
         update(), K::FileOperationFailed, {"cannot clear " + mount + ": ", "Permission denied"}},
        {"VelkClean that others can write",
         [&] {
             ::chmod(QFile::encodeName(tree.path("cache/VelkClean")).constData(), 0777);
             return nullptr;
         },
         update(), K::UnsafeWorkFolder, {"/VelkClean can be written by its group or others (mode 0777)"}},
        {"disk that fills during the download",
         [&] {
             const QString small = tree.dir("small-cache");
             auto disk = std::make_shared<test::ScopedMount>(test::ScopedMount::tmpfs(small, "size=64k"));
             EXPECT_TRUE(disk->ok()) << disk->error();
             server.respond("/download/VelkClean.dmg", 200, QByteArray(1 << 20, 'x'));
             auto variable = std::make_shared<test::ScopedEnv>("XDG_CACHE_HOME", QFile::encodeName(small));
             auto locations = std::make_shared<ScopedService<platform::locations::Locations>>(
                 platform::locations::Locations::linuxProfile(tree.dir("home")));
             return std::make_shared<std::tuple<decltype(disk), decltype(variable), decltype(locations)>>(disk, variable,
                                                                                                          locations);
         },
         update(), K::FileOperationFailed,
         {"cannot write " + tree.path("small-cache/VelkClean/update/Velk-Clean-Mac-update.dmg."), ": No space left on device"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        const std::shared_ptr<void> arranged = c.arrange();
        const auto error = install(c.offer);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, c.kind);
        ASSERT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
        EXPECT_TRUE(logged[0].contains(error->kindName()) && logged[0].contains(error->detail) && !error->detail.isEmpty())
            << logged[0].toStdString();
        for (const QString& mention : c.mentions)
            EXPECT_TRUE(logged[0].contains(mention)) << logged[0].toStdString();
        EXPECT_FALSE(logged[0].contains("s3cretPW") || logged[0].contains("user:"))
            << logged[0].toStdString();
    }
    qInstallMessageHandler(previous);
}

TEST_F(InstallerTest, DownloadNeedsExactlyStatus200)
{
    for (int status : {206, 404, 500}) {
        server.respond("/download/VelkClean.dmg", status, image);
        const auto error = install(update());
        ASSERT_TRUE(error) << status;
        EXPECT_EQ(error->kind, K::BadResponse) << status;
    }
    EXPECT_TRUE(toolCalls(imageTool).isEmpty());
    EXPECT_EQ(bundle->terminationRequests(), 0);
}

TEST_F(InstallerTest, DownloadSlowerThanTheMinimumRateFails)
{
    server.respond("/download/VelkClean.dmg", {200, "x", "application/octet-stream", false, false, 20});
    test::ScopedNetworkLimits limits({.downloadWindowMs = 300, .downloadMinimumBytes = 1024});
    const auto error = install(update());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, K::DownloadFailed);
    EXPECT_TRUE(toolCalls(imageTool).isEmpty());
    EXPECT_EQ(bundle->terminationRequests(), 0);
}

TEST_F(InstallerTest, ImageAddressMustBeHttpsUnlessTheServerIsLoopback)
{
    ScopedUpdateServer remote(QUrl("https://updates.test"));
    const auto error = install(update());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, K::InsecureAddress);
    EXPECT_TRUE(server.requests().isEmpty());

    const auto file = install({"9.0", QUrl::fromLocalFile(tree.path("image/README")), ""});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind, K::InsecureAddress);

    // A redirect is held to the same rule, and its refusal says so, naming
    // the address without its user name and password, as an offered one.
    ScopedUpdateServer local(server.baseUrl());
    const QByteArray withPassword = "http://user:s3cretPW@192.0.2.1/a.dmg";
    server.respond("/download/VelkClean.dmg", {302, {}, "text/plain", false, false, -1, withPassword});
    for (const QUrl& offered : {update().url, QUrl::fromEncoded(withPassword)}) {
        SCOPED_TRACE(offered.toEncoded().toStdString());
        const auto refused = install({"9.0", offered, ""});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->kind, K::InsecureAddress);
        EXPECT_TRUE(refused->detail.contains("http://192.0.2.1/a.dmg")) << refused->detail.toStdString();
        EXPECT_FALSE(refused->detail.contains("user") || refused->detail.contains("s3cretPW"))
            << refused->detail.toStdString();
    }
}

// A proxy that curl cannot use: the failure detail carries its message,
// never the proxy's user name or password, however the proxy is spelled.
TEST_F(InstallerTest, DownloadFailureNamesNoProxyUserInformation)
{
    const QByteArray port = QByteArray::number(server.baseUrl().port());
    const QByteArray proxies[] = {
        "ftp://u:p%40s3cret@127.0.0.1:" + port,
        "http://u:s3cret@[::1",
        "u:s3cret@[::1",
        "gopher://u:s3cret@127.0.0.1:" + port,
    };
    for (const QByteArray& proxy : proxies) {
        SCOPED_TRACE(proxy.toStdString());
        test::ScopedProxyVariables variables({{"https_proxy", proxy}});
        const auto error = install({"9.0", QUrl("https://updates.example.invalid/VelkClean.dmg"), ""});
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, K::DownloadFailed);
        EXPECT_FALSE(error->detail.isEmpty());
        EXPECT_FALSE(error->detail.contains("s3cret") || error->detail.contains("u:")) << error->detail.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// An image past the size cap, declared or as it streams in, fails with its
// own error and leaves nothing in the working folder.
TEST_F(InstallerTest, ImageLargerThanTheCapFailsAndLeavesNothingBehind)
{
    using Framing = LoopbackServer::Response::Framing;
    test::ScopedNetworkLimits limits({.imageByteLimit = 1 << 20});
    const LoopbackServer::Response endless{200, QByteArray(64 * 1024, 'x'), "application/octet-stream", false, false, 0};
    const std::tuple<const char*, Framing, qint64, int> cases[] = {
        {"endless", Framing::UntilClose, 0, 0},
        {"10 GiB", Framing::Length, 10LL << 30, 0},
        {"huge chunk", Framing::OneChunk, 0x7fffffffffffffffLL, 0},
        {"one byte past the cap", Framing::Length, 0, -1},
    };
    for (const auto& [name, framing, declared, repeatMs] : cases) {
        SCOPED_TRACE(name);
        LoopbackServer::Response response = endless;
        response.framing = framing;
        response.declaredLength = declared;
        response.repeatMs = repeatMs;
        if (repeatMs < 0)
            response.body = QByteArray((1 << 20) + 1, 'x');
        server.respond("/download/VelkClean.dmg", response);
        const auto error = install(update());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, K::ImageTooLarge);
        EXPECT_TRUE(QDir(workFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
    EXPECT_TRUE(toolCalls(imageTool).isEmpty());
}

TEST_F(InstallerTest, ImageWithoutARealApplicationFolderFailsAndIsDetached)
{
    tree.fileWithContent("bare/file.app", "not a folder");
    tree.dir("bare/elsewhere");
    tree.link("bare/Linked.app", "elsewhere");
    tree.dir("bare/.app");
    serveImage("bare");

    const auto error = install(update());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, K::NoApplicationOnImage);
    const QStringList calls = toolCalls(imageTool);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].startsWith("attach"));
    EXPECT_TRUE(calls[1].startsWith("detach"));
    EXPECT_TRUE(runner->detached().isEmpty());
    EXPECT_EQ(bundle->terminationRequests(), 0);
}

TEST_F(InstallerTest, FailedOrCrashedAttachFailsWithoutDetaching)
{
    for (const QByteArray& how : {QByteArray("3"), QByteArray("crash")}) {
        const QString tool = writeImageTool(tree, how);
        QFile::remove(tool + ".log");
        const auto error = install(update());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, K::ImageToolFailed) << how.constData();
        EXPECT_EQ(toolCalls(tool).size(), 1) << "nothing was attached, so nothing is detached";
    }
    EXPECT_EQ(bundle->terminationRequests(), 0);
}

TEST_F(InstallerTest, SystemWithoutAnImageToolEndsInTheLaunchErrorAndKeepsRunning)
{
    ScopedService<platform::tools::ToolRunner> plain(std::make_shared<platform::tools::LinuxToolRunner>());
    const auto error = install(update());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, K::ImageToolUnavailable);
    EXPECT_EQ(bundle->terminationRequests(), 0);
}

TEST_F(InstallerTest, ScriptThatCannotStartFailsAfterDetaching)
{
    runner->setDetachedStarts(false);
    const auto error = install(update());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, K::ScriptLaunchFailed);
    EXPECT_TRUE(toolCalls(imageTool).last().startsWith("detach"));
    EXPECT_TRUE(installFolders().isEmpty()) << "the staged copy and script go with the failed install";
    EXPECT_EQ(bundle->terminationRequests(), 0);
}

// A link at "VelkClean" or at "update" is refused, as is a working folder
// that is not private: "update" of any mode but 0700, "VelkClean" or an
// earlier install's own folder that the group or others can write (they
// could rename what it holds away and put their own in its place). The
// refusal names the folder and why, before anything is fetched, and nothing
// is written or removed where a link points. A "VelkClean" only its owner
// can write is taken. So is refused, before anything is cleared, a folder
// from the cache home up that another user owns or that the group or others
// can write unless it is sticky (they could rename "VelkClean" away).
TEST_F(InstallerTest, WorkingFolderThatIsALinkOrOthersCanWriteIsRefused)
{
    const QString elsewhere = tree.dir("elsewhere");
    tree.fileWithContent("elsewhere/update/Velk-Clean-Mac-update.dmg", "theirs");
    ::chmod(QFile::encodeName(elsewhere + "/update").constData(), 0700);
    const auto withMode = [&](const QString& path, mode_t mode) {
        tree.dir(path);
        ::chmod(QFile::encodeName(tree.path(path)).constData(), mode);
    };
    // "VelkClean", "update" and, unless `install` is 0, an earlier install's
    // folder (holding its script unless `leftover`) of the given modes.
    const auto folders = [&](mode_t velkClean, mode_t update, mode_t install = 0, bool leftover = false) {
        return [=, this](const QString& cache) {
            if (install) {
                if (!leftover)
                    tree.fileWithContent(cache + "/VelkClean/update/install-a1b2c3/velk-clean-install.sh", "#!/bin/bash\n");
                withMode(cache + "/VelkClean/update/install-a1b2c3", install);
            }
            withMode(cache + "/VelkClean/update", update);
            withMode(cache + "/VelkClean", velkClean);
        };
    };
    const auto linkTo = [&](const QString& at, const QString& target) {
        return [=, this](const QString& cache) {
            tree.dir(QFileInfo(cache + '/' + at).path());
            tree.link(cache + '/' + at, target);
        };
    };
    // The home and the cache home in it of the given modes and the home's
    // owner, with what an earlier download left.
    const auto homeAndCache = [&](mode_t home, mode_t cache, uid_t homeOwner = ::geteuid()) {
        return [=, this](const QString& cacheHome) {
            tree.fileWithContent(cacheHome + "/VelkClean/update/Velk-Clean-Mac-update.dmg.a1b2c3", "half a download");
            folders(0700, 0700)(cacheHome);
            withMode(cacheHome, cache);
            withMode(cacheHome + "/..", home);
            ASSERT_EQ(::chown(QFile::encodeName(tree.path(cacheHome + "/..")).constData(), homeOwner, -1), 0);
        };
    };
    const QString othersWrite = "can be written by its group or others";
    struct Case {
        const char* name;
        std::function<void(const QString&)> arrange;
        // Below the case's folder; empty when the install goes ahead.
        QString refused;
        QString why;
        // The cache home below the case's folder, when not that folder.
        QString cacheHome = {};
    };
    const Case cases[] = {
        {"link at VelkClean", linkTo("VelkClean", elsewhere), "VelkClean", "is a link"},
        {"link at update", linkTo("VelkClean/update", elsewhere + "/update"), "VelkClean/update", "is a link"},
        {"update 0755", folders(0755, 0755), "VelkClean/update", "is not private to this user (mode 0755)"},
        {"update 0770", folders(0700, 0770), "VelkClean/update", othersWrite + " (mode 0770)"},
        {"VelkClean 0777", folders(0777, 0700), "VelkClean", othersWrite + " (mode 0777)"},
        {"VelkClean 0770", folders(0770, 0700), "VelkClean", othersWrite + " (mode 0770)"},
        {"VelkClean 0757", folders(0757, 0700), "VelkClean", othersWrite + " (mode 0757)"},
        {"VelkClean 1777", folders(01777, 0700), "VelkClean", othersWrite + " (mode 1777)"},
        {"install folder 0777", folders(0700, 0700, 0777), "VelkClean/update/install-a1b2c3", othersWrite + " (mode 0777)"},
        {"install folder 0757", folders(0755, 0700, 0757), "VelkClean/update/install-a1b2c3", othersWrite + " (mode 0757)"},
        {"leftover install folder 0770", folders(0700, 0700, 0770, true), "VelkClean/update/install-a1b2c3",
         othersWrite + " (mode 0770)"},
        {"VelkClean 0755, install folder 0755", folders(0755, 0700, 0755), {}, {}},
        // Above the cache home, only a sticky folder may be open to others.
        {"~/.cache 0777", homeAndCache(0755, 0777), ".cache", othersWrite + " (mode 0777)", ".cache"},
        {"~/.cache 0775", homeAndCache(0755, 0775), ".cache", othersWrite + " (mode 0775)", ".cache"},
        {"home 0777", homeAndCache(0777, 0700), ".", othersWrite + " (mode 0777)", ".cache"},
        {"home of another user", homeAndCache(0755, 0700, 4321), ".", "belongs to another user", ".cache"},
        {"~/.cache 1777", homeAndCache(0755, 01777), {}, {}, ".cache"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QString("cache-%1").arg(&c - cases);
        const QString cache = c.cacheHome.isEmpty() ? folder : folder + '/' + c.cacheHome;
        tree.dir(cache);
        c.arrange(cache);
        const QString leftover = tree.path(cache + "/VelkClean/update/Velk-Clean-Mac-update.dmg.a1b2c3");
        const bool leftoverBefore = QFileInfo::exists(leftover);
        test::ScopedEnv variable("XDG_CACHE_HOME", QFile::encodeName(tree.path(cache)));
        ScopedService<platform::locations::Locations> other(platform::locations::Locations::linuxProfile(tree.dir("home")));
        const qsizetype requests = server.requests().size();
        const qsizetype calls = toolCalls(imageTool).size();
        const auto error = install(update());
        EXPECT_EQ(QDir(elsewhere + "/update").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Velk-Clean-Mac-update.dmg"});
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"update"});
        if (c.refused.isEmpty()) {
            EXPECT_FALSE(error) << error->detail.toStdString();
            continue;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, K::UnsafeWorkFolder);
        EXPECT_TRUE(error->detail.endsWith('/' + QDir::cleanPath(folder + '/' + c.refused) + ' ' + c.why))
            << error->detail.toStdString();
        EXPECT_EQ(server.requests().size(), requests);
        EXPECT_EQ(QFileInfo::exists(leftover), leftoverBefore) << "nothing is cleared";
        EXPECT_EQ(toolCalls(imageTool).size(), calls);
        if (c.refused.contains("install-")) {
            EXPECT_TRUE(QFileInfo::exists(tree.path(cache + '/' + c.refused))) << "an unsafe folder is left as it is";
        }
    }
}

// A link at a working path, left there by anyone, is replaced: what it
// points to is neither written nor given other permissions.
TEST_F(InstallerTest, LinkAtAWorkingPathIsReplacedNotWrittenThrough)
{
    for (const char* name : {"Velk-Clean-Mac-update.dmg", "Velk-Clean-Mac-update-mount", "Velk-Clean-Mac-update-app",
                             "velk-clean-install.sh"}) {
        SCOPED_TRACE(name);
        const QString target = tree.fileWithContent(QString("outside/") + name, "theirs");
        ::chmod(QFile::encodeName(target).constData(), 0600);
        tree.dir("cache/VelkClean/update");
        ::chmod(QFile::encodeName(workFolder()).constData(), 0700);
        const QString path = workFolder() + '/' + name;
        QFile::remove(path);
        tree.link("cache/VelkClean/update/" + QString(name), target);

        EXPECT_FALSE(install(update()));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "theirs");
        EXPECT_EQ(modeOf(target) & 07777, 0600u);
        EXPECT_FALSE(S_ISLNK(modeOf(path)));
    }
}

// Another instance installing into the same cache folder holds the lock on
// the working folder: this one fails at once and leaves that install's image
// as it is.
TEST_F(InstallerTest, InstallWhileAnotherInstanceInstallsIntoTheFolderIsRefused)
{
    tree.fileWithContent("cache/VelkClean/update/Velk-Clean-Mac-update.dmg", "the other's image");
    ::chmod(QFile::encodeName(workFolder()).constData(), 0700);
    const int other = ::open(QFile::encodeName(workFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const auto error = install(update());
    ::close(other);

    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, K::InstallInProgress);
    EXPECT_TRUE(server.requests().isEmpty());
    QFile image(workFolder() + "/Velk-Clean-Mac-update.dmg");
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    EXPECT_EQ(image.readAll(), "the other's image");
}

TEST_F(InstallerTest, SecondInstallWhileOneRunsIsIgnored)
{
    server.respond("/download/VelkClean.dmg", {200, image, "application/octet-stream", false, true});
    int outcomes = 0;
    ASSERT_TRUE(UpdateCheck::install(update(), nullptr, [&](std::optional<InstallError>) { ++outcomes; }));
    EXPECT_TRUE(UpdateCheck::isInstalling());
    EXPECT_FALSE(UpdateCheck::install(update(), nullptr, [&](std::optional<InstallError>) { ++outcomes; }));
    ASSERT_TRUE(runUntil([&] { return !server.requests().isEmpty(); }));
    server.release("/download/VelkClean.dmg");
    ASSERT_TRUE(runUntil([&] { return outcomes > 0; }));
    EXPECT_FALSE(UpdateCheck::isInstalling());
    QTest::qWait(100);
    EXPECT_EQ(outcomes, 1);
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
} // namespace velk
