// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <ostream>

#include "calendar/core/calendar_fixed_offsets.h"
#include "model/time/instant.h"
#include "support/qt_printers.h"

// Readable values in test failures.

inline void PrintTo(const Instant &instant, std::ostream *out)
{
    *out << instant.seconds << " s (" << instant.toDateTime().toString(Qt::ISODate).toStdString()
         << ")";
}

// Prints the title, then " at", then each offset after a space. For example, title "Work" with
// offsets 60 and -30 prints "Work at 60 -30".
inline void PrintTo(const FixedOffsetCalendar &calendar, std::ostream *out)
{
    *out << calendar.title.toStdString() << " at";
    for (const int offset : calendar.offsets)
        *out << ' ' << offset;
}
