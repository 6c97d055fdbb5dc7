/*
 * Adapts the one `Store` to the main window's `WindowStore`. Nearly every call forwards straight
 * to the store, and the store's six change signals are funnelled into the single `changed` signal
 * the pages listen to. `clockNow` reads the shared clock directly, and `previewFocusCompletion`
 * builds its moment here before passing it to `previewVisit`. Wellbeing counts are cached per kind
 * and day until the document revision or the calendar's time zone moves.
 */
#include "app/store_window.h"

#include "app/store.h"
#include "model/day_span.h"
#include "model/moment_factory.h"
#include "model/wellbeing_metrics.h"
#include "platform/clock.h"

StoreWindow::StoreWindow(Store &store, std::shared_ptr<Clock> clock, QObject *parent)
    : WindowStore(parent)
    , m_store(store)
    , m_clock(std::move(clock))
{
    // Any of these six store signals becomes one `changed`, so pages re-read everything they show.
    for (auto signal : { &Store::dataChanged, &Store::nowChanged, &Store::pageChanged,
             &Store::errorChanged, &Store::activeChanged, &Store::previewingChanged })
        connect(&m_store, signal, this, &WindowStore::changed);
}

const SavedState &StoreWindow::data() const
{
    return m_store.data();
}
std::uint64_t StoreWindow::dataRevision() const
{
    return m_store.revision();
}
Instant StoreWindow::now() const
{
    return m_store.now();
}
Page StoreWindow::page() const
{
    return m_store.page();
}
void StoreWindow::setPage(Page page)
{
    m_store.setPage(page);
}
std::optional<QString> StoreWindow::error() const
{
    return m_store.error();
}
void StoreWindow::clearError()
{
    m_store.setError(std::nullopt);
}
QString StoreWindow::status() const
{
    return m_store.status();
}
QString StoreWindow::focusText() const
{
    return m_store.focusText();
}
AppLanguage StoreWindow::language() const
{
    return m_store.language();
}
const Calendar &StoreWindow::calendar() const
{
    return m_store.calendar();
}
Instant StoreWindow::clockNow() const
{
    return m_clock->now();
}
void StoreWindow::setLanguage(AppLanguage language)
{
    m_store.setLanguage(language);
}
void StoreWindow::finishOnboarding()
{
    m_store.finishOnboarding();
}
void StoreWindow::startFocus(qint64 minutes)
{
    m_store.startFocus(minutes);
}
void StoreWindow::stopFocus()
{
    m_store.stopFocus();
}

void StoreWindow::previewFocusCompletion()
{
    // Goes through `previewVisit`, so the completion is shown with its sound.
    previewVisit(MomentFactory::focusCompletion(clockNow()));
}

void StoreWindow::pauseReminders(std::optional<Instant> until, bool presenting)
{
    m_store.pauseReminders(until, presenting);
}

void StoreWindow::resumeReminders()
{
    m_store.resumeReminders();
}
void StoreWindow::previewVisit(const Moment &visit)
{
    m_store.deliver(visit, true, true);
}
void StoreWindow::previewReminder(const Reminder &reminder)
{
    m_store.previewReminder(reminder);
}
void StoreWindow::saveReminder(const Reminder &reminder)
{
    m_store.upsert(reminder);
}
bool StoreWindow::deleteReminder(const QUuid &id)
{
    return m_store.removeReminder(id);
}
bool StoreWindow::setReminderEnabled(const QUuid &id, bool enabled)
{
    return m_store.setReminderEnabled(id, enabled);
}
bool StoreWindow::completePriority(const QUuid &id)
{
    return m_store.completePriority(id);
}
bool StoreWindow::saveJournalEntry(Instant day, const QString &text)
{
    return m_store.saveJournalEntry(day, text);
}
bool StoreWindow::deleteJournalEntry(const QUuid &id)
{
    return m_store.deleteJournalEntry(id);
}

bool StoreWindow::togglePriorityCompletion(const QUuid &id)
{
    return m_store.togglePriorityCompletion(id);
}

