// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/logind_power_events.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace
{

// Both logind signals and the Inhibit call go to this one service, object path and manager
// interface.
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

LogindPowerEvents::LogindPowerEvents(QObject *parent)
    : PowerEvents(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    const bool sleep = bus.connect(kService, kPath, kInterface, QStringLiteral("PrepareForSleep"),
        this, SLOT(onPrepareForSleep(bool)));
    const bool shutdown = bus.connect(kService, kPath, kInterface,
        QStringLiteral("PrepareForShutdown"), this, SLOT(onPrepareForShutdown(bool)));
    // Events count as available only when both signals are connected; with either missing, no
    // inhibitor is taken at construction.
    m_available = sleep && shutdown;
    if (m_available)
        takeInhibitor();
}

void LogindPowerEvents::takeInhibitor()
{
    // A descriptor already held means the delay is in force, so a second Inhibit is not sent.
    if (m_inhibitor.isValid())
        return;
    QDBusMessage call
        = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    // Inhibit takes what to hold back (sleep and shutdown), who asks, why, and the mode; "delay"
    // lets the system go ahead once the descriptor is closed, rather than blocking it outright.
    call << QStringLiteral("sleep:shutdown") << QStringLiteral("Kelvo")
         << QStringLiteral("Saving your reminders") << QStringLiteral("delay");
    // Asynchronous: a slow or missing logind never holds up the main thread.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        // The reply's descriptor is the inhibitor itself. On an error nothing is stored, so the
        // signals still arrive but the system does not wait for their handlers.
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        if (!reply.isError())
            m_inhibitor = reply.value();
        watcher->deleteLater();
    });
}

void LogindPowerEvents::releaseInhibitor()
{
    // Dropping the last copy of the descriptor closes it, which ends the inhibitor.
    m_inhibitor = QDBusUnixFileDescriptor();
}

void LogindPowerEvents::onPrepareForSleep(bool start)
{
    if (start) {
        // The signal is emitted while the inhibitor is still held, so the handlers run before the
        // system may sleep; releasing afterwards lets it proceed. A false start means the system
        // has resumed.
        emit willSleep();
        releaseInhibitor();
    } else {
        emit didWake();
        takeInhibitor();
    }
}

void LogindPowerEvents::onPrepareForShutdown(bool start)
{
    if (start) {
        // As with sleep: the handlers finish under the inhibitor, and only then is it dropped so
        // the power-off can continue.
        emit willPowerOff();
        releaseInhibitor();
    } else {
        // A cancelled power-off: hold the inhibitor again for the next one.
        takeInhibitor();
    }
}
