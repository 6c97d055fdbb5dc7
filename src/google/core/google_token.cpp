#include "google/core/google_token.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray GoogleToken::toJson() const
{
    QJsonObject object;
    object.insert(QLatin1String("access"), access);
    object.insert(QLatin1String("refresh"), refresh);
    object.insert(QLatin1String("expires"), expires.seconds);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<GoogleToken> GoogleToken::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue access = object.value(QLatin1String("access"));
    const QJsonValue refresh = object.value(QLatin1String("refresh"));
    const QJsonValue expires = object.value(QLatin1String("expires"));
    if (!access.isString() || !refresh.isString() || !expires.isDouble())
        return std::nullopt;
    return GoogleToken { access.toString(), refresh.toString(), Instant { expires.toDouble() } };
}