void StoreWindow::saveDayPriorities(
    Instant day, const QList<DailyPriority> &handed, const QList<DailyPriority> &saved)
{
    m_store.saveDayPriorities(day, handed, saved);
}

void StoreWindow::logWellbeing(const QList<WellbeingKind> &kinds)
{
    m_store.logWellbeing(kinds);
}

SuperpowerSetting StoreWindow::powerSetting(const QString &id) const
{
    return m_store.powerSetting(id);
}

void StoreWindow::setPowerSetting(const QString &id, const SuperpowerSetting &setting)
{
    m_store.setPowerSetting(id, setting);
}

void StoreWindow::previewPower(const SuperpowerDefinition &definition)
{
    m_store.previewPower(definition);
}

int StoreWindow::wellbeingCount(WellbeingKind kind, Instant day) const
{
    // Pages ask on every tick; the answer moves only with the document, the day or the
    // zone, and working it out scans the whole history.
    const Calendar &calendar = m_store.calendar();
    const std::optional<DaySpan> span = DaySpan::of(day, calendar);
    // A new revision or zone drops the whole cache, not just the affected day.
    if (m_countsRevision != m_store.revision() || m_countsZone != calendar.timeZoneId()) {
        m_counts.clear();
        m_countsRevision = m_store.revision();
        m_countsZone = calendar.timeZoneId();
    }
    // Keyed by kind and day start, so two times on the same day share one entry. When the span
    // cannot be worked out, `day` itself is the key and the count is neither looked up nor stored.
    const QPair<int, double> key { int(kind), span ? span->start.seconds : day.seconds };
    if (span) {
        if (const auto found = m_counts.constFind(key); found != m_counts.constEnd())
            return *found;
    }
    // Counts only real computations, never cache hits.
    ++m_wellbeingComputations;
    const int count
        = int(std::clamp<std::int64_t>(WellbeingMetrics::count(kind, m_store.data(), day, calendar),
            0, std::numeric_limits<int>::max()));
    if (span)
        m_counts.insert(key, count);
    return count;
}

qint64 StoreWindow::activityMinutes(
    const QList<IdleBreak> &breaks, Instant day, const std::optional<IdleBreak> &ongoing) const
{
    // Worked out from the last tick's time, not the clock's current time.
    return ActivityTime::minutes(breaks, day, ongoing, m_store.calendar(), m_store.now());
}

QString StoreWindow::activityLabel(qint64 minutes) const
{
    return ActivityTime::label(minutes);
}

std::optional<IdleBreak> StoreWindow::ongoingIdleBreak() const
{
    // The idle break in progress as of the last tick.
    return m_store.idleBreakTracker().ongoing(m_store.now());
}

void StoreWindow::setName(const QString &name)
{
    m_store.setName(name);
}
void StoreWindow::setCompanionEnabled(bool on)
{
    m_store.setCompanionEnabled(on);
}
void StoreWindow::setAnimateCharacter(bool on)
{
    m_store.setAnimateCharacter(on);
}
void StoreWindow::setAudioMode(const QString &mode)
{
    m_store.setAudioMode(mode);
}
void StoreWindow::setSound(bool on)
{
    m_store.setSound(on);
}
void StoreWindow::setNotificationSound(const QString &name)
{
    m_store.setNotificationSound(name);
}
void StoreWindow::setSoundVolume(double volume)
{
    m_store.setSoundVolume(volume);
}
void StoreWindow::setQuietEnabled(bool on)
{
    m_store.setQuietEnabled(on);
}
void StoreWindow::setQuietStart(int hour)
{
    m_store.setQuietStart(hour);
}
void StoreWindow::setQuietEnd(int hour)
{
    m_store.setQuietEnd(hour);
}
void StoreWindow::previewAudio()
{
    m_store.previewAudio();
}
void StoreWindow::showError(const QString &sentence)
{
    m_store.setError(sentence);
}
