// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/core/calendar_companion.h"

#include <QCollator>
#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "calendar/core/calendar_alert_rule.h"
#include "calendar/core/calendar_month.h"
#include "model/character/character_reaction.h"
#include "model/diagnostics.h"
#include "model/outside_text.h"
#include "platform/clock.h"
#include "platform/platform_texts.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"

namespace
{
// The colour a meeting takes in readEvents when its calendar reports a zero colour.
constexpr quint32 kSystemGreen = 0xff28cd41;

// Builds the heads-up that tick returns. The title is clipped as OutsideText::kept does it, and
// the date is the moment of delivery. The message, emotion and reaction id come from the
// "work-meeting" reaction when it is found. When it is not found, only the id is set, and the
// message and emotion keep their defaults.
Moment meetingVisit(const CalendarMeeting &meeting, Instant now, AppLanguage language)
{
    Moment visit;
    // The visit is copied into the history: a title no editor would hold is copied at
    // the length a reminder's visit takes, so the document grows by no more.
    visit.title = OutsideText::kept(meeting.title, OutsideText::kTitleMaximum);
    visit.date = now;
    const QString reactionId = QStringLiteral("work-meeting");
    if (const CharacterReaction *reaction = CharacterReaction::find(reactionId)) {
        // A reaction with no dialogue in this language leaves the message empty.
        visit.message = reaction->dialogue(language).value_or(QString());
        visit.emotion = reaction->emotion;
        visit.reactionID = reaction->id;
    } else {
        visit.reactionID = reactionId;
    }
    visit.soundID = QStringLiteral("Glass");
    return visit;
}

// The offset from UTC, in seconds east, that the calendar's zone has at an instant.
std::optional<qint64> offsetAt(const Calendar &calendar, Instant instant)
{
    // Works the offset out by reading the zone's wall-clock components back as if they were UTC.
    // For example, instant 0 in a zone one hour east gives 01:00:00, which reads as 3600, so the
    // offset is 3600 − 0 = 3600. When the components cannot be had, the result is none.
    const std::optional<Calendar::Components> c = calendar.components(instant);
    if (!c)
        return std::nullopt;
    const QDateTime wall(
        QDate(c->year, c->month, c->day), QTime(c->hour, c->minute, c->second), Qt::UTC);
    // Components carry whole seconds, so the instant is floored to match. At −0.5 the wall clock
    // shows 23:59:59 of the day before, which is −1. Flooring gives −1 and an offset of 0.
    // Truncating would give 0 and an offset of −1.
    return wall.toSecsSinceEpoch() - qint64(std::floor(instant.unixSeconds()));
}

// Used only in log lines.
const char *storeName(PlatformTexts::CalendarWording wording)
{
    return wording == PlatformTexts::CalendarWording::desktop ? "the desktop calendar service"
                                                              : "the calendar folder";
}
} // namespace

// Reads the persisted flag without making an engine.
bool CalendarCompanion::connectedBefore(const UserDefaults &defaults)
{
    return defaults.read(Settings::calendarConnected);
}

// Members are set up in declaration order. Here m_clock and m_calendar are ready before the body
// uses them to place the shown month.
CalendarCompanion::CalendarCompanion(Services services, QObject *parent)
    : QObject(parent)
    , m_store(services.store)
    , m_clock(std::move(services.clock))
    , m_calendar(std::move(services.calendar))
    , m_defaults(*services.defaults)
    , m_googleFactory(std::move(services.google))
    , m_switchStore(std::move(services.switchStore))
{
    Q_ASSERT(m_store);
    // Must come before refresh, because readEvents builds its month window from m_displayedMonth.
    m_displayedMonth = CalendarMonth::start(m_clock->now(), m_calendar);
    readSettings();
    followStore();
    // Needs m_titles, which readSettings has just filled, and the current store's wording.
    readTitles();
    refresh(m_clock->now());
}

