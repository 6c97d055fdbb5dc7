// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

// Seconds since the last input event of any kind in the login session. A source that
// cannot tell reports 0, so an unknown reading never looks like a break.
class IdleTime
{
public:
    virtual ~IdleTime() = default;
    virtual double idleSeconds() = 0;
};
