// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>

#include <optional>

// A certificate authority and a server certificate made fresh for one test run with
// OpenSSL, so no key or certificate is ever committed. The server certificate names
// 127.0.0.1 and localhost.
namespace TestTls
{

struct Certificates {
    QSslCertificate authority;
    QSslCertificate server;
    QSslKey serverKey;
};

// Nothing when OpenSSL fails (the reason goes to the test log).
std::optional<Certificates> makeCertificates();

} // namespace TestTls
