// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Sleep, wake and power-off of the computer. Handlers run synchronously inside the
// signal: whatever they save is on disk before the system is allowed to go on.
class PowerEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void willSleep();
    void didWake();
    void willPowerOff();
};
