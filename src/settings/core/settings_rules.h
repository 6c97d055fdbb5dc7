// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "model/app_language.h"
#include "model/document/preferences.h"

// What the Settings page shows for the stored preferences. Free of any widget.
namespace SettingsRules
{

inline constexpr const char *kMalayalamVoice = "malayalam";
inline constexpr const char *kNotificationSounds = "notification";

// The language the picker shows: a stored language that cannot be chosen reads as
// English (and stays stored).
AppLanguage shownLanguage(const Preferences &preferences);

// "malayalam" while the Malayalam voice is heard, else "notification".
QString audioMode(const Preferences &preferences);
// The caption under the "Reminder audio" picker.
QString audioCaption(const Preferences &preferences);

// The notification sound the picker shows: the stored one when it is a system sound,
// else "Glass" (the stored value is left alone).
QString notificationSound(const Preferences &preferences);

// The volume label's whole percentage: 50 when unset, "33" for 0.333, "99" for 0.999.
int volumePercent(const Preferences &preferences);
QString volumeText(const Preferences &preferences);

// "07:00" for 7; the quiet-hour pickers list 0 to 23.
QString hourText(int hour);

} // namespace SettingsRules
