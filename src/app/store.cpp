#include "app/store.h"

#include <QLocale>
#include <QSet>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

#include "app/calendar_heads_up.h"
#include "app/focus_bridge.h"
#include "app/reminder_audio.h"
#include "app/state_file.h"
#include "model/character_reaction.h"
#include "model/idle_break_tracker.h"
#include "model/moment_factory.h"
#include "model/reminder_sound_access.h"
#include "model/schedule.h"
#include "model/spoken_text.h"
#include "model/snooze.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/idle_time.h"

namespace
{

constexpr double kDeliverySpacing = 60.0;
constexpr double kSnoozeDelay = 600.0;
constexpr double kPauseLength = 3600.0;
constexpr qsizetype kRecentVisits = 100;
constexpr qsizetype kKeptBreaks = 500;

class NoIdleTime final : public IdleTime
{
public:
    double idleSeconds() override { return 0.0; }
};

template <class T> void keepNewest(QList<T> &list, qsizetype count)
{
    if (list.size() > count)
        list.remove(0, list.size() - count);
}

// Only finite volumes within 0...1 are ever stored: a value that is not finite could
// not be written, and every later save would fail.
bool sanitizeVolume(Preferences &preferences)
{
    if (!preferences.soundVolume)
        return false;
    const double value = *preferences.soundVolume;
    if (std::isnan(value)) {
        preferences.soundVolume.reset();
        return true;
    }
    const double limited = std::clamp(value, 0.0, 1.0);
    if (limited == value)
        return false;
    preferences.soundVolume = limited;
    return true;
}

} // namespace

Store::Services Store::Services::system()
{
    Services services;
    services.clock = std::make_shared<SystemClock>();
    services.idle = createSystemIdleTime();
    services.audio = createReminderAudioPlayer();
    return services;
}

Store::Store(Services services, const QString &fileLocation, QObject *parent)
    : QObject(parent)
    , m_clock(services.clock ? services.clock : std::make_shared<SystemClock>())
    , m_idle(services.idle ? services.idle : std::make_shared<NoIdleTime>())
    , m_player(services.audio)
    , m_noMeetings(std::make_unique<NullCalendarHeadsUp>())
    , m_noFocus(std::make_unique<NullFocusBridge>())
    , m_meetings(services.meetings ? services.meetings : m_noMeetings.get())
    , m_focus(services.focus ? services.focus : m_noFocus.get())
    , m_calendar(services.calendar ? *services.calendar : Calendar::current())
    , m_followSystemZone(!services.calendar)
    , m_audio(std::make_unique<ReminderAudio>(m_player))
    , m_now(m_clock->now())
    , m_file(fileLocation.isEmpty() ? StateFile::defaultLocation() : fileLocation)
{
    load();
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Store::tick);
    if (services.startTimer)
        m_timer.start();
}

Store::~Store() = default;

void Store::load()
{
    const auto read = StateFile::read(m_file);
    std::optional<SavedState> decoded;
    if (read.status == StateFile::ReadResult::Status::read)
        decoded = SavedState::decode(read.bytes);
    if (decoded) {
        m_data = std::move(*decoded);
        if (!m_data.onboardingComplete)
            m_data.onboardingComplete = true;
    } else {
        m_data = SavedState::fresh(m_now, m_calendar);
        if (read.status != StateFile::ReadResult::Status::missing) {
            m_error = loadFailureText();
            m_keepUnreadableFile = true;
        }
    }

    if (m_data.sleepStarted) {
        QList<IdleBreak> intervals = m_data.sleepIntervals.value_or(QList<IdleBreak> {});
        intervals.append(IdleBreak { QUuid::createUuid(), *m_data.sleepStarted, m_now, false });
        keepNewest(intervals, kKeptBreaks);
        m_data.sleepIntervals = std::move(intervals);
        m_data.sleepStarted.reset();
    }
    if (!m_data.activityHistory)
        m_data.activityHistory = m_data.moments;

    const auto version = m_data.defaultReminderVersion;
    m_data.addMissingDefaults(m_now, m_calendar);
    if (m_data.defaultReminderVersion != version && !m_error)
        save();
}