void CalendarCompanion::followStore()
{
    QPointer<CalendarCompanion> self(this);
    // The handler defers to refreshSoon rather than refreshing inside the store's own call. The
    // QPointer makes a call that arrives after the engine is gone do nothing.
    m_store->setChangedHandler([self] {
        if (self)
            self->refreshSoon();
    });
}

std::optional<PlatformTexts::CalendarWording> CalendarCompanion::otherStore() const
{
    // Without a switch function the run offers no other store. With one, the other store is
    // whichever of the two wordings is not current.
    if (!m_switchStore)
        return std::nullopt;
    return m_store->wording() == PlatformTexts::CalendarWording::desktop
        ? PlatformTexts::CalendarWording::folder
        : PlatformTexts::CalendarWording::desktop;
}

void CalendarCompanion::switchStore()
{
    const std::optional<PlatformTexts::CalendarWording> other = otherStore();
    // An answer still on its way belongs to the store it was asked of.
    if (!other || m_requesting)
        return;
    // Detaches from the old store first, so its change notifications stop reaching this engine.
    m_store->setChangedHandler({});
    m_store = &m_switchStore(*other);
    qCDebug(lcCalendarEngine, "switched: %s is read from now on", storeName(*other));
    followStore();
    // Everything read from the old store is dropped. The selection and the delivered heads-ups
    // stay, so ids chosen in either store survive a switch back.
    m_authorized = false;
    m_error.reset();
    m_refreshed.reset();
    m_events.clear();
    m_calendars.clear();
    m_storeCalendars.clear();
    m_skipped.clear();
    m_listed.clear();
    m_missing.clear();
    m_fixedOffsets.clear();
    // Loads the new store's remembered titles into m_seen, under its own prefix.
    readTitles();
    // Makes the next refresh that lists calendars choose all of them, unless one is already
    // chosen.
    m_chooseNewStore = true;
    // Connecting asks the new store for access, and its answer refreshes. Otherwise refresh runs
    // at once and clears the published lists.
    if (m_connected)
        connect();
    else
        refresh(m_clock->now());
}

CalendarCompanion::~CalendarCompanion()
{
    // The store outlives the engine, so it must keep no callback into it.
    m_store->setChangedHandler({});
}

std::optional<qsizetype> CalendarCompanion::storeCalendarCount()
{
    // Answers whether or not the user has connected.
    if (!m_store->accessGranted())
        return std::nullopt;
    return m_store->calendars().size();
}

void CalendarCompanion::readSettings()
{
    m_connected = m_defaults.read(Settings::calendarConnected);
    // Inserts into the set rather than replacing it. Only the constructor calls this, while the
    // set is still empty.
    for (const QString &id : m_defaults.read(Settings::calendarSelected))
        m_selected.insert(id);
    m_remindersEnabled = m_defaults.read(Settings::calendarReminders);
    m_delivered = m_defaults.read(Settings::calendarDelivered);
    m_titles = m_defaults.read(Settings::calendarTitles);
}

namespace
{

// Each store keeps its own titles: the chosen ids may belong to the other store.
QString titleKey(PlatformTexts::CalendarWording store, const QString &calendarId)
{
    // Passing an empty id yields the bare prefix, such as "desktop/". readTitles and writeTitles
    // match entries against it; "folder/" + "work" is stored as "folder/work".
    return (store == PlatformTexts::CalendarWording::desktop ? QStringLiteral("desktop/")
                                                             : QStringLiteral("folder/"))
        + calendarId;
}

} // namespace

// What this store listed in an earlier run or before a switch away.
void CalendarCompanion::readTitles()
{
    // Rebuilt from scratch with the prefix stripped. "folder/work" becomes "work" only while the
    // folder store is current.
    m_seen.clear();
    const QString prefix = titleKey(m_store->wording(), {});
    for (auto it = m_titles.cbegin(); it != m_titles.cend(); ++it) {
        if (it.key().startsWith(prefix))
            m_seen.insert(it.key().mid(prefix.size()), it.value());
    }
}

