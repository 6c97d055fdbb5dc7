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

private:
    bool m_available;
};
