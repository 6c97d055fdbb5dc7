// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusUnixFileDescriptor>

#include "platform/power_events.h"

// logind on the system bus. While running it holds a "delay" inhibitor, so the system
// waits (up to logind's limit) until the handlers of willSleep / willPowerOff return;
// then the inhibitor is released, and taken again on wake. Without a system bus or
// logind there are no events and nothing waits.
class LogindPowerEvents : public PowerEvents
{
    Q_OBJECT
public:
    explicit LogindPowerEvents(QObject *parent = nullptr);

private slots:
    void onPrepareForSleep(bool start);
    void onPrepareForShutdown(bool start);

private:
    void takeInhibitor();
    void releaseInhibitor();

    bool m_available = false;
    QDBusUnixFileDescriptor m_inhibitor;
};
