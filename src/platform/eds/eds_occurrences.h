// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

#include "model/time/calendar.h"
#include "platform/eds/eds_glib.h"
#include "platform/event_store.h"

// One event as the service's live view reports it: the main component and its moved,
// renamed or cancelled instances, keyed by their recurrence-id text.
struct EdsSeries {
    GRef<ICalComponent> master;
    QHash<QString, GRef<ICalComponent>> overrides;
};

// What turning a series into occurrences needs besides the series itself.
struct EdsExpansion {
    explicit EdsExpansion(Calendar calendar)
        : local(std::move(calendar))
    {
    }

    Calendar local; // all-day dates and floating times are the user's
    ICalTimezone *defaultZone = nullptr; // the user's zone, for times without one
    std::function<ICalTimezone *(const char *tzid)> zone; // none: unknown zone
    QSet<QString> ownAddresses; // lower case, without "mailto:"
    int perEvent = 1000; // occurrences of one repeating event per window
};

// The occurrences of one series that overlap [from, to), cancelled and declined ones
// marked. Recurrences are expanded by the service's own library; an instance that has
// its own override is replaced by it.
QList<StoreOccurrence> expandSeries(const EdsSeries &series, const QString &calendarId,
    Instant from, Instant to, const EdsExpansion &expansion);

// The key an override is kept under, matching the ids in the view's removals.
QString recurrenceKey(ICalComponent *component);
