// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/time/instant.h"

// Switches the desktop's Do Not Disturb on for a focus session and off again. Both
// calls return at once; the work runs later in the bridge's own order, and nothing is
// reported back to the caller. A focus session runs on its own timer either way.
class FocusBridge
{
public:
    virtual ~FocusBridge() = default;
    // On until the given instant.
    virtual void start(Instant until) = 0;
    // Off, if this bridge switched it on.
    virtual void stop() = 0;
};

// For a store without a bridge (tests, tools): sessions simply run.
class NullFocusBridge final : public FocusBridge
{
public:
    void start(Instant) override { }
    void stop() override { }
};
