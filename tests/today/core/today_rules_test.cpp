// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

#include "today/core/today_rules.h"

namespace
{

// The text is read as UTC by appending Z; only whole seconds survive the conversion.
Instant instant(const char *isoUtc)
{
    QDateTime t
        = QDateTime::fromString(QString::fromLatin1(isoUtc) + QLatin1Char('Z'), Qt::ISODate);
    return Instant::fromUnixSeconds(double(t.toSecsSinceEpoch()));
}

// Copies the calendar for the id into a heap object; the lookup's result is dereferenced without a
// check.
std::unique_ptr<Calendar> zone(const char *id)
{
    return std::make_unique<Calendar>(*Calendar::forTimeZone(QString::fromLatin1(id)));
}

TEST(TodayRulesTest, GreetingByHourInTheZone)
{
    struct Case {
        const char *utc;
        const char *expected;
    };
    // The cases sit on each side of the 12:00 and 17:00 boundaries. 00:30 shows that the hours
    // after midnight count as morning.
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
    // Whitespace-only and null names fall back to Friend. A name with content keeps its
    // surrounding spaces as given.
    EXPECT_EQ(TodayRules::displayName(QStringLiteral("   ")), QStringLiteral("Friend"));
    EXPECT_EQ(TodayRules::displayName(QStringLiteral("\n\t")), QStringLiteral("Friend"));
    EXPECT_EQ(TodayRules::displayName(QString()), QStringLiteral("Friend"));
    EXPECT_EQ(TodayRules::displayName(QStringLiteral(" Asha ")), QStringLiteral(" Asha "));
}

TEST(TodayRulesTest, DateLineUsesLocaleOrder)
{
    auto utc = zone("UTC");
    // The same instant in two locales: only the order of day and month changes.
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
    // 807 and 808 pin the exact width at which the wide layout begins.
    EXPECT_FALSE(TodayRules::fitsWide(807));
    EXPECT_TRUE(TodayRules::fitsWide(808));
}

TEST(TodayRulesTest, InspirationCycles)
{
    EXPECT_EQ(TodayRules::inspirations().size(), 3);
    // The index after the last one wraps back to 0.
    EXPECT_EQ(TodayRules::nextInspiration(0), 1);
    EXPECT_EQ(TodayRules::nextInspiration(2), 0);
    EXPECT_EQ(TodayRules::inspirations().at(2),
        QStringLiteral("One small step is enough to begin again."));
}

TEST(TodayRulesTest, ShortcutStatusFollowsTheBuiltInReminder)
{
    Reminder water;
    water.builtInID = QStringLiteral("water");
    water.enabled = false;
    QList<Reminder> reminders { water };
    // A disabled built-in reads Paused, and an id with no reminder in the list reads the prompt.
    // Enabling the same reminder switches it to its interval text.
    EXPECT_EQ(
        TodayRules::shortcutStatus(reminders, QStringLiteral("water")), QStringLiteral("Paused"));
    EXPECT_EQ(TodayRules::shortcutStatus(reminders, QStringLiteral("stretch")),
        QStringLiteral("Set your rhythm"));
    reminders[0].enabled = true;
    EXPECT_EQ(TodayRules::shortcutStatus(reminders, QStringLiteral("water")),
        QStringLiteral("Every 60 min"));
}

} // namespace
