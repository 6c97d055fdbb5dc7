// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "model/result.h"
#include "platform/updater.h"

// The application-update component. It runs the updater only when the deployment is
// configured for one; the Linux build carries the null updater (the package manager
// updates Kelvo), so the component stays "not configured".
class AppUpdates : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool automatic READ automatic NOTIFY automaticChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
public:
    // `serviceConfigured` tells at start whether the deployment carries the service
    // configuration; without it the updater is never touched, and a broken one is said as
    // the message.
    AppUpdates(std::unique_ptr<Updater> updater, std::function<Result<bool>()> serviceConfigured,
        QObject *parent = nullptr);

    bool automatic() const { return m_automatic; }
    bool ready() const { return m_ready; }
    QString message() const { return m_message; }

    void start(); // once, at the end of launching; never fails
    void setAutomatic(bool on);
    void check();

signals:
    void automaticChanged();
    void readyChanged();
    void messageChanged();

private:
    std::unique_ptr<Updater> m_updater;
    std::function<Result<bool>()> m_serviceConfigured;
    bool m_started = false; // the updater was created and started (the controller)
    bool m_automatic = false;
    bool m_ready = false;
    QString m_message = QStringLiteral("Updates are not configured.");
};
