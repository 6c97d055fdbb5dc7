// SPDX-License-Identifier: GPL-3.0-or-later
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/do_not_disturb/focus_bridge.h"
#include "app/store/calendar_heads_up.h"
#include "app/store/store.h"
#include "model/document/document_edits.h"
#include "model/reminders/moment_factory.h"
#include "model/reminders/schedule.h"
#include "platform/clock.h"
#include "platform/idle_time.h"

namespace
{

constexpr double kDeliverySpacing = 60.0;
// The tick comes once a second but never on the dot: each reads the clock a little
// after its second began, by a varying amount. Two visits due a minute apart are seen
// by ticks up to one tick's lateness less than a minute apart, and that still counts
// as the minute.
constexpr double kTickLateness = 1.0;

} // namespace

void Store::tick()
{
    const bool zoneChanged = followZone();
    const Instant previous = m_now;
    setNow(m_clock->now());
    // At most a second of typing is lost to a crash, and the disk sees one write a second.
    writeJournalDrafts();
    retryFailedSave();
    if (!m_inFlight)
        m_documentFile.forgetQuiet();
    // The document standing in for one that cannot be read holds no one's reminders.
    if (m_data.onboardingComplete != true
        || m_documentFile.blocked() != DocumentFile::Blocked::none)
        return;

    bool changed = false;
    auto markChanged = [&] { changed = true; };
    // The clock was set back: times worked out before it may lie far beyond what could be
    // set from now.
    if (m_now < previous && pullInTimes())
        markChanged();
    if (zoneChanged && DocumentEdits::followZone(m_data, m_now, m_calendar))
        markChanged();
    // The tick's deliveries are saved together with everything else it changed, in one
    // write of the document, before any of them is shown or heard.
    QVarLengthArray<Announcement, 2> deliveries;
    auto stageDelivery = [&](const Moment &visit, const Reminder *source = nullptr) {
        deliveries.append(present(visit, source, Delivery::live));
    };

    // The idle time is read only in a second whose sample could open or close a break.
    if (!m_activitySuspended && m_idleBreakTracker.wantsSample(m_now)) {
        if (const auto finished = m_idleBreakTracker.sample(m_now, m_idle->idleSeconds())) {
            DocumentEdits::appendBreak(m_data.idleBreaks, *finished);
            markChanged();
        }
    }

    if (m_data.focusEnd && *m_data.focusEnd <= m_now) {
        m_focus->stop();
        m_data.focusEnd.reset();
        m_data.focusStarted.reset();
        if (m_data.completedFocus < std::numeric_limits<qint64>::max())
            ++m_data.completedFocus;
        markChanged();
        const Moment completion = MomentFactory::focusCompletion(m_clock->now());
        if (paused() || quiet())
            record(completion, Outcome::completedQuietly());
        else
            stageDelivery(completion);
    }

    if (m_data.pauseUntil && *m_data.pauseUntil <= m_now) {
        m_data.pauseUntil.reset();
        markChanged();
    }

    const qsizetype count = remindersMayBeDue() ? m_data.reminders.size() : 0;
    for (qsizetype i = 0; i < count && i < m_data.reminders.size(); ++i) {
        const Reminder &candidate = m_data.reminders.at(i);
        if (!candidate.enabled || candidate.nextFire > m_now)
            continue;
        const Reminder reminder = candidate;
        // Rescheduled from the reminder as it was; the visit is built from that copy.
        m_data.reminders[i].nextFire = Schedule::nextFire(reminder, m_now, m_calendar);
        markChanged();
        if (freeToDeliver())
            stageDelivery(MomentFactory::reminderVisit(reminder, m_clock->now()), &reminder);
    }

    // Whether the screen is free is asked only of something due: the quiet hours are a
    // calendar computation a quiet second does not need.
    const auto due = std::find_if(m_data.snoozes.cbegin(), m_data.snoozes.cend(),
        [&](const Snooze &snooze) { return snooze.due <= m_now; });
    if (due != m_data.snoozes.cend() && freeToDeliver()) {
        const Moment visit = MomentFactory::snoozeReturn(due->moment, m_clock->now());
        m_data.snoozes.erase(due);
        markChanged();
        stageDelivery(visit);
    }

    // Meeting heads-ups wait for a free screen but not for the spacing.
    const bool canDeliver = !paused() && !quiet() && !m_active;
    if (auto headsUp = m_meetings->tick(m_now, canDeliver, language(), m_calendar))
        stageDelivery(*headsUp);

    if (changed)
        commit();
    else if (!deliveries.isEmpty())
        save();
    for (const Announcement &delivery : deliveries)
        announce(delivery);
    reportFocusChange();
}

bool Store::remindersMayBeDue()
{
    const auto minute = qint64(std::floor(m_now.seconds / 60));
    if (!m_dueScan || m_dueScan->revision != m_revision || m_dueScan->minute != minute) {
        std::optional<Instant> earliest;
        for (const Reminder &reminder : std::as_const(m_data.reminders)) {
            if (!reminder.enabled)
                continue;
            // A time that compares with nothing is due at every look, as the tick has it.
            if (std::isnan(reminder.nextFire.seconds)) {
                earliest = reminder.nextFire;
                break;
            }
            if (!earliest || reminder.nextFire < *earliest)
                earliest = reminder.nextFire;
        }
        m_dueScan = DueScan { m_revision, minute, earliest };
    }
    return m_dueScan->earliest && !(*m_dueScan->earliest > m_now);
}

bool Store::freeToDeliver() const
{
    if (paused() || quiet() || m_active)
        return false;
    // A previous delivery later than now means the wall clock was set back: that
    // delivery no longer holds the next one up.
    return m_lastDelivery > m_now || m_now - m_lastDelivery > kDeliverySpacing - kTickLateness;
}

bool Store::pullInTimes()
{
    const std::optional<Instant> focusEnd = m_data.focusEnd;
    if (!DocumentEdits::pullInTimes(m_data, m_now, m_calendar))
        return false;
    // Do Not Disturb was switched on until the old end.
    if (m_data.focusEnd != focusEnd)
        m_focus->start(*m_data.focusEnd);
    return true;
}

void Store::reportFocusChange()
{
    // The panel follows a session and the pause; it is told when either changes.
    const FocusShown shown { m_data.focusEnd.has_value(), paused() };
    if (m_focusShown == shown)
        return;
    m_focusShown = shown;
    emit focusShownChanged();
}
