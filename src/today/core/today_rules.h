// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "model/reminders/reminder.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// Rules behind the Today page, free of widgets so tests need no display.
namespace TodayRules
{

// "Good morning," below 12, "Good afternoon," below 17, else "Good evening,".
QString greeting(int hour);

// The name as stored, or "Friend" when it is blank.
QString displayName(const QString &name);

// Full weekday, day of month and full month name in the locale's own order
// ("Monday, 14 December"), through an ICU skeleton, in the calendar's zone.
QString dateLine(Instant instant, const Calendar &calendar, const QString &localeName);

// Two columns (priorities and focus at least 430 wide, progress and inspiration 360,
// 18 apart) only when they fit the content width.
inline constexpr int kWideLeftMinimum = 430;
inline constexpr int kRightColumn = 360;
inline constexpr int kColumnSpacing = 18;
bool fitsWide(int contentWidth);

// The three inspiration sentences, and the step to the next one.
QStringList inspirations();
int nextInspiration(int index);

// The wellbeing tile's status line for the built-in reminder `builtInID`: its schedule,
// "Paused" when it is off, "Set your rhythm" when there is none.
QString shortcutStatus(const QList<Reminder> &reminders, const QString &builtInID);

} // namespace TodayRules
