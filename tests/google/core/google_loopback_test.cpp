// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "fake_google.h"
#include "google/core/google_loopback.h"
#include "google/core/loopback_peer.h"

namespace
{

// How long a test waits for what must happen; each wait ends as soon as it does. Generous,
// since on a loaded machine, under the sanitizer, it can take seconds.
constexpr int kPatienceMs = 20'000;

// What one raw connection got back: the whole reply, and whether the listener closed it.
struct Answer {
    QByteArray reply;
    bool closed = false;
};

class GoogleLoopbackTest : public testing::Test
{
public:
    void SetUp() override
    {
        browser.follow = false;
        limits.connectionMs = 300;
        start();
    }

    // The listener goes first: its owner thread reads this fixture.
    void TearDown() override
    {
        loopback.reset();
        EXPECT_FALSE(askedOnTheWindowsThread);
    }

    void start()
    {
        results.clear();
        // The system's own table of socket owners, but for the ports a test gives
        // another owner.
        loopback
            = std::make_unique<GoogleLoopback>(browser, QStringLiteral("accounts.example.test"),
                limits, [this](const LoopbackPeer &peer) -> std::optional<uint> {
                    if (QThread::currentThread() == qApp->thread())
                        askedOnTheWindowsThread = true;
                    ++lookupsUnderWay;
                    if (lookupGate)
                        (void)lookupGate->tryAcquire(1, kPatienceMs);
                    const QMutexLocker lock(&standInLock);
                    const std::optional<uint> owner = standInOwners.contains(peer.port)
                        ? std::optional(standInOwners.value(peer.port))
                        : LoopbackPeers::owner(peer);
                    --lookupsUnderWay;
                    return owner;
                });
        loopback->signIn(QStringLiteral("id.apps.googleusercontent.com"),
            QStringLiteral("verifier"), QStringLiteral("S"),
            [this](Result<GoogleLoopback::SignIn> result) { results << result; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browser.opened.isEmpty(); }, kPatienceMs));
        port = loopback->port();
        ASSERT_NE(port, 0);
    }

    QByteArray host() const { return "Host: 127.0.0.1:" + QByteArray::number(port); }
    QByteArray get(const QByteArray &target) const
    {
        return "GET " + target + " HTTP/1.1\r\n" + host() + "\r\nAccept: text/html\r\n\r\n";
    }

    // Sends `pieces` (with a pause between them) and collects what comes back until the
    // listener closes the connection or `waitMs` pass.
    // `owner`: the user the owner table names for this connection.
    Answer send(const QList<QByteArray> &pieces, int waitMs = kPatienceMs, int pauseMs = 50,
        std::optional<uint> owner = std::nullopt)
    {
        QTcpSocket socket;
        if (owner) {
            EXPECT_TRUE(socket.bind(QHostAddress::LocalHost));
            const QMutexLocker lock(&standInLock);
            standInOwners.insert(socket.localPort(), *owner);
        }
        socket.connectToHost(QHostAddress::LocalHost, port);
        Answer answer;
        if (!socket.waitForConnected(kPatienceMs)) {
            answer.closed = true;
            return answer;
        }
        QObject::connect(
            &socket, &QTcpSocket::readyRead, [&] { answer.reply += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [&] { answer.closed = true; });
        for (const QByteArray &piece : pieces) {
            socket.write(piece);
            socket.flush();
            QTest::qWait(pauseMs);
        }
        (void)QTest::qWaitFor([&] { return answer.closed; }, waitMs);
        return answer;
    }

    static int status(const Answer &answer)
    {
        if (answer.reply.startsWith("HTTP/1.1 200 OK\r\n"))
            return 200;
        if (answer.reply.startsWith("HTTP/1.1 400 Bad Request\r\n"))
            return 400;
        return answer.reply.isEmpty() ? 0 : -1;
    }

    FakeBrowser browser;
    GoogleLoopbackLimits limits;
    std::unique_ptr<GoogleLoopback> loopback;
    QList<Result<GoogleLoopback::SignIn>> results;
    quint16 port = 0;
    QMutex standInLock;
    QHash<quint16, uint> standInOwners; // by the connecting socket's port
    std::atomic<bool> askedOnTheWindowsThread = false;
    std::atomic<int> lookupsUnderWay = 0;
    QSemaphore *lookupGate = nullptr; // when set, each lookup waits for one of its permits
};

} // namespace

TEST_F(GoogleLoopbackTest, OpensTheAuthorizationPageWithThisListenersRedirect)
{
    const QUrlQuery query(browser.opened.first());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
        QStringLiteral("http://127.0.0.1:%1/").arg(port));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), QStringLiteral("S"));
    EXPECT_EQ(browser.opened.first().host(), QStringLiteral("accounts.example.test"));
}

