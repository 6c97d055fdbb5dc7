#pragma once

#include <QByteArray>

#include <optional>

// SHA-256 (Qt's), Ed25519 verification (OpenSSL's libcrypto, set up on its first call:
// nothing at start uses it) and secure random bytes (the kernel's).
namespace Crypto
{

QByteArray sha256(const QByteArray &bytes);

// True only for a valid signature by the 32-byte raw public key; a key of any other
// length or a signature of any length but 64 is simply not valid.
bool verifyEd25519(
    const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature);

// `count` bytes from the system's secure generator, or nothing when it fails.
std::optional<QByteArray> randomBytes(int count);

} // namespace Crypto
