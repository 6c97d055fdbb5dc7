/*
 * Holds the store's actions that change the document: pausing, focus, reminders, language,
 * onboarding, wellbeing check-ins, superpower settings, daily priorities, and going to sleep or
 * waking. Nearly every action edits `m_data`, calls `publishData` so readers see the new revision,
 * then saves. The pausing actions also end the visit on screen through `dismiss`, which itself
 * stamps the outcome and saves. The `bool` actions return false without publishing or saving when
 * the model edit reports nothing matched.
 */
#include "app/store.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

#include "app/focus_bridge.h"
#include "app/sleep_rules.h"
#include "model/daily_planning.h"
#include "model/document_edits.h"
#include "model/schedule.h"
#include "model/spoken_text.h"
#include "platform/clock.h"

namespace
{

// The pause length that `togglePause` adds to the clock's current time.
constexpr double kPauseLength = 3600.0;

} // namespace

void Store::togglePause()
{
    // Unpausing also ends presenting mode, and nothing on screen is dismissed.
    if (paused()) {
        m_data.presenting = false;
        m_data.pauseUntil.reset();
        publishData();
        save();
        return;
    }
    // The pause runs from the clock's time at the call, not from the last tick. It is published
    // before `dismiss`, so the ended visit's save already holds the pause.
    m_data.pauseUntil = m_clock->now() + kPauseLength;
    m_data.presenting = false;
    publishData();
    dismiss(Outcome::dismissed());
    save();
}

void Store::pauseReminders(std::optional<Instant> until, bool presenting)
{
    // `until` may be empty, and `presenting` is stored as given. The visit on screen ends as
    // dismissed either way.
    m_data.presenting = presenting;
    m_data.pauseUntil = until;
    publishData();
    dismiss(Outcome::dismissed());
    save();
}

void Store::resumeReminders()
{
    m_data.presenting = false;
    m_data.pauseUntil.reset();
    publishData();
    save();
}

void Store::startFocus(qint64 minutes)
{
    // `focusStarted` takes the last tick's time, while `focusEnd` is worked out from the clock's
    // current time.
    m_data.focusMinutes = minutes;
    m_data.focusStarted = m_now;
    m_data.focusEnd = Schedule::next(m_clock->now(), minutes);
    // The focus service is started with the end time before the change is published and reported.
    m_focus->start(*m_data.focusEnd);
    publishData();
    save();
    reportFocusChange();
}

void Store::stopFocus()
{
    // `focusMinutes` is kept, so the last chosen length stays after stopping.
    m_focus->stop();
    m_data.focusEnd.reset();
    m_data.focusStarted.reset();
    publishData();
    save();
    reportFocusChange();
}

void Store::upsert(const Reminder &reminder)
{
    Reminder copy = reminder;
    // The next firing is worked out from the last tick's time for both new and replaced reminders.
    copy.nextFire = Schedule::nextFire(copy, m_now, m_calendar);
    const auto existing = std::find_if(m_data.reminders.begin(), m_data.reminders.end(),
        [&](const Reminder &candidate) { return candidate.id == reminder.id; });
    // Reminders are matched by id. An unknown id is appended at the end of the list.
    if (existing != m_data.reminders.end())
        *existing = copy;
    else
        m_data.reminders.append(copy);
    publishData();
    save();
}

void Store::setLanguage(AppLanguage language)
{
    m_data.preferences.language = supported(language);
    publishData();
    // The visit on screen is spoken again in the new language and put back through `setActive`,
    // after the document is published.
    if (m_active) {
        Moment visit = *m_active;
        visit.message = SpokenText::response(visit, language);
        setActive(visit);
    }
    save();
}

void Store::finishOnboarding()
{
    m_data.onboardingComplete = true;
    // Each reminder's next firing is recomputed from the clock's current time, whether or not it
    // already had one.
    for (Reminder &reminder : m_data.reminders)
        reminder.nextFire = Schedule::nextFire(reminder, m_clock->now(), m_calendar);
    publishData();
    save();
}

