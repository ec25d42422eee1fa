/*
 * Runs the update check against scripted local servers and checks what it sends and accepts: the
 * request's shape, the order of the two feeds, how faulty manifests and addresses are refused, TLS
 * trust, redirects, proxies, deadlines and byte limits, and the controller's prompt. FeedsTest
 * installs a manual clock, starts a LoopbackServer and points the update server base at it. Each
 * test there registers answers per path, starts fetch, loadManifest or available, and waits on an
 * OfferResult whose handler records the offer. The other suites build their own servers and hold
 * scoped helpers (trust, proxy variables, network limits, server base) for the test's length.
 */
#include "UpdateTestSupport.h"

#include "engine/language/LanguageManager.h"
#include "platform/core/ServiceRegistry.h"
#include "services/update/UpdateController.h"
#include "support/ManualClock.h"
#include "support/MemoryDefaults.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QUrlQuery>
#include <atomic>
#include <climits>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>
#include <tuple>
#include <vector>

namespace velk {
namespace {

using test::LoopbackServer;
using test::manifest;
using test::OfferResult;
using test::runUntil;
using test::ScopedUpdateServer;

// fetch asks this feed first and kLatest second, as feedURLs lists them and the ordering test
// checks.
const QString kUpdate = "/download/update.json";
const QString kLatest = "/download/latest.json";

class FeedsTest : public testing::Test {
protected:
    // Without a listening server every test below would only fail later, by waiting out its check.
    void SetUp() override { ASSERT_TRUE(server.isListening()); }

    // Runs a whole two-feed check with no context object and blocks until the handler fires. It
    // uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void.
    std::optional<AppUpdate> fetchOnce()
    {
        OfferResult result;
        UpdateCheck::fetch(nullptr, result.handler());
        EXPECT_TRUE(result.wait());
        return result.offer;
    }

