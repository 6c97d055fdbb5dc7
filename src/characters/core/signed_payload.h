// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "characters/core/service_sentence.h"

// A signed reply of the character service: the content as Base64 and an Ed25519
// signature over the content bytes (not over their Base64 text).
struct SignedPayload {
    QString payload;
    QString signature;

    // The envelope in `json`: an object with the two strings; other keys are ignored.
    static Result<SignedPayload> decode(const QByteArray &json);
};

namespace PayloadSecurity
{

// Standard Base64 with its padding and nothing else: no whitespace, no line breaks,
// no URL-safe letters, no missing "=".
std::optional<QByteArray> strictBase64(const QString &text);

// The content bytes once the signature checks out against the Base64 public key; the
// security sentence when it does not, the reason when no check could be made.
Result<QByteArray> verifiedContent(const SignedPayload &envelope, const QString &publicKey);

// The verified content decoded by `decode`; a decoding failure stays a decoding failure,
// distinct from the security sentence.
template <typename Decode>
auto verified(const SignedPayload &envelope, const QString &publicKey, Decode decode)
    -> decltype(decode(QByteArray()))
{
    const Result<QByteArray> content = verifiedContent(envelope, publicKey);
    if (!content.ok())
        return content.failure();
    return decode(content.value());
}

} // namespace PayloadSecurity

// The sentence of a JSON document that is not of the expected shape.
namespace JsonSentence
{
inline const QString malformed
    = QStringLiteral("The data couldn’t be read because it isn’t in the correct format.");
inline const QString missing = QStringLiteral("The data couldn’t be read because it is missing.");
} // namespace JsonSentence
