// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where Google's three services are reached: "host" or "host:port", always over https,
// so no token travels in clear text whatever a deployment writes.
struct GoogleEndpoints {
    QString authorizationHost = QStringLiteral("accounts.google.com");
    QString tokenHost = QStringLiteral("oauth2.googleapis.com");
    QString apiHost = QStringLiteral("www.googleapis.com");

    bool operator==(const GoogleEndpoints &) const = default;
};

// The OAuth client of this installation, from the deployment file "GoogleOAuth":
// {"clientID": "...apps.googleusercontent.com"} and, optionally, "authorizationHost",
// "tokenHost" and "apiHost". Kelvo ships none, so Google stays off until a deployment
// supplies one.
struct GoogleOAuthConfig {
    QString clientID;
    GoogleEndpoints endpoints;

    // The suffix of every installed-application client id.
    static inline const QString kClientIDSuffix = QStringLiteral(".apps.googleusercontent.com");

    // Read anew from the deployment files at every call; none when missing or invalid.
    static std::optional<GoogleOAuthConfig> current();
    // The same rules over given bytes.
    static std::optional<GoogleOAuthConfig> parse(const QByteArray &json);

    // "host" or "host:port" with a plain host name or IPv4 address and a port of 1...65535.
    static bool isValidHost(const QString &host);
};
