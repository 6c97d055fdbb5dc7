// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/reminders/moment.h"
#include "model/time/instant.h"

struct CharacterReaction;
struct Reminder;

// The visits the engine and the previews build: from a reminder, a snooze, the catalogue.
namespace MomentFactory
{

// The visit of `reminder` at `now`: its own text until delivery speaks it.
Moment reminderVisit(const Reminder &reminder, Instant now);

// A snoozed visit coming back at `now`: the same visit under a new id.
Moment snoozeReturn(const Moment &snoozed, Instant now);

// The visit that previews a reaction: its title, emotion, id and voice, the preview key
// and no text yet (delivery renders it).
Moment characterPreview(const CharacterReaction &reaction, Instant now);

// The visit shown when a focus session ends.
Moment focusCompletion(Instant now);

} // namespace MomentFactory
