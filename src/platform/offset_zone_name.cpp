// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/offset_zone_name.h"

#include <QRegularExpression>

#include <cstdlib>

std::optional<int> offsetOfZoneName(const QByteArray &name)
{
    // An optional "(", UTC or GMT in any case, a sign, one or two hour digits, then optionally two
    // minute digits with or without ":". "(GMT +01:00)" gives hours 1 and minutes 0.
    static const QRegularExpression kOffset(
        QStringLiteral("^\\(?\\s*(?:UTC|GMT)\\s*([+-])\\s*(\\d{1,2})(?::?(\\d\\d))?\\s*\\)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kOffset.match(QString::fromUtf8(name));
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(2).toInt();
    // A missing minute group is an empty capture, which toInt reads as 0.
    const int minutes = match.captured(3).toInt();
    if (hours > 14 || minutes > 59)
        return std::nullopt;
    // "UTC-05:30" gives -(5×60+30) = -330.
    return (match.captured(1) == u"-" ? -1 : 1) * (hours * 60 + minutes);
}

QByteArray offsetZoneText(int minutesEast)
{
    // For -330, size is 330, hours 05 and minutes 30, so the text is "-0530". The same text is
    // used for the TZID and for both offsets.
    const int size = std::abs(minutesEast);
    const QByteArray written = QByteArray(minutesEast < 0 ? "-" : "+")
        + QByteArray::number(size / 60).rightJustified(2, '0')
        + QByteArray::number(size % 60).rightJustified(2, '0');
    return "BEGIN:VTIMEZONE\r\nTZID:UTC" + written
        + "\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:" + written
        + "\r\nTZOFFSETTO:" + written + "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}
