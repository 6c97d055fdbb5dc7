// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/core/settings_rules.h"

#include <cmath>

#include "model/character/reminder_sound_access.h"

namespace SettingsRules
{

AppLanguage shownLanguage(const Preferences &preferences)
{
    // An unset language is taken as English before `supported` decides what the picker shows.
    return supported(preferences.language.value_or(AppLanguage::english));
}

QString audioMode(const Preferences &preferences)
{
    return QString::fromLatin1(ReminderSoundAccess::usesMalayalamVoice(preferences)
            ? kMalayalamVoice
            : kNotificationSounds);
}

QString audioCaption(const Preferences &preferences)
{
    // The caption is chosen by the same `usesMalayalamVoice` test as `audioMode`, so the picker's
    // mode and its caption stay in step.
    return ReminderSoundAccess::usesMalayalamVoice(preferences)
        ? QStringLiteral("Default reminders use their matching Malayalam dialogue. Each reminder "
                         "uses the voice paired with its selected reaction.")
        : QStringLiteral("Use a notification tone for your reminders.");
}

QString notificationSound(const Preferences &preferences)
{
    const auto &names = ReminderSoundAccess::notificationNames();
    // An unset name, or one outside the notification names, falls back to "Glass" here without
    // touching the stored value.
    if (preferences.vixSoundName && names.contains(*preferences.vixSoundName))
        return *preferences.vixSoundName;
    return QStringLiteral("Glass");
}

// Floors instead of rounding: 0.999 gives 99.9, which floors to 99, so "100%" shows only for a
// volume of 1.
int volumePercent(const Preferences &preferences)
{
    // Truncated, but 0.29 (28.999… in binary) still reads 29%.
    return static_cast<int>(std::floor(preferences.volume() * 100 + 1e-9));
}

QString volumeText(const Preferences &preferences)
{
    return QString::number(volumePercent(preferences)) + QLatin1Char('%');
}

QString hourText(int hour)
{
    // Pads to two digits: 7 gives "07:00" and 23 gives "23:00"; the value is formatted as given,
    // without a range check.
    return QString::asprintf("%02d:00", hour);
}

} // namespace SettingsRules
