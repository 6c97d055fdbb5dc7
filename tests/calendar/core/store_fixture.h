// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/event_store.h"

// One moved, renamed or cancelled instance of a recurring event.
struct OverrideSpec {
    Instant originalStart;
    Instant start;
    Instant end;
    std::optional<QString> title;
    bool cancelled = false;
};

// An event as a test describes it; each store fixture turns it into its own form.
struct EventSpec {
    QString uid;
    std::optional<QString> title;
    Instant start;
    Instant end;
    bool allDay = false;
    QString location;
    QString rrule; // e.g. "FREQ=DAILY;COUNT=5"; empty: a single event
    QList<Instant> exdates;
    QList<OverrideSpec> overrides;
    bool cancelled = false;
    QList<std::pair<QString, QString>> attendees; // address, PARTSTAT
};

// Builds calendars and events in one kind of EventStore, so the engine's scenarios run
// unchanged against every store.
class StoreFixture
{
public:
    static constexpr const char *kOwnAddress = "me@example.org";

    virtual ~StoreFixture() = default;
    virtual const char *name() const = 0;
    virtual EventStore &store() = 0;
    // Returns the calendar's identifier.
    virtual QString addCalendar(const QString &folder, const QString &title, bool writable = true,
        const QString &color = {})
        = 0;
    virtual void addEvent(const QString &calendarId, const EventSpec &event) = 0;
    // A calendar whose file already holds `text` (a VCALENDAR) when the store first reads
    // it, for shapes an EventSpec does not describe; returns its identifier. Only the
    // desktop store's fixture makes one.
    virtual QString addCalendarHolding(const QString &folder, const QByteArray &text);
    virtual void setAccess(bool granted) = 0;
    virtual bool supportsRecurrence() const = 0;
    // The colour a calendar made without one is listed in.
    virtual quint32 colourWhenNoneGiven() const { return 0xff28cd41u; }
    virtual bool supportsReadOnly() const = 0;
    // The events saved into a calendar, read back: (title, start, end, allDay).
    virtual QList<EventSpec> savedEvents(const QString &calendarId) = 0;
};

enum class StoreKind { fake, vdir, desktop };

std::unique_ptr<StoreFixture> makeStoreFixture(StoreKind kind, const Calendar &local);
// The desktop's calendar service, started for the test on the private session bus.
std::unique_ptr<StoreFixture> makeDesktopFixture(const Calendar &local);
// The event as one iCalendar text: the event and its overrides.
QByteArray icalText(const EventSpec &event, const Calendar &local);
