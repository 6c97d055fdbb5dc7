// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "character_service_fixture.h"
#include "characters/core/character_catalog.h"
#include "characters/core/signed_payload.h"

namespace
{

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QString hexToBase64(const char *hex)
{
    return base64(QByteArray::fromHex(hex));
}

} // namespace

TEST(SignedPayloadTest, VerifiesTheRfc8032Vectors)
{
    const struct {
        const char *publicKey;
        const char *message;
        const char *signature;
    } vectors[] = {
        { "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
            "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39"
            "701cf9b46bd25bf5f0595bbe24655141438e7a100b" },
        { "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
            "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f36"
            "13d0f11d8c387b2eaeb4302aeeb00d291612bb0c00" },
    };
    for (const auto &v : vectors) {
        const SignedPayload envelope { hexToBase64(v.message), hexToBase64(v.signature) };
        const auto content = PayloadSecurity::verifiedContent(envelope, hexToBase64(v.publicKey));
        ASSERT_TRUE(content.ok()) << v.publicKey;
        EXPECT_EQ(content.value(), QByteArray::fromHex(v.message));
    }
    // Test 2's signature does not hold for test 1's key.
    const SignedPayload crossed { hexToBase64("72"), hexToBase64(vectors[1].signature) };
    EXPECT_FALSE(PayloadSecurity::verifiedContent(crossed, hexToBase64(vectors[0].publicKey)).ok());
}

TEST(SignedPayloadTest, RefusesEveryAlterationWithTheSecuritySentence)
{
    const TestTls::Ed25519Signer signer;
    const TestTls::Ed25519Signer other;
    const QByteArray content = R"({"schema": 1, "characters": []})";
    const QString key = base64(signer.publicKey());
    const QString payload = base64(content);
    const QString signature = base64(signer.sign(content));
    ASSERT_TRUE(PayloadSecurity::verifiedContent({ payload, signature }, key).ok());

    QByteArray flippedContent = content;
    flippedContent[3] = flippedContent[3] ^ 0x01;
    QByteArray flippedSignature = signer.sign(content);
    flippedSignature[10] = flippedSignature[10] ^ 0x01;
    const QByteArray keyBytes = signer.publicKey();

    const struct {
        const char *what;
        SignedPayload envelope;
        QString key;
    } cases[] = {
        { "another key", { payload, signature }, base64(other.publicKey()) },
        { "a flipped content byte", { base64(flippedContent), signature }, key },
        { "a flipped signature byte", { payload, base64(flippedSignature) }, key },
        { "signed over the Base64 text", { payload, base64(signer.sign(payload.toLatin1())) },
            key },
        { "a line break in the payload", { payload.left(8) + "\n" + payload.mid(8), signature },
            key },
        { "a line break in the signature",
            { payload, signature.left(8) + "\r\n" + signature.mid(8) }, key },
        { "a space in the key", { payload, signature }, key.left(4) + " " + key.mid(4) },
        { "unpadded Base64", { payload, signature }, key.left(key.indexOf('=')) },
        { "a URL-safe letter", { payload, signature }, "-" + key.mid(1) },
        { "a key of 31 bytes", { payload, signature }, base64(keyBytes.left(31)) },
        { "a key of 33 bytes", { payload, signature }, base64(keyBytes + '\0') },
        { "an empty signature", { payload, "" }, key },
    };
    for (const auto &c : cases) {
        const auto result = PayloadSecurity::verifiedContent(c.envelope, c.key);
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.failure().reason, "The server response failed its security check.")
            << c.what;
    }
}

TEST(SignedPayloadTest, KeepsAJsonErrorApartFromTheSecuritySentence)
{
    const TestTls::Ed25519Signer signer;
    const QString key = base64(signer.publicKey());
    for (const QByteArray &content : { QByteArray("not json"), QByteArray(R"({"schema": 1})"),
             QByteArray(R"({"schema": "1", "characters": []})") }) {
        const SignedPayload envelope { base64(content), base64(signer.sign(content)) };
        const auto catalog = PayloadSecurity::verified(envelope, key, &CharacterCatalog::decode);
        ASSERT_FALSE(catalog.ok()) << content.constData();
        EXPECT_EQ(catalog.failure().kind, Failure::Kind::Decoding);
        EXPECT_NE(catalog.failure().reason, "The server response failed its security check.");
    }
    // The envelope itself: two strings, other keys ignored.
    EXPECT_TRUE(SignedPayload::decode(R"({"payload": "", "signature": "", "x": 1})").ok());
    EXPECT_FALSE(SignedPayload::decode(R"({"payload": ""})").ok());
    EXPECT_FALSE(SignedPayload::decode(R"({"payload": 1, "signature": ""})").ok());
    EXPECT_FALSE(SignedPayload::decode("[]").ok());
}
