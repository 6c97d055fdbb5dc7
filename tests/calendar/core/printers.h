#pragma once

#include <QString>

#include <ostream>

#include "model/time/instant.h"
#include "support/qt_printers.h"

// Readable values in test failures.

inline void PrintTo(const Instant &instant, std::ostream *out)
{
    *out << instant.seconds << " s (" << instant.toDateTime().toString(Qt::ISODate).toStdString()
         << ")";
}
