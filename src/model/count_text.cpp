// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/count_text.h"

namespace CountText
{

QString noun(qint64 count, const QString &singular, const QString &plural)
{
    return count == 1 ? singular : plural;
}

QString count(qint64 count, const QString &singular, const QString &plural)
{
    // count(1, "day", "days") gives "1 day"; count(-1, ...) gives "-1 days", since only exactly
    // one takes the singular.
    return QString::number(count) + QLatin1Char(' ') + noun(count, singular, plural);
}

} // namespace CountText
