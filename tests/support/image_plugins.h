// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>

// Whether any of Qt's image format plugins is loaded in this process. Each test runs in a
// process of its own under ctest; a test that finds one loaded before it starts (run
// together with others) cannot tell what it loads itself.
inline bool imageFormatPluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}
