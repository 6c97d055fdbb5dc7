// SPDX-License-Identifier: GPL-3.0-or-later
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include "character_service_fixture.h"
#include "characters/core/service_client.h"

using TestTls::Reply;
using TestTls::Request;

namespace
{

class ServiceClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        client = std::make_unique<ServiceClient>(
            ServiceConfig { server.origin(), QStringLiteral("a2V5"), QStringLiteral("dXA=") });
        client->setSslConfiguration(server.clientConfiguration());
    }

    std::optional<Result<QByteArray>> run(
        const std::function<void(ServiceClient::Completion)> &start)
    {
        std::optional<Result<QByteArray>> outcome;
        start([&outcome](Result<QByteArray> result) { outcome = std::move(result); });
        (void)QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 15000);
        return outcome;
    }

    std::optional<Result<QByteArray>> get(const QString &path, qint64 maximum = 1000)
    {
        return run([&](ServiceClient::Completion done) {
            client->fetch(server.url(path), "GET", std::nullopt, false, maximum, std::move(done));
        });
    }

    TestTls::TlsTestServer server;
    std::unique_ptr<ServiceClient> client;
};

} // namespace

TEST_F(ServiceClientTest, HoldsEveryBodyToItsCapWhateverTheFraming)
{
    const struct {
        Reply::Framing framing;
        qsizetype size;
        bool accepted;
    } cases[] = {
        { Reply::Framing::ContentLength, 1000, true },
        { Reply::Framing::ContentLength, 1001, false },
        { Reply::Framing::Chunked, 1000, true },
        { Reply::Framing::Chunked, 1001, false },
        { Reply::Framing::UntilClose, 1000, true },
        { Reply::Framing::UntilClose, 1001, false },
    };
    for (const auto &c : cases) {
        server.setHandler([&](const Request &) {
            Reply reply = Reply::ok(QByteArray(c.size, 'x'), "application/octet-stream");
            reply.framing = c.framing;
            reply.chunkSize = 100;
            return reply;
        });
        const auto outcome = get("/body");
        ASSERT_TRUE(outcome) << int(c.framing) << " " << c.size;
        ASSERT_EQ(outcome->ok(), c.accepted) << int(c.framing) << " " << c.size;
        if (c.accepted)
            EXPECT_EQ(outcome->value(), QByteArray(c.size, 'x'));
        else
            EXPECT_EQ(outcome->failure().reason, "Download exceeds the allowed size.");
    }
}

TEST_F(ServiceClientTest, RefusesAnAnnouncedOversizeBeforeAnyBody)
{
    server.setHandler([](const Request &) {
        // Announces a huge body and then sends nothing: only the header can end this.
        Reply reply = Reply::ok({}, "application/octet-stream");
        reply.announcedLength = 50'000'000;
        reply.action = Reply::Action::Stall;
        return reply;
    });
    client->setTimeouts(20000, 20000);
    const auto outcome = get("/huge");
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(outcome->ok());
    EXPECT_EQ(outcome->failure().reason, "Download exceeds the allowed size.");
}

