// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "superpowers/core/superpower_section_rules.h"

using namespace Qt::Literals::StringLiterals;
namespace Rules = SuperpowerSectionRules;

// Caption is chosen by cue alone and emotion by trigger alone. The two "battery" cue cases get the
// same warning caption but different emotions, because their triggers differ. The capitalised
// "Food"/"Meal" case expects the fallback caption and curious, so matching is case-sensitive and
// unknown values fall to those defaults.
TEST(SectionRulesTest, CaptionAndEmotionAreChosenApart)
{
    struct Case {
        const char *cue;
        const char *trigger;
        const char *caption;
        bool warning;
        Emotion emotion;
    };
    for (const Case &c : { Case { "food", "meal", "Time for a meal", false, Emotion::caring },
             Case { "battery", "work", "10% · Connect your charger", true, Emotion::sleepy },
             Case { "battery", "battery", "10% · Connect your charger", true, Emotion::annoyed },
             Case { "stretch", "sparkle", "Take a little break", false, Emotion::curious },
             Case { "Food", "Meal", "Take a little break", false, Emotion::curious } }) {
        SCOPED_TRACE(c.cue);
        const Rules::Caption caption = Rules::caption(QString::fromUtf8(c.cue));
        EXPECT_EQ(caption.text, QString::fromUtf8(c.caption));
        EXPECT_EQ(caption.warning, c.warning);
        EXPECT_EQ(Rules::portraitEmotion(QString::fromUtf8(c.trigger)), c.emotion);
    }
}

TEST(SectionRulesTest, PortraitMovesOnlyWhenPlayingAndAllowed)
{
    // A missing permission counts as allowed, but a false one stills the portrait even while
    // playing; not playing stills it whatever the permission.
    EXPECT_TRUE(Rules::portraitAnimated(true, std::nullopt));
    EXPECT_TRUE(Rules::portraitAnimated(true, true));
    EXPECT_FALSE(Rules::portraitAnimated(true, false));
    EXPECT_FALSE(Rules::portraitAnimated(false, true));
    // The accessible name joins character and title with ", " and then appends the fixed suffix.
    EXPECT_EQ(Rules::portraitAccessibleName(u"Kelvo"_s, u"Meal time"_s),
        u"Kelvo, Meal time, using your selected character"_s);
}

TEST(SectionRulesTest, MealTimeRoundTrip)
{
    // Both optionals are dereferenced unchecked, so the test assumes the zone and the date exist.
    const Calendar berlin = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    const Instant now = *berlin.date(2025, 3, 7, 9, 41, 12);

    // Fields run enabled, hour, minute, work minutes, as the withEnabled, withWorkMinutes and
    // withMealTime expectations below confirm.
    const SuperpowerSetting stored { false, 13, 0, 75 };
    // The stored hour and minute land on now's calendar day: 13:00 on the 7th, though now is 09:41
    // that same morning.
    EXPECT_EQ(Rules::mealTime(stored, now, berlin), *berlin.date(2025, 3, 7, 13, 0, 0));

    // Choosing 19:30 keeps the switch and the work minutes.
    const SuperpowerSetting changed = Rules::withMealTime(stored, 19, 30);
    EXPECT_EQ(changed, (SuperpowerSetting { false, 19, 30, 75 }));
    EXPECT_EQ(Rules::mealTime(changed, now, berlin), *berlin.date(2025, 3, 7, 19, 30, 0));

    // 02:30 does not exist on the night clocks go forward: the next valid time is shown.
    const Instant springDay = *berlin.date(2025, 3, 30, 12, 0, 0);
    // The day comes from the instant passed in, so springDay rather than now picks the date.
    EXPECT_EQ(Rules::mealTime(SuperpowerSetting { true, 2, 30, 50 }, springDay, berlin),
        *berlin.date(2025, 3, 30, 3, 0, 0));
    // A stored hour no clock shows falls back to now.
    EXPECT_EQ(Rules::mealTime(SuperpowerSetting { true, 25, 0, 50 }, now, berlin), now);
}

TEST(SectionRulesTest, SettingsChangeOneFieldAtATime)
{
    // A default setting is on, 13:00, 50 work minutes, as both expectations show.
    const SuperpowerSetting fresh;
    EXPECT_EQ(Rules::withEnabled(fresh, false), (SuperpowerSetting { false, 13, 0, 50 }));
    EXPECT_EQ(Rules::withWorkMinutes(fresh, 55), (SuperpowerSetting { true, 13, 0, 55 }));
    EXPECT_EQ(Rules::workStepperLabel(50), u"After 50 minutes"_s);
    // With nothing to choose from, no id is selected and the result is an empty string.
    EXPECT_EQ(Rules::firstSelection({}), QString());
}
