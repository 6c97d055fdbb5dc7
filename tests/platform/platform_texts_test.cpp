// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "platform/platform_texts.h"

// An entry in the table must name the other platform, quote a step of its shortcuts app, or be a
// settings-pane link. Its local form must name none of the foreign words, and adapted() must
// return exactly that local form.
TEST(PlatformTexts, NoAdaptedTextNamesTheOtherPlatform)
{
    // The word boundaries keep a longer word that merely contains one of these names from
    // matching.
    const QRegularExpression foreign(QStringLiteral(
        "\\b(Mac|macOS|Apple|Keychain|Control Center|System Settings|Dock|Login Items)\\b"));
    // The steps of the other platform's shortcuts app name its actions instead.
    const QRegularExpression steps(QStringLiteral("Set Focus →"));
    // Links to the other platform's settings panes open the matching folder here.
    const QRegularExpression panes(QStringLiteral("^Open \\w+ permissions$"));
    for (const auto &[original, local] : PlatformTexts::table()) {
        EXPECT_TRUE(
            original.contains(foreign) || original.contains(steps) || original.contains(panes))
            << original.toStdString();
        EXPECT_FALSE(local.contains(foreign)) << local.toStdString();
        EXPECT_EQ(PlatformTexts::adapted(original), local);
    }
}

TEST(PlatformTexts, OtherTextsPassThroughUnchanged)
{
    // The empty text is included, so adapted must return empty for empty rather than some default.
    for (const char *text : { "Kelvo — Your everyday companion", "Open Kelvo", "" })
        EXPECT_EQ(PlatformTexts::adapted(QString::fromUtf8(text)), QString::fromUtf8(text));
}

// The desktop calendar table is a second layer over the main table, chosen by the wording
// argument.
TEST(PlatformTexts, DesktopCalendarTextsSpeakOfTheServiceAndFallBackToTheTable)
{
    using PlatformTexts::CalendarWording;
    const QRegularExpression foreign(
        QStringLiteral("\\b(Mac|macOS|Apple|System Settings|Internet Accounts)\\b"));
    for (const auto &[original, local] : PlatformTexts::desktopCalendarTable()) {
        // Every desktop-calendar original is also changed by the one-argument call, so falling
        // back to the main table never leaves foreign words.
        EXPECT_NE(PlatformTexts::adapted(original), original) << original.toStdString();
        EXPECT_FALSE(local.contains(foreign)) << local.toStdString();
        // The desktop wording speaks of the calendar service, so no local form may mention a
        // folder.
        EXPECT_FALSE(local.contains(QStringLiteral("folder"))) << local.toStdString();
        EXPECT_EQ(PlatformTexts::adapted(original, CalendarWording::desktop), local);
        // The folder wording gives the same result as the one-argument call.
        EXPECT_EQ(PlatformTexts::adapted(original, CalendarWording::folder),
            PlatformTexts::adapted(original));
    }
    // A text absent from the desktop table gets the main table's result under the desktop wording
    // too.
    const QString other = QStringLiteral("Connect Mac calendars");
    EXPECT_EQ(
        PlatformTexts::adapted(other, CalendarWording::desktop), PlatformTexts::adapted(other));
}
