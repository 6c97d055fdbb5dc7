// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/document/background_save.h"
#include "app/document/document_file.h"
#include "app/pages/page.h"
#include "app/store/day_plan.h"
#include "app/store/focus_control.h"
#include "app/store/journal_book.h"
#include "app/store/page_store.h"
#include "app/store/power_settings.h"
#include "app/store/reminder_book.h"
#include "app/store/shell_store.h"
#include "app/store/store_view.h"
#include "app/store/user_settings.h"
#include "app/store/visit_preview.h"
#include "app/wellbeing/wellbeing_counts.h"
#include "model/app_language.h"
#include "model/document/saved_state.h"
#include "model/planning/daily_priority.h"
#include "model/reminders/moment.h"
#include "model/reminders/reminder.h"
#include "model/reminders/visit.h"
#include "model/superpowers/superpower_engine.h"
#include "model/superpowers/superpower_state.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "model/wellbeing/idle_break_tracker.h"
#include "model/wellbeing/wellbeing_kind.h"
#include "platform/durable_file.h"

class AudioPlayer;
class CalendarHeadsUp;
class Clock;
class FocusBridge;
class ZoneSource;
class IdleTime;
class ReminderAudio;
class StatePreload;

// The one owner of the user's state and the reminder engine. Loads the document once,
// writes it back whole after every change, and runs the one-second tick. Every page,
// the notch panel and the shell read it and call its actions; everything runs on the
// main thread. Pages reach it through the doors of `PageStore`, the shell and its panel
// through `ShellStore`; it is each of them.
class Store final : public ShellStore,
                    public ReminderBook,
                    public DayPlan,
                    public JournalBook,
                    public UserSettings,
                    public PowerSettings,
                    public FocusControl,
                    public VisitPreview
{
    Q_OBJECT

public:
    // What the store is given: the clock and the zone always; missing others fall back to
    // an idle reading of 0, no sound, no calendar heads-up, no Focus bridge.
    struct Services {
        Services(std::shared_ptr<Clock> clock, std::shared_ptr<ZoneSource> zone)
            : clock(std::move(clock))
            , zone(std::move(zone))
        {
        }
        std::shared_ptr<Clock> clock;
        std::shared_ptr<ZoneSource> zone; // followed at every tick
        std::shared_ptr<IdleTime> idle;
        std::shared_ptr<AudioPlayer> audio;
        CalendarHeadsUp *meetings = nullptr; // not owned; lives for the run
        FocusBridge *focus = nullptr; // not owned; lives for the run
        bool startTimer = true; // tests drive tick() by hand
        // The document already being read; used when it is the store's own file.
        std::shared_ptr<StatePreload> preload;
        // How a save syncs the document's folder; empty: the system's.
        DurableFile::FolderSync folderSync;
        // Called as each saved file is about to go into place (tests write there then).
        std::function<void()> beforeReplace;
        // Tests: save as on a file system that cannot exchange two files.
        bool withoutExchange = false;
        // A document at least this large on disk is saved on a thread of its own, the
        // window going on meanwhile; a smaller one at once (tests: 0, every one).
        qint64 savesInBackgroundFrom = qint64(2) << 20;
    };

    // `fileLocation`: the document, which the composition root decides.
    Store(Services services, const QString &fileLocation, QObject *parent = nullptr);
    ~Store() override;

    // Every door of the pages, this store.
    PageStore pageStore() { return { *this, *this, *this, *this, *this, *this, *this, *this }; }

    // Published state.
    const SavedState &data() const override { return m_data; }
    std::uint64_t dataRevision() const override { return m_revision; }
    void setData(SavedState data);
    Instant now() const override { return m_now; }
    void setNow(Instant now);
    Instant clockNow() const override;
    Page page() const override { return m_page; }
    void setPage(Page page) override;
    const std::optional<QString> &error() const override { return m_error; }
    void setError(std::optional<QString> error) override;
    bool saveFailed() const override { return m_saveRetry.pending(); }
    void retrySave() override;
    const std::optional<Visit> &active() const override { return m_active; }
    bool previewing() const override { return m_previewing; }

    // Bookkeeping of the run (never saved).
    Instant lastDelivery() const { return m_lastDelivery; }
    void setActivitySuspended(bool suspended) { m_activitySuspended = suspended; }
    const QString &file() const override { return m_file; }
    // The calendar of the schedule rules: the zone source's, followed when it changes
    // during the run.
    const Calendar &calendar() const override { return m_calendar; }

    void save() override;
    Result<void> saveNow() override;
    Result<void> saveBeforeQuitting() override;
    // A save runs on the save thread (a large document's); its outcome comes later.
    bool saving() const { return m_inFlight.has_value(); }
    void reportSettingsWrite(const Result<void> &written) override;
    // The reminder engine, once a second.
    void tick();

    // Visits. A live one is recorded, saved and heard as the preferences say; a preview
    // is only shown, with its sound when asked.
    enum class Delivery { live, preview, previewWithSound };
    void deliver(const Moment &moment, Delivery delivery = Delivery::live);
    void dismiss(const QString &outcome = Outcome::dismissed()) override;
    void snooze() override;
    void previewCompanion(const Moment &visit) override;

    void previewVisit(const Moment &visit) override;

    // The journal (`JournalBook`).
    QList<JournalEntry> journalEntries() const override;
    Result<void> saveJournalEntry(Instant day, const QString &text) override;
    Result<void> deleteJournalEntry(const QUuid &id) override;
    QMap<Instant, QString> journalDrafts() const override { return m_journalDrafts; }
    void keepJournalDrafts(const QMap<Instant, QString> &drafts) override;
    // Where the journal's unsaved texts are kept: beside the document.
    static QString journalDraftsFile(const QString &document)
    {
        return DocumentFile::draftsPath(document);
    }

    // Pause and focus (`FocusControl`); each saves.
    void togglePause() override;
    void pauseReminders(std::optional<Instant> until, bool presenting = false) override;
    void resumeReminders() override;
    void startFocus(qint64 minutes) override;
    void stopFocus() override;
    void previewFocusCompletion() override;

    // Reminders (`ReminderBook`).
    void saveReminder(const Reminder &reminder) override;
    bool deleteReminder(const QUuid &id) override;
    bool setReminderEnabled(const QUuid &id, bool enabled) override;
    void previewReminder(const Reminder &reminder) override;

    // The day's plan (`DayPlan`).
    bool completePriority(const QUuid &id) override;
    bool togglePriorityCompletion(const QUuid &id) override;
    void saveDayPriorities(Instant day, const QList<DailyPriority> &handed,
        const QList<DailyPriority> &saved) override;
    void logWellbeing(const QList<WellbeingKind> &kinds) override;
    // Check-ins that answer the idle break with `idleBreakID` (see
    // `DocumentEdits::logWellbeing`).
    void logWellbeing(const QList<WellbeingKind> &kinds, std::optional<QUuid> idleBreakID);
    int wellbeingCount(WellbeingKind kind, Instant day) const override;
    // How many wellbeing counts were worked out rather than reused.
    int wellbeingComputations() const { return m_wellbeingCounts.computations(); }
    std::optional<IdleBreak> ongoingIdleBreak() const override;

    void suspendActivity() override;
    void resumeActivity() override;
    // Preferences (`UserSettings`: its setters write through `editPreferences`).
    AppLanguage language() const override;
    void setLanguage(AppLanguage language) override;
    void finishOnboarding() override;
    Result<void> previewAudio() override;

    // Superpowers (`PowerSettings`).
    SuperpowerSetting powerSetting(const QString &id) const override;
    void setPowerSetting(const QString &id, const SuperpowerSetting &setting) override;
    Moment powerMoment(const QString &id, const QString &title, const QString &message,
        const QString &trigger) const;
    void previewPower(
        const QString &id, const QString &title, const QString &message, const QString &trigger);
    void previewPower(const SuperpowerDefinition &definition) override;
    // Any superpower definition with `id`, `title`, `message` and `trigger` texts.
    template <class Definition> Moment powerMoment(const Definition &definition) const
    {
        return powerMoment(definition.id, definition.title, definition.message, definition.trigger);
    }

    // Derived values.
    std::optional<Reminder> nextReminder() const;
    qint64 focusRemaining() const;
    QString focusText() const override;
    QString status() const override;

    // What the banner says when the lock could not be taken.
    static QString lockFailureText(const QString &description);
    void reportLockFailure(const QString &description) override;

signals:
    void dataChanged();
    void nowChanged();
    void pageChanged();
    void errorChanged();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    bool quiet() const;
    bool paused() const;
    void setActive(std::optional<Visit> active);
    void setPreviewing(bool previewing);
    // Writes a visit into the two history lists only (no save).
    void record(const Moment &moment, const QString &outcome = Outcome::delivered());
    void load(StatePreload *preload);
    void loadJournalDrafts();
    // Writes the kept journal texts when they changed since the last write; a failure
    // ends in `error` and is tried again at the next tick.
    void writeJournalDrafts();
    Result<void> writeDocument();
    // A save as `save` asks for it: at once, on the save thread, or after the one there.
    void requestSave(bool announce);
    void startBackgroundSave(bool announce);
    // Takes in the outcome of the save in flight, waiting for it (`wait`) or once it is
    // over; a change made meanwhile is saved next, unless `thenQueued` is false.
    void finishBackgroundSave(bool wait, bool thenQueued);
    // The window's side of a save's outcome: the merged document shown when the window's
    // did not change since `sent` (`revision`), else taken in by the next save.
    void takeIn(DocumentFile::Saved &saved, std::uint64_t revision, const SavedState &sent);
    void reportSave(const Result<void> &written, bool announce);
    void noteSaveFailure(const QString &description, bool announce);
    void noteSaveSuccess();
    void retryFailedSave();
    bool freeToDeliver() const;
    // Whether an enabled reminder's nextFire has come: the earliest is worked out again
    // only when the document changes or a minute begins, not every second.
    bool remindersMayBeDue();
    // A delivery in two halves: what it changes in the document, then what the user sees
    // and hears. The document is saved between the two, once for all the deliveries of
    // a tick.
    struct Announcement {
        Visit played;
        bool shown = false;
        bool sound = false;
    };
    // `source`: the reminder the visit was made from, whose text it speaks.
    Announcement present(const Moment &moment, const Reminder *source, Delivery delivery);
    void announce(const Announcement &announcement);
    void publishData();
    // What every action ends with: the document changed, publish it and write it.
    void commit();
    void reportFocusChange();
    // True when the zone changed since the last call.
    bool followZone();
    // `DocumentEdits::pullInTimes` from the tick's now, the Focus bridge told of a
    // session's new end; true when anything moved.
    bool pullInTimes();
    void editPreferences(const std::function<void(Preferences &)> &edit) override;

    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<IdleTime> m_idle;
    std::shared_ptr<AudioPlayer> m_player;
    std::unique_ptr<CalendarHeadsUp> m_noMeetings;
    std::unique_ptr<FocusBridge> m_noFocus;
    CalendarHeadsUp *m_meetings = nullptr;
    FocusBridge *m_focus = nullptr;
    std::shared_ptr<ZoneSource> m_zone;
    Calendar m_calendar;
    std::unique_ptr<ReminderAudio> m_audio;

    SavedState m_data;
    std::uint64_t m_revision = 0;
    // Connections to the per-second signals, so that a second nobody listens to emits
    // nothing. Never too low: a receiver destroyed without disconnecting may stay counted,
    // which costs only the emission that finds no one.
    int m_nowListeners = 0;
    int m_changedListeners = 0;
    struct DueScan {
        std::uint64_t revision = 0;
        qint64 minute = 0;
        std::optional<Instant> earliest; // none without an enabled reminder
    };
    std::optional<DueScan> m_dueScan;
    struct QuietScan {
        std::uint64_t revision = 0;
        qint64 minute = 0;
        bool quiet = false;
    };
    mutable std::optional<QuietScan> m_quietScan;
    Instant m_now;
    Page m_page = Page::today;
    std::optional<QString> m_error;
    std::optional<Visit> m_active;
    bool m_previewing = false;

    QString m_file;
    QTimer m_timer;
    Instant m_lastDelivery { -Instant::kFarFutureSeconds };
    SuperpowerEngine m_powerEngine;
    IdleBreakTracker m_idleBreakTracker;
    bool m_activitySuspended = false;
    QMap<Instant, QString> m_journalDrafts;
    bool m_journalDraftsChanged = false;
    // The document's file and the drafts' beside it.
    DocumentFile m_documentFile;
    // The save running on its own thread (while it does, nothing else touches the
    // document's file) and what it writes; a change meanwhile is saved after it.
    qint64 m_savesInBackgroundFrom = 0;
    BackgroundSave m_background;
    struct InFlight {
        SavedState sent;
        std::uint64_t revision = 0;
        bool announce = false;
    };
    std::optional<InFlight> m_inFlight;
    bool m_saveQueued = false;
    bool m_queuedAnnounce = false;
    std::optional<DocumentFile::Unadopted> m_unadopted;
    // A failed save, and a failed write of the drafts, are tried again after a pause.
    DocumentFile::BackOff m_saveRetry;
    DocumentFile::BackOff m_draftsRetry;
    // The banner's sentence of the failed save; a save that succeeds takes it down, and
    // only it (a load failure's sentence says where the old file is and stays). The same
    // for the drafts and the settings.
    std::optional<QString> m_saveFailureShown;
    std::optional<QString> m_draftsFailureShown;
    std::optional<QString> m_settingsFailureShown;
    // What `focusShownChanged` last reported: a session runs, reminders are paused.
    struct FocusShown {
        bool session = false;
        bool paused = false;
        bool operator==(const FocusShown &) const = default;
    };
    std::optional<FocusShown> m_focusShown;
    mutable WellbeingCounts m_wellbeingCounts;
};
