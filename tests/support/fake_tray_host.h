// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/tray_host.h"

class FakeTrayHost : public TrayHost
{
public:
    explicit FakeTrayHost(bool available)
        : m_available(available)
    {
    }
    bool available() const override { return m_available; }

    // A panel that starts (or restarts) with a tray, or stops.
    void setAvailable(bool available)
    {
        m_available = available;
        emit changed();
    }

private:
    bool m_available;
};
