// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/tray_host.h"

// Asks Qt whether the desktop runs a tray host, and follows the hosts that come and go
// after Kelvo started: the XEmbed tray's selection "_NET_SYSTEM_TRAY_S<screen>" and the
// StatusNotifierWatcher's name on the session bus.
class QtTrayHost : public TrayHost
{
    Q_OBJECT

public:
    explicit QtTrayHost(QObject *parent = nullptr);

    bool available() const override;

private:
    mutable bool m_toldMissing = false;
};
