// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/core/signed_payload.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "platform/crypto/crypto.h"

// A parse error or a non-object is malformed. An absent or null member counts as missing, and a
// member that is not a string is malformed.
Result<SignedPayload> SignedPayload::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Failure::decoding(JsonSentence::malformed);
    const QJsonObject object = document.object();
    const QJsonValue payload = object.value(QLatin1String("payload"));
    const QJsonValue signature = object.value(QLatin1String("signature"));
    if (payload.isUndefined() || signature.isUndefined() || payload.isNull() || signature.isNull())
        return Failure::decoding(JsonSentence::missing);
    if (!payload.isString() || !signature.isString())
        return Failure::decoding(JsonSentence::malformed);
    return SignedPayload { payload.toString(), signature.toString() };
}

namespace PayloadSecurity
{

std::optional<QByteArray> strictBase64(const QString &text)
{
    // Qt's strict mode still takes unpadded text; the length test closes that.
    if (text.size() % 4 != 0)
        return std::nullopt;
    // Whitespace and the URL-safe letters "-" and "_" are refused here, before Qt's decoder could
    // accept them. Only ASCII remains afterwards, so toLatin1 loses nothing.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool alphabet = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')
            || (u >= '0' && u <= '9') || u == '+' || u == '/' || u == '=';
        if (!alphabet)
            return std::nullopt;
    }
    // Aborting on errors makes a misplaced "=" fail instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return decoded.decoded;
}

Result<QByteArray> verifiedContent(const SignedPayload &envelope, const QString &publicKey)
{
    // All three texts are decoded first, and any failure gives the same refusal sentence.
    const Failure refused = Failure::service(ServiceSentence::securityCheck);
    const std::optional<QByteArray> key = strictBase64(publicKey);
    const std::optional<QByteArray> content = strictBase64(envelope.payload);
    const std::optional<QByteArray> signature = strictBase64(envelope.signature);
    if (!key || !content || !signature)
        return refused;
    // An Ed25519 public key is exactly 32 bytes.
    if (key->size() != 32)
        return refused;
    const Result<bool> signedByKey = Crypto::verifyEd25519(*key, *content, *signature);
    // A failure to run the check at all keeps Crypto's own reason, apart from a signature that
    // does not match.
    if (!signedByKey.ok())
        return signedByKey.failure();
    if (!*signedByKey)
        return refused;
    return *content;
}

} // namespace PayloadSecurity
