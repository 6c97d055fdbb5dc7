// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

#include "insights/core/insight_day.h"
#include "model/time/instant.h"

class Calendar;
struct SavedState;

// The Insights page's two windows (the chosen period ending today and the same number
// of days before it), kept until something they depend on changes: the document (told
// through its revision), the period, today's date or the previous window's end day, the
// time zone, or `now` while some recorded break or sleep interval still ends after it.
// What it hands out always equals a fresh InsightMetrics::days.
class InsightWindows
{
public:
    struct Windows {
        QList<InsightDay> days;
        QList<InsightDay> previous;
    };

    // `revision` must change whenever the document does.
    const Windows &get(const SavedState &state, std::uint64_t revision, Instant now, int period,
        const Calendar &calendar);

    // How many times the windows were computed, for tests and measurements.
    int computations() const { return m_computations; }

private:
    struct Key {
        std::uint64_t revision = 0;
        int period = 0;
        QString zone;
        std::optional<Instant> today;
        std::optional<Instant> previousDay;

        bool operator==(const Key &) const = default;
    };

    std::optional<Key> m_key;
    Instant m_computedAt;
    // The latest end of any recorded break or sleep interval: until `now` passes it, the
    // figures move with the clock.
    double m_latestEnd = 0;
    Windows m_windows;
    int m_computations = 0;
};
