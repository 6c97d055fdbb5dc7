#include "platform/linux/system_idle_time.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QString>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace
{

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
