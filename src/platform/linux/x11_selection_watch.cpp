// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_selection_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>

// Interns the selection named by the prefix plus the default screen's number, asks XFixes to
// report its owner changes on that screen's root window, and reads the first owner. Qt then passes
// native events through nativeEventFilter, which rereads the owner on any XFixes selection event
// and emits ownerChanged only when it differs; it never consumes an event.
X11SelectionWatch::X11SelectionWatch(const QByteArray &prefix, QObject *parent)
    : QObject(parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    m_display = display;
    const int screen = DefaultScreen(display);
    const QByteArray name = prefix + QByteArray::number(screen);
    m_selection = XInternAtom(display, name.constData(), False);
    int errors = 0;
    if (XFixesQueryExtension(display, &m_fixesEvents, &errors)) {
        XFixesSelectSelectionInput(display, RootWindow(display, screen), m_selection,
            XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                | XFixesSelectionClientCloseNotifyMask);
        XFlush(display);
        QCoreApplication::instance()->installNativeEventFilter(this);
    } else {
        // Marks that no filter was installed, so the filter ignores every event and the destructor
        // removes nothing; the owner is still read once below.
        m_fixesEvents = -1;
    }
    m_owner = XGetSelectionOwner(display, m_selection);
}

X11SelectionWatch::~X11SelectionWatch()
{
    // Removes the filter only when one was installed, and only while an application object still
    // exists to hold it.
    if (m_fixesEvents >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11SelectionWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_fixesEvents < 0 || eventType != "xcb_generic_event_t" || !message)
        return false;
    // Every X event starts with its type; the top bit marks events sent by a client. Every
    // watched selection reports the same kind of event: the owner read says whether ours
    // changed.
    const auto type = static_cast<const std::uint8_t *>(message)[0] & 0x7f;
    if (type != m_fixesEvents + XFixesSelectionNotify)
        return false;
    const unsigned long owner = XGetSelectionOwner(static_cast<Display *>(m_display), m_selection);
    if (owner != m_owner) {
        m_owner = owner;
        emit ownerChanged(owner);
    }
    return false;
}
