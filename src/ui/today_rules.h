#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/time/calendar.h"
#include "model/time/instant.h"

// Rules behind the Today and Focus pages, free of widgets so tests need no display.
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

// "%02d:00" of a length in minutes (25 → "25:00", 5 → "05:00").
QString focusLengthText(int minutes);

// Share of a running session already done: 1 − remaining / max(minutes × 60, 1), kept
// within 0…1 even when `focusMinutes` is 0, negative or damaged.
double focusProgress(qint64 remainingSeconds, qint64 focusMinutes);

// The three inspiration sentences, and the step to the next one.
QStringList inspirations();
int nextInspiration(int index);

// Row look of the i-th pending priority (cycles every three rows).
struct PriorityRowStyle {
    QString icon;
    QColor iconColor;
    QColor tint;
};
PriorityRowStyle priorityRowStyle(int index);

// Tint of a reminder by its built-in id: water blue, eyes orange, evening and sleepy
// purple, anything else (stretch, custom) the accent.
QColor reminderTint(const std::optional<QString> &builtInID);

// The chip lengths of the Today focus card and of the Focus page.
QList<int> todayFocusChips();
QList<int> focusPageChips();

} // namespace TodayRules
