#pragma once

#include "model/instant.h"
#include "model/moment.h"

struct CharacterReaction;

// Visits made from the catalogue rather than from a reminder.
namespace MomentFactory
{

// The visit that previews a reaction: its title, emotion, id and voice, the preview key
// and no text yet (delivery renders it).
Moment characterPreview(const CharacterReaction &reaction, Instant now);

// The visit shown when a focus session ends.
Moment focusCompletion(Instant now);

} // namespace MomentFactory
