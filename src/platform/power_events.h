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

// For tests: emits on request.
class FakePowerEvents : public PowerEvents
{
    Q_OBJECT
public:
    using PowerEvents::PowerEvents;
    void sleep() { emit willSleep(); }
    void wake() { emit didWake(); }
    void powerOff() { emit willPowerOff(); }
};
