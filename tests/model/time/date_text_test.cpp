// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLocale>

#include <gtest/gtest.h>

#include "model/time/calendar.h"
#include "model/time/date_text.h"

using namespace Qt::Literals::StringLiterals;

// The formats kept between calls are let go when the window closes: the next call makes
// them again, in the same zone and locale, with the same text.
TEST(DateTextTest, FormatsLetGoAreMadeAgainTheSame)
{
    const Calendar tokyo = *Calendar::forTimeZone(u"Asia/Tokyo"_s);
    const Instant lateEvening = *Calendar::forTimeZone(u"UTC"_s)->date(2026, 12, 15, 23, 30);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString before = DateText::longDate(lateEvening, tokyo, german);
    EXPECT_EQ(before, u"Mittwoch, 16. Dezember 2026"_s);
    DateText::releaseFormats();
    EXPECT_EQ(DateText::longDate(lateEvening, tokyo, german), before);
    EXPECT_EQ(
        DateText::longDay(lateEvening, tokyo, QLocale(QLocale::English, QLocale::UnitedStates)),
        u"Wednesday, December 16"_s);
}
