// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/reminders/moment.h"

struct CharacterReaction;

// A visit as the store delivered it: the record it wrote (its reaction id and emotion
// those of the resolved reaction, its message the spoken text) and the reaction itself,
// resolved once by the store, for the panel to size and show.
struct Visit : Moment {
    // An entry of the reaction catalogue, which lives for the run; never null.
    const CharacterReaction *reaction = nullptr;
};