// Keeps the titles of this store's chosen calendars it has listed, the other store's as
// they are.
void CalendarCompanion::writeTitles()
{
    const PlatformTexts::CalendarWording store = m_store->wording();
    // Works on a copy: this store's entries are dropped, then re-added only for chosen ids with a
    // known title. The other store's entries pass through untouched. A refresh that changes
    // nothing writes nothing.
    QHash<QString, QString> titles = m_titles;
    const QString prefix = titleKey(store, {});
    titles.removeIf([&](const auto &entry) { return entry.key().startsWith(prefix); });
    for (const QString &id : std::as_const(m_selected)) {
        const auto seen = m_seen.constFind(id);
        if (seen != m_seen.cend())
            titles.insert(titleKey(store, id), *seen);
    }
    if (titles == m_titles)
        return;
    m_titles = titles;
    m_defaults.write(Settings::calendarTitles, m_titles);
}

void CalendarCompanion::writeSelected()
{
    // QSet order is arbitrary, so the order of the stored list carries no meaning.
    QStringList ids(m_selected.begin(), m_selected.end());
    m_defaults.write(Settings::calendarSelected, ids);
}

void CalendarCompanion::writeDelivered()
{
    m_defaults.write(Settings::calendarDelivered, m_delivered);
}

QList<StoreCalendar> CalendarCompanion::writableCalendars() const
{
    // Keeps the title order of m_calendars.
    QList<StoreCalendar> result;
    for (const StoreCalendar &calendar : m_calendars) {
        if (calendar.writable)
            result.append(calendar);
    }
    return result;
}

void CalendarCompanion::refresh(Instant now)
{
    // True only for the first refresh of this engine.
    const bool first = !m_lastRead;
    // Set before any early return, so tick waits a full interval even after a refresh that found
    // no access.
    m_lastRead = now;
    const bool granted = m_store->accessGranted();
    // Said as it changes, not at every minute's refresh. A store that starts in the
    // background (the desktop's service) is not readable yet at the first.
    if (m_connected && (granted != m_authorized || (first && !granted))) {
        if (m_authorized)
            qCWarning(lcCalendarEngine,
                "refresh failed: %s can no longer be read; no events are shown",
                storeName(m_store->wording()));
        else
            qCDebug(lcCalendarEngine, "%s %s", storeName(m_store->wording()),
                granted ? "can be read" : "cannot be read yet");
    }
    // Reopens when access changes in either direction, including on the first refresh when access
    // is already granted.
    if (granted != m_authorized)
        m_store->reopen();
    m_authorized = granted;
    // The selection, the delivered map and m_refreshed survive this. Only what was read from the
    // store is cleared.
    if (!m_connected || !m_authorized) {
        m_events.clear();
        m_calendars.clear();
        m_storeCalendars.clear();
        m_skipped.clear();
        m_missing.clear();
        m_fixedOffsets.clear();
        m_listed.clear();
        emit changed();
        return;
    }

    // Sorted again only when the store's list changed: with thousands of calendars the
    // sort costs more than the rest of a refresh.
    QList<StoreCalendar> calendars = m_store->calendars();
    // Compares against the store's unsorted list, so an unchanged list skips both the sort and the
    // rebuild of m_listed.
    const bool listChanged = calendars != m_storeCalendars;
    if (listChanged) {
        m_storeCalendars = calendars;
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // A stable sort keeps the store's order among titles that are equal ignoring case.
        std::stable_sort(calendars.begin(), calendars.end(),
            [&](const StoreCalendar &a, const StoreCalendar &b) {
                return collator.compare(a.title, b.title) < 0;
            });
        m_calendars = calendars;
    }

    // The first choice is every calendar, made once there are calendars to choose; so is
    // the first choice in a store switched to, where the choice of the other stays for
    // a switch back.
    if (!m_defaults.holds(Settings::calendarSelected) && !m_calendars.isEmpty()) {
        m_selected.clear();
        for (const StoreCalendar &calendar : std::as_const(m_calendars))
            m_selected.insert(calendar.id);
        writeSelected();
    } else if (m_chooseNewStore && !m_calendars.isEmpty()) {
        if (std::none_of(
                m_calendars.begin(), m_calendars.end(), [this](const StoreCalendar &calendar) {
                    return m_selected.contains(calendar.id);
                })) {
            for (const StoreCalendar &calendar : std::as_const(m_calendars))
                m_selected.insert(calendar.id);
            writeSelected();
        }
    }
    // The flag holds until a refresh actually lists calendars.
    if (!m_calendars.isEmpty())
        m_chooseNewStore = false;
    // Runs before readEvents and needs the m_listed it rebuilds.
    followMissing(listChanged);
    readEvents(now);
    // Only the chosen calendars' files are read.
    m_skipped = m_store->skippedFiles();
    m_skipped.removeIf([this](const auto &entry) { return !m_selected.contains(entry.key()); });
    emit changed();
}

