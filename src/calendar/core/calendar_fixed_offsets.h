// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// A chosen calendar some of whose shown events were read in a zone named only by its
// offset from UTC ("UTC+01" with no definition), at offsets other than the user's zone has
// at their times: they will not follow the daylight saving their writer may have meant.
struct FixedOffsetCalendar {
    QString title;
    QList<int> offsets; // minutes east of UTC, ascending, each once

    bool operator==(const FixedOffsetCalendar &) const = default;
};