TEST_F(GoogleLoopbackTest, AValidRedirectGetsThePageAndEndsTheSignIn)
{
    const Answer answer = send({ get("/?state=S&code=4%2Fabc") });
    EXPECT_EQ(status(answer), 200);
    EXPECT_TRUE(answer.reply.contains("\r\nContent-Length: 191\r\n"));
    EXPECT_TRUE(answer.reply.contains("\r\nCache-Control: no-store\r\n"));
    EXPECT_TRUE(answer.reply.contains("\r\nContent-Security-Policy: default-src 'none'\r\n"));
    EXPECT_TRUE(answer.reply.endsWith("Kelvo will finish connecting your calendar.</p>"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kPatienceMs));
    ASSERT_TRUE(results.first().ok());
    const auto signIn = results.first().value();
    EXPECT_EQ(signIn.code, QStringLiteral("4/abc"));
    EXPECT_EQ(signIn.redirect, QStringLiteral("http://127.0.0.1:%1/").arg(port));

    // The listener is gone: later connections are refused.
    QCoreApplication::processEvents();
    EXPECT_EQ(loopback->port(), 0);
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(1000) && late.waitForReadyRead(500));
    EXPECT_EQ(results.size(), 1);
}

// Another local user can read the port and state from the browser's command line.
TEST_F(GoogleLoopbackTest, AnotherUsersRedirectIsClosedUnreadAndTheSignInGoesOn)
{
    const uint other = LoopbackPeers::thisUser() + 1;
    for (const QByteArray &request :
        { get("/?state=S&code=stolen"), get("/?error=access_denied&state=S") }) {
        const Answer answer = send({ request }, kPatienceMs, 50, other);
        EXPECT_TRUE(answer.closed);
        EXPECT_TRUE(answer.reply.isEmpty());
    }
    // Dropped before its connection closed: a result from it would be there already, and
    // would come first below.
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(loopback->waiting());

    EXPECT_EQ(
        status(send({ get("/?state=S&code=mine") }, kPatienceMs, 50, LoopbackPeers::thisUser())),
        200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kPatienceMs));
    ASSERT_EQ(results.size(), 1);
    ASSERT_TRUE(results.first().ok());
    EXPECT_EQ(results.first().value().code, QStringLiteral("mine"));
}

// Every other test's connection is checked against the system's own table; this one
// asks it directly.
TEST_F(GoogleLoopbackTest, TheSystemNamesThisUserAsTheOwnerOfItsOwnConnection)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(kPatienceMs));
    const LoopbackPeer peer { .address = socket.localAddress(),
        .port = socket.localPort(),
        .listener = socket.peerAddress(),
        .listenerPort = socket.peerPort() };
    EXPECT_EQ(LoopbackPeers::owner(peer), LoopbackPeers::thisUser());
    EXPECT_EQ(LoopbackPeers::ownerFromTables(peer), LoopbackPeers::thisUser());
    const LoopbackPeer nobody { .address = socket.localAddress(),
        .port = quint16(socket.localPort() ^ 1),
        .listener = socket.peerAddress(),
        .listenerPort = socket.peerPort() };
    EXPECT_EQ(LoopbackPeers::owner(nobody), std::nullopt);
    EXPECT_EQ(LoopbackPeers::ownerFromTables(nobody), std::nullopt);
}

// However long the system takes to tell a connection's owner, the window's thread goes on.
TEST_F(GoogleLoopbackTest, TheWindowsThreadGoesOnWhileAnOwnerIsLookedUp)
{
    QSemaphore gate;
    lookupGate = &gate;
    QTcpSocket socket;
    QByteArray reply;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { reply += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(kPatienceMs));
    socket.write(get("/?state=S&code=C"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lookupsUnderWay == 1; }, kPatienceMs));
    int turns = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++turns; });
    tick.start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return turns >= 3; }, kPatienceMs));
    EXPECT_EQ(lookupsUnderWay, 1);
    EXPECT_TRUE(reply.isEmpty());

    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kPatienceMs));
    ASSERT_TRUE(results.first().ok());
    EXPECT_EQ(results.first().value().code, QStringLiteral("C"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return reply.startsWith("HTTP/1.1 200 OK\r\n"); }, kPatienceMs));
}

TEST_F(GoogleLoopbackTest, RefusalWithTheRightStateEndsAsDenied)
{
    EXPECT_EQ(status(send({ get("/?error=access_denied&state=T") })), 400);
    EXPECT_TRUE(results.isEmpty());
    EXPECT_EQ(status(send({ get("/?error=access_denied&state=S") })), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kPatienceMs));
    EXPECT_TRUE(results.first() == Result<GoogleLoopback::SignIn>(GoogleFailure::denied()));
}

