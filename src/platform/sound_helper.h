// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What Kelvo and its sound helper agree on. Kelvo runs
//     kelvo-sound --volume V -- FILE [STAND_IN]
// which plays FILE (a bundled resource path ":/..." or a file) at volume V (0...1), or
// STAND_IN when FILE cannot be decoded, and exits when the sound ends. Plain C++, so the
// helper needs nothing of Kelvo's libraries.
namespace SoundHelper
{

inline constexpr const char *kProgram = "kelvo-sound";
inline constexpr const char *kVolumeOption = "--volume";
inline constexpr const char *kEndOfOptions = "--";

// The helper's exit status.
enum Status : int {
    Played = 0,
    // Neither file exists or decodes: nothing was heard.
    Undecodable = 2,
    // No sound device answered: nothing was heard.
    NoOutput = 3,
    // The sound did not end in time and was cut off.
    Stalled = 4,
    Usage = 64,
};

} // namespace SoundHelper