void CalendarCompanion::readEvents(Instant now)
{
    // Collected in title order. This is what makes m_fixedOffsets follow calendars(). The byId
    // pointers point into m_calendars, which does not change during this call.
    QStringList chosen;
    QHash<QString, const StoreCalendar *> byId;
    for (const StoreCalendar &calendar : std::as_const(m_calendars)) {
        if (m_selected.contains(calendar.id)) {
            chosen.append(calendar.id);
            byId.insert(calendar.id, &calendar);
        }
    }
    // With nothing chosen, the store is not asked at all.
    if (chosen.isEmpty()) {
        m_events.clear();
        m_fixedOffsets.clear();
        m_refreshed = now;
        m_lastRead = now;
        return;
    }

    const QList<Instant> gridDays = CalendarMonth::days(m_displayedMonth, m_calendar);
    const Instant monthFrom = gridDays.first();
    // The grid runs from its first day up to the midnight after its last day. If adding a day
    // fails, it ends at the last day's start.
    const Instant monthTo = m_calendar.addingDays(gridDays.last(), 1).value_or(gridDays.last());
    // Whole days, to the end of the seventh day ahead: bounds that move with the clock
    // would be a new window for the store at every refresh.
    const Instant weekFrom = m_calendar.startOfDay(now).value_or(now);
    const Instant weekTo = m_calendar.addingDays(weekFrom, 8).value_or(weekFrom + 8 * 86400.0);

    // The two windows can overlap. Occurrences found in both are dropped by their id below.
    QList<StoreOccurrence> found = m_store->occurrences(monthFrom, monthTo, chosen);
    found += m_store->occurrences(weekFrom, weekTo, chosen);

    QSet<QString> seen;
    QList<CalendarMeeting> meetings;
    QHash<QString, QSet<int>> fixedOffsets; // calendar id -> minutes east of UTC
    // An event's occurrences come one after another: an absurd UID is digested once per
    // event, not once per occurrence.
    QString lastLongId;
    QString lastKey;
    for (const StoreOccurrence &occurrence : std::as_const(found)) {
        const StoreCalendar *calendar = byId.value(occurrence.calendarId);
        if (!calendar)
            continue;
        // Occurrences the store copied from one event share its UID's characters.
        if (occurrence.eventId.size() > CalendarAlertRule::kEventIdMaximum
            && occurrence.eventId.constData() != lastLongId.constData()
            && occurrence.eventId != lastLongId) {
            lastLongId = occurrence.eventId;
            lastKey = CalendarAlertRule::eventKey(lastLongId);
        }
        // For a long id the digest is passed in as the event id. A digest is within the bound, so
        // occurrenceId keeps it as it is and does not hash again.
        const QString id = CalendarAlertRule::occurrenceId(occurrence.calendarId,
            occurrence.eventId.size() > CalendarAlertRule::kEventIdMaximum ? lastKey
                                                                           : occurrence.eventId,
            occurrence.start);
        // The first occurrence with an id wins. It is marked seen before the cancelled check, so a
        // cancelled occurrence also hides a later copy with the same id.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        if (occurrence.cancelled || occurrence.declinedByUser)
            continue;
        CalendarMeeting meeting;
        meeting.id = id;
        // A title of nothing visible (spaces, zero-width characters) is no title either.
        // Past what a title shows, nothing counts.
        meeting.title = occurrence.title
                && OutsideText::visible(
                    QStringView(*occurrence.title).left(OutsideText::kTitleMaximum))
            ? *occurrence.title
            : QStringLiteral("Meeting");
        meeting.start = occurrence.start;
        meeting.end = occurrence.end;
        meeting.allDay = occurrence.allDay;
        meeting.calendarId = occurrence.calendarId;
        meeting.calendarName = calendar->title;
        meeting.location = occurrence.location;
        meeting.color = calendar->color ? calendar->color : kSystemGreen;
        meetings.append(std::move(meeting));
        // Only an offset the user's clock does not share at that time moves the event.
        if (occurrence.fixedOffset
            && offsetAt(m_calendar, occurrence.start) != qint64(*occurrence.fixedOffset) * 60)
            fixedOffsets[occurrence.calendarId].insert(*occurrence.fixedOffset);
    }
    m_fixedOffsets.clear();
    for (const QString &id : std::as_const(chosen)) {
        const auto named = fixedOffsets.constFind(id);
        if (named == fixedOffsets.cend())
            continue;
        // The QSet has already removed duplicates. The offsets are listed in ascending order.
        QList<int> offsets(named->begin(), named->end());
        std::sort(offsets.begin(), offsets.end());
        // Cannot be null: every id in `chosen` was put in byId.
        m_fixedOffsets.append({ byId.value(id)->title, offsets });
    }
    // Keeps the store's order among meetings that start together.
    std::stable_sort(meetings.begin(), meetings.end(),
        [](const CalendarMeeting &a, const CalendarMeeting &b) { return a.start < b.start; });
    m_events = std::move(meetings);
    m_refreshed = now;
    m_lastRead = now;

    const double oldest = now.unixSeconds() - kDeliveredMemory;
    const qsizetype before = m_delivered.size();
    // Drops entries not newer than the cutoff, including NaN values. With now at 1,000,000 the
    // cutoff is 395,200: an entry at 395,200 goes and one at 395,201 stays.
    m_delivered.removeIf([oldest](const auto &entry) { return !(entry.value() > oldest); });
    // The stored map equals the memory unless an entry was dropped.
    if (m_delivered.size() != before || !m_defaults.holds(Settings::calendarDelivered))
        writeDelivered();
}

