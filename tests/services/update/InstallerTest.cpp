#include "UpdateTestSupport.h"

#include "platform/locations/Locations.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/tools/ToolRunnerLinux.h"
#include "support/FakeAppBundle.h"
#include "support/ScopedEnv.h"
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
    // Leftovers of an earlier attempt are replaced.
    tree.fileWithContent("cache/VelkClean/update/Velk-Clean-Mac-update-app/stale", "old");
    ::chmod(QFile::encodeName(workFolder()).constData(), 0700);

    EXPECT_FALSE(install(update()));

    const QString folder = workFolder();
    EXPECT_EQ(modeOf(folder) & 07777, 0700u);
    QFile downloaded(folder + "/Velk-Clean-Mac-update.dmg");
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), image);

    const QString staged = folder + "/Velk-Clean-Mac-update-app";
    EXPECT_FALSE(QFile::exists(staged + "/stale"));
    EXPECT_TRUE(QFile::exists(staged + "/Contents/.hidden"));
    EXPECT_EQ(modeOf(staged + "/Contents/MacOS/velkclean") & 0777, 0705u);
    EXPECT_TRUE(S_ISLNK(modeOf(staged + "/Contents/Current"))) << "links are copied as links";
    EXPECT_EQ(QFile::symLinkTarget(staged + "/Contents/Current"), staged + "/Contents/MacOS");
    EXPECT_FALSE(QFile::exists(staged + "/README")) << "the bundle itself is copied, not the image";

    const QString script = folder + "/velk-clean-install.sh";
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
    EXPECT_EQ(bundle->terminationRequests(), 0);
}

TEST_F(InstallerTest, WorkingFolderThatIsALinkOrNotPrivateIsRefused)
{
    const QString elsewhere = tree.dir("elsewhere");
    tree.dir("cache/VelkClean");
    tree.link("cache/VelkClean/update", elsewhere);
    auto error = install(update());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, K::UnsafeWorkFolder);
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing is written through the link";
    EXPECT_TRUE(server.requests().isEmpty());

    QFile::remove(workFolder());
    tree.dir("cache/VelkClean/update");
    ::chmod(QFile::encodeName(workFolder()).constData(), 0755);
    error = install(update());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, K::UnsafeWorkFolder);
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
