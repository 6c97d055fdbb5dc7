// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include "platform/idle_time.h"

// The reading of this desktop: the Mutter idle monitor on GNOME Wayland, the
// ScreenSaver service on KDE, the XScreenSaver extension on X11, else always 0.
std::unique_ptr<IdleTime> createSystemIdleTime();

// Seconds on a clock that never jumps; the idle time counts on by it between the alarms.
using SteadySeconds = std::function<double()>;

// The X server's idle counter through alarms at `thresholdSeconds` (a minute in the
// application): none without a display or the counter. Readings under the threshold
// are 0.
std::unique_ptr<IdleTime> createX11IdleAlarms(double thresholdSeconds, SteadySeconds steadySeconds);
