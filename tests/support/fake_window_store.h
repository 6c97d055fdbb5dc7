/*
 * A single in-memory store for view tests. The test edits the public fields directly and calls
 * `publish()` or `tickTo()` to emit `changed`, while each action a view asks for appends its name
 * to `calls` and then changes `state` much as the store would. `publish()` raises `revision`, so a
 * view can tell a new document from a new tick. Writing actions go through `saved()` or
 * `editPreferences()`, which also count `saves`, and `failJournalWrites` makes journal writes
 * fail.
 */
#pragma once

#include <QDateTime>
#include <QStringList>

#include "app/window_store.h"
#include "model/daily_planning.h"
#include "model/document_edits.h"
#include "support/test_page_services.h"
#include "model/journal_entries.h"
#include "model/schedule.h"

// Appends Z so the text is read as UTC whatever the machine's zone, then converts the whole
// seconds since the epoch to an Instant.
inline Instant utcInstant(const char *iso)
{
    return Instant::fromUnixSeconds(
        double(QDateTime::fromString(QString::fromLatin1(iso) + QLatin1Char('Z'), Qt::ISODate)
                   .toSecsSinceEpoch()));
}

// A store for view tests: holds the published values and records the actions.
class FakeWindowStore final : public WindowStore
{
public:
    // The zone must name a calendar `Calendar::forTimeZone` can build, since its result is
    // dereferenced unchecked; the store starts onboarded with the tick and the clock at the same
    // instant.
    explicit FakeWindowStore(const char *zone = "UTC")
        : m_calendar(*Calendar::forTimeZone(QString::fromLatin1(zone)))
    {
        state.onboardingComplete = true;
        nowValue = utcInstant("2026-06-01T09:30:00");
        clock = nowValue;
    }

    SavedState state;
    // The tick's time: reminder schedules, wellbeing check-ins and journal days are taken from it.
    Instant nowValue;
    // The live clock, kept apart from the tick: focus ends and priority completions are stamped
    // from it, so a test can move one without the other.
    Instant clock;
    Page pageValue = Page::today;
    std::optional<QString> errorValue;
    AppLanguage languageValue = AppLanguage::english;
    QStringList calls;
    // The last arguments to `pauseReminders`, kept apart from `state` so a test can check exactly
    // what was asked.
    std::optional<Instant> pausedUntil;
    bool pausedPresenting = false;
    // Counts only writes through `saved()`, `editPreferences()` or `setPowerSetting`; page, error,
    // language, onboarding and focus changes publish without counting.
    int saves = 0;

    // After editing `state` directly: the document counts as changed.
    void publish()
    {
        ++revision;
        emit changed();
    }
    // A new time only, as the store's tick with nothing else changed.
    void tickTo(Instant instant)
    {
        nowValue = instant;
        emit changed();
    }