TEST_F(ServiceClientTest, TurnsRepliesOutside2xxIntoHttpFailures)
{
    const struct {
        Reply reply;
        bool ok;
        int status;
        QString message;
    } cases[] = {
        { [] {
             Reply r = Reply::withStatus(302, R"({"detail": "moved"})", "application/json");
             r.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere")));
             return r;
         }(),
            false, 302, "moved" },
        { Reply::withStatus(429, R"({"detail": "Slow down <b>please</b>."})", "application/json"),
            false, 429, "Slow down <b>please</b>." },
        { Reply::withStatus(429, R"({"detail": ""})", "application/json"), false, 429, "" },
        // The server's words are one line of the status: no control or direction
        // characters, and a bounded length.
        { Reply::withStatus(403,
              R"({"detail": "Denied.\u001b[2J\nCall\u0007 us \u202eat home.\u2028"})",
              "application/json"),
            false, 403, "Denied. [2J Call us at home." },
        { Reply::withStatus(429,
              "{\"detail\": \"" + QByteArray(150, ' ') + QByteArray(300, 'x') + "\"}",
              "application/json"),
            false, 429, QString(199, 'x') + QChar(u'…') },
        { Reply::withStatus(503, "<html><body>down</body></html>", "text/html"), false, 503,
            "Service unavailable (503)." },
        { Reply::withStatus(500, R"({"detail": 5})", "application/json"), false, 500,
            "Service unavailable (500)." },
        { Reply::withStatus(404, R"(["detail"])", "application/json"), false, 404,
            "Service unavailable (404)." },
        { Reply::withStatus(204), true, 204, "" },
    };
    for (const auto &c : cases) {
        server.clearRequests();
        server.setHandler([&](const Request &) { return c.reply; });
        const auto outcome = get("/status");
        ASSERT_TRUE(outcome) << c.status;
        ASSERT_EQ(outcome->ok(), c.ok) << c.status;
        if (c.ok) {
            EXPECT_TRUE(outcome->value().isEmpty());
        } else {
            EXPECT_EQ(outcome->failure().kind, Failure::Kind::Http);
            EXPECT_EQ(outcome->failure().status, c.status);
            EXPECT_EQ(outcome->failure().reason, c.message);
        }
        EXPECT_EQ(server.requestCount(), 1) << "a redirect is never followed";
    }
}

TEST_F(ServiceClientTest, StopsAStalledOrTricklingTransfer)
{
    server.setHandler([](const Request &request) {
        Reply reply = Reply::ok(QByteArray(600, 'x'), "text/plain");
        if (request.path == "/stall") {
            reply.action = Reply::Action::Stall;
            reply.stallAfterBytes = 10;
        } else {
            reply.framing = Reply::Framing::Chunked;
            reply.chunkSize = 1;
            reply.chunkIntervalMs = 20;
        }
        return reply;
    });
    client->setTimeouts(300, 5000);
    auto outcome = get("/stall");
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(outcome->ok());
    EXPECT_EQ(outcome->failure().reason, "The request timed out.");

    // Each byte comes well within the idle time; the total time still ends it.
    client->setTimeouts(5000, 400);
    outcome = get("/trickle");
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(outcome->ok());
    EXPECT_EQ(outcome->failure().reason, "The request timed out.");
}

TEST_F(ServiceClientTest, TalksOnlyToTheServicesOwnOrigin)
{
    const QString port = QString::number(server.port());
    const QString refused[] = {
        "http://127.0.0.1:" + port + "/x", // another scheme
        "https://127.0.0.1:1/x", // another port
        "https://localhost:" + port + "/x", // another host text
        "https://127.0.0.1/x", // no port where the service has one
        "ftp://127.0.0.1:" + port + "/x",
    };
    for (const QString &url : refused) {
        std::optional<Result<QByteArray>> outcome;
        client->fetch(QUrl(url), "GET", std::nullopt, false, 100,
            [&](Result<QByteArray> result) { outcome = std::move(result); });
        ASSERT_TRUE(outcome) << url.toStdString();
        ASSERT_FALSE(outcome->ok());
        EXPECT_EQ(outcome->failure().reason, "Untrusted download location.");
    }
    EXPECT_EQ(server.requestCount(), 0);

    // An explicit default port is another origin than none.
    ServiceClient withoutPort(ServiceConfig { "https://characters.example.com", "", "" });
    EXPECT_TRUE(withoutPort.isServiceOrigin(QUrl("https://characters.example.com/a.png")));
    EXPECT_FALSE(withoutPort.isServiceOrigin(QUrl("https://characters.example.com:443/a.png")));
    ServiceClient withPort(ServiceConfig { "https://characters.example.com:443", "", "" });
    EXPECT_FALSE(withPort.isServiceOrigin(QUrl("https://characters.example.com/a.png")));
}

TEST_F(ServiceClientTest, WithoutAConfigurationRefusesEverything)
{
    ServiceClient unconfigured(std::nullopt);
    std::optional<Result<QByteArray>> requested;
    std::optional<Result<QByteArray>> fetched;
    unconfigured.request("/v1/catalog", "GET", std::nullopt, false,
        [&](Result<QByteArray> r) { requested = std::move(r); });
    unconfigured.fetch(server.url("/x"), "GET", std::nullopt, false, 100,
        [&](Result<QByteArray> r) { fetched = std::move(r); });
    ASSERT_TRUE(requested && fetched);
    EXPECT_EQ(requested->failure().reason, "Character service is not configured.");
    EXPECT_EQ(fetched->failure().reason, "Untrusted download location.");
    EXPECT_EQ(
        unconfigured.verified(SignedPayload { "", "" }, &CharacterCatalog::decode).failure().reason,
        "Character service is not configured.");
}

TEST_F(ServiceClientTest, SendsABodyAsJsonWithItsContentType)
{
    server.setHandler([](const Request &) { return Reply::ok("{}", "application/json"); });
    auto outcome = run([&](ServiceClient::Completion done) {
        client->request("/v1/things?x=1", "POST", QMap<QString, QString> { { "name", "Ada" } },
            true, std::move(done));
    });
    ASSERT_TRUE(outcome && outcome->ok());
    outcome = run([&](ServiceClient::Completion done) {
        client->request("/v1/plain", "GET", std::nullopt, false, std::move(done));
    });
    ASSERT_TRUE(outcome && outcome->ok());

    const QList<Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/v1/things?x=1");
    EXPECT_EQ(requests[0].header("content-type"), "application/json");
    EXPECT_EQ(
        QJsonDocument::fromJson(requests[0].body).object(), (QJsonObject { { "name", "Ada" } }));
    EXPECT_EQ(requests[1].header("content-type"), "");
    EXPECT_TRUE(requests[1].body.isEmpty());
    EXPECT_EQ(requests[1].header("cookie"), "");
}

TEST_F(ServiceClientTest, NeverTrustsACertificateItsAuthorityDidNotSign)
{
    server.setHandler([](const Request &) { return Reply::ok("secret", "text/plain"); });
    client->setSslConfiguration(QSslConfiguration::defaultConfiguration());
    const auto outcome = get("/x");
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(outcome->ok());
    EXPECT_EQ(outcome->failure().kind, Failure::Kind::Transport);
    EXPECT_EQ(server.requestCount(), 0);
}
