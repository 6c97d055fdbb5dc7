// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The internal battery's charge (0...100 %) and whether the computer runs on it.
struct PowerReading {
    qint64 percent = 0;
    bool onBattery = false;

    bool operator==(const PowerReading &) const = default;
};
