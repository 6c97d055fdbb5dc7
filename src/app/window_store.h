#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

#include "app/page.h"
#include "model/app_language.h"
#include "model/calendar.h"
#include "model/daily_priority.h"
#include "model/idle_break.h"
#include "model/instant.h"
#include "model/moment.h"
#include "model/reminder.h"
#include "model/saved_state.h"
#include "model/superpower_definition.h"
#include "model/superpower_state.h"
#include "model/wellbeing_kind.h"

// Everything a page or sheet of the main window reads from the one store and every
// change it asks of it: published values, named actions and the few rules read through
// the store. Pages never edit the document themselves. The application implements it
// over the real store (StoreWindow); view tests use a fake.
class WindowStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Published values.
    virtual const SavedState &data() const = 0;
    // Moves whenever the document changes (see Store::revision).
    virtual std::uint64_t dataRevision() const = 0;
    virtual Instant now() const = 0;
    virtual Page page() const = 0;
    virtual void setPage(Page page) = 0;
    virtual std::optional<QString> error() const = 0;
    virtual void clearError() = 0;

    // Derived values.
    virtual QString status() const = 0;
    virtual QString focusText() const = 0;
    virtual AppLanguage language() const = 0;
    virtual const Calendar &calendar() const = 0;
    // The clock's time at the moment of the call (not the last tick's `now`).
    virtual Instant clockNow() const = 0;

    // Actions.
    virtual void setLanguage(AppLanguage language) = 0;
    virtual void finishOnboarding() = 0;
    virtual void startFocus(qint64 minutes) = 0;
    virtual void stopFocus() = 0;
    // Shows the focus-complete visit as a preview with its sound; records nothing.
    virtual void previewFocusCompletion() = 0;
    virtual void pauseReminders(std::optional<Instant> until, bool presenting) = 0;
    virtual void resumeReminders() = 0;
    // The setting in force for a superpower (the default one when none is stored).
    virtual SuperpowerSetting powerSetting(const QString &id) const = 0;
    // Stores a whole setting and saves; the id "break" restarts the work count.
    virtual void setPowerSetting(const QString &id, const SuperpowerSetting &setting) = 0;
    // Shows the superpower's visit at the notch without sound; records nothing.
    virtual void previewPower(const SuperpowerDefinition &definition) = 0;

    // Shows `visit` at the notch as a preview with its sound, even with sounds off;
    // records, reschedules and saves nothing.
    virtual void previewVisit(const Moment &visit) = 0;
    // The visit `reminder` would bring, previewed the same way.
    virtual void previewReminder(const Reminder &reminder) = 0;

    // Reminders. Adds the reminder or replaces the one with its id, from now on.
    virtual void saveReminder(const Reminder &reminder) = 0;
    // These change nothing and return false when the document no longer holds `id`.
    virtual bool deleteReminder(const QUuid &id) = 0;
    // Switches it and moves its next firing on from now.
    virtual bool setReminderEnabled(const QUuid &id, bool enabled) = 0;

    // The day's priorities and check-ins.
    virtual bool completePriority(const QUuid &id) = 0;
    // The Calendar page's check button: stamps an open priority, clears a completed one.
    virtual bool togglePriorityCompletion(const QUuid &id) = 0;
    // The priorities editor's result for `day`, having been handed `handed`.
    virtual void saveDayPriorities(
        Instant day, const QList<DailyPriority> &handed, const QList<DailyPriority> &saved)
        = 0;
    virtual void logWellbeing(const QList<WellbeingKind> &kinds) = 0;

    // The journal, one entry per calendar day. Both clear `error` before writing and
    // return whether the write succeeded: a failed save keeps the change in memory, a
    // failed deletion puts the entry back.
    virtual bool saveJournalEntry(Instant day, const QString &text) = 0;
    virtual bool deleteJournalEntry(const QUuid &id) = 0;
    // The Settings page: each writes one preference and saves at once.
    virtual void setName(const QString &name) = 0;
    virtual void setCompanionEnabled(bool on) = 0;
    virtual void setAnimateCharacter(bool on) = 0;
    virtual void setAudioMode(const QString &mode) = 0;
    virtual void setSound(bool on) = 0;
    virtual void setNotificationSound(const QString &name) = 0;
    virtual void setSoundVolume(double volume) = 0;
    virtual void setQuietEnabled(bool on) = 0;
    virtual void setQuietStart(int hour) = 0;
    virtual void setQuietEnd(int hour) = 0;
    // Plays the water reminder's sound under the current choices, even with audio off.
    virtual void previewAudio() = 0;
    // Puts `sentence` in the main window's error banner.
    virtual void showError(const QString &sentence) = 0;

    // Rules read through the store.
    virtual int wellbeingCount(WellbeingKind kind, Instant day) const = 0;
    // Whole minutes of `day` covered by the breaks (and the one in progress).
    virtual qint64 activityMinutes(const QList<IdleBreak> &breaks, Instant day,
        const std::optional<IdleBreak> &ongoing) const = 0;
    virtual QString activityLabel(qint64 minutes) const = 0;
    // The idle span in progress once it has passed five minutes.
    virtual std::optional<IdleBreak> ongoingIdleBreak() const = 0;

signals:
    // Any published value changed (the tick's `now` included).
    void changed();
};
