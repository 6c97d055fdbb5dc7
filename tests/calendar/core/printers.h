#pragma once

#include <QString>

#include <ostream>

#include "model/time/instant.h"

// Readable values in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const Instant &instant, std::ostream *out)
{
    *out << instant.seconds << " s (" << instant.toDateTime().toString(Qt::ISODate).toStdString()
         << ")";
}
