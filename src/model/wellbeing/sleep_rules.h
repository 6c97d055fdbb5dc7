// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "model/time/instant.h"
#include "model/wellbeing/idle_break.h"

struct SavedState;

// What the document records when the computer sleeps or powers off, and when it wakes.
namespace SleepRules
{

// Will sleep or power off at `now`: the break in progress (if any) joins the idle
// breaks, keeping the newest 500, and the sleep start becomes `now` (a power-off after
// a sleep moves it to the later time).
void suspend(SavedState &state, const std::optional<IdleBreak> &ongoing, Instant now);

// Did wake at `now`: a recorded sleep start becomes one sleep interval ending now
// (newest 500 kept) and is cleared. Returns whether anything was recorded, that is
// whether the document needs a save.
bool resume(SavedState &state, Instant now);

} // namespace SleepRules
