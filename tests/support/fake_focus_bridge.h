// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "app/do_not_disturb/focus_bridge.h"

// A Do Not Disturb bridge that records each switch.
class FakeFocusBridge final : public FocusBridge
{
public:
    void start(Instant until) override { starts.append(until); }
    void stop() override { ++stops; }

    QList<Instant> starts;
    int stops = 0;
};
