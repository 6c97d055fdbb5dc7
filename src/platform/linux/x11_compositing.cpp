// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_compositing.h"

#include "platform/linux/x11_selection_watch.h"

// Keeps m_active true off X11; on X11 it starts from whether the compositor selection has an
// owner, and emits changed only when a later owner report flips that state.
X11Compositing::X11Compositing(QObject *parent)
    : Compositing(parent)
{
    auto *watch = new X11SelectionWatch("_NET_WM_CM_S", this);
    if (!watch->onX11())
        return;
    m_active = watch->owner() != 0;
    connect(watch, &X11SelectionWatch::ownerChanged, this, [this](unsigned long owner) {
        const bool active = owner != 0;
        if (active == m_active)
            return;
        m_active = active;
        emit changed(active);
    });
}
