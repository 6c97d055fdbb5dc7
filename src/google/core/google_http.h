// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>
#include <optional>

#include "google/core/google_calendar_error.h"

class QNetworkAccessManager;
class QNetworkRequest;

// Every request to Google goes through here: https only, no cache, no cookies,
// same-origin redirects only (so the Authorization header and a refresh token never
// reach another host), an inactivity limit and a total time limit per request, and a
// body cap enforced while receiving.
class GoogleHttp : public QObject
{
    Q_OBJECT

public:
    struct Options {
        // The trust settings; none uses the system's. Tests inject their own authority.
        std::optional<QSslConfiguration> tls;
        int requestMs = 60'000; // the whole request
        int inactivityMs = 30'000; // no byte moving
        qint64 maximumBody = 10'000'000;
    };
    using Done = std::function<void(Result<QJsonObject>)>;

    explicit GoogleHttp(Options options, QObject *parent = nullptr);

    // `done` runs on the event loop, not at all once `context` is gone.
    void get(const QUrl &url, const QString &accessToken, QObject *context, Done done);
    void postForm(const QUrl &url, const QByteArray &form, QObject *context, Done done);

    // The reply rules in their fixed order: size, kind of response, 401, body,
    // "invalid_grant", success range, other statuses. `status` is none for a reply that
    // is not HTTP.
    static Result<QJsonObject> check(
        std::optional<int> status, const QByteArray &body, qint64 maximumBody = 10'000'000);

private:
    QNetworkRequest request(const QUrl &url) const;
    void send(const QNetworkRequest &request, const QByteArray *form, QObject *context, Done done);

    Options m_options;
    QNetworkAccessManager *m_network;
};