void Store::logWellbeing(const QList<WellbeingKind> &kinds, std::optional<QUuid> idleBreakID)
{
    // A check-in tied to an idle break counts only once per break. If the breaks are missing, the
    // id is unknown, or the break was already reviewed, nothing is logged.
    if (idleBreakID) {
        if (!m_data.idleBreaks)
            return;
        auto found = std::find_if(m_data.idleBreaks->begin(), m_data.idleBreaks->end(),
            [&](const IdleBreak &entry) { return entry.id == *idleBreakID; });
        if (found == m_data.idleBreaks->end() || found->reviewed)
            return;
        found->reviewed = true;
    }
    QList<WellbeingCheckIn> checkIns
        = m_data.wellbeingCheckIns.value_or(QList<WellbeingCheckIn> {});
    QSet<WellbeingKind> seen;
    // Duplicates within one call are logged once. For example, water, water, mood gives two
    // check-ins. Kinds logged by earlier calls are not checked.
    for (WellbeingKind kind : kinds) {
        if (seen.contains(kind))
            continue;
        seen.insert(kind);
        checkIns.append(WellbeingCheckIn { QUuid::createUuid(), m_now, kind, idleBreakID });
    }
    m_data.wellbeingCheckIns = std::move(checkIns);
    publishData();
    save();
}

SuperpowerSetting Store::powerSetting(const QString &id) const
{
    // With no superpower state stored yet, the setting comes from a default-built state.
    return m_data.superpowers.value_or(SuperpowerState {}).setting(id);
}

void Store::setPowerSetting(const QString &id, const SuperpowerSetting &setting)
{
    SuperpowerState state = m_data.superpowers.value_or(SuperpowerState {});
    state.settings.insert(id, setting);
    m_data.superpowers = std::move(state);
    // Changing the `"break"` power restarts the power engine's work count.
    if (id == QLatin1String("break"))
        m_powerEngine.resetWork();
    publishData();
    save();
}

bool Store::removeReminder(const QUuid &id)
{
    // A false result means the edit changed nothing, so nothing is published or saved.
    if (!DocumentEdits::removeReminder(m_data, id))
        return false;
    publishData();
    save();
    return true;
}

bool Store::setReminderEnabled(const QUuid &id, bool enabled)
{
    if (!DocumentEdits::setReminderEnabled(m_data, id, enabled, m_now, m_calendar))
        return false;
    publishData();
    save();
    return true;
}

bool Store::completePriority(const QUuid &id)
{
    if (!DocumentEdits::completePriority(m_data, id, m_now))
        return false;
    publishData();
    save();
    return true;
}

bool Store::togglePriorityCompletion(const QUuid &id)
{
    if (!m_data.dailyPriorities)
        return false;
    // Only the first priority with this id is flipped. A completed one is cleared, and an open one
    // is stamped with the clock's current time.
    for (DailyPriority &priority : *m_data.dailyPriorities) {
        if (priority.id == id) {
            priority.completedAt
                = priority.completedAt ? std::nullopt : std::optional<Instant>(m_clock->now());
            publishData();
            save();
            return true;
        }
    }
    return false;
}

void Store::saveDayPriorities(
    Instant day, const QList<DailyPriority> &handed, const QList<DailyPriority> &saved)
{
    // An absent list is treated as empty before `DailyPlanning::replaceDay` swaps in the day's
    // priorities.
    m_data.dailyPriorities = DailyPlanning::replaceDay(
        m_data.dailyPriorities.value_or(QList<DailyPriority> {}), day, handed, saved, m_calendar);
    publishData();
    save();
}

void Store::suspendActivity()
{
    m_activitySuspended = true;
    m_powerEngine.resetWork();
    const Instant now = m_clock->now();
    // The ongoing idle break must be read before the tracker is reset below, since the reset loses
    // it.
    SleepRules::suspend(m_data, m_idleBreakTracker.ongoing(now), now);
    m_idleBreakTracker = IdleBreakTracker();
    publishData();
    // Saved before this returns: the sleep inhibitor is released only afterwards.
    save();
}

void Store::resumeActivity()
{
    // The document is published and saved only when `SleepRules::resume` reports a change. The
    // engine's work count is reset either way.
    if (SleepRules::resume(m_data, m_clock->now())) {
        publishData();
        save();
    }
    m_activitySuspended = false;
    m_powerEngine.resetWork();
}
