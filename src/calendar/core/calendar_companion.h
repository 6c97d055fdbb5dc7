// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "calendar/core/calendar_fixed_offsets.h"
#include "calendar/core/calendar_meeting.h"
#include "calendar/core/google_calendar_companion.h"
#include "model/app_language.h"
#include "model/reminders/moment.h"
#include "model/result.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/event_store.h"

class Clock;
class UserDefaults;

// The one calendar engine: access to the user's calendar store, the choice of calendars,
// the events of the shown month's grid and of the next seven days, the five-minute
// meeting heads-up and event creation. What must survive a restart lives in the user
// defaults under five "calendar." keys. Main thread only; `changed` follows every change
// of published state.
class CalendarCompanion : public QObject
{
    Q_OBJECT

public:
    struct Services {
        Services(EventStore &store, std::shared_ptr<Clock> clock, UserDefaults &defaults,
            Calendar calendar)
            : store(&store)
            , clock(std::move(clock))
            , defaults(&defaults)
            , calendar(std::move(calendar))
        {
        }
        EventStore *store; // not owned; outlives the engine
        std::shared_ptr<Clock> clock;
        UserDefaults *defaults; // not owned; outlives the engine
        Calendar calendar; // zone and first weekday of the user
        GoogleCalendarFactory google; // empty: no Google client
        // Makes the store of the given kind the one read from now on and returns it (its
        // maker owns it and keeps the choice); empty: the run offers no other store.
        std::function<EventStore &(PlatformTexts::CalendarWording)> switchStore;
    };

    static constexpr double kRefreshInterval = 60;
    static constexpr double kDeliveredMemory = 604800; // seven days

    // Whether the user's calendars were connected when an earlier run ended.
    static bool connectedBefore(const UserDefaults &defaults);

    // Reads the stored settings and refreshes at once.
    explicit CalendarCompanion(Services services, QObject *parent = nullptr);
    ~CalendarCompanion() override;

    // Published state.
    bool connected() const { return m_connected; }
    bool authorized() const { return m_authorized; }
    bool requesting() const { return m_requesting; }
    const QList<StoreCalendar> &calendars() const { return m_calendars; } // by title
    const QList<CalendarMeeting> &events() const { return m_events; } // by start
    const QSet<QString> &selected() const { return m_selected; }
    // The files of the chosen calendars that the store could not read, by calendar id.
    const QHash<QString, QList<SkippedFile>> &skippedFiles() const { return m_skipped; }
    // The titles of chosen calendars the store listed earlier, in this run or an earlier
    // one, and lists no more (a folder renamed, moved or deleted), by title, until the
    // user chooses again. They stay chosen: one that comes back under its old name is
    // read again.
    const QStringList &missingCalendars() const { return m_missing; }
    // The chosen calendars whose events of the shown month and the next seven days include
    // some read at a fixed offset from UTC that differs from the user's zone at their
    // time, in the order of `calendars()`.
    const QList<FixedOffsetCalendar> &fixedOffsets() const { return m_fixedOffsets; }
    bool remindersEnabled() const { return m_remindersEnabled; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<Instant> &refreshed() const { return m_refreshed; }
    Instant displayedMonth() const { return m_displayedMonth; }
    const Calendar &calendar() const { return m_calendar; }
    QList<StoreCalendar> writableCalendars() const;
    // Where the user fixes calendar access (the calendar folder); may be empty.
    QString storeLocation() const { return m_store->location(); }
    // Which store the calendar texts speak of.
    PlatformTexts::CalendarWording wording() const { return m_store->wording(); }
    // How many calendars the store holds right now, connected or not; none when it
    // cannot be read. Asks the store each time.
    std::optional<qsizetype> storeCalendarCount();
    // Whether the store has listed its calendars yet (one that reads in the background
    // does so shortly after it is made).
    bool storeListed() const { return m_store->listed(); }
    // The store the user may read instead of this one; none when the run offers no other.
    std::optional<PlatformTexts::CalendarWording> otherStore() const;

    // Re-reads access, calendars and events. Never fails.
    void refresh(Instant now);
    // Asks for access; the answer arrives on a later turn of the event loop.
    void connect();
    void disconnect();
    // Reads the other store from now on, connected if this one was; never while access is
    // being asked for. Its calendars start chosen unless some of them already are.
    void switchStore();
    void toggleCalendar(const QString &calendarId, bool enabled);
    void setReminders(bool enabled);
    void showMonth(Instant date);
    // Takes the zone of the user's calendar as it is now (the store's, which follows the
    // system): days, the shown month and the events are worked out again in it.
    void followZone(const Calendar &calendar);

    // The store's one-second step: keeps the events fresh once a minute, drives the Google
    // client, and returns at most one meeting heads-up to deliver.
    std::optional<Moment> tick(Instant now, bool canDeliver, AppLanguage language);

    // Writes one new event into a writable calendar, then refreshes.
    Result<void> createEvent(const QString &title, const QString &calendarId, Instant start,
        Instant end, bool allDay, const QString &location);

    // The desktop brought the application to the front.
    void applicationBecameActive();

signals:
    void changed();

private:
    void readSettings();
    void writeSelected();
    void writeDelivered();
    void readTitles();
    void writeTitles();
    void refreshSoon();
    void followStore();
    void followMissing(bool listChanged);
    void readEvents(Instant now);
    GoogleCalendarCompanion &google();

    EventStore *m_store;
    std::shared_ptr<Clock> m_clock;
    Calendar m_calendar;
    UserDefaults &m_defaults;
    GoogleCalendarFactory m_googleFactory;
    std::function<EventStore &(PlatformTexts::CalendarWording)> m_switchStore;
    std::unique_ptr<GoogleCalendarCompanion> m_google;

    bool m_connected = false;
    bool m_authorized = false;
    bool m_requesting = false;
    QList<StoreCalendar> m_calendars;
    QList<StoreCalendar> m_storeCalendars; // as the store listed them, before the sort
    QList<CalendarMeeting> m_events;
    QSet<QString> m_selected;
    QHash<QString, QList<SkippedFile>> m_skipped;
    QHash<QString, QString> m_seen; // id -> title of every calendar this store listed
    QHash<QString, QString> m_titles; // as "calendar.titles" holds them, every store's
    QSet<QString> m_listed; // the ids of m_calendars
    QStringList m_missing;
    QList<FixedOffsetCalendar> m_fixedOffsets;
    bool m_remindersEnabled = true;
    bool m_chooseNewStore = false; // switched: choose its calendars once they are listed
    std::optional<QString> m_error;
    std::optional<Instant> m_refreshed;
    Instant m_displayedMonth;

    QHash<QString, double> m_delivered; // occurrence id -> Unix seconds of its heads-up
    std::optional<Instant> m_lastRead; // none: never read
};
