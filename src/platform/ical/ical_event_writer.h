// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/event_store.h"

// The bytes of a new one-event iCalendar file. Every text goes through libical's own
// setters, so line breaks and property-looking text stay inside their one property.
// Timed events are written in UTC; all-day events as local dates.
QByteArray composeIcalEvent(
    const NewStoreEvent &event, const QString &uid, Instant stamp, const Calendar &local);
