#pragma once

#include <QByteArray>

// Checks of a calendar file's bytes before libical reads them.
namespace Ical
{
// Text has no control characters but tab and line ends (a NUL would also end libical's
// reading early).
bool isText(const QByteArray &bytes);

// Text as UTF-8 for libical. Well-formed UTF-8 as it is; text that is mostly UTF-8 with
// a few bad bytes, each bad byte as U+FFFD; text with no more UTF-8 sequences than bad
// bytes is Latin-1, as iCalendar readers commonly read it.
QByteArray asUtf8(const QByteArray &bytes);

// Whether components would nest far past what real calendars nest, counted as libical
// reads the lines.
bool nestedTooDeeply(const QByteArray &bytes);
} // namespace Ical