void CalendarCompanion::connect()
{
    // Blocks switchStore until the answer has been handled.
    m_requesting = true;
    m_error.reset();
    emit changed();
    QPointer<CalendarCompanion> self(this);
    m_store->requestAccess([self](EventStore::AccessAnswer answer) {
        if (!self)
            return;
        CalendarCompanion &engine = *self;
        // The failure's reason is shown to the user and logged in the form OutsideText::logged
        // gives it.
        if (!answer.ok()) {
            engine.m_error
                = QStringLiteral("Couldn’t connect your calendars: ") + answer.failure().reason;
            qCWarning(lcCalendarEngine).noquote()
                << "connecting failed:" << OutsideText::logged(answer.failure().reason);
        } else if (answer.value()) {
            qCDebug(lcCalendarEngine, "connected to %s", storeName(engine.m_store->wording()));
            engine.m_connected = true;
            engine.m_defaults.write(Settings::calendarConnected, true);
            // Reopened before the refresh, so the refresh reads the store as it is after access
            // was granted.
            engine.m_store->reopen();
            engine.refresh(engine.m_clock->now());
        } else {
            qCDebug(
                lcCalendarEngine, "access to %s was refused", storeName(engine.m_store->wording()));
            // The wording adapts the text to the current store.
            engine.m_error = PlatformTexts::adapted(
                QStringLiteral("Calendar access is off. Allow Kelvo in System Settings → Privacy "
                               "& Security → Calendars."),
                engine.m_store->wording());
            engine.refresh(engine.m_clock->now());
        }
        // Cleared after the refresh, whose own `changed` still shows the request as running. The
        // final emit publishes the cleared flag.
        engine.m_requesting = false;
        emit engine.changed();
    });
}