    // Raised by every `publish`, page, error and language changes included, but not by `tickTo`.
    std::uint64_t revision = 0;
    const SavedState &data() const override { return state; }
    std::uint64_t dataRevision() const override { return revision; }
    Instant now() const override { return nowValue; }
    Page page() const override { return pageValue; }
    // Publishes even when the page is unchanged, so every call raises `revision`.
    void setPage(Page page) override
    {
        pageValue = page;
        publish();
    }
    std::optional<QString> error() const override { return errorValue; }
    void clearError() override
    {
        errorValue.reset();
        publish();
    }
    QString status() const override { return QStringLiteral("Ready when you need a nudge"); }
    QString focusText() const override
    {
        // The remaining seconds as minutes and seconds: 125 left gives "02:05".
        const qint64 r = Schedule::remaining(state.focusEnd, nowValue);
        return QString::asprintf("%02lld:%02lld", r / 60, r % 60);
    }
    AppLanguage language() const override { return languageValue; }
    const Calendar &calendar() const override { return m_calendar; }
    // The system's zone changed, as the store sees it on its next tick.
    void setZone(const char *zone)
    {
        m_calendar = *Calendar::forTimeZone(QString::fromLatin1(zone));
    }
    Instant clockNow() const override { return clock; }
    void setLanguage(AppLanguage language) override
    {
        calls << QStringLiteral("setLanguage");
        languageValue = language;
        publish();
    }
    void finishOnboarding() override
    {
        calls << QStringLiteral("finishOnboarding");
        state.onboardingComplete = true;
        publish();
    }
    void startFocus(qint64 minutes) override
    {
        calls << QStringLiteral("startFocus %1").arg(minutes);
        state.focusMinutes = minutes;
        // Zero or negative minutes still give a one-minute focus: startFocus(0) ends 60 s after
        // `clock`, while `focusMinutes` keeps the number as asked.
        state.focusEnd = clock + double(std::max<qint64>(minutes, 1)) * 60;
        publish();
    }
    void stopFocus() override
    {
        calls << QStringLiteral("stopFocus");
        state.focusEnd.reset();
        publish();
    }
    void previewFocusCompletion() override { calls << QStringLiteral("previewFocusCompletion"); }
    void pauseReminders(std::optional<Instant> until, bool presenting) override
    {
        calls << QStringLiteral("pause");
        pausedUntil = until;
        pausedPresenting = presenting;
        // The pause is written into the document as well, so views reading `data()` see it.
        state.presenting = presenting;
        state.pauseUntil = until;
        publish();
    }
    void resumeReminders() override
    {
        calls << QStringLiteral("resume");
        state.presenting = false;
        state.pauseUntil.reset();
        publish();
    }
    SuperpowerSetting powerSetting(const QString &id) const override
    {
        // With no superpowers saved, an empty state answers for the id.
        return state.superpowers.value_or(SuperpowerState {}).setting(id);
    }
    void setPowerSetting(const QString &id, const SuperpowerSetting &setting) override
    {
        calls << QStringLiteral("setPowerSetting ") + id;
        // `superpowers` is optional, so the whole state is copied, changed and written back.
        SuperpowerState powers = state.superpowers.value_or(SuperpowerState {});
        powers.settings.insert(id, setting);
        state.superpowers = powers;
        ++saves;
        publish();
    }
    void previewPower(const SuperpowerDefinition &definition) override
    {
        calls << QStringLiteral("previewPower ") + definition.id;
    }
    void setName(const QString &name) override
    {
        editPreferences([&](Preferences &p) { p.name = name; });
    }
    void setCompanionEnabled(bool on) override
    {
        editPreferences([&](Preferences &p) { p.companionEnabled = on; });
    }
    void setAnimateCharacter(bool on) override
    {
        editPreferences([&](Preferences &p) { p.animateCharacter = on; });
    }
    void setAudioMode(const QString &mode) override
    {
        editPreferences([&](Preferences &p) { p.audioMode = mode; });
    }
    void setSound(bool on) override
    {
        editPreferences([&](Preferences &p) { p.sound = on; });
    }
    void setNotificationSound(const QString &name) override
    {
        editPreferences([&](Preferences &p) { p.vixSoundName = name; });
    }
    void setSoundVolume(double volume) override
    {
        editPreferences([&](Preferences &p) { p.soundVolume = volume; });
    }
    void setQuietEnabled(bool on) override
    {
        editPreferences([&](Preferences &p) { p.quietEnabled = on; });
    }
    void setQuietStart(int hour) override
    {
        editPreferences([&](Preferences &p) { p.quietStart = hour; });
    }
    void setQuietEnd(int hour) override
    {
        editPreferences([&](Preferences &p) { p.quietEnd = hour; });
    }
    void previewAudio() override { calls << QStringLiteral("previewAudio"); }
    void showError(const QString &sentence) override
    {
        errorValue = sentence;
        publish();
    }
    // Shared by the preference setters: edits in place, counts a save and publishes, recording
    // nothing in `calls`.
    void editPreferences(const std::function<void(Preferences &)> &edit)
    {
        edit(state.preferences);
        ++saves;
        publish();
    }

    int wellbeingCount(WellbeingKind kind, Instant day) const override
    {
        int count = 0;
        for (const auto &c : state.wellbeingCheckIns.value_or(QList<WellbeingCheckIn> {}))
            count += c.kind == kind && m_calendar.isSameDay(c.date, day) ? 1 : 0;
        return count;
    }
    qint64 activityMinutes(
        const QList<IdleBreak> &breaks, Instant, const std::optional<IdleBreak> &) const override
    {
        // The instant and the ongoing break are ignored; each break adds its whole minutes,
        // truncated on its own, so breaks of 90 s and 150 s give 1 + 2 = 3.
        qint64 total = 0;
        for (const auto &b : breaks)
            total += qint64((b.ended - b.started) / 60);
        return total;
    }
    QString activityLabel(qint64 minutes) const override
    {
        // Under an hour shows minutes only, 45 giving "45m"; from an hour on, 125 gives "2h 5m".
        return minutes < 60 ? QString::number(minutes) + QLatin1Char('m')
                            : QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
    }
    std::optional<IdleBreak> ongoingIdleBreak() const override { return std::nullopt; }

