#pragma once

#include <QAbstractNativeEventFilter>

#include "platform/tray_host.h"

class QDBusServiceWatcher;

// Asks Qt whether the desktop runs a tray host, and follows the hosts that come and go
// after Kelvo started: the XEmbed tray's selection "_NET_SYSTEM_TRAY_S<screen>", whose
// owner XFixes reports, and the StatusNotifierWatcher's name on the session bus.
class QtTrayHost : public TrayHost, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit QtTrayHost(QObject *parent = nullptr);
    ~QtTrayHost() override;

    bool available() const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void *m_display = nullptr;
    unsigned long m_selection = 0;
    unsigned long m_owner = 0;
    int m_fixesEvents = -1;
    QDBusServiceWatcher *m_watcher = nullptr;
    mutable bool m_toldMissing = false;
};
