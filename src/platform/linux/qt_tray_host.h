#pragma once

#include "platform/tray_host.h"

// Asks Qt whether the desktop runs a tray host.
class QtTrayHost : public TrayHost
{
public:
    bool available() const override;

private:
    mutable bool m_toldMissing = false;
};
