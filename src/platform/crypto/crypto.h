// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>

#include "model/result.h"

// SHA-256 (Qt's), Ed25519 verification (OpenSSL's libcrypto, loaded on the first check:
// nothing at start maps it) and secure random bytes (the kernel's).
namespace Crypto
{

QByteArray sha256(const QByteArray &bytes);

// Whether `signature` is the signature of `message` by the 32-byte raw public key; a key
// of any other length or a signature of any length but 64 is simply not valid. A failure
// only when no check could be made (OpenSSL missing), never read as "valid".
Result<bool> verifyEd25519(
    const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature);

// Opens OpenSSL for the rest of the run so that it does not clean up at exit (see
// OpenSslLibrary::setUpWithoutExitCleanUp), once per run and before any TLS: Qt's TLS
// backend opens the same library and would set it up with that clean-up. Nothing when
// OpenSSL is missing; the connection then reports it.
void prepareForTls();

// `count` bytes from the system's secure generator, or nothing when it fails.
std::optional<QByteArray> randomBytes(int count);

} // namespace Crypto
