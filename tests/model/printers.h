// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "model/time/instant.h"

// Readable instants in test failures: the seconds and the UTC time.
inline void PrintTo(const Instant &instant, std::ostream *out)
{
    *out << instant.seconds << " s (" << instant.toDateTime().toString(Qt::ISODate).toStdString()
         << ")";
}
