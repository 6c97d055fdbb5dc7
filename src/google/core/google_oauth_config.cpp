#include "google/core/google_oauth_config.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "platform/deployment_file.h"

std::optional<GoogleOAuthConfig> GoogleOAuthConfig::current()
{
    const std::optional<QByteArray> bytes = DeploymentFile::read(QStringLiteral("GoogleOAuth"));
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

std::optional<GoogleOAuthConfig> GoogleOAuthConfig::parse(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue clientID = object.value(QLatin1String("clientID"));
    if (!clientID.isString() || !clientID.toString().endsWith(kClientIDSuffix, Qt::CaseSensitive))
        return std::nullopt;
    GoogleOAuthConfig config;
    config.clientID = clientID.toString();
    // A host that is present must be valid: a deployment that names a host wrongly
    // should not silently talk to Google's default one instead.
    const auto host = [&](QLatin1String key, QString &field) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return true;
        if (!value.isString() || !isValidHost(value.toString()))
            return false;
        field = value.toString();
        return true;
    };
    if (!host(QLatin1String("authorizationHost"), config.endpoints.authorizationHost)
        || !host(QLatin1String("tokenHost"), config.endpoints.tokenHost)
        || !host(QLatin1String("apiHost"), config.endpoints.apiHost))
        return std::nullopt;
    return config;
}

bool GoogleOAuthConfig::isValidHost(const QString &host)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^([A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*)(?::([0-9]{1,5}))?\z)"));
    const QRegularExpressionMatch match = form.match(host);
    if (!match.hasMatch())
        return false;
    if (match.capturedLength(2) > 0) {
        const int port = match.captured(2).toInt();
        if (port < 1 || port > 65535)
            return false;
    }
    return true;
}
