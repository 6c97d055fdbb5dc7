// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/google_loopback_request.h"

#include <QUtf8StringView>

#include "google/core/google_oauth_rules.h"

namespace
{

const QByteArray kPage
    = "<!doctype html><meta name=viewport content='width=device-width'><title>Kelvo "
      "Calendar</title><h1>Return to Kelvo</h1><p>You can close this tab. Kelvo will finish "
      "connecting your calendar.</p>";
const QByteArray kInvalidPage = "Invalid sign-in request. Return to Kelvo and try again.";

// Builds a complete HTTP/1.1 response with an exact Content-Length. It forbids storing, lets the
// page load nothing, and closes the connection after sending.
QByteArray reply(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size())
        + "\r\nCache-Control: no-store\r\nContent-Security-Policy: default-src "
          "'none'\r\nConnection: close\r\n\r\n"
        + body;
}

} // namespace

namespace GoogleLoopbackRequest
{

Head head(const QByteArray &received, qsizetype maximumBytes)
{
    // Size is checked first, so an oversized buffer is TooBig even if its head is complete. A head
    // is complete only once it contains the blank line.
    if (received.size() > maximumBytes)
        return Head::TooBig;
    if (!received.contains("\r\n\r\n"))
        return Head::Incomplete;
    // A head that is not UTF-8 is never answered: it runs into the size or time limit.
    return QUtf8StringView(received).isValidUtf8() ? Head::Complete : Head::Incomplete;
}

Answer answer(
    const QByteArray &request, const QString &state, quint16 port, const QString &redirect)
{
    const Result<QString> checked = GoogleOAuthRules::callback(request, state, port);
    Answer result;
    if (checked.ok())
        result.outcome = SignIn { checked.value(), redirect };
    else if (checked.failure().kind == Failure::Kind::Denied)
        result.outcome = GoogleFailure::denied();
    // An outcome exists only for success or a denial, and both get the 200 page. Any other failure
    // leaves the outcome empty, so the peer gets a 400 and the sign-in keeps waiting.
    result.reply = result.outcome ? reply("200 OK", kPage) : reply("400 Bad Request", kInvalidPage);
    return result;
}

} // namespace GoogleLoopbackRequest
