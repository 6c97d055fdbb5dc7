// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/store/user_settings.h"

#include "model/character/reminder_sound_access.h"
#include "model/document/preferences.h"

void UserSettings::setName(const QString &name)
{
    // Each setter writes one field through `editPreferences`, which runs the edit at once. That is
    // why capturing the argument by reference in the lambda holds.
    editPreferences([&](Preferences &preferences) { preferences.name = name; });
}

void UserSettings::setCompanionEnabled(bool on)
{
    editPreferences([&](Preferences &preferences) { preferences.companionEnabled = on; });
}

void UserSettings::setAnimateCharacter(bool on)
{
    editPreferences([&](Preferences &preferences) { preferences.animateCharacter = on; });
}

void UserSettings::setAudioMode(const QString &mode)
{
    // Only these two modes are accepted. Any other string returns without publishing or saving.
    if (mode != QLatin1String("malayalam") && mode != QLatin1String("notification"))
        return;
    editPreferences(
        [&](Preferences &preferences) { ReminderSoundAccess::pickAudioMode(preferences, mode); });
}

void UserSettings::setSound(bool on)
{
    editPreferences([&](Preferences &preferences) { preferences.sound = on; });
}

void UserSettings::setNotificationSound(const QString &name)
{
    // A name missing from the sound list leaves the preference and the document untouched.
    if (!ReminderSoundAccess::notificationNames().contains(name))
        return;
    editPreferences([&](Preferences &preferences) { preferences.vixSoundName = name; });
}

void UserSettings::setSoundVolume(double volume)
{
    // `Preferences::isVolume` decides the accepted range. Anything it rejects is dropped silently.
    if (!Preferences::isVolume(volume))
        return;
    editPreferences([&](Preferences &preferences) { preferences.soundVolume = volume; });
}

void UserSettings::setQuietEnabled(bool on)
{
    editPreferences([&](Preferences &preferences) { preferences.quietEnabled = on; });
}

void UserSettings::setQuietStart(int hour)
{
    // The hour must be 0 to 23, so 24 is ignored. Start and end are checked separately, never
    // against each other.
    if (hour < 0 || hour > 23)
        return;
    editPreferences([&](Preferences &preferences) { preferences.quietStart = hour; });
}

void UserSettings::setQuietEnd(int hour)
{
    if (hour < 0 || hour > 23)
        return;
    editPreferences([&](Preferences &preferences) { preferences.quietEnd = hour; });
}
