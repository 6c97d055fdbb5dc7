// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_ed25519.h"

#include <openssl/evp.h>

#include "platform/crypto/crypto.h"

namespace TestTls
{

// Constructed in the initializer list, so `prepareForTls` runs before any key generation in the
// constructor bodies.
struct Ed25519Signer::Key {
    // Before the test's own first use of OpenSSL, as in the program.
    Key() { Crypto::prepareForTls(); }
    EVP_PKEY *pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

// A failed generation leaves `pkey` null, which `isValid` then reports as false.
Ed25519Signer::Ed25519Signer()
    : m_key(std::make_unique<Key>())
{
    m_key->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
}

// Any seed not exactly 32 bytes, such as 31, leaves `pkey` null and the signer invalid.
Ed25519Signer::Ed25519Signer(const QByteArray &seed)
    : m_key(std::make_unique<Key>())
{
    if (seed.size() == 32)
        m_key->pkey = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
            reinterpret_cast<const unsigned char *>(seed.constData()), size_t(seed.size()));
}

Ed25519Signer::~Ed25519Signer() = default;

bool Ed25519Signer::isValid() const
{
    return m_key->pkey != nullptr;
}

QByteArray Ed25519Signer::publicKey() const
{
    if (!m_key->pkey)
        return {};
    QByteArray key(32, '\0');
    // In-out length: the buffer size going in, the bytes written coming out; anything but 32 gives
    // an empty result.
    size_t length = size_t(key.size());
    if (EVP_PKEY_get_raw_public_key(
            m_key->pkey, reinterpret_cast<unsigned char *>(key.data()), &length)
            != 1
        || length != 32)
        return {};
    return key;
}

QByteArray Ed25519Signer::sign(const QByteArray &message) const
{
    if (!m_key->pkey)
        return {};
    // Ed25519 signs the message whole, so the init takes no digest and one `EVP_DigestSign` call
    // does it; the context is freed on every path after it was made.
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    if (!context)
        return {};
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    const bool ok = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key->pkey) == 1
        && EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
               reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
            == 1
        && length == 64;
    EVP_MD_CTX_free(context);
    return ok ? signature : QByteArray();
}

} // namespace TestTls
