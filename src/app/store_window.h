/*
 * Declares `StoreWindow`, the main window's `WindowStore` built over a reference to the one
 * `Store` and a shared clock. Its overrides forward to the store. Only `clockNow`,
 * `previewFocusCompletion` and `wellbeingCount` do work of their own. The counts cache is
 * `mutable` because `wellbeingCount` is const, and it is tied to the document revision and zone it
 * was computed from.
 */
#pragma once

#include <QHash>
#include <QPair>
#include <QString>

#include <memory>

#include "app/window_store.h"

// Only named here. The `.cpp` includes the store and the clock, which it needs in full.
class Clock;
class Store;

// The main window's view of the one real store.
class StoreWindow final : public WindowStore
{
    Q_OBJECT
public:
    // `clock` is the store's own clock.
    StoreWindow(Store &store, std::shared_ptr<Clock> clock, QObject *parent = nullptr);

    const SavedState &data() const override;
    std::uint64_t dataRevision() const override;
    Instant now() const override;
    Page page() const override;
    void setPage(Page page) override;
    // Returned by value, a copy of the store's current sentence.
    std::optional<QString> error() const override;
    void clearError() override;
    QString status() const override;
    QString focusText() const override;
    AppLanguage language() const override;
    const Calendar &calendar() const override;
    // The clock's time at the call, which may run ahead of `now`.
    Instant clockNow() const override;
    void setLanguage(AppLanguage language) override;
    void finishOnboarding() override;
    void startFocus(qint64 minutes) override;
    void stopFocus() override;
    void previewFocusCompletion() override;
    void pauseReminders(std::optional<Instant> until, bool presenting) override;
    void resumeReminders() override;
    SuperpowerSetting powerSetting(const QString &id) const override;
    void setPowerSetting(const QString &id, const SuperpowerSetting &setting) override;
    void previewPower(const SuperpowerDefinition &definition) override;
    void setName(const QString &name) override;
    void setCompanionEnabled(bool on) override;
    void setAnimateCharacter(bool on) override;
    void setAudioMode(const QString &mode) override;
    void setSound(bool on) override;
    void setNotificationSound(const QString &name) override;
    void setSoundVolume(double volume) override;
    void setQuietEnabled(bool on) override;
    void setQuietStart(int hour) override;
    void setQuietEnd(int hour) override;
    void previewAudio() override;
    // Puts `sentence` in the store's error banner, replacing any earlier one.
    void showError(const QString &sentence) override;

    void previewVisit(const Moment &visit) override;
    void previewReminder(const Reminder &reminder) override;
    void saveReminder(const Reminder &reminder) override;
    bool deleteReminder(const QUuid &id) override;
    bool setReminderEnabled(const QUuid &id, bool enabled) override;
    bool completePriority(const QUuid &id) override;
    bool saveJournalEntry(Instant day, const QString &text) override;
    bool deleteJournalEntry(const QUuid &id) override;
    bool togglePriorityCompletion(const QUuid &id) override;
    void saveDayPriorities(Instant day, const QList<DailyPriority> &handed,
        const QList<DailyPriority> &saved) override;
    void logWellbeing(const QList<WellbeingKind> &kinds) override;
    // Reuses a count until the document or zone moves. Days whose span cannot be worked out are
    // computed on every call.
    int wellbeingCount(WellbeingKind kind, Instant day) const override;
    qint64 activityMinutes(const QList<IdleBreak> &breaks, Instant day,
        const std::optional<IdleBreak> &ongoing) const override;
    QString activityLabel(qint64 minutes) const override;
    std::optional<IdleBreak> ongoingIdleBreak() const override;

    // How many times a wellbeing count was worked out from the history rather than
    // reused: once per kind and day for each change of the document or time zone.
    int wellbeingComputations() const { return m_wellbeingComputations; }

private:
    // Not owned. The store must outlive this window view.
    Store &m_store;
    // Shared ownership, so the clock stays valid as long as this view does.
    std::shared_ptr<Clock> m_clock;
    // Counts by kind and day start, for the document revision and zone they came from.
    mutable std::uint64_t m_countsRevision = 0;
    // The calendar's zone id the cached counts were computed under. It starts empty, while the
    // cache is empty too.
    mutable QString m_countsZone;
    // Counts keyed by kind number and day start in seconds.
    mutable QHash<QPair<int, double>, int> m_counts;
    // Grows by one per computed count and is never reset.
    mutable int m_wellbeingComputations = 0;
};
