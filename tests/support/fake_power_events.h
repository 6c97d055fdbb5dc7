// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/power_events.h"

// For tests: emits on request.
class FakePowerEvents : public PowerEvents
{
    Q_OBJECT
public:
    using PowerEvents::PowerEvents;
    void sleep() { emit willSleep(); }
    void wake() { emit didWake(); }
    void powerOff() { emit willPowerOff(); }
};
