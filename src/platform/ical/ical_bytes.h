// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Checks of a calendar file's bytes before libical reads them.
namespace Ical
{
// Text has no control characters but tab and line ends (a NUL would also end libical's
// reading early).
bool isText(const QByteArray &bytes);

// Text as UTF-8 for libical, its folded lines joined first: a writer folds at 75 octets
// and may split a character there. Well-formed UTF-8 as it is; text holding any
// well-formed multi-byte sequence is UTF-8, each bad byte read as U+FFFD; text holding
// none, but bytes past ASCII, is Latin-1, as iCalendar readers commonly read it.
QByteArray asUtf8(const QByteArray &bytes);

// Whether components would nest far past what real calendars nest, counted as libical
// reads the lines.
bool nestedTooDeeply(const QByteArray &bytes);
} // namespace Ical
