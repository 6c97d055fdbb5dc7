// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>

#include "characters/core/service_sentence.h"

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTimer;

// One transfer whose body never grows past a cap: the announced length is tested as soon
// as the headers arrive and every chunk before it is kept, and the transfer is aborted at
// the first sign of excess. Redirects are not followed; the redirect reply is the answer.
class BoundedDownload : public QObject
{
    Q_OBJECT

public:
    struct Response {
        int status = 0; // the HTTP status
        QByteArray body;
    };
    using Completion = std::function<void(Result<Response>)>;

    BoundedDownload(
        qint64 maximum, int idleTimeoutMs, int totalTimeoutMs, QObject *parent = nullptr);
    ~BoundedDownload() override;

    // Starts the transfer; `completion` runs once, unless the download is destroyed first.
    void perform(QNetworkAccessManager &manager, QNetworkRequest request, const QByteArray &method,
        const QByteArray &body, Completion completion);

private:
    void checkAnnouncedLength();
    void receive();
    void fail(Failure failure);
    void finish();

    const qint64 m_maximum;
    const int m_idleTimeoutMs;
    const int m_totalTimeoutMs;
    QByteArray m_data;
    std::optional<Failure> m_failure;
    bool m_timedOut = false;
    bool m_finished = false;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_totalTimer = nullptr;
    Completion m_completion;
};
