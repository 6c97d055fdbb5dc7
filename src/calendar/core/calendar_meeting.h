// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include "model/time/instant.h"

// One occurrence of one calendar event, as every calendar source delivers it: a snapshot
// taken when the source last read its events.
struct CalendarMeeting {
    QString id; // CalendarAlertRule::occurrenceId(...), the record's identity
    QString title; // "Meeting" when the event has none
    Instant start;
    Instant end; // kept as read, even when before the start
    bool allDay = false;
    QString calendarId;
    QString calendarName;
    QString location; // empty when the event has none
    quint32 color = 0; // 0xAARRGGBB, the QRgb layout (QtCore cannot name QRgb)

    bool operator==(const CalendarMeeting &) const = default;
};
