// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include "support/time_typing.h"
#include "ui/widgets/time_field.h"

// Digits typed after one click on a part, or over the whole text, replace that part, in
// every form a time field takes: 24 hours, 12 with the day's half, after a date.
TEST(TimeField, TypedDigitsReplaceThePartReached)
{
    // The start is 8:30 in the morning, which is why the h:mm AP cases stay in AM.
    const QDateTime start(QDate(2026, 3, 10), QTime(8, 30));
    const struct {
        const char *format;
        TimeReach reach;
        const char *typed;
        QDateTime expected;
    } cases[] = {
        { "HH:mm", TimeReach::clickHours, "10", QDateTime(start.date(), QTime(10, 30)) },
        { "HH:mm", TimeReach::clickHours, "2145", QDateTime(start.date(), QTime(21, 45)) },
        { "HH:mm", TimeReach::clickMinutes, "05", QDateTime(start.date(), QTime(8, 5)) },
        { "HH:mm", TimeReach::selectAll, "1015", QDateTime(start.date(), QTime(10, 15)) },
        { "h:mm AP", TimeReach::clickHours, "11", QDateTime(start.date(), QTime(11, 30)) },
        { "h:mm AP", TimeReach::clickMinutes, "45", QDateTime(start.date(), QTime(8, 45)) },
        { "h:mm AP", TimeReach::selectAll, "915", QDateTime(start.date(), QTime(9, 15)) },
        { "dd.MM.yyyy HH:mm", TimeReach::clickHours, "10", QDateTime(start.date(), QTime(10, 30)) },
        { "dd.MM.yyyy HH:mm", TimeReach::clickMinutes, "59",
            QDateTime(start.date(), QTime(8, 59)) },
        { "dd.MM.yyyy HH:mm", TimeReach::selectAll, "120420261100",
            QDateTime(QDate(2026, 4, 12), QTime(11, 0)) },
    };
    const QLocale before;
    // A United States English default makes AP show as AM or PM whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + ", " + c.typed + " after " + reachName(c.reach));
        // Each case gets a new field, so nothing typed in one case carries into the next.
        TimeField field(start);
        field.setDisplayFormat(QString::fromLatin1(c.format));
        // The start is set again after the format changes, so the field shows it in the new
        // format.
        field.setDateTime(start);
        field.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
        // The field must be the active window for the typed keys to reach it.
        QApplication::setActiveWindow(&field);
        // For HH:mm with 2145 after a click on the hours, 21 fills the hours and 45 then fills the
        // minutes. For h:mm AP, 915 over the whole text gives the single-digit hour 9, then 15.
        typeTime(&field, c.reach, QString::fromLatin1(c.typed));
        EXPECT_EQ(field.dateTime(), c.expected);
    }
    // Restores the default locale so tests that run afterwards see the one they started with.
    QLocale::setDefault(before);
}
