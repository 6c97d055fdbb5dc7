// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/crypto/crypto.h"

#include <QCryptographicHash>
#include <QLibrary>

#include <sys/random.h>

#include <cerrno>

#include "platform/crypto/ed25519_verifier.h"
#include "platform/crypto/openssl_library.h"

namespace Crypto
{

namespace
{
constexpr char kLibraryFile[] = "libcrypto.so.3";
}

// Qt's own hash: OpenSSL sets itself up (its providers, its tables: a couple of MiB) on
// its first call, which only a signature needs.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

Result<bool> verifyEd25519(
    const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature)
{
    static Ed25519Verifier verifier(QString::fromLatin1(kLibraryFile));
    return verifier.verify(publicKey, message, signature);
}

void prepareForTls()
{
    static const bool prepared = [] {
        QLibrary library(QString::fromLatin1(kLibraryFile));
        return OpenSslLibrary::load(library) && OpenSslLibrary::setUpWithoutExitCleanUp(library);
    }();
    Q_UNUSED(prepared);
}

// The kernel's generator itself, not QRandomGenerator::system(): Qt reports no failure
// and, past one, quietly serves numbers no key or PKCE verifier may be made of.
std::optional<QByteArray> randomBytes(int count)
{
    if (count < 0)
        return std::nullopt;
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < count) {
        const ssize_t read = getrandom(bytes.data() + filled, size_t(count - filled), 0);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return std::nullopt;
        filled += read;
    }
    return bytes;
}

} // namespace Crypto
