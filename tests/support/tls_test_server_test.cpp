// SPDX-License-Identifier: GPL-3.0-or-later
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "test_ed25519.h"
#include "tls_test_server.h"

using namespace TestTls;

namespace
{

// Outcome of one GET: the network error, the HTTP status (0 when none arrived), the body, and
// whether sslErrors fired.
struct Fetched {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    bool sslErrors = false;
};

// Runs a nested event loop until the reply finishes, or at most 30 s. transferTimeoutMs aborts a
// transfer that goes idle that long. An empty configuration leaves the request's default SSL
// settings.
Fetched fetch(QNetworkAccessManager &manager, const QUrl &url,
    const std::optional<QSslConfiguration> &configuration, int transferTimeoutMs = 20000)
{
    QNetworkRequest request(url);
    if (configuration)
        request.setSslConfiguration(*configuration);
    request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply *reply = manager.get(request);
    Fetched fetched;
    // Nothing calls ignoreSslErrors, so any TLS error makes the request fail.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
        [&fetched](const QList<QSslError> &) { fetched.sslErrors = true; });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    fetched.error = reply->error();
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The body is read only while the reply is still open.
    if (reply->isOpen())
        fetched.body = reply->readAll();
    reply->deleteLater();
    return fetched;
}

class TlsTestServerTest : public testing::Test
{
protected:
    // Each test needs a listening server; the assertion in SetUp ends the test before its body
    // when start fails.
    void SetUp() override { ASSERT_TRUE(server.start()); }

    TlsTestServer server;
    QNetworkAccessManager manager;
};

} // namespace

TEST_F(TlsTestServerTest, ServesEveryFramingToAClientTrustingTheRunsAuthority)
{
    // 5000 bytes with chunkSize 700 give eight chunks; the 5 ms case sends them through the timer
    // path in sendChunks.
    const QByteArray body(5000, 'k');
    const struct {
        Reply::Framing framing;
        int intervalMs;
    } cases[] = { { Reply::Framing::ContentLength, 0 }, { Reply::Framing::Chunked, 0 },
        { Reply::Framing::Chunked, 5 }, { Reply::Framing::UntilClose, 0 } };
    for (const auto &c : cases) {
        // The handler captures the case by reference and is replaced before each fetch.
        server.setHandler([&](const Request &request) {
            EXPECT_EQ(request.method, "GET");
            EXPECT_EQ(request.path, "/v1/x?y=1");
            Reply reply = Reply::ok(body, "application/octet-stream");
            reply.framing = c.framing;
            reply.chunkSize = 700;
            reply.chunkIntervalMs = c.intervalMs;
            return reply;
        });
        const Fetched fetched
            = fetch(manager, server.url("/v1/x?y=1"), server.clientConfiguration());
        // The framing's number in the message tells which case failed.
        EXPECT_EQ(fetched.error, QNetworkReply::NoError) << int(c.framing);
        EXPECT_EQ(fetched.status, 200);
        EXPECT_EQ(fetched.body, body);
        EXPECT_FALSE(fetched.sslErrors);
    }
}

TEST_F(TlsTestServerTest, AClientWithoutTheAuthorityIsRefused)
{
    server.setHandler([](const Request &) { return Reply::ok("secret", "text/plain"); });
    // The default configuration holds system roots only, not the per-run authority, so the
    // handshake must fail.
    QSslConfiguration systemOnly = QSslConfiguration::defaultConfiguration();
    const Fetched fetched = fetch(manager, server.url("/"), systemOnly);
    EXPECT_TRUE(fetched.sslErrors);
    EXPECT_EQ(fetched.error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(fetched.body.isEmpty());
}

TEST_F(TlsTestServerTest, StallsAndClosesOnRequest)
{
    server.setHandler([](const Request &request) {
        Reply reply = Reply::ok(QByteArray(100, 'a'), "text/plain");
        reply.action = request.path == "/stall" ? Reply::Action::Stall : Reply::Action::Close;
        reply.stallAfterBytes = 10;
        return reply;
    });
    // 300 ms of silence after the 10 stalled bytes makes the client cancel, which surfaces as
    // OperationCanceledError.
    const Fetched stalled = fetch(manager, server.url("/stall"), server.clientConfiguration(), 300);
    EXPECT_EQ(stalled.error, QNetworkReply::OperationCanceledError);
    const Fetched closed = fetch(manager, server.url("/close"), server.clientConfiguration());
    // Any error will do, since the connection closed with no reply.
    EXPECT_NE(closed.error, QNetworkReply::NoError);
    // The client may retry a request whose connection closed unanswered.
    EXPECT_GE(server.requestCount(), 2);
}

// Checks the test signer against OpenSSL directly, with a raw 32-byte Ed25519 public key and a
// 64-byte signature over the 7 bytes of "message".
TEST(Ed25519SignerTest, SignsWithAKeyThatOpenSslVerifies)
{
    const Ed25519Signer signer;
    ASSERT_TRUE(signer.isValid());
    const QByteArray signature = signer.sign("message");
    ASSERT_EQ(signature.size(), 64);
    const QByteArray key = signer.publicKey();
    EVP_PKEY *pkey = EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(key.constData()), 32);
    ASSERT_NE(pkey, nullptr);
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // Ed25519 takes no digest, so the whole message goes to one EVP_DigestVerify call. That call
    // returns 1 only for a valid signature.
    EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, pkey);
    EXPECT_EQ(EVP_DigestVerify(context, reinterpret_cast<const unsigned char *>(signature.data()),
                  64, reinterpret_cast<const unsigned char *>("message"), 7),
        1);
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(pkey);
}
