// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_event_store.h"

#include <QTimer>

void FakeEventStore::requestAccess(std::function<void(AccessAnswer)> done)
{
    // The answer starts as `grantOnRequest`, and a failing `requestAnswer` replaces it. `granted`
    // turns true only on a successful request with `grantOnRequest` set, and it never turns false
    // here.
    AccessAnswer answer = grantOnRequest;
    if (!requestAnswer.ok()) {
        answer = requestAnswer.failure();
    } else if (grantOnRequest) {
        granted = true;
    }
    // A zero-delay timer, so `done` runs once the event loop turns and never inside requestAccess.
    QTimer::singleShot(0, [done = std::move(done), answer] { done(answer); });
}

QList<StoreOccurrence> FakeEventStore::occurrences(
    Instant from, Instant to, const QStringList &calendarIds)
{
    ++queryCount;
    QList<StoreOccurrence> result;
    if (!granted)
        return result;
    for (const StoreOccurrence &occurrence : occurrenceList) {
        // Keeps occurrences in the named calendars that overlap [from, to). A zero-length one
        // counts when it starts at or after `from`. For example, with from 10 and to 20, an event
        // from 5 to 10 is left out, a point at 10 is kept and a point at 20 is not.
        if (calendarIds.contains(occurrence.calendarId) && occurrence.start < to
            && (occurrence.end > from
                || (occurrence.end == occurrence.start && occurrence.start >= from)))
            result.append(occurrence);
    }
    return result;
}

Result<void> FakeEventStore::save(const NewStoreEvent &event)
{
    // Runs before the failure check, so it sees failed attempts as well.
    if (whileSaving)
        whileSaving(event);
    if (!saveAnswer.ok())
        return saveAnswer;
    saved.append(event);
    StoreOccurrence occurrence;
    occurrence.calendarId = event.calendarId;
    // Ids follow the count of successful saves, so the first is "saved-1".
    occurrence.eventId = QStringLiteral("saved-%1").arg(saved.size());
    occurrence.title = event.title;
    occurrence.start = event.start;
    occurrence.end = event.end;
    occurrence.allDay = event.allDay;
    occurrence.location = event.location;
    occurrenceList.append(occurrence);
    return {};
}