    void previewVisit(const Moment &visit) override
    {
        calls << QStringLiteral("previewVisit");
        previewed.append(visit);
    }
    void previewReminder(const Reminder &reminder) override
    {
        calls << QStringLiteral("previewReminder");
        // A reminder preview is recorded as a visit carrying only the reminder's title.
        Moment visit;
        visit.title = reminder.title;
        previewed.append(visit);
    }
    void saveReminder(const Reminder &reminder) override
    {
        calls << QStringLiteral("saveReminder");
        Reminder copy = reminder;
        // The stored copy's next fire is always recomputed from the tick time in the fake's
        // calendar.
        copy.nextFire = Schedule::nextFire(copy, nowValue, m_calendar);
        // A reminder with the same id is replaced where it stands, keeping the list's order;
        // otherwise it is appended.
        auto found = std::find_if(state.reminders.begin(), state.reminders.end(),
            [&](const Reminder &r) { return r.id == reminder.id; });
        if (found != state.reminders.end())
            *found = copy;
        else
            state.reminders.append(copy);
        saved();
    }
    bool deleteReminder(const QUuid &id) override
    {
        calls << QStringLiteral("deleteReminder");
        // A save is counted only when the removal reports a change; otherwise false returns with
        // nothing published.
        return DocumentEdits::removeReminder(state, id) && saved();
    }
    bool setReminderEnabled(const QUuid &id, bool enabled) override
    {
        calls << QStringLiteral("setReminderEnabled");
        return DocumentEdits::setReminderEnabled(state, id, enabled, nowValue, m_calendar)
            && saved();
    }
    bool completePriority(const QUuid &id) override
    {
        calls << QStringLiteral("completePriority");
        return DocumentEdits::completePriority(state, id, nowValue) && saved();
    }
    bool togglePriorityCompletion(const QUuid &id) override
    {
        calls << QStringLiteral("togglePriorityCompletion");
        // With no priorities list there is nothing to toggle: false, nothing published.
        if (!state.dailyPriorities)
            return false;
        for (DailyPriority &priority : *state.dailyPriorities) {
            if (priority.id == id) {
                // A completed priority becomes open again; an open one is stamped with `clock`.
                priority.completedAt
                    = priority.completedAt ? std::nullopt : std::optional<Instant>(clock);
                return saved();
            }
        }
        return false;
    }
    void saveDayPriorities(
        Instant day, const QList<DailyPriority> &handed, const QList<DailyPriority> &kept) override
    {
        calls << QStringLiteral("saveDayPriorities");
        // The given day's priorities are replaced through DailyPlanning in the fake's calendar,
        // other days kept.
        state.dailyPriorities = DailyPlanning::replaceDay(
            state.dailyPriorities.value_or(QList<DailyPriority> {}), day, handed, kept, m_calendar);
        saved();
    }
    void logWellbeing(const QList<WellbeingKind> &kinds) override
    {
        calls << QStringLiteral("logWellbeing");
        auto list = state.wellbeingCheckIns.value_or(QList<WellbeingCheckIn> {});
        for (WellbeingKind kind : kinds)
            list.append(WellbeingCheckIn { QUuid::createUuid(), nowValue, kind, std::nullopt });
        state.wellbeingCheckIns = list;
        saved();
    }

    bool saveJournalEntry(Instant day, const QString &text) override
    {
        calls << QStringLiteral("saveJournalEntry");
        state.journalEntries = JournalEntries::saving(
            state.journalEntries.value_or(QList<JournalEntry> {}), day, text, m_calendar);
        // The banner is cleared before the save publishes; on failure it is set afterwards with no
        // further publish, and the entry stays in `state`.
        errorValue.reset();
        saved();
        if (failJournalWrites)
            errorValue = QStringLiteral("Changes couldn’t be saved: the disk is full.");
        return !failJournalWrites;
    }
    bool deleteJournalEntry(const QUuid &id) override
    {
        calls << QStringLiteral("deleteJournalEntry");
        // The list before removal is kept so a failed write can put it back and publish again,
        // raising `revision` a second time.
        const auto kept = state.journalEntries;
        if (kept)
            state.journalEntries = JournalEntries::removing(*kept, id);
        errorValue.reset();
        saved();
        if (!failJournalWrites)
            return true;
        state.journalEntries = kept;
        errorValue = QStringLiteral("Changes couldn’t be saved: the disk is full.");
        publish();
        return false;
    }

    // Journal writes fail the way the store's do.
    bool failJournalWrites = false;
    QList<Moment> previewed;
    TestPageServices testServices;
    // Refers into `testServices`, which is declared just before it and so is built first.
    const PageServices &services = testServices.services;

private:
    // Counts a write and publishes; it returns true so actions can chain it after an edit that
    // succeeded with `&&`.
    bool saved()
    {
        ++saves;
        publish();
        return true;
    }

    // Built from the constructor's zone and replaced by `setZone` without publishing, so views see
    // it on the next change.
    Calendar m_calendar;
};
