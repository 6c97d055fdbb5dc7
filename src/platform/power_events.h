#pragma once

#include <QDBusUnixFileDescriptor>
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

// logind on the system bus. While running it holds a "delay" inhibitor, so the system
// waits (up to logind's limit) until the handlers of willSleep / willPowerOff return;
// then the inhibitor is released, and taken again on wake. Without a system bus or
// logind there are no events and nothing waits.
class LogindPowerEvents : public PowerEvents
{
    Q_OBJECT
public:
    explicit LogindPowerEvents(QObject *parent = nullptr);
    bool available() const { return m_available; }

private slots:
    void onPrepareForSleep(bool start);
    void onPrepareForShutdown(bool start);

private:
    void takeInhibitor();
    void releaseInhibitor();

    bool m_available = false;
    QDBusUnixFileDescriptor m_inhibitor;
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