void CalendarCompanion::disconnect()
{
    // Access, the selection and the delivered heads-ups are kept. Later refreshes keep the lists
    // empty while disconnected.
    m_connected = false;
    m_defaults.write(Settings::calendarConnected, false);
    m_events.clear();
    m_calendars.clear();
    m_storeCalendars.clear();
    m_listed.clear();
    m_skipped.clear();
    m_missing.clear();
    m_fixedOffsets.clear();
    m_refreshed.reset();
    emit changed();
}

void CalendarCompanion::followMissing(bool listChanged)
{
    // m_listed is rebuilt only when the list changed. m_seen only grows here, taking each listed
    // calendar's latest title.
    if (listChanged) {
        m_listed.clear();
        for (const StoreCalendar &calendar : std::as_const(m_calendars)) {
            m_listed.insert(calendar.id);
            m_seen.insert(calendar.id, calendar.title);
        }
    }
    // Before its first listing a store that reads in the background lists nothing.
    if (!m_store->listed())
        return;
    writeTitles();
    QStringList missing;
    for (const QString &id : std::as_const(m_selected)) {
        // A chosen calendar counts as missing only when it was listed once and is not listed now.
        if (!m_listed.contains(id) && m_seen.contains(id))
            missing.append(m_seen.value(id));
    }
    if (missing.size() > 1) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(missing.begin(), missing.end(), collator);
    }
    // Only titles not already missing are logged, so each disappearance is warned about once.
    for (const QString &title : std::as_const(missing)) {
        if (!m_missing.contains(title))
            qCWarning(lcCalendarEngine).noquote()
                << "a chosen calendar is no longer listed; its events are left out until it "
                   "comes back:"
                << OutsideText::logged(title);
    }
    m_missing = missing;
}

void CalendarCompanion::toggleCalendar(const QString &calendarId, bool enabled)
{
    // Choosing again answers for the calendars that went missing.
    m_seen.removeIf([this](const auto &seen) { return !m_listed.contains(seen.key()); });
    if (enabled)
        m_selected.insert(calendarId);
    else
        m_selected.remove(calendarId);
    writeSelected();
    refresh(m_clock->now());
}

void CalendarCompanion::setReminders(bool enabled)
{
    // No refresh is needed, because tick reads the flag at each step.
    m_remindersEnabled = enabled;
    m_defaults.write(Settings::calendarReminders, enabled);
    emit changed();
}

void CalendarCompanion::showMonth(Instant date)
{
    m_displayedMonth = CalendarMonth::start(date, m_calendar);
    // The refresh reads the events of the new month's grid.
    refresh(m_clock->now());
}

void CalendarCompanion::followZone(const Calendar &calendar)
{
    if (calendar.sameZone(m_calendar))
        return;
    // The same month stays on show, now starting at its first midnight in the new zone;
    // the first weekday is the user's, whichever zone.
    const std::optional<Calendar::Components> shown = m_calendar.components(m_displayedMonth);
    const int firstWeekday = m_calendar.firstWeekday();
    m_calendar = calendar;
    m_calendar.setFirstWeekday(firstWeekday);
    const std::optional<Instant> month
        = shown ? m_calendar.date(shown->year, shown->month, 1) : std::nullopt;
    // If the shown month cannot be placed in the new zone, the current month is shown.
    m_displayedMonth = month.value_or(CalendarMonth::start(m_clock->now(), m_calendar));
    refresh(m_clock->now());
}

void CalendarCompanion::refreshSoon()
{
    // After the current main-thread work, like a posted task.
    QTimer::singleShot(0, this, [this] { refresh(m_clock->now()); });
}

void CalendarCompanion::applicationBecameActive()
{
    refreshSoon();
}

