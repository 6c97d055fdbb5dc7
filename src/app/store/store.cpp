// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/store/store.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/audio/reminder_audio.h"
#include "app/do_not_disturb/focus_bridge.h"
#include "app/document/document_texts.h"
#include "app/document/state_file.h"
#include "app/document/state_preload.h"
#include "app/store/calendar_heads_up.h"
#include "model/diagnostics.h"
#include "model/document/document_edits.h"
#include "model/document/document_reads.h"
#include "model/outside_text.h"
#include "model/reminders/schedule.h"
#include "platform/clock.h"
#include "platform/idle_time.h"
#include "platform/zone_source.h"

namespace
{

class NoIdleTime final : public IdleTime
{
public:
    double idleSeconds() override { return 0.0; }
};

} // namespace

Store::Store(Services services, const QString &fileLocation, QObject *parent)
    : ShellStore(parent)
    , m_clock(services.clock)
    , m_idle(services.idle ? services.idle : std::make_shared<NoIdleTime>())
    , m_player(services.audio)
    , m_noMeetings(std::make_unique<NullCalendarHeadsUp>())
    , m_noFocus(std::make_unique<NullFocusBridge>())
    , m_meetings(services.meetings ? services.meetings : m_noMeetings.get())
    , m_focus(services.focus ? services.focus : m_noFocus.get())
    , m_zone(std::move(services.zone))
    , m_calendar(m_zone->calendar())
    , m_audio(std::make_unique<ReminderAudio>(m_player))
    , m_now(m_clock->now())
    , m_file(fileLocation)
    , m_documentFile(fileLocation,
          DocumentFile::Seams { std::move(services.folderSync), std::move(services.beforeReplace),
              services.withoutExchange, {}, {} })
    , m_savesInBackgroundFrom(services.savesInBackgroundFrom)
{
    // Before the load, whose save may already run on the save thread.
    connect(
        &m_background, &BackgroundSave::finished, this,
        [this] { finishBackgroundSave(false, true); }, Qt::QueuedConnection);
    load(services.preload.get());
    loadJournalDrafts();
    m_timer.setInterval(1000);
    // On whole seconds of the monotonic clock, as the other periodic timers that run in
    // the background (the desktop calendar store's retry): they ride the tick's wake-up
    // instead of waking the program out of phase with it.
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    for (auto signal : { &Store::dataChanged, &Store::pageChanged, &Store::errorChanged })
        connect(this, signal, this, &StoreView::changed);
    for (auto signal : { &ShellStore::activeChanged, &ShellStore::previewingChanged })
        connect(this, signal, this, &StoreView::changed);
    connect(&m_timer, &QTimer::timeout, this, &Store::tick);
    if (services.startTimer)
        m_timer.start();
}

Store::~Store()
{
    // A change made while the last save ran is not left unwritten. Its failure has nobody
    // left to tell: every path that ends a run on purpose (quit, a quit signal, the session's
    // end) saved with `saveNow` first and said what failed; this one only catches a change
    // queued since, and the document on disk stays the last one written.
    finishBackgroundSave(true, false);
    if (std::exchange(m_saveQueued, false))
        (void)writeDocument();
}

void Store::load(StatePreload *preload)
{
    DocumentFile::Loaded loaded = m_documentFile.load(preload, m_now);
    qCDebug(lcStore) << "loaded: found" << int(loaded.found) << "blocked" << int(loaded.blocked)
                     << "bytes" << m_documentFile.size();
    if (loaded.document) {
        m_data = std::move(*loaded.document);
        if (!m_data.onboardingComplete)
            m_data.onboardingComplete = true;
        // The records left out stay in the document; a copy of the file as it was keeps
        // them byte for byte should the user want to mend them by hand. Named after the
        // records, it is made once for them, not again at every launch while they last.
        if (m_data.unread.count() > 0) {
            // Where no copy could be made, the text says the records are only in the file.
            const Result<QString> copy = StateFile::copyAside(m_file, m_data.unread.fingerprint());
            m_error = DocumentTexts::unreadRecordsText(
                m_data.unread, copy.ok() ? std::optional(copy.value()) : std::nullopt, m_file);
        }
        if (loaded.keptAside && !m_error)
            m_error = DocumentTexts::outsideChangeText(m_file, loaded.keptAside->path,
                loaded.keptAside->change, loaded.keptAside->copies, loaded.keptAside->earlierRun);
    } else if (loaded.found == DocumentFile::Found::blocked) {
        // Not a new user: their data may be there, only not readable now. An empty
        // document stands in until it can be read, which every try of a save checks.
        m_data = SavedState::fresh(m_now, m_calendar);
        m_data.reminders.clear();
        m_data.onboardingComplete = true;
        m_documentFile.standIn(m_data);
        m_error = loaded.blocked == DocumentFile::Blocked::denied
            ? DocumentTexts::loadDeniedText(m_file)
            : DocumentTexts::loadBlockedText(m_file, loaded.blocked);
        m_saveFailureShown = m_error;
        m_saveRetry.soon();
    } else {
        m_data = SavedState::fresh(m_now, m_calendar);
        m_documentFile.standIn(m_data);
        if (loaded.found == DocumentFile::Found::damaged)
            m_error = DocumentTexts::loadFailureText(loaded.keptAs.value_or(m_file));
    }

    // A sleep the last run saw begin ends with this launch.
    DocumentEdits::closeSleep(m_data, m_now);
    // Times saved before the clock was set back would hold their reminders, the pause,
    // the session and the snoozes for as long.
    DocumentEdits::pullInTimes(m_data, m_now, m_calendar);
    if (!m_data.activityHistory)
        m_data.activityHistory = m_data.moments;

    const auto version = m_data.defaultReminderVersion;
    m_data.addMissingDefaults(m_now, m_calendar);
    if (m_data.defaultReminderVersion != version && !m_error)
        save();
}

