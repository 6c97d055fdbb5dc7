// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/system_idle_time.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/sync.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace
{

// Well below the five minutes a break needs, so every break is seen in full.
constexpr double kSyncThresholdSeconds = 60;

// Counts on through a wall-clock change, which a break must not gain or lose by.
SteadySeconds systemSteadySeconds()
{
    QElapsedTimer timer;
    timer.start();
    return [timer] { return double(timer.elapsed()) / 1000.0; };
}

class NoIdleTime final : public IdleTime
{
public:
    double idleSeconds() override { return 0.0; }
};

// XScreenSaver keeps the server's own idle counter; one round trip per reading.
class X11IdleTime final : public IdleTime
{
public:
    explicit X11IdleTime(Display *display)
        : m_display(display)
        , m_info(XScreenSaverAllocInfo())
    {
    }
    ~X11IdleTime() override
    {
        if (m_info)
            XFree(m_info);
        XCloseDisplay(m_display);
    }
    X11IdleTime(const X11IdleTime &) = delete;
    X11IdleTime &operator=(const X11IdleTime &) = delete;

    double idleSeconds() override
    {
        if (!m_info || !XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), m_info))
            return 0.0;
        return static_cast<double>(m_info->idle) / 1000.0;
    }

private:
    Display *m_display;
    XScreenSaverInfo *m_info;
};

// The server's IDLETIME counter watched by two alarms: one when the user has been idle
// for a while, one when input resets the counter. Between them nothing is asked of the
// server: the alarms are read when the connection has bytes for us, and a reading only
// looks at what was read, so a second costs no system call, no round trip and no
// wake-up of the server. Under the first alarm's threshold the reading is 0, which the
// break tracker (it starts at five minutes) treats as activity; around each alarm the
// counter is read once for the exact value.
class X11SyncIdleTime final : public IdleTime
{
public:
    static std::unique_ptr<IdleTime> create(
        Display *display, double thresholdSeconds, SteadySeconds steadySeconds)
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (!XSyncQueryExtension(display, &eventBase, &errorBase)
            || !XSyncInitialize(display, &major, &minor))
            return nullptr;
        XSyncCounter counter = None;
        int count = 0;
        if (XSyncSystemCounter *counters = XSyncListSystemCounters(display, &count)) {
            for (int i = 0; i < count; ++i)
                if (qstrcmp(counters[i].name, "IDLETIME") == 0)
                    counter = counters[i].counter;
            XSyncFreeSystemCounterList(counters);
        }
        if (counter == None)
            return nullptr;
        return std::unique_ptr<IdleTime>(new X11SyncIdleTime(
            display, eventBase, counter, thresholdSeconds, std::move(steadySeconds)));
    }
    ~X11SyncIdleTime() override
    {
        m_readable.setEnabled(false);
        XSyncDestroyAlarm(m_display, m_idleAlarm);
        XSyncDestroyAlarm(m_display, m_resetAlarm);
        XCloseDisplay(m_display);
    }
    X11SyncIdleTime(const X11SyncIdleTime &) = delete;
    X11SyncIdleTime &operator=(const X11SyncIdleTime &) = delete;

    double idleSeconds() override
    {
        // Replies of our own requests may have brought events along into Xlib's queue,
        // where the socket's notifier does not see them; a second without requests has
        // nothing to look for there.
        if (std::exchange(m_requested, false) && XEventsQueued(m_display, QueuedAlready) > 0)
            drain();
        const bool becameIdle = std::exchange(m_becameIdle, false);
        const bool reset = std::exchange(m_reset, false);
        if (!m_idleSince && becameIdle) {
            const double idle = counterSeconds();
            m_idleSince = m_steadySeconds() - idle;
            // Any input from now on brings the counter below what it holds now.
            arm(m_resetAlarm, std::max<qint64>(qint64(idle * 1000) - 1, 0),
                XSyncNegativeComparison);
        }
        if (!m_idleSince)
            return 0.0;
        if (reset) {
            m_idleSince.reset();
            arm(m_idleAlarm, qint64(m_thresholdSeconds * 1000), XSyncPositiveComparison);
            return counterSeconds(); // the break ended at this last input
        }
        return std::max(m_steadySeconds() - *m_idleSince, 0.0);
    }

