// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPair>
#include <QString>

#include <cstdint>

#include "model/time/instant.h"
#include "model/wellbeing/wellbeing_kind.h"

class Calendar;
struct SavedState;

// The day's wellbeing counts (`WellbeingMetrics::count`), kept by kind and day until the
// document or the zone moves: pages ask on every tick, and working a count out scans the
// whole history.
class WellbeingCounts
{
public:
    int count(WellbeingKind kind, Instant day, const SavedState &data, std::uint64_t revision,
        const Calendar &calendar);
    // How many counts were worked out rather than reused.
    int computations() const { return m_computations; }

private:
    std::uint64_t m_revision = 0;
    QString m_zone;
    QHash<QPair<int, double>, int> m_counts;
    int m_computations = 0;
};