QString Store::lockFailureText(const QString &description)
{
    return QStringLiteral("Kelvo runs without its lock: ") + description;
}

void Store::reportLockFailure(const QString &description)
{
    if (!m_error)
        setError(lockFailureText(description));
}

void Store::save()
{
    // A failure is on the banner already, and the store tries the write again itself.
    requestSave(true);
}

Result<void> Store::saveNow()
{
    // Its caller must know at once: the save in flight is waited for, and this one
    // written here, which covers a change made meanwhile.
    finishBackgroundSave(true, false);
    m_saveQueued = false;
    m_queuedAnnounce = false;
    Result<void> written = writeDocument();
    reportSave(written, true);
    return written;
}

Result<void> Store::saveBeforeQuitting()
{
    // A writer that keeps replacing a large file would otherwise keep both saves merging
    // and writing again for seconds: each writes once now, and leaves what it displaced.
    // A quit the user then cancels goes on saving as before.
    m_documentFile.hurry(true);
    qCDebug(lcStore) << "saving before quitting";
    Result<void> written = saveNow();
    m_documentFile.hurry(false);
    return written;
}

void Store::retrySave()
{
    // The banner's button: whatever happened is on the banner.
    requestSave(true);
}

void Store::retryFailedSave()
{
    if (m_saveRetry.due())
        requestSave(false);
}

void Store::requestSave(bool announce)
{
    if (m_inFlight) {
        m_saveQueued = true;
        m_queuedAnnounce = m_queuedAnnounce || announce;
        return;
    }
    if (m_documentFile.size() >= m_savesInBackgroundFrom) {
        startBackgroundSave(announce);
        return;
    }
    reportSave(writeDocument(), announce);
}

void Store::startBackgroundSave(bool announce)
{
    if (m_data.preferences.limitVolume())
        publishData();
    m_inFlight = InFlight { m_data, m_revision, announce };
    m_background.start([file = &m_documentFile, document = m_data, unadopted = m_unadopted,
                           now = m_clock->now()] { return file->save(document, now, unadopted); });
}

void Store::finishBackgroundSave(bool wait, bool thenQueued)
{
    if (!m_inFlight)
        return;
    // A signal of a save taken in early (by a wait) may come while the next one runs.
    std::optional<DocumentFile::Saved> saved
        = wait ? m_background.wait() : m_background.takeIfDone();
    if (!saved)
        return;
    const InFlight done = std::move(*m_inFlight);
    m_inFlight.reset();
    takeIn(*saved, done.revision, done.sent);
    reportSave(saved->written, done.announce);
    if (thenQueued && std::exchange(m_saveQueued, false))
        requestSave(std::exchange(m_queuedAnnounce, false));
}

void Store::reportSave(const Result<void> &written, bool announce)
{
    if (!written.ok()) {
        noteSaveFailure(written.failure().reason, announce);
        return;
    }
    noteSaveSuccess();
    writeJournalDrafts();
}

void Store::noteSaveFailure(const QString &description, bool announce)
{
    qCWarning(lcStore).noquote() << "save failed:" << OutsideText::logged(description);
    m_saveRetry.failed();
    // A retry of its own leaves the banner as it is: it neither brings back one the user
    // dismissed nor rewords one that says more (a document that may not be read).
    if (!announce)
        return;
    m_saveFailureShown = DocumentTexts::saveFailureText(m_file, description);
    setError(m_saveFailureShown);
}

