// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

#include "model/character/character_reaction.h"
#include "model/reminders/reminder.h"
#include "model/reminders/schedule_kind.h"

// The reminder editor's rules over its working copy: validity, the time field, the
// repeat, interval and category pickers, the weekday buttons and the tidy-up on save.
// Each writer changes only the fields it names, and only when called for a real user
// change: opening and saving a reminder leaves every stored value as it was.
namespace EditorRules
{

// Sunday first; position i is weekday i + 1.
const QStringList &dayLetters();
const QStringList &dayNames();

// Whether the copy may not be saved: a blank title, or a daily/weekly rule with an
// explicitly empty day list.
bool invalid(const Reminder &reminder);

// The time the picker shows: `hour`:`minute` (13:00 when absent). A stored time outside
// the day (hour 25, minute 90, ...) is shown as the calendar would roll it over.
QTime time(const Reminder &reminder);
// The picker's write: hour, then minute. Nothing else changes.
void setTime(Reminder &reminder, QTime time);

// The header ("Custom reminder" for clock kinds, "Routine reminder" otherwise) and the
// closing note under the form.
QString headerTitle(const Reminder &reminder);
QString closingNote(const Reminder &reminder);

// The repeat picker: kinds in menu order, their titles, the kind shown for a copy (none
// when its kind is one this version does not know).
struct Choice {
    QString title;
    ScheduleKind kind;
};
const QList<Choice> &repeatChoices();
std::optional<ScheduleKind> repeatTag(const Reminder &reminder);
// Choosing a rule: stores the kind; weekly without any stored days starts with today's
// weekday (1 = Sunday ... 7 = Saturday). Nothing else changes.
void setRepeat(Reminder &reminder, ScheduleKind kind, int todayWeekday);

// The interval picker's choices for the current `minutes`: 30, 60, 120 and, when the
// value is none of them, the value itself ("Every 45 minutes").
struct IntervalChoice {
    QString title;
    qint64 minutes;
};
QList<IntervalChoice> intervalChoices(qint64 minutes);
QString intervalText(qint64 minutes); // "Every 45 minutes"
inline constexpr qint64 kIntervalMin = 1;
inline constexpr qint64 kIntervalMax = 720;

// The category picker: "" for none, else the raw value; writing a tag that names no
// category clears it.
QString categoryTag(const Reminder &reminder);
void setCategoryTag(Reminder &reminder, const QString &tag);

// Weekday buttons: the selected days, toggling one (sorted; removing the last leaves
// an empty list), "Every day" and "Weekdays".
bool daySelected(const Reminder &reminder, int weekday);
void toggleDay(Reminder &reminder, int weekday);
void selectEveryDay(Reminder &reminder);
void selectWeekdays(Reminder &reminder);

// The day-of-month stepper: the shown value (1 when absent) and its range.
qint64 monthDay(const Reminder &reminder);
inline constexpr qint64 kMonthDayMin = 1;
inline constexpr qint64 kMonthDayMax = 31;
QString monthDayText(qint64 day); // "Day of month: 3"

// The reaction the copy shows: by its id, else its built-in key, else its emotion.
const CharacterReaction &currentReaction(const Reminder &reminder);
// The reaction menu: one submenu per browsing category, in catalogue order.
struct ReactionGroup {
    QString category;
    QList<CharacterReaction> reactions;
};
QList<ReactionGroup> reactionMenu();
// A pick: the reaction's id and emotion, and no sound of the reminder's own.
void pickReaction(Reminder &reminder, const CharacterReaction &reaction);

// Save: the title trimmed and the sound id cleared; the message stays as typed.
Reminder prepareForSave(Reminder reminder);

} // namespace EditorRules

// The editor's working copy of one reminder. Every change goes through `update`, which
// publishes `changed`; the document is untouched until the presenter stores the result.
class EditorState : public QObject
{
    Q_OBJECT
public:
    explicit EditorState(const Reminder &reminder, QObject *parent = nullptr);

    const Reminder &reminder() const { return m_reminder; }

    // Applies `edit` to the copy and publishes the change.
    template <typename Edit> void update(Edit &&edit)
    {
        edit(m_reminder);
        emit changed();
    }

signals:
    void changed();

private:
    Reminder m_reminder;
};
