// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <functional>
#include <memory>

#include "calendar/core/calendar_meeting.h"
#include "model/time/instant.h"

// The Google Calendar client as the meeting heads-up sees it. Its meetings take part in
// the heads-up only. Calendar identifiers inside its occurrence identifiers carry a
// "google:" prefix so they never equal a local calendar's.
class GoogleCalendarCompanion
{
public:
    virtual ~GoogleCalendarCompanion() = default;

    // Called once a second by the heads-up; returns at once and never fails. Starts a
    // background sync when signed in, idle, and 120 s after the last attempt.
    virtual void tick(Instant now) = 0;
    // True while a Google sign-in is held.
    virtual bool connected() const = 0;
    // The next seven days of the chosen Google calendars: cancelled and declined events
    // left out, "Meeting" for a missing title. Empty before the first successful sync.
    virtual QList<CalendarMeeting> events() const = 0;
};

// Without a Google sign-in: never connected, no meetings.
class NullGoogleCalendarCompanion final : public GoogleCalendarCompanion
{
public:
    void tick(Instant) override { }
    bool connected() const override { return false; }
    QList<CalendarMeeting> events() const override { return {}; }
};

// The heads-up creates the client on its first call, not before.
using GoogleCalendarFactory = std::function<std::unique_ptr<GoogleCalendarCompanion>()>;
