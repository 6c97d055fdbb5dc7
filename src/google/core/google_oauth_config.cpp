// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/google_oauth_config.h"

#include <QRegularExpression>

#include "model/diagnostics.h"
#include "model/json/json_reader.h"
#include "model/outside_text.h"
#include "platform/deployment_file.h"

std::optional<GoogleOAuthConfig> GoogleOAuthConfig::current()
{
    const Result<std::optional<QByteArray>> bytes
        = DeploymentFile::read(QStringLiteral("GoogleOAuth"));
    // Without a readable file Google stays "being set up", as it does without one: the
    // sign-in cannot start either way, and the reason goes to the log.
    if (!bytes.ok()) {
        qCWarning(lcGoogle).noquote()
            << "Google sign-in is off:" << OutsideText::logged(bytes.failure().reason);
        return std::nullopt;
    }
    return bytes.value() ? parse(*bytes.value()) : std::nullopt;
}

std::optional<GoogleOAuthConfig> GoogleOAuthConfig::parse(const QByteArray &json)
{
    // A host that is present must be valid, null included: a deployment that names a
    // host wrongly should not silently talk to Google's default one instead.
    const auto host = [](JsonReader &r, QLatin1String key, QString &field) {
        if (!r.contains(key))
            return true;
        const QString value = r.text(key);
        if (r.failed() || !isValidHost(value))
            return false;
        field = value;
        return true;
    };
    struct Read {
        GoogleOAuthConfig config;
        bool hostsValid = false;
    };
    const Result<Read> read = JsonReader::decode<Read>(json, [&host](JsonReader &r) {
        Read result;
        result.config.clientID = r.text(QLatin1String("clientID"));
        GoogleEndpoints &endpoints = result.config.endpoints;
        result.hostsValid = host(r, QLatin1String("authorizationHost"), endpoints.authorizationHost)
            && host(r, QLatin1String("tokenHost"), endpoints.tokenHost)
            && host(r, QLatin1String("apiHost"), endpoints.apiHost);
        return result;
    });
    if (!read.ok() || !read->hostsValid
        || !read->config.clientID.endsWith(kClientIDSuffix, Qt::CaseSensitive))
        return std::nullopt;
    return read->config;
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
