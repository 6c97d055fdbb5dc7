// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/updates/app_updates.h"

#include <QCoreApplication>

AppUpdates::AppUpdates(std::unique_ptr<Updater> updater,
    std::function<Result<bool>()> serviceConfigured, QObject *parent)
    : QObject(parent)
    , m_updater(std::move(updater))
    , m_serviceConfigured(std::move(serviceConfigured))
{
}

void AppUpdates::start()
{
    // With no check function supplied, the default "not configured" message stands and every
    // property stays false.
    if (!m_serviceConfigured)
        return;
    const Result<bool> service = m_serviceConfigured();
    // A broken configuration adds its reason to that default sentence and leaves m_started false,
    // so setAutomatic then only moves the flag and check does nothing.
    if (!service.ok()) {
        m_message = QStringLiteral("Updates are not configured. ") + service.failure().reason;
        emit messageChanged();
        return;
    }
    if (!service.value())
        return;
    if (!m_updater || !m_updater->configured())
        return;
    m_updater->start();
    m_started = true;
    // Automatic reads true only when the updater both checks and downloads on its own; either one
    // off shows false.
    m_automatic = m_updater->automaticallyChecks() && m_updater->automaticallyDownloads();
    m_ready = true;
    m_message = QStringLiteral("Signed updates install when the app is ready to relaunch.");
    emit automaticChanged();
    emit readyChanged();
    emit messageChanged();
}

void AppUpdates::setAutomatic(bool on)
{
    // Before a successful start only the flag and its signal move; the updater is never called.
    if (m_started) {
        m_updater->setAutomaticallyChecks(on);
        m_updater->setAutomaticallyDownloads(on);
    }
    m_automatic = on;
    emit automaticChanged();
}

void AppUpdates::check()
{
    if (m_started)
        m_updater->checkForUpdates();
}
