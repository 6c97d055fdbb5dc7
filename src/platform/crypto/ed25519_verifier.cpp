// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/crypto/ed25519_verifier.h"

#include <QLibrary>

#include <openssl/evp.h>

#include "platform/crypto/openssl_library.h"

// The headers give only the functions' types; their addresses come from the loaded
// library, so nothing here links it.
struct Ed25519Verifier::Functions {
    // Each pointer is filled from the library by name in load(). The struct is kept only when all
    // six resolve and setup succeeds.
    decltype(&EVP_PKEY_new_raw_public_key) newRawPublicKey = nullptr;
    decltype(&EVP_PKEY_free) freeKey = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestVerifyInit) verifyInit = nullptr;
    decltype(&EVP_DigestVerify) verify = nullptr;
};

namespace
{

// Records the first function the library lacks in `missing`.
template <typename Function>
void resolve(QLibrary &library, const char *name, Function &function, QString &missing)
{
    // Every later function is still resolved after a miss, but only the first missing name is
    // kept, so the message names one function.
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function && missing.isEmpty())
        missing = QString::fromLatin1(name);
}

const unsigned char *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

} // namespace

Ed25519Verifier::Ed25519Verifier(QString libraryFile)
    : m_libraryFile(std::move(libraryFile))
{
}

Ed25519Verifier::~Ed25519Verifier() = default;

// Runs at most once, through call_once in verify. On failure m_unavailable holds the message and
// m_functions stays null, so every later check returns the same failure.
void Ed25519Verifier::load()
{
    QLibrary library(m_libraryFile);
    if (!OpenSslLibrary::load(library)) {
        m_unavailable
            = QStringLiteral("Kelvo cannot check signatures because %1 (OpenSSL 3) could not be "
                             "loaded.")
                  .arg(m_libraryFile);
        return;
    }
    auto functions = std::make_unique<Functions>();
    QString missing;
    resolve(library, "EVP_PKEY_new_raw_public_key", functions->newRawPublicKey, missing);
    resolve(library, "EVP_PKEY_free", functions->freeKey, missing);
    resolve(library, "EVP_MD_CTX_new", functions->newContext, missing);
    resolve(library, "EVP_MD_CTX_free", functions->freeContext, missing);
    resolve(library, "EVP_DigestVerifyInit", functions->verifyInit, missing);
    resolve(library, "EVP_DigestVerify", functions->verify, missing);
    // Setup is tried only when all six functions exist. A failed setup is reported under the setup
    // function's name.
    if (missing.isEmpty() && !OpenSslLibrary::setUpWithoutExitCleanUp(library))
        missing = QStringLiteral("OPENSSL_init_crypto");
    if (!missing.isEmpty()) {
        m_unavailable = QStringLiteral("Kelvo cannot check signatures because %1 has no %2.")
                            .arg(m_libraryFile, missing);
        return;
    }
    // Loaded for the rest of the run.
    m_functions = std::move(functions);
}

Result<bool> Ed25519Verifier::verify(
    const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature)
{
    // Wrong sizes are answered false before anything loads, so a malformed key or signature
    // neither maps the library nor fails.
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    std::call_once(m_loading, [this] { load(); });
    if (!m_functions)
        return Failure::service(m_unavailable);
    const Functions &openssl = *m_functions;
    // The library's own free functions serve as deleters, releasing the key and context on every
    // return path.
    std::unique_ptr<EVP_PKEY, decltype(openssl.freeKey)> key(
        openssl.newRawPublicKey(
            EVP_PKEY_ED25519, nullptr, bytesOf(publicKey), size_t(publicKey.size())),
        openssl.freeKey);
    // A key OpenSSL rejects counts as an invalid signature, not as a failure.
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(openssl.freeContext)> context(
        openssl.newContext(), openssl.freeContext);
    // No digest is passed, since Ed25519 hashes internally.
    if (!context || openssl.verifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only a result of exactly 1 means valid. 0 and negative error results both read as false.
    return openssl.verify(context.get(), bytesOf(signature), size_t(signature.size()),
               bytesOf(message), size_t(message.size()))
        == 1;
}
