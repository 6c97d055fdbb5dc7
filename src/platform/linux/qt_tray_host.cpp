// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/qt_tray_host.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QSystemTrayIcon>

#include <utility>

#include "model/diagnostics.h"
#include "platform/linux/x11_selection_watch.h"

QtTrayHost::QtTrayHost(QObject *parent)
    : TrayHost(parent)
{
    // A StatusNotifier host: its watcher's name gets an owner, or a new one.
    if (const QDBusConnection bus = QDBusConnection::sessionBus(); bus.isConnected()) {
        // Owner changes report a StatusNotifier host starting, stopping or being replaced; each
        // one emits changed, and listeners then call available() again.
        auto *watcher = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
            bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHost::changed);
    }
    // The XEmbed side: a change of the tray selection's owner likewise emits changed.
    auto *xembed = new X11SelectionWatch("_NET_SYSTEM_TRAY_S", this);
    connect(xembed, &X11SelectionWatch::ownerChanged, this, &TrayHost::changed);
}

bool QtTrayHost::available() const
{
    // Qt is asked on every call; only the fact that the warning was given is remembered, through
    // m_toldMissing, which the const method can set because it is mutable.
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    // Once a run, however often the shell asks.
    if (!available && !std::exchange(m_toldMissing, true))
        qCWarning(lcPlatform,
            "no tray host on this desktop yet: the tray icon shows when one starts, and "
            "launching Kelvo again brings the window back");
    return available;
}
