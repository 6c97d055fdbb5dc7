// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <memory>

// An Ed25519 signer for tests: a fresh key per run, or a known seed (RFC 8032 vectors).
namespace TestTls
{

class Ed25519Signer
{
public:
    // A new random key.
    Ed25519Signer();
    // The key of a 32-byte private seed.
    explicit Ed25519Signer(const QByteArray &seed);
    ~Ed25519Signer();
    Ed25519Signer(const Ed25519Signer &) = delete;
    Ed25519Signer &operator=(const Ed25519Signer &) = delete;

    bool isValid() const;
    // The 32-byte raw public key.
    QByteArray publicKey() const;
    // The 64-byte signature of `message` (empty on failure).
    QByteArray sign(const QByteArray &message) const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};

} // namespace TestTls