    // The clock is a ManualClock so that the time stamp sent with each request can be computed in
    // advance; members are built in order, so this is in place before any request.
    platform::core::ScopedService<platform::core::Clock> clock{std::make_shared<test::ManualClock>()};
    // Declared before base because base is initialised from server.baseUrl(), and members are
    // built in declaration order.
    LoopbackServer server;
    ScopedUpdateServer base{server.baseUrl()};
};

TEST_F(FeedsTest, RequestCarriesOneTimeStampInWholeSecondsAndTheTwoHeaders)
{
    // The cast is valid only because the fixture installed a ManualClock as the clock service.
    auto* manual = static_cast<test::ManualClock*>(clock.get().get());
    // A fractional step puts the clock between whole seconds, so the expected stamp must be the
    // truncated toSecsSinceEpoch value and not a rounded one.
    manual->advance(0.75);
    const qint64 expected = manual->now().toSecsSinceEpoch();
    server.respond(kLatest, 200, manifest("1.0"));

    QUrl feed = server.url(kLatest);
    // The feed already carries two t items and an x; the expected query below holds a single t, so
    // the check replaces the whole query rather than appending to it.
    feed.setQuery("t=5&x=1&t=6");
    OfferResult result;
    UpdateCheck::loadManifest(feed, nullptr, result.handler());
    ASSERT_TRUE(result.wait());
    ASSERT_TRUE(result.offer);

    ASSERT_EQ(server.requests().size(), 1);
    const auto request = server.requests().first();
    EXPECT_EQ(request.method, "GET");
    const QUrlQuery query(request.url());
    // Exactly one item: x is gone and both old t values were replaced by the clock's whole
    // seconds.
    EXPECT_EQ(query.queryItems(), (QList<std::pair<QString, QString>>{{"t", QString::number(expected)}}));
    EXPECT_EQ(request.headers.value("user-agent"), "Velk-Clean-Mac");
    EXPECT_EQ(request.headers.value("accept"), "application/json");
    // The lower-case lookups above only show the values; these counts over the names as sent show
    // each header was sent once, not repeated.
    EXPECT_EQ(request.headerNames.count("User-Agent"), 1);
    EXPECT_EQ(request.headerNames.count("Accept"), 1);
}

TEST_F(FeedsTest, FeedsAreAskedStrictlyOneAfterTheOther)
{
    // The last flag keeps this answer back until release is called below, which lets the test
    // watch what happens while the first feed is still open.
    LoopbackServer::Response held{200, manifest("1.0"), "application/json", false, true};
    server.respond(kUpdate, held);
    server.respond(kLatest, 200, manifest("1.1"));

    OfferResult result;
    UpdateCheck::fetch(nullptr, result.handler());
    ASSERT_TRUE(runUntil([&] { return !server.requests().isEmpty(); }));
    // A second request sent alongside the first would arrive meanwhile.
    QTest::qWait(300);
    EXPECT_EQ(server.events(), QStringList{"request " + kUpdate});
    server.release(kUpdate);
    ASSERT_TRUE(result.wait());
    EXPECT_EQ(server.events(),
              (QStringList{"request " + kUpdate, "response " + kUpdate, "request " + kLatest, "response " + kLatest}));
    // Both feeds answered and 1.1 is newer than 1.0, so the second feed's offer wins.
    EXPECT_EQ(result.offer->version, "1.1");
}

TEST_F(FeedsTest, FaultyFeedYieldsNothingAndDoesNotHideTheOther)
{
    struct Fault {
        const char* name;
        int status;
        QByteArray body;
    };
    // Each fault is put on the first feed while the second stays valid: the second's offer must
    // still come through, and asking the faulty feed alone must give nothing.
    const Fault faults[] = {
        {"404", 404, manifest("9.0")},
        {"500", 500, manifest("9.0")},
        {"not JSON", 200, "<html>9.0</html>"},
        {"not an object", 200, "[" + manifest("9.0") + "]"},
        {"numeric version", 200, R"({"version":9,"url":"https://updates.test/a.dmg"})"},
        {"bad url", 200, R"({"version":"9.0","url":"https://updates.test/a b.dmg"})"},
        {"no url", 200, R"({"version":"9.0"})"},
        {"file url", 200, manifest("9.0", "file:///etc/passwd")},
        {"script url", 200, manifest("9.0", "javascript:alert(1)")},
        {"relative url", 200, manifest("9.0", "a.dmg")},
        {"url without a host", 200, manifest("9.0", "https:///x")},
        {"plain http elsewhere", 200, manifest("9.0", "http://192.0.2.1/a.dmg")},
        {"empty body", 204, ""},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        server.respond(kUpdate, fault.status, fault.body);
        // Registered again in every pass; the third argument is extra JSON text placed inside the
        // manifest object, here a notes field expected in the resulting AppUpdate.
        server.respond(kLatest, 200, manifest("1.2", "https://updates.test/b.dmg", R"(,"notes":"n")"));
        const auto offer = fetchOnce();
        ASSERT_TRUE(offer);
        EXPECT_EQ(*offer, (AppUpdate{"1.2", QUrl("https://updates.test/b.dmg"), "n"}));

        OfferResult single;
        UpdateCheck::loadManifest(server.url(kUpdate), nullptr, single.handler());
        ASSERT_TRUE(single.wait());
        EXPECT_FALSE(single.offer);
    }
    // With the first feed still holding the last fault and this one now failing too, the check has
    // nothing to offer.
    server.respond(kLatest, 404, "");
    EXPECT_FALSE(fetchOnce()) << "both feeds failed";
}

TEST_F(FeedsTest, NewerLaterFeedWinsAndATieGoesToTheFirst)
{
    server.respond(kUpdate, 200, manifest("1.4.0"));
    server.respond(kLatest, 200, manifest("1.5.0", "https://updates.test/latest.dmg"));
    // 1.5.0 from the later feed is newer than 1.4.0, so it replaces the first feed's offer.
    EXPECT_EQ(fetchOnce()->version, "1.5.0");

    server.respond(kUpdate, 200, manifest("1.4.0", "https://updates.test/first.dmg", R"(,"notes":"first")"));
    server.respond(kLatest, 200, manifest("1.4", "https://updates.test/second.dmg", R"(,"notes":"second")"));
    // 1.4.0 and 1.4 compare equal, so the first feed's offer, with its own url and notes, is kept.
    EXPECT_EQ(*fetchOnce(), (AppUpdate{"1.4.0", QUrl("https://updates.test/first.dmg"), "first"}));

    server.respond(kUpdate, 200, manifest("1.10"));
    server.respond(kLatest, 200, manifest("1.9"));
    // Versions compare by number per component, not as text: 10 is greater than 9, so 1.10 beats
    // 1.9 even though the string "1.10" sorts before "1.9".
    EXPECT_EQ(fetchOnce()->version, "1.10");
}

TEST_F(FeedsTest, AvailableKeepsOnlyOffersNewerThanThisBuild)
{
    // An offer equal to this build's own version must be dropped by available, even though fetch
    // alone would return it.
    server.respond(kUpdate, 200, manifest(UpdateCheck::localVersion().toUtf8()));
    server.respond(kLatest, 404, "");
    OfferResult same;
    UpdateCheck::available(nullptr, same.handler());
    ASSERT_TRUE(same.wait());
    EXPECT_FALSE(same.offer);

    // Now the second feed offers a newer version, so available passes it on.
    server.respond(kLatest, 200, manifest("999.0"));
    OfferResult newer;
    UpdateCheck::available(nullptr, newer.handler());
    ASSERT_TRUE(newer.wait());
    ASSERT_TRUE(newer.offer);
    EXPECT_EQ(newer.offer->version, "999.0");
}

TEST_F(FeedsTest, AnswerForADestroyedContextIsDropped)
{
    server.respond(kUpdate, 200, manifest("1.0"));
    server.respond(kLatest, 200, manifest("1.0"));
    bool called = false;
    // The context is destroyed while the first request is open; its answer must never reach the
    // handler, and the check must stop rather than ask the second feed.
    auto context = std::make_unique<QObject>();
    UpdateCheck::fetch(context.get(), [&](std::optional<AppUpdate>) { called = true; });
    ASSERT_TRUE(runUntil([&] { return !server.requests().isEmpty(); }));
    context.reset();
    // Waits long enough for any answer or second request to show up before asserting they did not.
    QTest::qWait(300);
    EXPECT_FALSE(called);
    EXPECT_EQ(server.requestsFor(kLatest).size(), 0) << "nobody waits for the second feed";
}

TEST(UpdateServerAddress, OnlyHttpsOrLoopbackHttpIsAccepted)
{
    ScopedUpdateServer keep(UpdateCheck::serverBase());
    EXPECT_EQ(UpdateCheck::serverBase().scheme(), "https");
    EXPECT_EQ(UpdateCheck::feedURLs(),
              (QList<QUrl>{UpdateCheck::serverURL("/download/update.json"), UpdateCheck::serverURL("/download/latest.json")}));
    EXPECT_EQ(UpdateCheck::feed().path(), "/download/latest.json");

    // None of these is https with a host or http to loopback, so each is refused and the base it
    // would replace stays as it was.
    for (const char* refused : {"http://updates.test", "http://192.0.2.1", "ftp://127.0.0.1", "https:///x", "file:///tmp"}) {
        SCOPED_TRACE(refused);
        const QUrl before = UpdateCheck::serverBase();
        EXPECT_FALSE(UpdateCheck::setServerBase(QUrl(refused)));
        EXPECT_EQ(UpdateCheck::serverBase(), before);
    }

    struct Case {
        const char* base;
        const char* address;
        bool acceptable;
    };
    const Case cases[] = {
        {"https://updates.test", "https://cdn.test/a.dmg", true},
        {"https://updates.test", "http://cdn.test/a.dmg", false},
        {"https://updates.test", "http://127.0.0.1:8080/a.dmg", false},
        {"http://127.0.0.1:8080", "https://cdn.test/a.dmg", true},
        {"http://127.0.0.1:8080", "http://127.0.0.1:9/a.dmg", true},
        {"http://127.0.0.1:8080", "http://localhost/a.dmg", true},
        {"http://127.0.0.1:8080", "http://[::1]/a.dmg", true},
        {"http://localhost:8080", "http://192.0.2.1/a.dmg", false},
        {"http://localhost:8080", "http://localhost.test/a.dmg", false},
        {"http://localhost:8080", "file:///etc/passwd", false},
        {"http://localhost:8080", "javascript:alert(1)", false},
        {"http://localhost:8080", "a.dmg", false},
        {"http://localhost:8080", "https:///x", false},
        {"http://localhost:8080", "ftp://127.0.0.1/a.dmg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " -> " + c.address);
        ASSERT_TRUE(UpdateCheck::setServerBase(QUrl(c.base)));
        EXPECT_EQ(UpdateCheck::isAcceptableAddress(QUrl(c.address)), c.acceptable);
    }
    // The last case left the base at localhost:8080, so the feed is built under it.
    EXPECT_EQ(UpdateCheck::feed(), QUrl("http://localhost:8080/download/latest.json"));
}

TEST(UpdateOverTls, TrustedServerAnswers)
{
    LoopbackServer server(LoopbackServer::Scheme::Https);
    // The test certificate is made by the openssl tool; without it the TLS tests below cannot run.
    ASSERT_FALSE(LoopbackServer::certificate().isNull()) << "the openssl tool made no certificate";
    server.respondToAll({200, manifest("2.0"), "application/json", false, false});
    ScopedUpdateServer base(server.baseUrl());
    ASSERT_TRUE(base.accepted());
    test::ScopedTrust trust;
    OfferResult trusted;
    UpdateCheck::fetch(nullptr, trusted.handler());
    ASSERT_TRUE(trusted.wait());
    ASSERT_TRUE(trusted.offer);
    EXPECT_EQ(trusted.offer->version, "2.0");
    // Two requests: both feeds were asked, and the first offer is kept because 2.0 ties with 2.0.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST(UpdateOverTls, UntrustedServerYieldsNothingAndIsSentNothing)
{
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.respondToAll({200, manifest("2.0"), "application/json", false, false});
    ScopedUpdateServer base(server.baseUrl());
    OfferResult untrusted;
    UpdateCheck::fetch(nullptr, untrusted.handler());
    ASSERT_TRUE(untrusted.wait());
    EXPECT_FALSE(untrusted.offer);
    // Without ScopedTrust the TLS handshake fails, so no HTTP request ever reaches the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

// The thread-specific data keys that hold a value on the calling thread (the
// C library reads any key below the limit, made or not).
std::vector<pthread_key_t> heldKeys()
{
    std::vector<pthread_key_t> held;
    for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key)
        if (pthread_getspecific(key))
            held.push_back(key);
    // Keys come out in ascending order, so two snapshots with the same keys compare equal.
    return held;
}

// A transfer leaves its thread nothing for the thread's end to free: a worker
// thread that ends as the process ends would have the TLS library's share of
// it freed twice, by its own end and by the library's.
TEST(UpdateOverTls, TransferLeavesNothingForItsThreadsEndToFree)
{
    LoopbackServer server(LoopbackServer::Scheme::Https);
    server.respondToAll({200, manifest("2.0"), "application/json", false, false});
    test::ScopedTrust trust;
    // Called before the worker starts, so the before and after snapshots taken on the worker
    // differ only by what transfer itself leaves behind.
    UpdateCheck::prepareTransfers();
    std::vector<pthread_key_t> before;
    std::vector<pthread_key_t> after;
    UpdateCheck::TransferResult result;
    std::atomic_bool done = false;
    std::thread worker([&] {
        // Taken on the worker itself, since thread-specific values belong to the thread that set
        // them.
        before = heldKeys();
        UpdateCheck::TransferRequest request;
        request.url = server.url(kLatest);
        request.deadlineMs = 30000;
        // The sink returns true for every chunk it is given and keeps none of the body.
        request.sink = [](QByteArrayView) { return true; };
        result = UpdateCheck::transfer(request);
        after = heldKeys();
        done = true;
    });
    // Waits by running the event loop instead of joining at once: the server lives on this thread
    // and must keep answering while the worker waits for it.
    EXPECT_TRUE(runUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(result.outcome, UpdateCheck::TransferResult::Outcome::Completed);
    EXPECT_EQ(after, before);
}

// A redirect is followed only to an acceptable address: never from https
// to http, nor over plain http to a host that is not loopback; the address
// it names hears nothing of it (a proxy stands in for the far host).
TEST(UpdateRedirects, AreFollowedUnlessLessSafe)
{
    test::ScopedTrust trust;
    LoopbackServer plain;
    LoopbackServer secure(LoopbackServer::Scheme::Https);
    LoopbackServer proxy;
    // With all_proxy set, any request to a far host would go to this proxy, so an empty proxy log
    // shows no such request was ever made.
    test::ScopedProxyVariables throughProxy({{"all_proxy", proxy.baseUrl().toEncoded()}});
    plain.respond("/target", 200, manifest("2.0"));
    // One template for three answers: its location is replaced before each later respond, first
    // with a far http host, then with the plain server's target.
    LoopbackServer::Response moved{302, {}, "text/plain", false, false, -1, "/target"};
    plain.respond("/moved", moved);
    moved.location = "http://192.0.2.1/target";
    plain.respond("/elsewhere", moved);
    moved.location = plain.url("/target").toEncoded();
    secure.respond("/moved", moved);
    struct Case {
        QUrl base;
        QUrl feed;
        bool followed;
    };
    // A relative redirect on plain loopback is followed; one from loopback http to a far host is
    // not, and one from https down to http is not either.
    const Case cases[] = {{plain.baseUrl(), plain.url("/moved"), true},
                          {plain.baseUrl(), plain.url("/elsewhere"), false},
                          {secure.baseUrl(), secure.url("/moved"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed.toString().toStdString());
        ScopedUpdateServer base(c.base);
        OfferResult result;
        UpdateCheck::loadManifest(c.feed, nullptr, result.handler());
        ASSERT_TRUE(result.wait());
        EXPECT_EQ(result.offer.has_value(), c.followed);
    }
    // Each refused redirect was still requested once at its source; /target was reached only by
    // the first case.
    EXPECT_EQ(secure.requestsFor("/moved").size(), 1);
    EXPECT_EQ(plain.requestsFor("/elsewhere").size(), 1);
    EXPECT_EQ(plain.requestsFor("/target").size(), 1);
    EXPECT_TRUE(proxy.requests().isEmpty());
}

// A chain of redirects is followed up to its tenth hop.
TEST(UpdateRedirects, ChainsOfUpToTenAreFollowed)
{
    LoopbackServer server;
    ScopedUpdateServer base(server.baseUrl());
    server.respond("/hop/0", 200, manifest("2.0"));
    // Each /hop/n redirects to /hop/n-1 and /hop/0 answers. Starting at /hop/3 gives three
    // redirects (3, 2, 1, then 0); /hop/11 needs eleven, one more than allowed.
    for (int hop = 1; hop <= 11; ++hop)
        server.respond(QString("/hop/%1").arg(hop),
                       {302, {}, "text/plain", false, false, -1, "/hop/" + QByteArray::number(hop - 1)});
    for (const auto& [hops, followed] : {std::pair{3, true}, std::pair{10, true}, std::pair{11, false}}) {
        SCOPED_TRACE(hops);
        OfferResult result;
        UpdateCheck::loadManifest(server.url(QString("/hop/%1").arg(hops)), nullptr, result.handler());
        ASSERT_TRUE(result.wait());
        EXPECT_EQ(result.offer.has_value(), followed);
    }
}

// Manifests go through the proxy the environment names for their server
// (the scheme's own variable, else all_proxy, in either case), except to a
// host no_proxy names and to loopback; the installer's downloads go the same
// way.
TEST(UpdateProxy, TheSystemsProxyCarriesTheCheck)
{
    LoopbackServer proxy;
    LoopbackServer local;
    // The short deadline keeps each attempt through the proxy, which never serves a real answer,
    // from taking long.
    test::ScopedNetworkLimits limits({.manifestDeadlineMs = 2000});
    const QByteArray address = proxy.baseUrl().toEncoded();
    const QUrl remote("https://updates.example.invalid");
    struct Case {
        QHash<QByteArray, QByteArray> variables;
        QUrl server;
        bool proxied;
    };
    // https_proxy and either case of all_proxy apply to an https server, http_proxy does not.
    // no_proxy matches the domain itself, a leading-dot suffix, or every host with an asterisk; a
    // loopback server is never proxied.
    const Case cases[] = {
        {{{"https_proxy", address}}, remote, true},
        {{{"all_proxy", address}}, remote, true},
        {{{"ALL_PROXY", address}}, remote, true},
        {{{"http_proxy", address}}, remote, false},
        {{{"all_proxy", address}, {"no_proxy", "example.invalid"}}, remote, false},
        {{{"all_proxy", address}, {"NO_PROXY", ".example.invalid"}}, remote, false},
        {{{"all_proxy", address}, {"no_proxy", "*"}}, remote, false},
        {{{"all_proxy", address}, {"no_proxy", "other.invalid"}}, remote, true},
        {{{"all_proxy", address}}, local.baseUrl(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.variables.keys().join(' ') + ' ' + c.server.toEncoded()).toStdString());
        test::ScopedProxyVariables variables(c.variables);
        ScopedUpdateServer base(c.server);
        const qsizetype before = proxy.requests().size();
        OfferResult result;
        UpdateCheck::fetch(nullptr, result.handler());
        ASSERT_TRUE(result.wait());
        EXPECT_FALSE(result.offer);
        const QList<LoopbackServer::Request> asked = proxy.requests().mid(before);
        // Two proxied requests per case, one for each feed, each a CONNECT tunnel to the far
        // host's https port.
        ASSERT_EQ(asked.size(), c.proxied ? 2 : 0);
        if (c.proxied) {
            EXPECT_EQ(asked.first().method, "CONNECT");
            EXPECT_EQ(asked.first().target, "updates.example.invalid:443");
        }
    }
    // Only the last case used the local server, and both of its feeds reached it directly.
    EXPECT_EQ(local.requests().size(), 2);
}

TEST(UpdateTimeouts, SilentServerIsGivenUpAfterAboutEightSecondsPerFeed)
{
    LoopbackServer server;
    // The fourth field makes the server take requests and never answer, so only the per-feed
    // deadline ends each one.
    server.respondToAll({200, {}, "application/json", true, false});
    ScopedUpdateServer base(server.baseUrl());
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 secondAskedAt = 0;
    OfferResult result;
    UpdateCheck::fetch(nullptr, result.handler());
    ASSERT_TRUE(runUntil([&] {
        // The second feed is asked only after the first gives up, so the time of the second
        // request measures the first feed's deadline.
        if (!secondAskedAt && server.requests().size() == 2)
            secondAskedAt = elapsed.elapsed();
        return result.delivered;
    }));
    const qint64 total = elapsed.elapsed();
    EXPECT_FALSE(result.offer);
    EXPECT_GE(secondAskedAt, 7500);
    // Two deadlines of about eight seconds each add up to at least 15.5 s; the upper bound shows
    // neither feed was waited on without end.
    EXPECT_GE(total, 15500);
    EXPECT_LT(total, 30000);
}

// A check given up just before the program ends: its request and
// connection still go before the application does, which the run of this
// test under the leak checker (velk_leak_check) tells.
TEST(UpdateTimeouts, CheckGivenUpJustBeforeTheEndLeavesNothingBehind)
{
    LoopbackServer server;
    server.respondToAll({200, {}, "application/json", true, false});
    ScopedUpdateServer base(server.baseUrl());
    // A 200 ms deadline makes the check give up at once, while the application is still about to
    // end.
    test::ScopedNetworkLimits limits({.manifestDeadlineMs = 200});
    OfferResult result;
    UpdateCheck::fetch(nullptr, result.handler());
    ASSERT_TRUE(result.wait());
    EXPECT_FALSE(result.offer);
}

// The end of the application ends a check under way at once, long before
// its deadline, and a redirect that arrives after it is not followed.
TEST(UpdateTimeouts, EndingTheApplicationEndsACheckAtOnce)
{
    LoopbackServer server;
    server.respondToAll({200, {}, "application/json", true, false});
    server.respond("/moved", {302, {}, "text/plain", false, true, -1, "/target"});
    server.respond("/target", 200, manifest("2.0"));
    ScopedUpdateServer base(server.baseUrl());
    // The deadline is two minutes, so only endTransfers can end the check within the ten seconds
    // waited below.
    test::ScopedNetworkLimits limits({.manifestDeadlineMs = 120000});
    for (const QString& path : {kLatest, QString("/moved")}) {
        SCOPED_TRACE(path.toStdString());
        OfferResult result;
        UpdateCheck::loadManifest(server.url(path), nullptr, result.handler());
        // Both the connection and the request must exist before endTransfers, or ending would only
        // stop a check not yet started.
        ASSERT_TRUE(runUntil([&] { return server.openConnections() == 1 && !server.requestsFor(path).isEmpty(); }));
        UpdateCheck::endTransfers();
        // For /moved the held answer is the 302; it arrives after the end and must not lead to a
        // request for /target.
        server.release(path);
        EXPECT_TRUE(runUntil([&] { return result.delivered && server.openConnections() == 0; }, 10000));
        EXPECT_FALSE(result.offer);
    }
    EXPECT_TRUE(server.requestsFor("/target").isEmpty());
}

// An answer that never ends, or says it is far too long, yields nothing,
// within the deadline counted from the request and the byte limit counted
// as the body streams in, however fast it comes.
TEST(UpdateLimits, AnswerThatNeverEndsYieldsNothingWithinTheLimits)
{
    using Framing = LoopbackServer::Response::Framing;
    LoopbackServer server;
    ScopedUpdateServer base(server.baseUrl());
    // A bare "{" never makes a whole JSON object, so this case can end only by its 400 ms
    // deadline.
    server.respond("/trickle", {200, "{", "application/json", false, false, 20});
    // One byte past the byte limit, padded with spaces after a valid manifest, so only the size is
    // at fault.
    server.respond("/over", 200, manifest("9.0").leftJustified(UpdateCheck::networkLimits().manifestByteLimit + 1, ' '));
    // On a thread of its own, so that it writes as fast as it is read.
    auto* endless = new LoopbackServer;
    // The template sends 16 KiB of spaces; each path below changes only how that body is framed
    // and how long it claims to be.
    LoopbackServer::Response stream{200, QByteArray(16 * 1024, ' '), "application/json", false, false, 0};
    // The 10 GiB answer sends its head and then nothing for minutes: only
    // its declared length can end it before the deadline. The huge chunks
    // declare no length but the chunk's.
    for (const auto& [path, framing, declared, repeatMs] :
         {std::tuple{"/chunked", Framing::Chunked, 0LL, 0}, std::tuple{"/until-close", Framing::UntilClose, 0LL, 0},
          std::tuple{"/10GiB", Framing::Length, 10LL << 30, 600000},
          std::tuple{"/huge-chunk", Framing::OneChunk, 0x7fffffffffffffffLL, 0},
          std::tuple{"/256MiB-chunk", Framing::OneChunk, 256LL << 20, 0}}) {
        LoopbackServer::Response response = stream;
        response.framing = framing;
        response.declaredLength = declared;
        response.repeatMs = repeatMs;
        endless->respond(path, response);
    }
    QThread thread;
    endless->moveToThread(&thread);
    thread.start();
    QObject::connect(&thread, &QThread::finished, endless, &QObject::deleteLater);
    const auto stop = qScopeGuard([&] { thread.quit(); thread.wait(); });
    // The limits hold on the far side of a redirect as well.
    server.respond("/moved", {302, {}, "text/plain", false, false, -1, endless->url("/chunked").toEncoded()});
    // Every case but the trickle gets a 60 s deadline, so what stops it inside the 20 s wait below
    // is the byte limit or the declared length, not the clock.
    const std::pair<QUrl, int> cases[] = {{server.url("/trickle"), 400},
                                          {endless->url("/chunked"), 60000},
                                          {server.url("/moved"), 60000},
                                          {endless->url("/until-close"), 60000},
                                          {endless->url("/10GiB"), 60000},
                                          {endless->url("/huge-chunk"), 60000},
                                          {endless->url("/256MiB-chunk"), 60000},
                                          {server.url("/over"), 60000}};
    for (const auto& [feed, deadlineMs] : cases) {
        SCOPED_TRACE(feed.path().toStdString());
        test::ScopedNetworkLimits limits({.manifestDeadlineMs = deadlineMs});
        // Each case counts only its own bytes: the last one's connection has
        // closed.
        ASSERT_TRUE(runUntil([&] { return endless->openConnections() == 0; }));
        const qint64 streamedBefore = endless->streamedBytes();
        OfferResult result;
        UpdateCheck::loadManifest(feed, nullptr, result.handler());
        ASSERT_TRUE(runUntil([&] { return result.delivered; }, 20000));
        EXPECT_FALSE(result.offer);
        // 16 MiB streamed in any case would mean the limit was checked only after reading far too
        // much.
        EXPECT_LT(endless->streamedBytes() - streamedBefore, 16 << 20) << "the body was read on past the limit";
    }
}

TEST(UpdateControllerOverLoopback, ManualCheckOpensThePromptForTheServersOffer)
{
    LoopbackServer server;
    // Only the first feed offers; its releaseNotes array is expected to come out as lines joined
    // by a newline.
    server.respond(kUpdate, 200, manifest("999.0", "https://updates.test/new.dmg", R"(,"releaseNotes":["a","b"])"));
    server.respond(kLatest, 404, "");
    ScopedUpdateServer base(server.baseUrl());
    auto defaults = std::make_shared<test::MemoryDefaults>();
    language::LanguageManager lang(defaults);

    // Dependencies start from the registered services, then take this test's in-memory defaults
    // and language manager.
    UpdateController::Dependencies deps = UpdateController::Dependencies::fromServices();
    deps.defaults = defaults;
    deps.language = &lang;
    UpdateController controller(std::move(deps));
    ASSERT_TRUE(runUntil([&] { return controller.showsBadge(); }));
    // The check made on construction only lights the badge; the prompt opens only after a manual
    // check below.
    EXPECT_FALSE(controller.hasPromptUpdate()) << "the start-up check only lights the badge";

    controller.dismissPrompt();
    controller.check(false, &lang);
    ASSERT_TRUE(runUntil([&] { return !controller.isChecking(); }));
    ASSERT_TRUE(controller.hasPromptUpdate());
    EXPECT_EQ(controller.promptUpdate()->notes, "a\nb");
    // Two requests for the first feed: one from the start-up check, one from the manual check.
    EXPECT_EQ(server.requestsFor(kUpdate).size(), 2);
}

} // namespace
} // namespace velk
