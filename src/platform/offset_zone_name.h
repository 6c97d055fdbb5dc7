// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>

// "UTC+01", "(GMT +01:00)", "GMT+0100", "UTC-05:00": Exchange and others name a fixed
// offset from UTC as a zone and send no VTIMEZONE for it.

// The offset such a name gives, in minutes east of UTC; none for any other name.
std::optional<int> offsetOfZoneName(const QByteArray &name);

// A VTIMEZONE that keeps the offset all year, named "UTC+hhmm".
QByteArray offsetZoneText(int minutesEast);