void Store::noteSaveSuccess()
{
    m_saveRetry.succeeded();
    if (m_error && m_error == m_saveFailureShown)
        setError(std::nullopt);
    m_saveFailureShown.reset();
}

void Store::reportSettingsWrite(const Result<void> &written)
{
    if (!written.ok()) {
        m_settingsFailureShown = DocumentTexts::saveFailureText(written.failure().reason);
        setError(m_settingsFailureShown);
        return;
    }
    if (m_error && m_error == m_settingsFailureShown)
        setError(std::nullopt);
    m_settingsFailureShown.reset();
}

Result<void> Store::writeDocument()
{
    // Only finite volumes within 0...1 are ever stored: a value that is not finite could
    // not be written, and every later save would fail.
    if (m_data.preferences.limitVolume())
        publishData();
    DocumentFile::Saved saved = m_documentFile.save(m_data, m_clock->now(), m_unadopted);
    takeIn(saved, m_revision, m_data);
    return saved.written;
}

void Store::takeIn(DocumentFile::Saved &saved, std::uint64_t revision, const SavedState &sent)
{
    if (saved.keptAside)
        setError(DocumentTexts::outsideChangeText(
            m_file, saved.keptAside->path, saved.keptAside->change, saved.keptAside->copies));
    if (!saved.merged) {
        m_unadopted.reset();
        return;
    }
    if (m_revision != revision) {
        m_unadopted = DocumentFile::Unadopted { sent, std::move(*saved.merged) };
        return;
    }
    m_unadopted.reset();
    m_data = std::move(*saved.merged);
    publishData();
}

void Store::publishData()
{
    ++m_revision;
    emit dataChanged();
}

void Store::commit()
{
    publishData();
    save();
}

void Store::setData(SavedState data)
{
    m_data = std::move(data);
    publishData();
}

void Store::setNow(Instant now)
{
    m_now = now;
    // Told straight, not relayed from one signal to the other, and only to listeners: it
    // comes every second, mostly with the window closed and nobody listening.
    if (m_nowListeners > 0)
        emit nowChanged();
    if (m_changedListeners > 0)
        emit changed();
}

void Store::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&Store::nowChanged))
        ++m_nowListeners;
    else if (signal == QMetaMethod::fromSignal(&StoreView::changed))
        ++m_changedListeners;
}

void Store::disconnectNotify(const QMetaMethod &signal)
{
    // An invalid signal stands for several: the counts stay, too high at worst.
    if (signal == QMetaMethod::fromSignal(&Store::nowChanged))
        m_nowListeners = std::max(0, m_nowListeners - 1);
    else if (signal == QMetaMethod::fromSignal(&StoreView::changed))
        m_changedListeners = std::max(0, m_changedListeners - 1);
}

void Store::setPage(Page page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
}

Instant Store::clockNow() const
{
    return m_clock->now();
}

void Store::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    emit errorChanged();
}

void Store::setActive(std::optional<Visit> active)
{
    m_active = std::move(active);
    emit activeChanged();
}

void Store::setPreviewing(bool previewing)
{
    if (m_previewing == previewing)
        return;
    m_previewing = previewing;
    emit previewingChanged();
}

bool Store::followZone()
{
    const Calendar &zone = m_zone->calendar();
    if (zone.sameZone(m_calendar))
        return false;
    m_calendar = zone;
    m_quietScan.reset();
    return true;
}

AppLanguage Store::language() const
{
    return DocumentReads::language(m_data);
}

bool Store::quiet() const
{
    // Asked every second; the quiet hours begin and end on whole hours of the zone, so the
    // answer holds for the minute, until the document or the zone changes.
    const auto minute = qint64(std::floor(m_now.seconds / 60));
    if (!m_quietScan || m_quietScan->revision != m_revision || m_quietScan->minute != minute)
        m_quietScan = QuietScan { m_revision, minute,
            Schedule::isQuiet(m_now, m_data.preferences, m_calendar) };
    return m_quietScan->quiet;
}

bool Store::paused() const
{
    return Schedule::paused(m_data, m_now);
}

std::optional<Reminder> Store::nextReminder() const
{
    std::optional<Reminder> next;
    for (const Reminder &reminder : m_data.reminders) {
        if (reminder.enabled && (!next || reminder.nextFire < next->nextFire))
            next = reminder;
    }
    return next;
}

qint64 Store::focusRemaining() const
{
    return Schedule::remaining(m_data.focusEnd, m_now);
}

QString Store::focusText() const
{
    return DocumentReads::focusText(m_data, m_now);
}

QString Store::status() const
{
    return DocumentReads::status(m_data, m_now, m_calendar);
}
