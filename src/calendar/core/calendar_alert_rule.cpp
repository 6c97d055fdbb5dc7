// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/core/calendar_alert_rule.h"

#include <QCryptographicHash>

#include <array>
#include <charconv>

namespace CalendarAlertRule
{

QString unixSecondsText(double unixSeconds)
{
    // Fixed notation without a precision is the shortest round-tripping digit string
    // that never switches to an exponent.
    std::array<char, 400> buffer {};
    const auto result = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), unixSeconds, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    if (!text.contains(u'.') && !text.contains(u'n')) // "nan" and "inf" stay as they are
        text += u".0";
    return text;
}

QString eventKey(const QString &eventId)
{
    if (eventId.size() <= kEventIdMaximum)
        return eventId;
    const QByteArray digest
        = QCryptographicHash::hash(eventId.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("sha256:") + QString::fromLatin1(digest);
}

QString occurrenceId(const QString &calendarId, const QString &eventId, Instant start)
{
    return calendarId + u'|' + eventKey(eventId) + u'|' + unixSecondsText(start.unixSeconds());
}

bool isDue(Instant start, bool allDay, Instant now, bool delivered)
{
    if (allDay || delivered)
        return false;
    return now >= start - kLeadSeconds && now < start;
}

} // namespace CalendarAlertRule