QString Store::loadFailureText()
{
    return QStringLiteral("Your saved settings could not be read. A fresh session is open; the "
                          "original file is preserved until you make a change.");
}

QString Store::saveFailureText(const QString &description)
{
    return QStringLiteral("Changes couldn’t be saved: ") + description;
}

void Store::save()
{
    m_unsavedTickChanges = false;
    if (sanitizeVolume(m_data.preferences))
        publishData();
    if (m_keepUnreadableFile) {
        // The document that could not be read is the user's only copy of their data:
        // keep it beside the new one instead of replacing it.
        if (!StateFile::moveAside(m_file, m_clock->now())
            && StateFile::read(m_file).status != StateFile::ReadResult::Status::missing) {
            setError(saveFailureText(
                QStringLiteral("The unreadable document couldn’t be moved aside.")));
            return;
        }
        m_keepUnreadableFile = false;
    }
    QString failure;
    const auto bytes = m_data.encode(&failure);
    if (!bytes) {
        setError(saveFailureText(failure));
        return;
    }
    if (const auto written = StateFile::write(m_file, *bytes))
        setError(saveFailureText(*written));
}

void Store::publishData()
{
    ++m_revision;
    emit dataChanged();
}

void Store::setData(SavedState data)
{
    m_data = std::move(data);
    publishData();
}

void Store::change(const std::function<void(SavedState &)> &edit)
{
    edit(m_data);
    publishData();
    save();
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

void Store::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    emit errorChanged();
}

void Store::setActive(std::optional<Moment> active)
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

bool Store::freeToDeliver() const
{
    if (paused() || quiet() || m_active)
        return false;
    // A previous delivery later than now means the wall clock was set back: that
    // delivery no longer holds the next one up.
    return m_lastDelivery > m_now || m_now - m_lastDelivery >= kDeliverySpacing;
}

Moment Store::visitFor(const Reminder &reminder) const
{
    Moment visit;
    visit.id = QUuid::createUuid();
    visit.date = m_clock->now();
    visit.title = reminder.title;
    visit.emotion = reminder.emotion;
    visit.reactionID = reminder.reactionID;
    visit.soundID = reminder.soundID;
    visit.message = SpokenText::response(reminder, language());
    visit.messageKey = reminder.builtInMessage();
    if (!visit.messageKey && reminder.message.trimmed().isEmpty())
        visit.messageKey = KelvoMessage::custom;
    const auto builtIn
        = reminder.builtInID ? KelvoMessages::fromRawValue(*reminder.builtInID) : std::nullopt;
    visit.reminderKind = builtIn ? builtIn : reminder.builtInMessage();
    return visit;
}

void Store::followSystemZone()
{
    if (!m_followSystemZone)
        return;
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (zone != m_calendar.timeZoneId()) {
        if (auto system = Calendar::forTimeZone(zone))
            m_calendar = std::move(*system);
    }
}

