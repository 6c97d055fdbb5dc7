// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/compositing.h"

class X11SelectionWatch;

// On X11 a compositing manager owns the selection "_NET_WM_CM_S<screen>", so the answer
// follows a compositor that starts or stops. Elsewhere (Wayland, offscreen) composition
// is taken as running.
class X11Compositing : public Compositing
{
    Q_OBJECT

public:
    explicit X11Compositing(QObject *parent = nullptr);

    bool active() const override { return m_active; }

private:
    bool m_active = true;
};
