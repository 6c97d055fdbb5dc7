// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "google/core/google_loopback_request.h"

namespace
{

using GoogleLoopbackRequest::Head;

// The Host header and the redirect name port 49152, the same port passed to answer() below. A Host
// with another port is refused.
const QByteArray kHost = "Host: 127.0.0.1:49152\r\n";
const QString kRedirect = QStringLiteral("http://127.0.0.1:49152/");

} // namespace

// The limit of 64 includes the blank line: 60 bytes plus "\r\n\r\n" is complete, 61 plus it is too
// big. A head with a byte that is not valid UTF-8 stays Incomplete even after its blank line.
TEST(GoogleLoopbackRequest, HeadEndsAtTheFirstEmptyLineWithinTheLimit)
{
    const struct {
        const char *name;
        QByteArray received;
        Head head;
    } cases[] = {
        { "nothing yet", "", Head::Incomplete },
        { "half a head", "GET /?state=S HTTP/1.1\r\n" + kHost, Head::Incomplete },
        { "whole head", "GET /?state=S HTTP/1.1\r\n" + kHost + "\r\n", Head::Complete },
        { "body after the head", "POST / HTTP/1.1\r\n\r\nbody", Head::Complete },
        { "not UTF-8", "GET /?code=\xc3 HTTP/1.1\r\n\r\n", Head::Incomplete },
        { "exactly the limit", QByteArray(60, 'x') + "\r\n\r\n", Head::Complete },
        { "one byte over", QByteArray(61, 'x') + "\r\n\r\n", Head::TooBig },
    };
    for (const auto &c : cases)
        EXPECT_EQ(GoogleLoopbackRequest::head(c.received, 64), c.head) << c.name;
}

TEST(GoogleLoopbackRequest, AnswersTheRedirectOfThisSignInOnly)
{
    using SignIn = GoogleLoopbackRequest::SignIn;
    const auto get = [](const QByteArray &target) {
        return "GET " + target + " HTTP/1.1\r\n" + kHost + "\r\n";
    };
    // Gives the code only for a successful outcome. A missing or failed outcome gives nullopt.
    const auto code = [](const GoogleLoopbackRequest::Answer &a) -> std::optional<QString> {
        if (!a.outcome || !a.outcome->ok())
            return std::nullopt;
        return a.outcome->value().code;
    };

    // The code arrives percent-encoded, so "c%2F1" comes back as "c/1", and the outcome echoes the
    // redirect it was given.
    const auto signedIn = GoogleLoopbackRequest::answer(
        get("/?state=S&code=c%2F1"), QStringLiteral("S"), 49152, kRedirect);
    EXPECT_EQ(code(signedIn), QStringLiteral("c/1"));
    EXPECT_EQ(signedIn.outcome->value().redirect, kRedirect);
    EXPECT_TRUE(signedIn.reply.startsWith("HTTP/1.1 200 OK\r\n"));

    // An error with the matching state is still a real answer: the outcome is denied, and the
    // browser gets the 200 page.
    const auto denied = GoogleLoopbackRequest::answer(
        get("/?state=S&error=access_denied"), QStringLiteral("S"), 49152, kRedirect);
    ASSERT_TRUE(denied.outcome);
    EXPECT_EQ(*denied.outcome, Result<SignIn>(GoogleFailure::denied()));
    EXPECT_TRUE(denied.reply.startsWith("HTTP/1.1 200 OK\r\n"));

    // Each is refused with no outcome and a closing 400: a wrong state, a path other than "/", and
    // a Host naming another port.
    for (const QByteArray &refused : { get("/?state=T&code=c"), get("/x?state=S&code=c"),
             QByteArray("GET /?state=S&code=c HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n") }) {
        const auto answer
            = GoogleLoopbackRequest::answer(refused, QStringLiteral("S"), 49152, kRedirect);
        EXPECT_FALSE(answer.outcome) << refused.constData();
        EXPECT_TRUE(answer.reply.startsWith("HTTP/1.1 400 Bad Request\r\n"));
        EXPECT_TRUE(answer.reply.contains("Connection: close\r\n"));
    }
}
