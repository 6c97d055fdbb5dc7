// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

#include "model/result.h"

// Ed25519 verification by OpenSSL's libcrypto, opened by its file name on the first check
// instead of linked: a run that checks no signature never maps its megabyte and a half.
class Ed25519Verifier
{
public:
    // `libraryFile` as the dynamic loader finds it, e.g. "libcrypto.so.3".
    explicit Ed25519Verifier(QString libraryFile);
    ~Ed25519Verifier();
    Ed25519Verifier(const Ed25519Verifier &) = delete;
    Ed25519Verifier &operator=(const Ed25519Verifier &) = delete;

    // As Crypto::verifyEd25519: a failure, naming the file or the function at fault, when
    // the library cannot be loaded or lacks one of the functions a check needs.
    Result<bool> verify(
        const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature);

private:
    struct Functions;
    void load();

    const QString m_libraryFile;
    std::once_flag m_loading;
    std::unique_ptr<const Functions> m_functions;
    QString m_unavailable;
};
