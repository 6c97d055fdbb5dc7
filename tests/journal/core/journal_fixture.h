// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include "app/store/journal_book.h"
#include "model/journal/journal_entries.h"
#include "model/time/calendar.h"
#include "support/fake_journal.h"

// A zone with daylight-saving time, so "a day" is never assumed to be 24 hours.
inline Calendar berlin()
{
    return *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
}

inline Instant local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return *berlin().date(year, month, day, hour, minute);
}

inline JournalEntry entry(Instant day, const QString &text)
{
    return JournalEntry { .id = QUuid::createUuid(), .day = day, .text = text };
}

// `n` copies of `piece`.
inline QString repeated(const QString &piece, qsizetype n)
{
    return piece.repeated(n);
}
