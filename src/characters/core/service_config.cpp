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
    if (!address.startsWith(QLatin1String("https:")))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return false;
    if (url.host().isEmpty())
        return false;
    return url.userName().isEmpty() && url.password().isEmpty();
}

} // namespace

std::optional<ServiceConfig> ServiceConfig::decode(const QByteArray &json)
{
    const Result<ServiceConfig> read = JsonReader::decode<ServiceConfig>(json, [](JsonReader &r) {
        return ServiceConfig { r.text(QLatin1String("serverURL")),
            r.text(QLatin1String("licensePublicKey")), r.text(QLatin1String("updatePublicKey")) };
    });
    if (!read.ok() || !isAcceptableServiceAddress(read->serverURL))
        return std::nullopt;
    return read.value();
}

std::optional<ServiceConfig> ServiceConfig::load()
{
    const std::optional<QByteArray> bytes = DeploymentFile::read(QStringLiteral("ServiceConfig"));
    if (!bytes)
        return std::nullopt;
    return decode(*bytes);
}
