/*
 * Checks TodayRules' helpers against fixed inputs. Instants are built from UTC strings and read
 * through a Calendar for a named time zone, then turned into greetings and date lines. Alongside
 * these sit checks of a width threshold, countdown text and progress, and the lists whose entries
 * repeat by index.
 */
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

#include "ui/theme/theme.h"
#include "ui/today_rules.h"

namespace
{

// Appending 'Z' makes the string parse as UTC, so the instant does not depend on the machine's own
// zone.
Instant instant(const char *isoUtc)
{
    QDateTime t
        = QDateTime::fromString(QString::fromLatin1(isoUtc) + QLatin1Char('Z'), Qt::ISODate);
    return Instant::fromUnixSeconds(double(t.toSecsSinceEpoch()));
}

std::unique_ptr<Calendar> zone(const char *id)
{
    // Copies the Calendar that forTimeZone yields for the id into a heap object the caller owns.
    return std::make_unique<Calendar>(*Calendar::forTimeZone(QString::fromLatin1(id)));
}

TEST(TodayRulesTest, GreetingByHourInTheZone)
{
    struct Case {
        const char *utc;
        const char *expected;
    };
    // Boundaries: 11:59 is still morning, 12:00 and 16:59:59 are afternoon, and 17:00 is evening;
    // 00:30 counts as morning and 23:59 as evening.
    const Case cases[] = { { "2026-06-01T11:59:00", "Good morning," },
        { "2026-06-01T12:00:00", "Good afternoon," }, { "2026-06-01T16:59:59", "Good afternoon," },
        { "2026-06-01T17:00:00", "Good evening," }, { "2026-06-01T00:30:00", "Good morning," },
        { "2026-06-01T23:59:00", "Good evening," } };
    auto utc = zone("UTC");
    for (const auto &c : cases)
        EXPECT_EQ(TodayRules::greeting(utc->hour(instant(c.utc))), QString::fromUtf8(c.expected))
            << c.utc;
    // 10:30 UTC is 16:00 in Kolkata.
    EXPECT_EQ(zone("Asia/Kolkata")->hour(instant("2026-06-01T10:30:00")), 16);
}

TEST(TodayRulesTest, DisplayNameKeepsSpacesButNotBlanks)
{
    // Whitespace-only and null names fall back to "Friend"; a name with real characters keeps its
    // surrounding spaces.
    EXPECT_EQ(TodayRules::displayName(QStringLiteral("   ")), QStringLiteral("Friend"));
    EXPECT_EQ(TodayRules::displayName(QStringLiteral("\n\t")), QStringLiteral("Friend"));
    EXPECT_EQ(TodayRules::displayName(QString()), QStringLiteral("Friend"));
    EXPECT_EQ(TodayRules::displayName(QStringLiteral(" Asha ")), QStringLiteral(" Asha "));
}

TEST(TodayRulesTest, DateLineUsesLocaleOrder)
{
    auto utc = zone("UTC");
    // The locale decides whether the day or the month comes first; the weekday leads in both.
    EXPECT_EQ(TodayRules::dateLine(instant("2026-12-14T10:00:00"), *utc, QStringLiteral("en_US")),
        QStringLiteral("Monday, December 14"));
    EXPECT_EQ(TodayRules::dateLine(instant("2026-12-14T10:00:00"), *utc, QStringLiteral("en_GB")),
        QStringLiteral("Monday, 14 December"));
    // 23:30 UTC is already Tuesday in Tokyo.
    EXPECT_EQ(TodayRules::dateLine(
                  instant("2026-12-14T23:30:00"), *zone("Asia/Tokyo"), QStringLiteral("en_US")),
        QStringLiteral("Tuesday, December 15"));
}

TEST(TodayRulesTest, WideLayoutOnlyWhenColumnsFit)
{
    // 808 is the smallest width that takes the wide layout.
    EXPECT_FALSE(TodayRules::fitsWide(807));
    EXPECT_TRUE(TodayRules::fitsWide(808));
}

TEST(TodayRulesTest, FocusTextsAndProgress)
{
    // Minutes are written as minutes:seconds, padded to two digits; 60 stays 60:00 rather than
    // rolling into hours.
    EXPECT_EQ(TodayRules::focusLengthText(25), QStringLiteral("25:00"));
    EXPECT_EQ(TodayRules::focusLengthText(5), QStringLiteral("05:00"));
    EXPECT_EQ(TodayRules::focusLengthText(60), QStringLiteral("60:00"));

    struct Case {
        qint64 remaining, minutes;
        double expected;
    };
    // For a positive length the expected values follow 1 − remaining / (minutes × 60), held within
    // 0 to 1: 900 of 1500 seconds left gives 0.4, and −30 left gives 1.02, held at 1; a zero or
    // negative length gives 0.
    const Case cases[] = {
        { 900, 25, 0.4 }, // ten minutes into 25
        { 0, 25, 1.0 }, // reached the end before the tick completed it
        { 1500, 25, 0.0 }, // just started
        { 1500, 0, 0.0 }, // damaged length: would be 1 − 1500, clamped
        { 60, -5, 0.0 }, // negative length
        { -30, 25, 1.0 }, // never below zero remaining
        { 1, 0, 0.0 },
    };
    for (const auto &c : cases)
        EXPECT_NEAR(TodayRules::focusProgress(c.remaining, c.minutes), c.expected, 1e-9)
            << c.remaining << " of " << c.minutes;
}

TEST(TodayRulesTest, InspirationCycles)
{
    EXPECT_EQ(TodayRules::inspirations().size(), 3);
    // The index steps by one and wraps from the last, 2, back to 0.
    EXPECT_EQ(TodayRules::nextInspiration(0), 1);
    EXPECT_EQ(TodayRules::nextInspiration(2), 0);
    EXPECT_EQ(TodayRules::inspirations().at(2),
        QStringLiteral("One small step is enough to begin again."));
}

TEST(TodayRulesTest, PriorityRowsCycleEveryThree)
{
    EXPECT_EQ(TodayRules::priorityRowStyle(0).icon, QStringLiteral("briefcase.fill"));
    EXPECT_EQ(TodayRules::priorityRowStyle(1).icon, QStringLiteral("doc.text.fill"));
    EXPECT_EQ(TodayRules::priorityRowStyle(2).icon, QStringLiteral("bubble.left.fill"));
    // Styles repeat every three rows: row 3 matches row 0, and row 4 shares row 1's tint.
    EXPECT_EQ(TodayRules::priorityRowStyle(3).icon, QStringLiteral("briefcase.fill"));
    EXPECT_EQ(TodayRules::priorityRowStyle(1).tint, TodayRules::priorityRowStyle(4).tint);
}

TEST(TodayRulesTest, ReminderTintByBuiltInId)
{
    // "sleepy" and "evening" share purple; an id such as "stretch", or no id at all, falls back to
    // the accent.
    EXPECT_EQ(TodayRules::reminderTint(QStringLiteral("water")), Theme::blue());
    EXPECT_EQ(TodayRules::reminderTint(QStringLiteral("eyes")), Theme::orange());
    EXPECT_EQ(TodayRules::reminderTint(QStringLiteral("sleepy")), Theme::purple());
    EXPECT_EQ(TodayRules::reminderTint(QStringLiteral("evening")), Theme::purple());
    EXPECT_EQ(TodayRules::reminderTint(QStringLiteral("stretch")), Theme::accent());
    EXPECT_EQ(TodayRules::reminderTint(std::nullopt), Theme::accent());
}

} // namespace
