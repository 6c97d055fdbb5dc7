// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes a local process sends to the sign-in listener, in pieces as a socket hands
// them over: the head is answered once complete, refused when too big, and a code comes
// out only from a well-formed redirect for this sign-in's state and port.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz_main_support.h"
#include "google/core/google_loopback.h"
#include "google/core/google_loopback_request.h"
#include "google/core/google_oauth_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets how the rest arrives: in pieces of 1 to 256 bytes.
    const qsizetype piece = qsizetype(data[0]) + 1;
    const QByteArray bytes = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const GoogleLoopbackLimits limits;
    constexpr quint16 kPort = 49152;
    const QString state = QStringLiteral("S");
    const QString redirect = QStringLiteral("http://127.0.0.1:49152/");

    QByteArray received;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        // The listener never reads more than one byte past the limit.
        received += bytes.mid(at, std::min(piece, limits.requestBytes + 1 - received.size()));
        const GoogleLoopbackRequest::Head head
            = GoogleLoopbackRequest::head(received, limits.requestBytes);
        if (head == GoogleLoopbackRequest::Head::TooBig) {
            FUZZ_CHECK(received.size() > limits.requestBytes);
            return 0;
        }
        if (head == GoogleLoopbackRequest::Head::Incomplete)
            continue;
        FUZZ_CHECK(received.contains("\r\n\r\n"));
        const GoogleLoopbackRequest::Answer answer
            = GoogleLoopbackRequest::answer(received, state, kPort, redirect);
        FUZZ_CHECK(answer.reply.startsWith(
            answer.outcome ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 400 Bad Request\r\n"));
        if (answer.outcome && answer.outcome->ok()) {
            const GoogleLoopbackRequest::SignIn &signIn = answer.outcome->value();
            FUZZ_CHECK(!signIn.code.isEmpty());
            FUZZ_CHECK(signIn.code.size() <= GoogleOAuthRules::kMaximumCodeLength);
            FUZZ_CHECK(signIn.redirect == redirect);
        }
        return 0;
    }
    return 0;
}
