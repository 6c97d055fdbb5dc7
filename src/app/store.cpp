#include "app/store.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "app/calendar_heads_up.h"
#include "app/focus_bridge.h"
#include "app/reminder_audio.h"
#include "app/state_file.h"
#include "app/state_preload.h"
#include "model/document/document_edits.h"
#include "model/document/document_merge.h"
#include "model/json/json_writer.h"
#include "model/reminders/schedule.h"
#include "model/time/date_text.h"
#include "platform/clock.h"
#include "platform/idle_time.h"
#include "platform/zone_source.h"

namespace
{

// The longest pause, in ticks, between two tries of a failed save.
constexpr int kLongestRetryPause = 60;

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
    , m_folderSync(std::move(services.folderSync))
    , m_file(fileLocation)
{
    load(services.preload.get());
    loadJournalDrafts();
    m_timer.setInterval(1000);
    for (auto signal :
        { &Store::dataChanged, &Store::nowChanged, &Store::pageChanged, &Store::errorChanged })
        connect(this, signal, this, &StoreView::changed);
    for (auto signal : { &ShellStore::activeChanged, &ShellStore::previewingChanged })
        connect(this, signal, this, &StoreView::changed);
    connect(&m_timer, &QTimer::timeout, this, &Store::tick);
    if (services.startTimer)
        m_timer.start();
}

Store::~Store() = default;

void Store::load(StatePreload *preload)
{
    std::optional<StatePreload::Result> read;
    if (preload && preload->file() == m_file)
        read = preload->take();
    if (!read)
        read = StatePreload::readNow(m_file);
    m_diskStamp = read->stamp;
    if (read->decoded) {
        m_data = std::move(*read->decoded);
        m_heldFile = std::move(read->held);
        if (!m_data.onboardingComplete)
            m_data.onboardingComplete = true;
        // The records left out stay in the document; a copy of the file as it was keeps
        // them byte for byte should the user want to mend them by hand. Named after the
        // records, it is made once for them, not again at every launch while they last.
        if (const qsizetype unread = m_data.unread.count()) {
            const auto copy = StateFile::copyAside(m_file, m_data.unread.fingerprint());
            m_error = unreadRecordsText(unread, copy, m_file);
        }
    } else if (read->denied) {
        // Not a new user: their data is there, only not readable now. It is neither moved
        // nor written over; an empty document stands in until it can be read, which
        // every try of a save checks.
        m_data = SavedState::fresh(m_now, m_calendar);
        m_data.reminders.clear();
        m_data.onboardingComplete = true;
        m_firstDocument = m_data.encode().value_or(QByteArray());
        m_readDenied = true;
        m_error = loadDeniedText(m_file);
        m_saveFailureShown = m_error;
        m_savePending = true;
        m_retryPause = 1;
        m_ticksToRetry = 1;
    } else {
        m_data = SavedState::fresh(m_now, m_calendar);
        m_firstDocument = m_data.encode().value_or(QByteArray());
        if (read->status != StateFile::ReadResult::Status::missing) {
            // Moved aside at once: the first screen already saves, and the sentence tells
            // the user where their old data is. Where it cannot move, it stays untouched
            // and the first save tries again before writing.
            if (const auto kept = StateFile::moveAside(m_file, m_now)) {
                m_error = loadFailureText(*kept);
                m_diskStamp.reset();
            } else {
                m_error = loadFailureText(m_file);
                m_keepUnreadableFile = true;
            }
        }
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

QString Store::loadFailureText(const QString &keptAs)
{
    return QStringLiteral("Your data could not be read: the file is damaged. A fresh session is "
                          "open; the original file was kept as “%1”.")
        .arg(QDir::toNativeSeparators(keptAs));
}

QString Store::unreadRecordsText(
    qsizetype count, const std::optional<QString> &copiedTo, const QString &file)
{
    const QString leftOut = count == 1
        ? QStringLiteral("1 record of your data could not be read: it is damaged or from a newer "
                         "version. It is left out and kept in the file as it was")
        : QStringLiteral("%1 records of your data could not be read: they are damaged or from a "
                         "newer version. They are left out and kept in the file as they were")
              .arg(count);
    if (!copiedTo)
        return leftOut + QStringLiteral(", in “%1”.").arg(QDir::toNativeSeparators(file));
    return leftOut
        + QStringLiteral("; the original file was copied to “%1”.")
              .arg(QDir::toNativeSeparators(*copiedTo));
}

QString Store::saveFailureText(const QString &description)
{
    return QStringLiteral("Changes couldn’t be saved: ") + description;
}

QString Store::loadDeniedText(const QString &file)
{
    return QStringLiteral("Your data in “%1” can’t be read: no permission. Kelvo runs without "
                          "saving until it can read the file; the file stays as it is.")
        .arg(QDir::toNativeSeparators(file));
}

QString Store::readDeniedFailure(const QString &file)
{
    return QStringLiteral("no permission to read “%1”; Kelvo saves nothing until it can read it.")
        .arg(QDir::toNativeSeparators(file));
}

QString Store::outsideChangeText(const QString &file, const QString &keptAs, OutsideChange change)
{
    QString text;
    switch (change) {
    case OutsideChange::conflicting:
        text = QStringLiteral("Another program changed your data in “%1” while Kelvo was "
                              "running. Kelvo took in its changes and, where both changed the "
                              "same thing, kept its own; the other program’s version is kept "
                              "as “%2”.");
        break;
    case OutsideChange::separate:
        text = QStringLiteral("Another program changed your data in “%1” while Kelvo was "
                              "running, in a way Kelvo can’t combine with its own changes. The "
                              "other program’s version is kept as “%2”, and Kelvo saves its "
                              "own in its place.");
        break;
    case OutsideChange::unreadable:
        text = QStringLiteral("Another program put a document Kelvo can’t read in place of "
                              "your data in “%1”. It is kept as “%2”, and Kelvo saves your "
                              "data in its place.");
        break;
    }
    return text.arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(keptAs));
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
    saveNow();
}

std::optional<QString> Store::saveNow()
{
    const std::optional<QString> failure = writeDocument();
    if (failure) {
        noteSaveFailure(*failure, true);
        return failure;
    }
    noteSaveSuccess();
    writeJournalDrafts();
    return failure;
}

void Store::retrySave()
{
    saveNow();
}

void Store::retryFailedSave()
{
    if (!m_savePending || --m_ticksToRetry > 0)
        return;
    if (const std::optional<QString> failure = writeDocument())
        noteSaveFailure(*failure, false);
    else
        noteSaveSuccess();
}

void Store::noteSaveFailure(const QString &description, bool announce)
{
    m_savePending = true;
    m_retryPause = std::clamp(m_retryPause * 2, 1, kLongestRetryPause);
    m_ticksToRetry = m_retryPause;
    // A retry of its own leaves the banner as it is: it neither brings back one the user
    // dismissed nor rewords one that says more (a document that may not be read).
    if (!announce)
        return;
    m_saveFailureShown = saveFailureText(description);
    setError(m_saveFailureShown);
}

void Store::noteSaveSuccess()
{
    m_savePending = false;
    m_retryPause = 0;
    if (m_error && m_error == m_saveFailureShown)
        setError(std::nullopt);
    m_saveFailureShown.reset();
}

void Store::reportSettingsWrite(const std::optional<QString> &failure)
{
    if (failure) {
        m_settingsFailureShown = saveFailureText(*failure);
        setError(m_settingsFailureShown);
        return;
    }
    if (m_error && m_error == m_settingsFailureShown)
        setError(std::nullopt);
    m_settingsFailureShown.reset();
}

std::optional<QString> Store::writeDocument()
{
    // Only finite volumes within 0...1 are ever stored: a value that is not finite could
    // not be written, and every later save would fail.
    if (m_data.preferences.limitVolume())
        publishData();
    if (m_keepUnreadableFile) {
        // The document that could not be read is the user's only copy of their data:
        // keep it beside the new one instead of replacing it.
        if (!StateFile::moveAside(m_file, m_clock->now())
            && StateFile::read(m_file).status != StateFile::ReadResult::Status::missing)
            return QStringLiteral("The unreadable document couldn’t be moved aside.");
        m_keepUnreadableFile = false;
    }
    if (const std::optional<QString> failure = takeInOutsideChange())
        return failure;
    // Encoded straight into the file a piece at a time: no copy of the whole document
    // is held, and the disk takes the first pieces while the rest are encoded.
    constexpr qsizetype kSavePiece = 512 * 1024;
    FileStamp written;
    const std::optional<QString> failure = StateFile::write(
        m_file,
        [this](const DurableFile::Sink &sink) -> std::optional<QString> {
            QByteArray piece;
            JsonWriter writer(piece, sink, kSavePiece);
            m_data.write(writer);
            writer.finish();
            if (writer.failed())
                return writer.error();
            return std::nullopt;
        },
        m_folderSync, &written);
    if (!failure) {
        m_diskStamp = written;
        // Held only when it is the file just written: one put in its place at once is
        // found by the next save, which then has no base to merge from.
        m_heldFile = HeldFile::open(m_file);
        if (m_heldFile.stamp() != written)
            m_heldFile = HeldFile();
        m_firstDocument.clear();
    }
    return failure;
}

std::optional<QString> Store::takeInOutsideChange()
{
    if (!m_readDenied && FileStamp::of(m_file) == m_diskStamp)
        return std::nullopt;
    StateFile::ReadResult read = StateFile::read(m_file);
    if (read.status == StateFile::ReadResult::Status::unreadable) {
        // What cannot be read cannot be kept: it is neither moved nor written over.
        return read.denied ? readDeniedFailure(m_file) : read.failure;
    }
    m_readDenied = false;
    if (read.status == StateFile::ReadResult::Status::missing) {
        m_diskStamp.reset(); // removed: nothing there to keep
        return std::nullopt;
    }

    std::optional<SavedState> theirs = SavedState::decode(read.bytes);
    std::optional<SavedState> merged;
    bool conflicts = true;
    if (theirs) {
        const auto ours = m_data.encode();
        const auto base = lastDocumentOnDisk();
        if (ours && base) {
            if (const auto result = DocumentMerge::merge(*base, *ours, read.bytes)) {
                merged = SavedState::decode(result->document);
                conflicts = result->conflicts;
            }
        }
    }
    if (!merged || conflicts) {
        // Nothing another program wrote is lost to this save: its file is kept whole.
        const StateFile::KeptAside kept = StateFile::keepAside(m_file, read.bytes, m_clock->now());
        if (!kept.path)
            return QStringLiteral("The document another program left in its place couldn’t be "
                                  "kept aside: ")
                + kept.failure;
        const OutsideChange change = !theirs ? OutsideChange::unreadable
            : merged                         ? OutsideChange::conflicting
                                             : OutsideChange::separate;
        setError(outsideChangeText(m_file, *kept.path, change));
    }
    if (merged) {
        m_data = std::move(*merged);
        publishData();
    }
    m_diskStamp = read.stamp;
    m_heldFile = std::move(read.held);
    m_firstDocument.clear();
    return std::nullopt;
}

std::optional<QByteArray> Store::lastDocumentOnDisk() const
{
    if (m_heldFile.isOpen()) {
        // Written in place since, it no longer holds what it held.
        if (m_heldFile.stamp() != m_diskStamp)
            return std::nullopt;
        return m_heldFile.readAll();
    }
    if (!m_firstDocument.isEmpty())
        return m_firstDocument;
    return std::nullopt;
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
    emit nowChanged();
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
    if (zone.timeZoneId() == m_calendar.timeZoneId())
        return false;
    m_calendar = zone;
    return true;
}

AppLanguage Store::language() const
{
    return supported(m_data.preferences.language.value_or(AppLanguage::english));
}

bool Store::quiet() const
{
    return Schedule::isQuiet(m_now, m_data.preferences, m_calendar);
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
    return Schedule::countdown(m_data.focusEnd, m_now);
}

QString Store::status() const
{
    if (m_data.presenting.value_or(false))
        return QStringLiteral("Presenting · reminders paused");
    if (m_data.pauseUntil && *m_data.pauseUntil > m_now) {
        return QStringLiteral("Paused until ")
            + DateText::shortTime(*m_data.pauseUntil, m_calendar);
    }
    if (quiet())
        return QStringLiteral("Quiet hours · reminders resting");
    return QStringLiteral("Ready when you need a nudge");
}