GoogleCalendarCompanion &CalendarCompanion::google()
{
    // Made on first use. An empty factory, or one that returns nothing, gives the null client, so
    // the reference is never null.
    if (!m_google) {
        if (m_googleFactory)
            m_google = m_googleFactory();
        if (!m_google)
            m_google = std::make_unique<NullGoogleCalendarCompanion>();
    }
    return *m_google;
}

std::optional<Moment> CalendarCompanion::tick(Instant now, bool canDeliver, AppLanguage language)
{
    // With the last read at 100 and now at 160, the interval of 60 has passed and the engine
    // refreshes.
    if (!m_lastRead || now - *m_lastRead >= kRefreshInterval)
        refresh(now);
    GoogleCalendarCompanion &client = google();
    // The Google client steps every second, even when no heads-up can be delivered.
    client.tick(now);
    const bool active = (m_connected && m_authorized) || client.connected();
    if (!active || !m_remindersEnabled || !canDeliver)
        return std::nullopt;

    // Held in a local list so that `due` can point into it until the visit is built.
    const QList<CalendarMeeting> googleEvents
        = client.connected() ? client.events() : QList<CalendarMeeting> {};
    const CalendarMeeting *due = nullptr;
    auto consider = [&](const CalendarMeeting &meeting) {
        // Earliest start wins; on equal starts the first in the merged order.
        if (due && !(meeting.start < due->start))
            return;
        if (CalendarAlertRule::isDue(
                meeting.start, meeting.allDay, now, m_delivered.contains(meeting.id)))
            due = &meeting;
    };
    for (const CalendarMeeting &meeting : std::as_const(m_events))
        consider(meeting);
    for (const CalendarMeeting &meeting : googleEvents)
        consider(meeting);
    if (!due)
        return std::nullopt;

    // Recorded and written at once, so a restart inside the five minutes does not deliver the
    // heads-up again.
    m_delivered.insert(due->id, now.unixSeconds());
    writeDelivered();
    // The visit's date comes from the clock rather than from `now`.
    return meetingVisit(*due, m_clock->now(), language);
}

Result<void> CalendarCompanion::createEvent(const QString &title, const QString &calendarId,
    Instant start, Instant end, bool allDay, const QString &location)
{
    // The same failure covers being disconnected and asking for a calendar that is unknown or not
    // writable.
    const Failure noCalendar
        = Failure::service(QStringLiteral("Connect an editable calendar first."));
    if (!m_connected || !m_authorized)
        return noCalendar;
    const QList<StoreCalendar> writable = writableCalendars();
    const auto calendar = std::find_if(writable.begin(), writable.end(),
        [&](const StoreCalendar &c) { return c.id == calendarId; });
    if (calendar == writable.end())
        return noCalendar;
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return Failure::service(QStringLiteral("Enter an event name."));

    NewStoreEvent event;
    event.calendarId = calendar->id;
    event.title = trimmed;
    event.location = location;
    event.allDay = allDay;
    // Timed events keep their exact bounds. An end equal to the start is refused.
    if (!allDay) {
        if (!(end > start))
            return Failure::service(QStringLiteral("The event must end after it starts."));
        event.start = start;
        event.end = end;
    } else {
        // All-day events span whole days. Monday 10:00 to Wednesday 09:00 becomes Monday 00:00 to
        // Thursday 00:00. An end before the start shrinks the event to its first day.
        const Instant firstDay = m_calendar.startOfDay(start).value_or(start);
        const Instant lastDay = std::max(m_calendar.startOfDay(end).value_or(end), firstDay);
        event.start = firstDay;
        event.end = m_calendar.addingDays(lastDay, 1).value_or(lastDay + 86400.0);
    }
    // A failed save is returned unchanged and no refresh is done. A successful one refreshes, so
    // the new event shows.
    if (const Result<void> saved = m_store->save(event); !saved.ok()) {
        qCWarning(lcCalendarEngine).noquote()
            << "an event was not saved:" << OutsideText::logged(saved.failure().reason);
        return saved;
    }
    refresh(m_clock->now());
    return {};
}
