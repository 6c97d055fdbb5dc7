// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A count and its English noun: the singular for exactly one ("1 day", "0 days",
// "2 days"). Every text where a number meets a noun goes through here.
namespace CountText
{

// The noun alone, for texts that put the number elsewhere ("3 of 1 day").
QString noun(qint64 count, const QString &singular, const QString &plural);

// The number, a space and the noun.
QString count(qint64 count, const QString &singular, const QString &plural);

} // namespace CountText
