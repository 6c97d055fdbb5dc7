// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/google_token.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "model/json/json_reader.h"

QByteArray GoogleToken::toJson() const
{
    QJsonObject object;
    object.insert(QLatin1String("access"), access);
    object.insert(QLatin1String("refresh"), refresh);
    // The expiry is stored as the Instant's plain seconds number, which fromJson reads back.
    object.insert(QLatin1String("expires"), expires.seconds);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<GoogleToken> GoogleToken::fromJson(const QByteArray &json)
{
    // Any decode failure becomes none; its reason is dropped, so a caller cannot tell a malformed
    // token from a missing one.
    Result<GoogleToken> read = JsonReader::decode<GoogleToken>(json, [](JsonReader &r) {
        return GoogleToken { r.text(QLatin1String("access")), r.text(QLatin1String("refresh")),
            Instant { r.number(QLatin1String("expires")) } };
    });
    if (!read.ok())
        return std::nullopt;
    return std::move(read.value());
}
