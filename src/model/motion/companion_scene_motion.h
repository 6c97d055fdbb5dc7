// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

struct CharacterReaction;

// Which sprite sheet, and which frame of it, the waist-up companion shows at a moment.
struct CompanionScenePose {
    QString sheet;
    int columns = 4;
    int rows = 2;
    int frame = 0; // from 0, row by row
    bool flash = false; // the one frame of a focus burst that carries the flash effect
    bool alternate = false; // set by the view itself; the rules below never do

    bool operator==(const CompanionScenePose &) const = default;
};

namespace CompanionSceneMotion
{

inline constexpr int kSceneColumns = 4;
inline constexpr int kSceneRows = 2;
inline constexpr int kQuietColumns = 4;
inline constexpr int kQuietRows = 1;

// Name of the 4 × 1 sheet shown while the companion waits out a focus session.
QString focusQuietSheet();
// Name of a reaction's 4 × 2 scene sheet.
QString sceneSheet(const QString &reactionID);

// The pose of `reaction` `elapsed` seconds after the visit's animation started.
// `waiting` is set while the companion waits out a running focus session. Elapsed times
// that are negative, not finite or huge never fail: they show frame 0 or a frame of the
// loop.
CompanionScenePose pose(
    const CharacterReaction &reaction, bool waiting, double elapsed, bool animated);

// Seconds from `elapsed` until `pose` first shows something else, so a view can sleep
// until then; none when the pose stands still from `elapsed` on.
std::optional<double> nextChange(
    const CharacterReaction &reaction, bool waiting, double elapsed, bool animated);

} // namespace CompanionSceneMotion