private:
    X11SyncIdleTime(Display *display, int eventBase, XSyncCounter counter, double threshold,
        SteadySeconds steadySeconds)
        : m_display(display)
        , m_eventBase(eventBase)
        , m_counter(counter)
        , m_thresholdSeconds(threshold)
        , m_steadySeconds(std::move(steadySeconds))
    {
        m_idleAlarm = create(qint64(threshold * 1000), XSyncPositiveComparison);
        // Waits, unarmed, until the user goes idle: no counter falls below zero.
        m_resetAlarm = create(0, XSyncNegativeComparison);
        XFlush(m_display);
        QObject::connect(
            &m_readable, &QSocketNotifier::activated, &m_readable, [this] { drain(); });
    }

    // Reads what the server sent and notes the alarms among it.
    void drain()
    {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != m_eventBase + XSyncAlarmNotify)
                continue;
            const auto &alarm = reinterpret_cast<const XSyncAlarmNotifyEvent &>(event);
            m_becameIdle |= alarm.alarm == m_idleAlarm;
            m_reset |= alarm.alarm == m_resetAlarm;
        }
    }

    static XSyncValue value(qint64 milliseconds)
    {
        XSyncValue result;
        XSyncIntsToValue(&result, unsigned(milliseconds & 0xffffffff), int(milliseconds >> 32));
        return result;
    }

    XSyncAlarmAttributes attributes(qint64 milliseconds, XSyncTestType test) const
    {
        XSyncAlarmAttributes attributes {};
        attributes.trigger.counter = m_counter;
        attributes.trigger.value_type = XSyncAbsolute;
        attributes.trigger.wait_value = value(milliseconds);
        attributes.trigger.test_type = test;
        attributes.delta = value(0);
        attributes.events = True;
        return attributes;
    }

    static constexpr unsigned long kAlarmFields = XSyncCACounter | XSyncCAValueType | XSyncCAValue
        | XSyncCATestType | XSyncCADelta | XSyncCAEvents;

    XSyncAlarm create(qint64 milliseconds, XSyncTestType test)
    {
        XSyncAlarmAttributes fields = attributes(milliseconds, test);
        return XSyncCreateAlarm(m_display, kAlarmFields, &fields);
    }

    // A changed alarm is active again, whatever it was.
    void arm(XSyncAlarm alarm, qint64 milliseconds, XSyncTestType test)
    {
        XSyncAlarmAttributes fields = attributes(milliseconds, test);
        XSyncChangeAlarm(m_display, alarm, kAlarmFields, &fields);
        XFlush(m_display);
        m_requested = true;
    }

    double counterSeconds()
    {
        XSyncValue current;
        m_requested = true;
        if (!XSyncQueryCounter(m_display, m_counter, &current))
            return 0.0;
        const qint64 ms = (qint64(XSyncValueHigh32(current)) << 32) | XSyncValueLow32(current);
        return ms > 0 ? double(ms) / 1000.0 : 0.0;
    }

    Display *m_display;
    int m_eventBase;
    XSyncCounter m_counter;
    double m_thresholdSeconds;
    XSyncAlarm m_idleAlarm = None;
    XSyncAlarm m_resetAlarm = None;
    SteadySeconds m_steadySeconds;
    std::optional<double> m_idleSince; // on m_steadySeconds
    bool m_becameIdle = false;
    bool m_reset = false;
    bool m_requested = true; // since Xlib's queue was last looked at
    QSocketNotifier m_readable { ConnectionNumber(m_display), QSocketNotifier::Read };
};

// A session-bus service that answers with milliseconds. The call is asynchronous so a
// slow or stuck service never blocks the tick: each reading returns the latest answer
// and asks again.
class DBusIdleTime final : public IdleTime
{
public:
    DBusIdleTime(QString service, QString path, QString interface, QString method)
        : m_service(std::move(service))
        , m_path(std::move(path))
        , m_interface(std::move(interface))
        , m_method(std::move(method))
    {
    }

    double idleSeconds() override
    {
        if (!m_pending) {
            m_pending = true;
            const QDBusMessage call
                = QDBusMessage::createMethodCall(m_service, m_path, m_interface, m_method);
            auto *watcher = new QDBusPendingCallWatcher(
                QDBusConnection::sessionBus().asyncCall(call, kTimeoutMs), &m_context);
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_context,
                [this](QDBusPendingCallWatcher *finished) {
                    m_pending = false;
                    const QDBusMessage reply = finished->reply();
                    finished->deleteLater();
                    bool ok = false;
                    const qulonglong ms = reply.type() == QDBusMessage::ReplyMessage
                        ? reply.arguments().value(0).toULongLong(&ok)
                        : 0;
                    m_seconds = ok ? static_cast<double>(ms) / 1000.0 : 0.0;
                });
        }
        return m_seconds;
    }

private:
    static constexpr int kTimeoutMs = 2000;
    QObject m_context;
    QString m_service, m_path, m_interface, m_method;
    bool m_pending = false;
    double m_seconds = 0.0;
};

bool hasSessionService(const QString &name)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(name);
}

std::unique_ptr<IdleTime> x11IdleTime()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    if (auto alarms
        = X11SyncIdleTime::create(display, kSyncThresholdSeconds, systemSteadySeconds()))
        return alarms;
    int event = 0, error = 0;
    if (!XScreenSaverQueryExtension(display, &event, &error)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<X11IdleTime>(display);
}

std::unique_ptr<IdleTime> mutterIdleTime()
{
    const QString service = QStringLiteral("org.gnome.Mutter.IdleMonitor");
    if (!hasSessionService(service))
        return nullptr;
    return std::make_unique<DBusIdleTime>(service,
        QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), service,
        QStringLiteral("GetIdletime"));
}

std::unique_ptr<IdleTime> screenSaverIdleTime()
{
    const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
    if (!hasSessionService(service))
        return nullptr;
    return std::make_unique<DBusIdleTime>(
        service, QStringLiteral("/ScreenSaver"), service, QStringLiteral("GetSessionIdleTime"));
}

bool isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

std::unique_ptr<IdleTime> createX11IdleAlarms(double thresholdSeconds, SteadySeconds steadySeconds)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    auto source = X11SyncIdleTime::create(display, thresholdSeconds, std::move(steadySeconds));
    if (!source)
        XCloseDisplay(display);
    return source;
}

std::unique_ptr<IdleTime> createSystemIdleTime()
{
    // Under Wayland the X server only sees input sent to X clients, so the
    // compositor's own counter comes first there.
    if (isWaylandSession()) {
        if (auto source = mutterIdleTime())
            return source;
        if (auto source = screenSaverIdleTime())
            return source;
    }
    if (auto source = x11IdleTime())
        return source;
    if (auto source = screenSaverIdleTime())
        return source;
    return std::make_unique<NoIdleTime>();
}
