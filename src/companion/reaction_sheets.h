#pragma once

#include <QString>

#include <optional>

// The reaction catalogue as far as the sprite-sheet cutter needs it.
namespace ReactionSheets
{

// The key-frame sheet of the reaction with this id; none when the catalogue has no such
// reaction.
std::optional<QString> keyframeSheet(const QString &reactionId);

} // namespace ReactionSheets