TEST_F(GoogleLoopbackTest, WrongRequestsGetA400AndTheWaitGoesOn)
{
    const QByteArray longCode(4096, 'c');
    const QList<QByteArray> requests = {
        get("/?state=T&code=C"),
        get("/favicon.ico"),
        "POST /?state=S&code=C HTTP/1.1\r\n" + host() + "\r\n\r\n",
        "GET /?state=S&code=C HTTP/1.0\r\n" + host() + "\r\n\r\n",
        "GET /?state=S&code=C HTTP/1.1\r\n" + host() + "\r\n" + host() + "\r\n\r\n",
        "GET /?state=S&code=C HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) + "\r\n\r\n",
        get("/?state=S&code=" + longCode),
        get("/?state=S"),
    };
    for (const QByteArray &request : requests) {
        const Answer answer = send({ request });
        EXPECT_EQ(status(answer), 400) << request.left(60).constData();
        EXPECT_TRUE(answer.reply.contains("\r\nContent-Length: 55\r\n"));
        EXPECT_TRUE(
            answer.reply.endsWith("Invalid sign-in request. Return to Kelvo and try again."));
    }
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(loopback->waiting());
    EXPECT_EQ(status(send({ get("/?state=S&code=C") })), 200);
}

TEST_F(GoogleLoopbackTest, AHeadInPiecesIsPutTogether)
{
    const QByteArray request = get("/?state=S&code=C");
    EXPECT_EQ(status(send({ request.left(7), request.mid(7, 20), request.mid(27) })), 200);
}

TEST_F(GoogleLoopbackTest, OversizedOrStalledHeadsAreClosedUnanswered)
{
    const Answer oversized = send({ "GET /?state=S&code=C HTTP/1.1\r\n" + host()
        + "\r\nX: " + QByteArray(8192, 'x') + "\r\n\r\n" });
    EXPECT_TRUE(oversized.closed);
    EXPECT_TRUE(oversized.reply.isEmpty());

    const Answer stalled
        = send({ "GET /?state=S&code=C HTTP/1.1\r\n" + host() + "\r\n" }, kPatienceMs);
    EXPECT_TRUE(stalled.closed);
    EXPECT_TRUE(stalled.reply.isEmpty());
    EXPECT_TRUE(loopback->waiting());
}

// Any local user can connect: idle peers are bounded by the connections open at once,
// not by every one ever accepted, and never keep the browser's redirect out.
TEST_F(GoogleLoopbackTest, IdlePeersNeitherPileUpNorKeepTheRedirectOut)
{
    limits.connectionMs = 60'000; // the peers stay idle for the whole test
    start();
    QList<int> closedPeers; // outlives the peers, which tell it as they go
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    auto connectPeer = [&] {
        auto peer = std::make_unique<QTcpSocket>();
        const int index = int(peers.size());
        QObject::connect(
            peer.get(), &QTcpSocket::disconnected, [&closedPeers, index] { closedPeers << index; });
        peer->connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(peer->waitForConnected(kPatienceMs));
        peers.push_back(std::move(peer));
    };
    // Twenty are the limit; five more and the oldest idle ones make way.
    for (int i = 0; i < 25; ++i)
        connectPeer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closedPeers.size() >= 5; }, kPatienceMs));
    QCoreApplication::processEvents();
    std::sort(closedPeers.begin(), closedPeers.end());
    EXPECT_EQ(closedPeers, (QList<int> { 0, 1, 2, 3, 4 }));

    // The browser's redirect behind them is answered and ends the sign-in.
    EXPECT_EQ(status(send({ get("/?state=S&code=C") })), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kPatienceMs));
    ASSERT_TRUE(results.first().ok());
    EXPECT_EQ(results.first().value().code, QStringLiteral("C"));
}

TEST_F(GoogleLoopbackTest, TheCallerHearsOnceWhateverComesFirst)
{
    // Cancel, then the timeout and a valid redirect race in behind it.
    loopback->cancel();
    loopback->cancel();
    send({ get("/?state=S&code=C") }, 500);
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.first() == Result<GoogleLoopback::SignIn>(GoogleFailure::cancelled()));

    // The timeout first; a cancel after it changes nothing.
    limits.signInMs = 100;
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.isEmpty(); }, kPatienceMs));
    loopback->cancel(); // answers at once, or never
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.first()
        == Result<GoogleLoopback::SignIn>(
            Failure::service(QStringLiteral("Sign-in timed out. Please try again."))));
}

TEST(GoogleLoopbackBrowser, ABrowserThatCannotOpenEndsTheSignIn)
{
    FakeBrowser browser;
    browser.works = false;
    GoogleLoopback loopback(browser, QStringLiteral("accounts.example.test"));
    std::optional<Result<GoogleLoopback::SignIn>> result;
    loopback.signIn(QStringLiteral("id"), QStringLiteral("v"), QStringLiteral("s"),
        [&](Result<GoogleLoopback::SignIn> r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kPatienceMs));
    EXPECT_TRUE(*result
        == Result<GoogleLoopback::SignIn>(
            Failure::service(QStringLiteral("Couldn’t open your default browser."))));
}
