// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/window_pinning.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace WindowPinning
{

void pinToAllWorkspaces(QWidget *window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    const auto id = static_cast<Window>(window->winId());

    const Atom desktop = XInternAtom(display, "_NET_WM_DESKTOP", False);
    const long everyDesktop = 0xFFFFFFFF;
    XChangeProperty(display, id, desktop, XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(&everyDesktop), 1);

    // Keep what is already requested (Qt merges its own states into this property).
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    std::vector<Atom> states;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(
            display, id, state, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &data)
        != Success)
        return; // the window is already gone
    if (data) {
        if (type == XA_ATOM && format == 32) {
            const auto *atoms = reinterpret_cast<const Atom *>(data);
            states.assign(atoms, atoms + count);
        }
        XFree(data);
    }
    // A panel that comes and goes on its own is no task: it stays out of the taskbar's
    // list and the pager.
    for (const char *name : { "_NET_WM_STATE_STICKY", "_NET_WM_STATE_ABOVE",
             "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" }) {
        const Atom atom = XInternAtom(display, name, False);
        if (std::find(states.begin(), states.end(), atom) == states.end())
            states.push_back(atom);
    }
    XChangeProperty(display, id, state, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char *>(states.data()), int(states.size()));
    XFlush(display);
}

} // namespace WindowPinning
