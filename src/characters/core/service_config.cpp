#include "characters/core/service_config.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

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
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue server = object.value(QLatin1String("serverURL"));
    const QJsonValue license = object.value(QLatin1String("licensePublicKey"));
    const QJsonValue update = object.value(QLatin1String("updatePublicKey"));
    if (!server.isString() || !license.isString() || !update.isString())
        return std::nullopt;
    if (!isAcceptableServiceAddress(server.toString()))
        return std::nullopt;
    return ServiceConfig { server.toString(), license.toString(), update.toString() };
}

std::optional<ServiceConfig> ServiceConfig::load()
{
    const std::optional<QByteArray> bytes = DeploymentFile::read(QStringLiteral("ServiceConfig"));
    if (!bytes)
        return std::nullopt;
    return decode(*bytes);
}
