#include "platform/linux/x11_compositing.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>

X11Compositing::X11Compositing(QObject *parent)
    : Compositing(parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    m_display = display;
    const int screen = DefaultScreen(display);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    m_selection = XInternAtom(display, name.constData(), False);
    int errors = 0;
    if (XFixesQueryExtension(display, &m_fixesEvents, &errors)) {
        XFixesSelectSelectionInput(display, RootWindow(display, screen), m_selection,
            XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                | XFixesSelectionClientCloseNotifyMask);
        XFlush(display);
        QCoreApplication::instance()->installNativeEventFilter(this);
    } else {
        m_fixesEvents = -1;
    }
    readOwner();
}

X11Compositing::~X11Compositing()
{
    if (m_fixesEvents >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Compositing::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_fixesEvents < 0 || eventType != "xcb_generic_event_t" || !message)
        return false;
    // Every X event starts with its type; the top bit marks events sent by a client.
    const auto type = static_cast<const std::uint8_t *>(message)[0] & 0x7f;
    if (type == m_fixesEvents + XFixesSelectionNotify)
        readOwner();
    return false;
}

void X11Compositing::readOwner()
{
    auto *display = static_cast<Display *>(m_display);
    const bool active = XGetSelectionOwner(display, m_selection) != None;
    if (active == m_active)
        return;
    m_active = active;
    emit changed(active);
}
