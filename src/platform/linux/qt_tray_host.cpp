#include "platform/linux/qt_tray_host.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSystemTrayIcon>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <utility>

#include "model/diagnostics.h"

QtTrayHost::QtTrayHost(QObject *parent)
    : TrayHost(parent)
{
    // A StatusNotifier host: its watcher's name gets an owner, or a new one.
    if (const QDBusConnection bus = QDBusConnection::sessionBus(); bus.isConnected()) {
        m_watcher = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), bus,
            QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHost::changed);
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    m_display = display;
    const int screen = DefaultScreen(display);
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
    m_selection = XInternAtom(display, name.constData(), False);
    int errors = 0;
    if (!XFixesQueryExtension(display, &m_fixesEvents, &errors)) {
        m_fixesEvents = -1;
        return;
    }
    XFixesSelectSelectionInput(display, RootWindow(display, screen), m_selection,
        XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
            | XFixesSelectionClientCloseNotifyMask);
    XFlush(display);
    m_owner = XGetSelectionOwner(display, m_selection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

QtTrayHost::~QtTrayHost()
{
    if (m_fixesEvents >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool QtTrayHost::available() const
{
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    // Once a run, however often the shell asks.
    if (!available && !std::exchange(m_toldMissing, true))
        qCWarning(lcPlatform,
            "no tray host on this desktop yet: the tray icon shows when one starts, and "
            "launching Kelvo again brings the window back");
    return available;
}

bool QtTrayHost::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_fixesEvents < 0 || eventType != "xcb_generic_event_t" || !message)
        return false;
    // Every X event starts with its type; the top bit marks events sent by a client. The
    // compositor's selection reports the same kind of event: the owner read says whose.
    const auto type = static_cast<const std::uint8_t *>(message)[0] & 0x7f;
    if (type != m_fixesEvents + XFixesSelectionNotify)
        return false;
    const unsigned long owner = XGetSelectionOwner(static_cast<Display *>(m_display), m_selection);
    if (owner != m_owner) {
        m_owner = owner;
        emit changed();
    }
    return false;
}