void Store::tick()
{
    followSystemZone();
    setNow(m_clock->now());
    if (m_data.onboardingComplete != true)
        return;

    bool changed = false;
    auto markChanged = [&] {
        changed = true;
        m_unsavedTickChanges = true;
    };

    if (!m_activitySuspended) {
        if (const auto finished = m_idleBreakTracker.sample(m_now, m_idle->idleSeconds())) {
            QList<IdleBreak> breaks = m_data.idleBreaks.value_or(QList<IdleBreak> {});
            breaks.append(*finished);
            keepNewest(breaks, kKeptBreaks);
            m_data.idleBreaks = std::move(breaks);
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
            deliver(completion);
    }

    if (m_data.pauseUntil && *m_data.pauseUntil <= m_now) {
        m_data.pauseUntil.reset();
        markChanged();
    }

    const qsizetype count = m_data.reminders.size();
    for (qsizetype i = 0; i < count && i < m_data.reminders.size(); ++i) {
        const Reminder &candidate = m_data.reminders.at(i);
        if (!candidate.enabled || candidate.nextFire > m_now)
            continue;
        const Reminder reminder = candidate;
        // Rescheduled before the delivery saves, so the document on disk never holds a
        // delivered reminder that is still due.
        m_data.reminders[i].nextFire = Schedule::nextFire(reminder, m_now, m_calendar);
        markChanged();
        if (freeToDeliver())
            deliver(visitFor(reminder));
    }

    if (freeToDeliver()) {
        const auto due = std::find_if(m_data.snoozes.cbegin(), m_data.snoozes.cend(),
            [&](const Snooze &snooze) { return snooze.due <= m_now; });
        if (due != m_data.snoozes.cend()) {
            const Moment snoozed = due->moment;
            m_data.snoozes.erase(due);
            markChanged();
            Moment visit;
            visit.id = QUuid::createUuid();
            visit.title = snoozed.title;
            visit.message = snoozed.message;
            visit.date = m_clock->now();
            visit.emotion = snoozed.emotion;
            visit.superpowerID = snoozed.superpowerID;
            visit.messageKey = snoozed.messageKey;
            visit.reminderKind = snoozed.reminderKind;
            visit.reactionID = snoozed.reactionID;
            visit.soundID = snoozed.soundID;
            deliver(visit);
        }
    }

    // Meeting heads-ups wait for a free screen but not for the spacing.
    const bool canDeliver = !paused() && !quiet() && !m_active;
    if (auto headsUp = m_meetings->tick(m_now, canDeliver, language()))
        deliver(*headsUp);

    if (changed)
        publishData();
    // A delivery has saved everything changed before it; save what came after.
    if (m_unsavedTickChanges)
        save();
    if (onFocusChanged)
        onFocusChanged();
}

void Store::deliver(const Moment &moment, bool preview, bool playPreviewSound)
{
    Moment visit = moment;
    const CharacterReaction &reaction
        = CharacterReaction::resolve(visit.reminderKind ? visit.reminderKind : visit.messageKey,
            visit.emotion, visit.reactionID);
    visit.reactionID = reaction.id;
    visit.emotion = reaction.emotion;
    visit.superpowerID.reset();
    if (!visit.messageKey)
        visit.messageKey = KelvoMessages::legacy(visit.message);
    visit.message = SpokenText::response(visit, language());

    const Preferences &preferences = m_data.preferences;
    // A visit the companion will not show is recorded and heard, but it does not stay
    // on screen where nothing shows it and block every later delivery.
    const bool shown = preferences.companionEnabled || preview;
    if (shown) {
        setActive(visit);
        setPreviewing(preview);
    }
    if (!preview) {
        m_lastDelivery = m_now;
        record(visit, Outcome::delivered());
        save();
    }

    Moment played = visit;
    if (ReminderSoundAccess::usesMalayalamVoice(preferences)) {
        if (const auto voice = reaction.voiceID())
            played.soundID = voice;
        else if (reaction.id == QLatin1String("focus"))
            played.soundID = QStringLiteral("VoiceFocus");
        else
            played.soundID.reset();
    }
    if ((m_data.preferences.sound && !preview) || playPreviewSound) {
        m_audio->play(m_data.preferences,
            played.reminderKind ? played.reminderKind : played.messageKey, language(),
            played.soundID.value_or(QStringLiteral("automatic")));
    }
    if (shown && onDelivery)
        onDelivery(played);
}

void Store::record(const Moment &moment, const QString &outcome)
{
    Moment entry = moment;
    entry.outcome = outcome;
    if (!m_data.activityHistory)
        m_data.activityHistory = m_data.moments;
    m_data.activityHistory->prepend(entry);
    m_data.moments.prepend(entry);
    if (m_data.moments.size() > kRecentVisits)
        m_data.moments.resize(kRecentVisits);
    publishData();
}

void Store::dismiss(const QString &outcome)
{
    if (m_active && !m_previewing) {
        const QUuid id = m_active->id;
        auto mark = [&](QList<Moment> &list) {
            for (Moment &entry : list) {
                if (entry.id == id) {
                    entry.outcome = outcome;
                    entry.outcomeDate = m_now;
                    return;
                }
            }
        };
        mark(m_data.moments);
        if (m_data.activityHistory)
            mark(*m_data.activityHistory);
        publishData();
    }
    m_audio->stop();
    setActive(std::nullopt);
    setPreviewing(false);
    if (onDismiss)
        onDismiss();
    save();
}

void Store::snooze()
{
    if (m_active && !m_previewing)
        m_data.snoozes.append(Snooze { QUuid::createUuid(), *m_active, m_now + kSnoozeDelay });
    dismiss(Outcome::snoozed());
}

void Store::togglePause()
{
    if (paused()) {
        m_data.presenting = false;
        m_data.pauseUntil.reset();
        publishData();
        save();
        return;
    }
    m_data.pauseUntil = m_clock->now() + kPauseLength;
    m_data.presenting = false;
    publishData();
    dismiss(Outcome::dismissed());
    save();
}

void Store::pauseReminders(std::optional<Instant> until, bool presenting)
{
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
    m_data.focusMinutes = minutes;
    m_data.focusStarted = m_now;
    m_data.focusEnd = Schedule::next(m_clock->now(), minutes);
    m_focus->start(*m_data.focusEnd);
    publishData();
    save();
    if (onFocusChanged)
        onFocusChanged();
}

void Store::stopFocus()
{
    m_focus->stop();
    m_data.focusEnd.reset();
    m_data.focusStarted.reset();
    publishData();
    save();
    if (onFocusChanged)
        onFocusChanged();
}

void Store::upsert(const Reminder &reminder)
{
    Reminder copy = reminder;
    copy.nextFire = Schedule::nextFire(copy, m_now, m_calendar);
    const auto existing = std::find_if(m_data.reminders.begin(), m_data.reminders.end(),
        [&](const Reminder &candidate) { return candidate.id == reminder.id; });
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
    for (Reminder &reminder : m_data.reminders)
        reminder.nextFire = Schedule::nextFire(reminder, m_clock->now(), m_calendar);
    publishData();
    save();
}

void Store::logWellbeing(const QList<WellbeingKind> &kinds, std::optional<QUuid> idleBreakID)
{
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
    return m_data.superpowers.value_or(SuperpowerState {}).setting(id);
}

void Store::setPowerSetting(const QString &id, const SuperpowerSetting &setting)
{
    SuperpowerState state = m_data.superpowers.value_or(SuperpowerState {});
    state.settings.insert(id, setting);
    m_data.superpowers = std::move(state);
    if (id == QLatin1String("break"))
        m_powerEngine.resetWork();
    publishData();
    save();
}

Moment Store::powerMoment(
    const QString &id, const QString &title, const QString &message, const QString &trigger) const
{
    Moment moment;
    moment.id = QUuid::createUuid();
    moment.title = title;
    moment.message = message;
    moment.date = m_clock->now();
    moment.emotion = trigger == QLatin1String("battery") ? Emotion::annoyed : Emotion::caring;
    moment.superpowerID = id;
    return moment;
}

void Store::previewPower(
    const QString &id, const QString &title, const QString &message, const QString &trigger)
{
    deliver(powerMoment(id, title, message, trigger), true, false);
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
    const qint64 remaining = focusRemaining();
    return QString::asprintf("%02lld:%02lld", static_cast<long long>(remaining / 60),
        static_cast<long long>(remaining % 60));
}

QString Store::status() const
{
    if (m_data.presenting.value_or(false))
        return QStringLiteral("Presenting · reminders paused");
    if (m_data.pauseUntil && *m_data.pauseUntil > m_now) {
        QString time;
        if (const auto local = m_calendar.components(*m_data.pauseUntil))
            time = QLocale().toString(QTime(local->hour, local->minute), QLocale::ShortFormat);
        return QStringLiteral("Paused until ") + time;
    }
    if (quiet())
        return QStringLiteral("Quiet hours · reminders resting");
    return QStringLiteral("Ready when you need a nudge");
}
