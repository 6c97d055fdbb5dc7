// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>

#include <memory>

#include "platform/desktop_services/desktop_services.h"

// The desktop services module this build made (KELVO_DESKTOP_MODULE, set by
// tests/CMakeLists.txt), loaded as the program loads its own.
inline std::shared_ptr<DesktopServices> builtDesktopServices()
{
    return std::make_shared<DesktopServices>(QStringLiteral(KELVO_DESKTOP_MODULE));
}

// Whether this process has loaded the module.
inline bool desktopModuleMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("kelvo-desktop-services.so");
}
