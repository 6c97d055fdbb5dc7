// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include "google/core/google_http.h"
#include "tls_test_server.h"

using TestTls::Reply;

namespace
{

// The two service failures the cases below expect: kInvalid for a missing status or a body over
// the size cap, kSync for a status that is neither 2xx nor 401 and carries no invalid_grant error.
const Failure kInvalid = Failure::service(GoogleTexts::kInvalidResponse);
const Failure kSync = Failure::service(GoogleTexts::kSyncFailed);

// A JSON object of exactly `size` bytes.
QByteArray jsonOfSize(qsizetype size)
{
    // The frame is 21 bytes, and the padding goes in at index 19, just before the closing quote of
    // the empty "pad" string, so the result stays valid JSON; for example, size 25 inserts four
    // 'x's. `size` must be at least 21.
    const QByteArray frame = "{\"items\":[],\"pad\":\"\"}";
    QByteArray body = frame;
    body.insert(frame.size() - 2, QByteArray(size - frame.size(), 'x'));
    return body;
}

class GoogleHttpTest : public testing::Test
{
public:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    // Stalled and cut connections are deleted later: let that happen before the end, so
    // their TLS state is freed.
    void TearDown() override
    {
        server.closeConnections();
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs one GET against the test server with its client TLS setup and the token
    // "secret-access", spinning the event loop until the callback fires or 30 s pass.
    Result<QJsonObject> fetch(GoogleHttp::Options options = {})
    {
        options.tls = server.clientConfiguration();
        GoogleHttp http(options);
        std::optional<Result<QJsonObject>> result;
        QObject context;
        http.get(server.url(QStringLiteral("/calendar/v3/x")), QStringLiteral("secret-access"),
            &context, [&](Result<QJsonObject> reply) { result = reply; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 30000));
        // Flushes the deletions the request posted, so nothing from this request is left when the
        // next one starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Reached without a value only after the wait above has already failed; the cancelled
        // failure then makes the caller's comparison fail instead of throwing.
        return result.value_or(GoogleFailure::cancelled());
    }

    TestTls::TlsTestServer server;
};

} // namespace

// check(status, body, cap) is tested on its own, without a network. The cases pin the order: the
// size cap first (a 401 over it still gives kInvalid), then a missing status, then 401 or an
// invalid_grant error at any status (reconnect), then other non-2xx statuses (kSync). A 2xx body
// that is not a JSON object gives an empty object.
TEST(GoogleHttpCheck, RulesRunInTheirFixedOrder)
{
    const QJsonObject empty;
    const QJsonObject items { { QStringLiteral("items"), 1 } };
    struct Case {
        const char *name;
        std::optional<int> status;
        QByteArray body;
        Result<QJsonObject> expected;
    };
    const std::vector<Case> cases = {
        { "401 with garbage", 401, "<html>", GoogleFailure::reconnect() },
        { "401 with invalid_grant", 401, "{\"error\":\"invalid_grant\"}",
            GoogleFailure::reconnect() },
        { "200 with invalid_grant", 200, "{\"error\":\"invalid_grant\"}",
            GoogleFailure::reconnect() },
        { "400 with invalid_grant", 400, "{\"error\":\"invalid_grant\"}",
            GoogleFailure::reconnect() },
        { "500", 500, "{}", kSync },
        { "302", 302, "", kSync },
        { "200 not JSON", 200, "not json", empty },
        { "200 an array", 200, "[1]", empty },
        { "200 an object", 200, "{\"items\":1}", items },
        { "not HTTP", std::nullopt, "{}", kInvalid },
        { "over the cap before 401", 401, QByteArray(101, ' '), kInvalid },
        { "exactly the cap", 200, QByteArray(100, ' '), empty },
    };
    for (const Case &c : cases)
        EXPECT_TRUE(GoogleHttp::check(c.status, c.body, 100) == c.expected) << c.name;
}

TEST_F(GoogleHttpTest, TheCapHoldsWhileReceiving)
{
    // The default options' cap: a body of exactly this size passes, and one byte more fails.
    const qsizetype cap = 10'000'000;
    struct Case {
        const char *name;
        qsizetype size;
        Reply::Framing framing;
        bool passes;
    };
    // The one-byte overflow is refused whether the length is announced up front, sent in chunks,
    // or ends only when the connection closes.
    const Case cases[] = {
        { "exactly the cap", cap, Reply::Framing::ContentLength, true },
        { "one byte more, announced", cap + 1, Reply::Framing::ContentLength, false },
        { "one byte more, chunked", cap + 1, Reply::Framing::Chunked, false },
        { "one byte more, until close", cap + 1, Reply::Framing::UntilClose, false },
    };
    for (const Case &c : cases) {
        const QByteArray body = jsonOfSize(c.size);
        server.setHandler([&](const TestTls::Request &) {
            Reply reply = Reply::ok(body, "application/json");
            reply.framing = c.framing;
            // Chunks of 1 MiB: the body of 10,000,001 bytes takes about ten of them.
            reply.chunkSize = 1 << 20;
            return reply;
        });
        const auto result = fetch();
        if (c.passes)
            EXPECT_TRUE(result.ok()) << c.name;
        else
            EXPECT_TRUE(result == Result<QJsonObject>(kInvalid)) << c.name;
    }
}

TEST_F(GoogleHttpTest, AnOversizedAnnouncementIsRefusedBeforeAnyBodyArrives)
{
    server.setHandler([](const TestTls::Request &) {
        Reply reply = Reply::ok("{}", "application/json");
        // The server stalls after the headers. A timeout at requestMs (20 s) would give kTimedOut,
        // so kInvalid shows that the announced length alone ended the request.
        reply.announcedLength = 10'000'001;
        reply.action = Reply::Action::Stall; // the body would never come
        return reply;
    });
    GoogleHttp::Options options;
    options.requestMs = 20'000;
    EXPECT_TRUE(fetch(options) == Result<QJsonObject>(kInvalid));
}

TEST_F(GoogleHttpTest, TheWholeRequestHasATimeLimitBesidesInactivity)
{
    // A reply trickling in forever never trips the inactivity limit; the total one ends it.
    server.setHandler([](const TestTls::Request &) {
        // That is 10,000 chunks of 10 bytes, one every 20 ms, or about 200 s in all. Each gap
        // stays well under the 5 s inactivity limit, so only the 500 ms total limit can end the
        // request.
        Reply reply = Reply::ok(QByteArray(100'000, ' '), "application/json");
        reply.framing = Reply::Framing::Chunked;
        reply.chunkSize = 10;
        reply.chunkIntervalMs = 20;
        return reply;
    });
    GoogleHttp::Options options;
    options.requestMs = 500;
    options.inactivityMs = 5000;
    EXPECT_TRUE(fetch(options) == Result<QJsonObject>(Failure::service(GoogleTexts::kTimedOut)));
}

TEST_F(GoogleHttpTest, RedirectsToAnotherOriginAreNotFollowed)
{
    TestTls::TlsTestServer other;
    ASSERT_TRUE(other.start());
    other.setHandler([](const TestTls::Request &) { return Reply::ok("{}", "application/json"); });
    // The 302 points to a second server. It must see no request, and the failure text must not
    // leak the bearer token.
    server.setHandler([&](const TestTls::Request &) {
        Reply reply = Reply::withStatus(302);
        reply.headers << qMakePair(
            QByteArray("Location"), other.url(QStringLiteral("/steal")).toEncoded());
        return reply;
    });
    const auto result = fetch();
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(other.requestCount(), 0);
    EXPECT_FALSE(result.failure().reason.contains(QStringLiteral("secret-access")));
}

TEST_F(GoogleHttpTest, SendsTheBearerTokenAndNoCookies)
{
    server.setHandler([](const TestTls::Request &) {
        Reply reply = Reply::ok("{}", "application/json");
        // Every reply sets a cookie. The second request must still carry no Cookie header, only
        // the bearer authorization.
        reply.headers << qMakePair(QByteArray("Set-Cookie"), QByteArray("track=1; Path=/"));
        return reply;
    });
    EXPECT_TRUE(fetch().ok());
    EXPECT_TRUE(fetch().ok());
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.requests()[1].header("authorization"), "Bearer secret-access");
    EXPECT_EQ(server.requests()[1].header("cookie"), QByteArray());
}

TEST(GoogleHttpScheme, PlainHttpIsNeverUsed)
{
    // Default options and a plain http URL: the request must end as kInvalid within 5 s.
    GoogleHttp http({});
    std::optional<Result<QJsonObject>> result;
    QObject context;
    http.get(QUrl(QStringLiteral("http://127.0.0.1:9/calendar/v3/x")), QStringLiteral("t"),
        &context, [&](Result<QJsonObject> reply) { result = reply; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    EXPECT_TRUE(*result == Result<QJsonObject>(kInvalid));
}
