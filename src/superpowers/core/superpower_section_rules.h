// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

#include "model/character/emotion.h"
#include "model/superpowers/superpower_definition.h"
#include "model/superpowers/superpower_state.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// What the superpowers section and its portrait show, as plain values.
namespace SuperpowerSectionRules
{

inline constexpr int kWorkMinimum = 15;
inline constexpr int kWorkMaximum = 180;
inline constexpr int kWorkStep = 5;
// The portrait's animation timeline ticks at most this often.
inline constexpr int kPortraitIntervalMs = 125;

struct Caption {
    QString text;
    bool warning = false; // orange for the battery cue, the accent colour otherwise
};

// "10% · Connect your charger", "Time for a meal" or "Take a little break", by cue.
Caption caption(const QString &cue);
// annoyed, caring, sleepy or curious, by trigger; chosen apart from the caption.
Emotion portraitEmotion(const QString &trigger);
// "<character>, <title>, using your selected character".
QString portraitAccessibleName(const QString &characterName, const QString &title);
// The portrait moves when the preview plays and the user's animation preference (absent
// counts as on) allows it; Reduce Motion is applied by the portrait itself.
bool portraitAnimated(bool playing, std::optional<bool> animateCharacter);

// "After 50 minutes".
QString workStepperLabel(qint64 minutes);

// Today at the setting's hour and minute (second 0) in `calendar`, the next valid time
// when that time is skipped today; `now` when no such date can be made.
Instant mealTime(const SuperpowerSetting &setting, Instant now, const Calendar &calendar);
// The setting with a new meal time; the switch and the work minutes stay.
SuperpowerSetting withMealTime(const SuperpowerSetting &setting, int hour, int minute);
SuperpowerSetting withEnabled(const SuperpowerSetting &setting, bool enabled);
SuperpowerSetting withWorkMinutes(const SuperpowerSetting &setting, qint64 minutes);

// The id the section selects first: the first definition's, else empty.
QString firstSelection(const QList<SuperpowerDefinition> &definitions);

} // namespace SuperpowerSectionRules
