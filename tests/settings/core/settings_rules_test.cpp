// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "settings/core/settings_rules.h"

using namespace SettingsRules;

// A default-constructed Preferences shows English, the notification mode with its caption, the
// Glass sound and 50% volume.
TEST(SettingsRules, AFreshDocumentShowsTheDefaults)
{
    const Preferences fresh;
    EXPECT_EQ(shownLanguage(fresh), AppLanguage::english);
    EXPECT_EQ(audioMode(fresh), "notification");
    EXPECT_EQ(audioCaption(fresh), "Use a notification tone for your reminders.");
    EXPECT_EQ(notificationSound(fresh), "Glass");
    EXPECT_EQ(volumeText(fresh), "50%");
}

// The percentage is truncated, not rounded: 0.999 gives 99 and 0.005 gives 0. It is clamped to
// 0–100, so -0.2 gives 0, and 7.0 and infinity give 100. NaN falls back to 50.
TEST(SettingsRules, VolumeLabelIsTheTruncatedPercentage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<double, int> cases[] = { { 0.333, 33 }, { 0.999, 99 }, { 1.0, 100 }, { 0.0, 0 },
        { 0.29, 29 }, { 0.57, 57 }, { 0.005, 0 }, { -0.2, 0 }, { 7.0, 100 }, { nan, 50 },
        { infinity, 100 }, { -infinity, 0 } };
    for (const auto &[volume, percent] : cases) {
        Preferences preferences;
        preferences.soundVolume = volume;
        EXPECT_EQ(volumePercent(preferences), percent) << volume;
    }
    // Every step of a slider in hundredths reads as itself.
    for (int step = 0; step <= 100; ++step) {
        Preferences preferences;
        // Hundredths are not exact in binary. For example, 0.29 * 100 is 28.999999999999996 in
        // double, which a plain truncation would show as 28.
        preferences.soundVolume = step / 100.0;
        EXPECT_EQ(volumePercent(preferences), step);
    }
}

// Hours are zero-padded to two digits and shown on the hour.
TEST(SettingsRules, HoursAreTwoDigits)
{
    EXPECT_EQ(hourText(0), "00:00");
    EXPECT_EQ(hourText(8), "08:00");
    EXPECT_EQ(hourText(23), "23:00");
}

// Only English and Malayalam can be shown. Any other stored language, or none, shows as English,
// and the stored value is left as it was.
TEST(SettingsRules, ALanguageThatCannotBeChosenShowsAsEnglish)
{
    const std::pair<std::optional<AppLanguage>, AppLanguage> cases[] = {
        { std::nullopt, AppLanguage::english },
        { AppLanguage::malayalam, AppLanguage::malayalam },
        { AppLanguage::tamil, AppLanguage::english },
        { AppLanguage::telugu, AppLanguage::english },
        { AppLanguage::hindi, AppLanguage::english },
    };
    for (const auto &[stored, shown] : cases) {
        Preferences preferences;
        preferences.language = stored;
        EXPECT_EQ(shownLanguage(preferences), shown);
        EXPECT_EQ(preferences.language, stored); // reading changes nothing
    }
}

// A stored "notification" or "malayalam" wins. With no stored mode, a Malayalam language gives
// "malayalam". Any other stored string gives "notification". The Malayalam caption appears exactly
// when the shown mode is "malayalam".
TEST(SettingsRules, TheAudioModeFollowsTheStoredModeElseTheLanguage)
{
    struct Case {
        std::optional<QString> mode;
        std::optional<AppLanguage> language;
        const char *shown;
    } cases[] = {
        { std::nullopt, std::nullopt, "notification" },
        { std::nullopt, AppLanguage::malayalam, "malayalam" },
        { QStringLiteral("notification"), AppLanguage::malayalam, "notification" },
        { QStringLiteral("malayalam"), AppLanguage::english, "malayalam" },
        { QStringLiteral("something else"), AppLanguage::malayalam, "notification" },
    };
    for (const Case &c : cases) {
        Preferences preferences;
        preferences.audioMode = c.mode;
        preferences.language = c.language;
        EXPECT_EQ(audioMode(preferences), c.shown);
        EXPECT_EQ(audioCaption(preferences).startsWith("Default reminders use their matching"),
            QLatin1String(c.shown) == QLatin1String("malayalam"));
    }
}

// "VoiceWater" is no system sound, so it shows as Glass while the stored name is kept. "Submarine"
// shows as itself.
TEST(SettingsRules, AStoredSoundThatIsNoSystemSoundShowsAsGlass)
{
    Preferences preferences;
    preferences.vixSoundName = QStringLiteral("VoiceWater");
    EXPECT_EQ(notificationSound(preferences), "Glass");
    EXPECT_EQ(preferences.vixSoundName, QStringLiteral("VoiceWater"));
    preferences.vixSoundName = QStringLiteral("Submarine");
    EXPECT_EQ(notificationSound(preferences), "Submarine");
}
