// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

#include "model/app_language.h"
#include "model/reminders/moment.h"
#include "model/reminders/reminder.h"
#include "model/reminders/reminder_category.h"
#include "model/reminders/visit_history.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

struct SavedState;

// What the Reminders page shows, derived from the document at every draw: which
// reminders are built in, today's visits and acknowledgements, the streak, what is still
// due today, each reminder's look and schedule line. Nothing here is cached or stored.
namespace RemindersRules
{

// The short weekday names, Sunday first (index = weekday - 1).
QString shortDayName(qint64 weekday);

// Built-in reminders (any `builtInID`, even an empty one), in document order.
QList<Reminder> defaults(const SavedState &data);
// The user's own reminders (no `builtInID`), in document order.
QList<Reminder> custom(const SavedState &data);
// Where in `data.reminders` the built-in reminders are (or the user's own), in document
// order: a group's rows read the document's own list, never a copy of thousands.
QList<qsizetype> positions(const SavedState &data, bool builtIn);

// Today's visits, newest first, leaving out focus completions.
QList<Moment> visits(const SavedState &data, Instant now, const Calendar &calendar);
// How many of `visits` were acknowledged.
int completed(const QList<Moment> &visits);
// Enabled reminders due later today (strictly after now), earliest first, ties in
// document order; the first `atMost` when given.
QList<Reminder> upcoming(const SavedState &data, Instant now, const Calendar &calendar,
    std::optional<qsizetype> atMost = std::nullopt);
// Days in a row, up to today (or up to yesterday while today has none yet), with at least
// one acknowledged visit, counted by delivery date; focus visits included.
int streak(const SavedState &data, Instant now, const Calendar &calendar);

// The fresh, unsaved reminder the page's new-reminder buttons hand to the editor.
Reminder newReminder(
    const QString &symbol, std::optional<ReminderCategory> category, Instant currentTime);

// A reminder's row icon, colour and subtitle.
struct Presentation {
    QString symbol;
    QColor color;
    QString detail;
};
Presentation presentation(const Reminder &reminder);
// The badge colour of a category (also the quick-add and presentation colour).
QColor categoryColor(ReminderCategory category);

// The one-line schedule of a row ("Every day · 1:00 PM", "Mon, Wed, Fri · 09:00",
// "Monthly on day 3 · 13:00", "Every 60 min").
QString scheduleText(
    const Reminder &reminder, Instant now, const Calendar &calendar, const QLocale &locale);

// What a row's "Preview" hands to the store: the reminder as a visit, in `language`.
// `response` is what the companion says for the reminder in that language.
Moment previewMoment(const Reminder &reminder, const QString &response, Instant currentTime);

// The count line of a group: "6 available" for the built-in group, "2 reminders" else.
QString groupCountText(qsizetype count, bool builtIn);

// Ring fraction: completed / visits, 0 without visits.
double completionFraction(int completed, qsizetype visits);

// The upcoming card's entries while it is collapsed.
inline constexpr qsizetype kCollapsedUpcoming = 4;
// The upcoming card's entries: the first 4 unless `showAll`.
QList<Reminder> shownUpcoming(const QList<Reminder> &upcoming, bool showAll);

} // namespace RemindersRules
