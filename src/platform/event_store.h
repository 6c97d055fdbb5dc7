// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

#include "model/result.h"
#include "model/time/instant.h"
#include "platform/platform_texts.h"

// A file of a calendar that the store could not read, and why.
struct SkippedFile {
    enum class Reason {
        tooLarge,
        empty,
        binary,
        malformed,
        noEvents,
        unreadable,
        tooComplex, // rules that would take the reader too long to work out
        tooManyOccurrences, // an event repeating more often than a page can show
        unknownTimeZone, // a time in a zone the file does not define and no table names
        tooDeeplyNested, // components inside components far past any real calendar
        crowded, // past the occurrences a window shows, every calendar together
        notAFile, // a folder, a device or a pipe under a calendar file's name
        brokenLink, // a symbolic link to nothing
    };
    QString name;
    Reason reason = Reason::malformed;

    bool operator==(const SkippedFile &) const = default;
};

// One calendar of the user's calendar store.
struct StoreCalendar {
    QString id; // stable, never contains "|"
    QString title;
    QString source; // the account or folder it belongs to
    bool writable = false;
    quint32 color = 0; // 0xAARRGGBB, the QRgb layout

    bool operator==(const StoreCalendar &) const = default;
};

// One occurrence of one event that overlaps a window asked for.
struct StoreOccurrence {
    QString calendarId;
    QString eventId;
    std::optional<QString> title; // none when the event has no title
    Instant start;
    Instant end;
    bool allDay = false;
    QString location;
    bool cancelled = false;
    bool declinedByUser = false;
    // Set when the start was read in a zone named only by its offset from UTC ("UTC+01"
    // with no definition): minutes east of UTC. Its writer's daylight-saving rule is not
    // known, so the times keep this offset all year.
    std::optional<int> fixedOffset = std::nullopt;

    bool operator==(const StoreOccurrence &) const = default;
};

// What a new event carries; nothing else is set.
struct NewStoreEvent {
    QString calendarId;
    QString title;
    QString location;
    Instant start;
    Instant end; // an all-day event's end is the midnight after its last day
    bool allDay = false;
};

// The user's calendar store as the calendar engine reads and writes it. Main thread
// only; no call blocks for long and none throws.
class EventStore
{
public:
    // The answer to a request for access: whether it is granted, or why the request
    // itself failed, as one sentence.
    using AccessAnswer = Result<bool>;

    virtual ~EventStore() = default;

    // Whether the store can be read right now.
    virtual bool accessGranted() const = 0;
    // Asks for access; `done` is called on a later turn of the event loop, never inside
    // this call.
    virtual void requestAccess(std::function<void(AccessAnswer)> done) = 0;
    // Access changed: forget everything read so far.
    virtual void reopen() = 0;

    // Every calendar, in the store's own fixed order.
    virtual QList<StoreCalendar> calendars() = 0;
    // Every occurrence in the given calendars that overlaps [from, to), including
    // cancelled and declined ones (the caller judges those). Bounded: a runaway
    // recurrence or a broken entry yields fewer occurrences, never a failure.
    virtual QList<StoreOccurrence> occurrences(
        Instant from, Instant to, const QStringList &calendarIds)
        = 0;
    // Writes one new event.
    virtual Result<void> save(const NewStoreEvent &event) = 0;

    // Which store the calendar texts speak of.
    virtual PlatformTexts::CalendarWording wording() const
    {
        return PlatformTexts::CalendarWording::folder;
    }

    // Where the user looks after the store (a folder to open); empty when there is none.
    virtual QString location() const { return {}; }

    // The files each calendar holds that could not be read, by calendar identifier, each
    // list by file name; only a store of files skips any. As of the last read.
    virtual QHash<QString, QList<SkippedFile>> skippedFiles() const { return {}; }

    // Whether the calendars have been listed since the store was made; a store that reads
    // in the background lists them shortly after, then calls the changed handler.
    virtual bool listed() const { return true; }

    // Called (on the main thread) after the store's content changed outside this call.
    virtual void setChangedHandler(std::function<void()> handler) = 0;
};
