// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/core/service_config.h"

#include <QUrl>

#include "model/json/json_reader.h"
#include "platform/deployment_file.h"

namespace
{

// A host, no user or password, and the scheme written exactly "https": tested on the text
// itself, since URL parsing lowercases "HTTPS".
bool isAcceptableServiceAddress(const QString &address)
{
    // QUrl lowercases the scheme, so this textual test alone refuses "HTTPS:" and "Https:".
    if (!address.startsWith(QLatin1String("https:")))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return false;
    // "https:/path" parses but has no host.
    if (url.host().isEmpty())
        return false;
    return url.userName().isEmpty() && url.password().isEmpty();
}

} // namespace

std::optional<ServiceConfig> ServiceConfig::decode(const QByteArray &json)
{
    // All three keys are read as text. A missing or non-text key fails the read, and the whole
    // configuration is then refused.
    const Result<ServiceConfig> read = JsonReader::decode<ServiceConfig>(json, [](JsonReader &r) {
        return ServiceConfig { r.text(QLatin1String("serverURL")),
            r.text(QLatin1String("licensePublicKey")), r.text(QLatin1String("updatePublicKey")) };
    });
    if (!read.ok() || !isAcceptableServiceAddress(read->serverURL))
        return std::nullopt;
    return read.value();
}

Result<std::optional<ServiceConfig>> ServiceConfig::load()
{
    // Three outcomes follow: a read error passes through, a missing file gives an empty optional,
    // and a file without a valid configuration fails with a decoding sentence.
    const Result<std::optional<QByteArray>> bytes
        = DeploymentFile::read(QStringLiteral("ServiceConfig"));
    if (!bytes.ok())
        return bytes.failure();
    if (!bytes.value())
        return std::optional<ServiceConfig>();
    if (std::optional<ServiceConfig> config = decode(*bytes.value()))
        return config;
    return Failure::decoding(
        QStringLiteral("The deployment file “ServiceConfig.json” holds no valid service "
                       "configuration (an https address and the keys)."));
}
