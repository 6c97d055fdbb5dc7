// SPDX-License-Identifier: GPL-3.0-or-later
#include <QUuid>

#include "app/do_not_disturb/focus_bridge.h"
#include "app/store/store.h"
#include "model/character/spoken_text.h"
#include "model/document/document_edits.h"
#include "model/document/document_reads.h"
#include "model/reminders/pauses.h"
#include "model/reminders/schedule.h"
#include "model/wellbeing/sleep_rules.h"
#include "platform/clock.h"

// Pausing runs for an hour from the clock's own reading, not from the last tick's `m_now`.
void Store::togglePause()
{
    if (paused())
        resumeReminders();
    else
        pauseReminders(Pauses::forAnHour(m_clock->now()), false);
}

void Store::pauseReminders(std::optional<Instant> until, bool presenting)
{
    // The document is published before the dismissal and saved after it, so whatever the dismissal
    // changes goes out in the same write.
    DocumentEdits::pauseReminders(m_data, until, presenting);
    publishData();
    dismiss(Outcome::dismissed());
    save();
    // The panel is told only when the pair of session-running and paused differs from what it last
    // heard.
    reportFocusChange();
}

void Store::resumeReminders()
{
    DocumentEdits::resumeReminders(m_data);
    commit();
    reportFocusChange();
}

void Store::startFocus(qint64 minutes)
{
    DocumentEdits::startFocus(m_data, minutes, m_now, m_clock->now());
    // This dereferences `focusEnd` unchecked; it relies on the edit above having just set it.
    m_focus->start(*m_data.focusEnd);
    commit();
    reportFocusChange();
}

void Store::stopFocus()
{
    // Do Not Disturb is switched off before the document forgets the session's end.
    m_focus->stop();
    DocumentEdits::stopFocus(m_data);
    commit();
    reportFocusChange();
}

void Store::saveReminder(const Reminder &reminder)
{
    DocumentEdits::saveReminder(m_data, reminder, m_now, m_calendar);
    commit();
}

void Store::setLanguage(AppLanguage language)
{
    DocumentEdits::setLanguage(m_data, language);
    // A visit on screen is spoken again in the new language, so it does not stay in the old one
    // until dismissed.
    if (m_active) {
        Visit visit = *m_active;
        visit.message = SpokenText::response(visit, language);
        setActive(visit);
    }
    commit();
}

void Store::finishOnboarding()
{
    DocumentEdits::finishOnboarding(m_data, m_clock->now(), m_calendar);
    commit();
}

void Store::logWellbeing(const QList<WellbeingKind> &kinds)
{
    logWellbeing(kinds, std::nullopt);
}

void Store::logWellbeing(const QList<WellbeingKind> &kinds, std::optional<QUuid> idleBreakID)
{
    // A false answer from the edit means the document is unchanged, so nothing is published or
    // written.
    if (!DocumentEdits::logWellbeing(m_data, kinds, idleBreakID, m_now))
        return;
    commit();
}

int Store::wellbeingCount(WellbeingKind kind, Instant day) const
{
    // The revision lets the counts reuse a result for a document they have already counted.
    return m_wellbeingCounts.count(kind, day, m_data, m_revision, m_calendar);
}

std::optional<IdleBreak> Store::ongoingIdleBreak() const
{
    return m_idleBreakTracker.ongoing(m_now);
}

SuperpowerSetting Store::powerSetting(const QString &id) const
{
    return DocumentReads::powerSetting(m_data, id);
}

void Store::setPowerSetting(const QString &id, const SuperpowerSetting &setting)
{
    DocumentEdits::setPowerSetting(m_data, id, setting);
    // Changing the break superpower's setting restarts its tally of work time.
    if (id == QLatin1String("break"))
        m_powerEngine.resetWork();
    commit();
}

bool Store::deleteReminder(const QUuid &id)
{
    // These boolean actions pass the edit's false straight to the caller and save only on true.
    if (!DocumentEdits::deleteReminder(m_data, id))
        return false;
    commit();
    return true;
}

bool Store::setReminderEnabled(const QUuid &id, bool enabled)
{
    if (!DocumentEdits::setReminderEnabled(m_data, id, enabled, m_now, m_calendar))
        return false;
    commit();
    return true;
}

bool Store::completePriority(const QUuid &id)
{
    if (!DocumentEdits::completePriority(m_data, id, m_now))
        return false;
    commit();
    return true;
}

bool Store::togglePriorityCompletion(const QUuid &id)
{
    if (!DocumentEdits::togglePriorityCompletion(m_data, id, m_clock->now()))
        return false;
    commit();
    return true;
}

void Store::saveDayPriorities(
    Instant day, const QList<DailyPriority> &handed, const QList<DailyPriority> &saved)
{
    DocumentEdits::saveDayPriorities(m_data, day, handed, saved, m_calendar);
    commit();
}

void Store::suspendActivity()
{
    // The flag keeps the tick from sampling idle time while asleep; the ongoing break is handed to
    // `SleepRules`, then the tracker starts empty.
    m_activitySuspended = true;
    m_powerEngine.resetWork();
    const Instant now = m_clock->now();
    SleepRules::suspend(m_data, m_idleBreakTracker.ongoing(now), now);
    m_idleBreakTracker = IdleBreakTracker();
    // Written before this returns, whatever the document's size: the sleep inhibitor is
    // released only afterwards, and a battery that dies in the sleep must not cost the
    // changes. A failure is on the banner and tried again on the tick after the wake.
    publishData();
    (void)saveNow();
}

void Store::resumeActivity()
{
    // Only a change made by `SleepRules` is committed, and only after that are the flag and the
    // work tally reset.
    if (SleepRules::resume(m_data, m_clock->now()))
        commit();
    m_activitySuspended = false;
    m_powerEngine.resetWork();
}
