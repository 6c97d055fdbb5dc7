// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/core/superpower_section_rules.h"

#include "model/count_text.h"
#include "model/outside_text.h"
#include "model/saturating.h"

using namespace Qt::Literals::StringLiterals;

namespace SuperpowerSectionRules
{

Caption caption(const QString &cue)
{
    // Only the "battery" cue sets warning, and any cue not listed gets the break caption.
    if (cue == "battery"_L1)
        return { u"10% · Connect your charger"_s, true };
    if (cue == "food"_L1)
        return { u"Time for a meal"_s, false };
    return { u"Take a little break"_s, false };
}

// This tests trigger strings, which are a separate set from the cue strings that caption tests; a
// trigger not listed here gives curious.
Emotion portraitEmotion(const QString &trigger)
{
    if (trigger == "battery"_L1)
        return Emotion::annoyed;
    if (trigger == "meal"_L1)
        return Emotion::caring;
    if (trigger == "work"_L1)
        return Emotion::sleepy;
    return Emotion::curious;
}

QString portraitAccessibleName(const QString &characterName, const QString &title)
{
    return OutsideText::title(characterName) + u", "_s + OutsideText::title(title)
        + u", using your selected character"_s;
}

bool portraitAnimated(bool playing, std::optional<bool> animateCharacter)
{
    // An absent preference counts as true, and playing false always gives false.
    return playing && animateCharacter.value_or(true);
}

QString workStepperLabel(qint64 minutes)
{
    return u"After "_s + CountText::count(minutes, u"minute"_s, u"minutes"_s);
}

Instant mealTime(const SuperpowerSetting &setting, Instant now, const Calendar &calendar)
{
    // Without calendar fields for now, there is no date to build on, so now is returned.
    const std::optional<Calendar::Components> today = calendar.components(now);
    if (!today)
        return now;
    // Calendar::date checks the fields and resolves skipped and repeated times.
    const std::optional<Instant> time = calendar.date(today->year, today->month, today->day,
        Saturating::toInt(setting.hour), Saturating::toInt(setting.minute), 0);
    // If the calendar cannot make the date, the result falls back to now.
    return time.value_or(now);
}

SuperpowerSetting withMealTime(const SuperpowerSetting &setting, int hour, int minute)
{
    // The setting is copied, so the caller's value is left unchanged and only the named fields
    // differ.
    SuperpowerSetting changed = setting;
    changed.hour = hour;
    changed.minute = minute;
    return changed;
}

SuperpowerSetting withEnabled(const SuperpowerSetting &setting, bool enabled)
{
    SuperpowerSetting changed = setting;
    changed.enabled = enabled;
    return changed;
}

SuperpowerSetting withWorkMinutes(const SuperpowerSetting &setting, qint64 minutes)
{
    SuperpowerSetting changed = setting;
    changed.workMinutes = minutes;
    return changed;
}

QString firstSelection(const QList<SuperpowerDefinition> &definitions)
{
    // An empty list gives a null QString.
    return definitions.isEmpty() ? QString() : definitions.first().id;
}

} // namespace SuperpowerSectionRules
