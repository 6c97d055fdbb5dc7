// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSet>

#include <gtest/gtest.h>

#include "model/app_language.h"
#include "model/character/emotion.h"
#include "model/character/kelvo_message.h"
#include "model/reminders/moment.h"
#include "model/reminders/reminder.h"
#include "model/reminders/reminder_category.h"
#include "model/wellbeing/wellbeing_kind.h"

using namespace Qt::Literals::StringLiterals;

// Every message key must have exactly five translations, and text(language, key) must agree with
// the map. Every key but gotIt needs five different texts. The spot checks pin exact wording,
// including the typographic apostrophe and the %@ placeholder kept as it is.
TEST(Messages, EveryKeyHasADistinctTextInEveryLanguage)
{
    for (KelvoMessage key : KelvoMessages::allCases) {
        const QMap<AppLanguage, QString> texts = KelvoMessages::translations(key);
        EXPECT_EQ(texts.size(), 5) << rawValue(key).data();
        for (AppLanguage language : AppLanguages::allCases) {
            EXPECT_FALSE(text(language, key).isEmpty()) << rawValue(key).data();
            EXPECT_EQ(texts.value(language), text(language, key));
        }
        // Apart from the button label, the five texts differ: no language was copied over.
        if (key != KelvoMessage::gotIt) {
            QSet<QString> distinct;
            for (const QString &t : texts)
                distinct.insert(t);
            // Five distinct strings means no two languages share a text for this key.
            EXPECT_EQ(distinct.size(), 5) << rawValue(key).data();
        }
    }
    EXPECT_EQ(text(AppLanguage::english, KelvoMessage::dinner),
        u"It’s time for dinner. Put your work aside and enjoy your meal."_s);
    EXPECT_EQ(text(AppLanguage::malayalam, KelvoMessage::focus), u"അണ്ണാ, ഇത് ഓഫാക്കാൻ പറ്റണില്ല"_s);
    EXPECT_EQ(text(AppLanguage::hindi, KelvoMessage::custom),
        u"एक छोटी याद: %@। अपने लिए एक पल निकालिए।"_s);
    EXPECT_EQ(text(AppLanguage::tamil, KelvoMessage::gotIt), u"Ok Kelvo"_s);
}

// supported keeps English and Malayalam and maps Tamil, Telugu and Hindi to English. title still
// gives Tamil its own label, so a language can be listed without being chosen.
TEST(Messages, LanguagesThatCannotBeChosenFallBackToEnglish)
{
    const std::pair<AppLanguage, AppLanguage> cases[] = {
        { AppLanguage::english, AppLanguage::english },
        { AppLanguage::malayalam, AppLanguage::malayalam },
        { AppLanguage::tamil, AppLanguage::english },
        { AppLanguage::telugu, AppLanguage::english },
        { AppLanguage::hindi, AppLanguage::english },
    };
    for (const auto &[language, expected] : cases)
        EXPECT_EQ(supported(language), expected) << rawValue(language).data();
    EXPECT_EQ(title(AppLanguage::tamil), u"தமிழ் · Tamil"_s);
}

// id gives the stored code and fromRawValue maps it back, so each language round-trips through
// storage.
TEST(Messages, ALanguageIsIdentifiedByItsStoredCode)
{
    const std::pair<AppLanguage, const char16_t *> cases[] = {
        { AppLanguage::malayalam, u"ml" },
        { AppLanguage::english, u"en" },
        { AppLanguage::tamil, u"ta" },
        { AppLanguage::telugu, u"te" },
        { AppLanguage::hindi, u"hi" },
    };
    for (const auto &[language, code] : cases) {
        EXPECT_EQ(id(language), QString::fromUtf16(code));
        EXPECT_EQ(AppLanguages::fromRawValue(id(language)), language);
    }
}

// legacy recognises old stored texts only on an exact match: the straight-apostrophe variant and
// an empty string both give no key.
TEST(Messages, LegacyTextsMapToTheirKeys)
{
    EXPECT_EQ(KelvoMessages::legacy(
                  u"That’s one good session in the books. Take a breath before the next thing."_s),
        KelvoMessage::focus);
    EXPECT_EQ(
        KelvoMessages::legacy(u"Drop your shoulders. Take one slow breath. There’s no rush."_s),
        KelvoMessage::breathe);
    // A straight apostrophe is a different text.
    EXPECT_FALSE(
        KelvoMessages::legacy(u"Drop your shoulders. Take one slow breath. There's no rush."_s));
    EXPECT_FALSE(KelvoMessages::legacy(QString()));
}

// fromRawValue matches exactly and case-sensitively, so "Caring" and "EN" fail, as do unknown
// values. The loops check that each enum's raw value maps back to the same case.
TEST(Enumerations, RawValuesAreExactAndCaseSensitive)
{
    EXPECT_EQ(Emotions::fromRawValue(u"caring"), Emotion::caring);
    EXPECT_FALSE(Emotions::fromRawValue(u"Caring"));
    EXPECT_EQ(AppLanguages::fromRawValue(u"en"), AppLanguage::english);
    EXPECT_FALSE(AppLanguages::fromRawValue(u"EN"));
    EXPECT_FALSE(KelvoMessages::fromRawValue(u"bitsleepy"));
    EXPECT_EQ(WellbeingKinds::fromRawValue(u"move"), WellbeingKind::move);
    EXPECT_FALSE(ReminderCategories::fromRawValue(u"fun"));
    for (Emotion e : Emotions::allCases)
        EXPECT_EQ(Emotions::fromRawValue(QString(rawValue(e))), e);
    for (KelvoMessage m : KelvoMessages::allCases)
        EXPECT_EQ(KelvoMessages::fromRawValue(QString(rawValue(m))), m);
    for (AppLanguage l : AppLanguages::allCases)
        EXPECT_EQ(AppLanguages::fromRawValue(QString(rawValue(l))), l);
    for (ReminderCategory c : ReminderCategories::allCases)
        EXPECT_EQ(ReminderCategories::fromRawValue(QString(rawValue(c))), c);
}

// index counts from 0 in emotion order, curious first and affectionate at 7. A title can differ
// from the raw name, as "Mildly annoyed" for annoyed does.
TEST(Enumerations, TitlesAndIndexes)
{
    EXPECT_EQ(title(Emotion::annoyed), u"Mildly annoyed"_s);
    EXPECT_EQ(title(Emotion::scolding), u"Playful scolding"_s);
    EXPECT_EQ(title(Emotion::curious), u"Curious"_s);
    EXPECT_EQ(index(Emotion::curious), 0);
    EXPECT_EQ(index(Emotion::affectionate), 7);
    EXPECT_EQ(title(ReminderCategory::health), u"Health"_s);
    EXPECT_EQ(symbol(ReminderCategory::work), u"briefcase.fill"_s);
}

namespace
{
// Builds a 30-minute reminder with a stored schedule kind and optional clock fields, so each case
// can vary one field at a time.
Reminder scheduled(std::optional<QString> kind, std::optional<qint64> hour = std::nullopt,
    std::optional<qint64> minute = std::nullopt,
    std::optional<QList<qint64>> weekdays = std::nullopt,
    std::optional<qint64> monthDay = std::nullopt)
{
    Reminder r;
    r.minutes = 30;
    r.setStoredScheduleKind(std::move(kind));
    r.hour = hour;
    r.minute = minute;
    r.weekdays = std::move(weekdays);
    r.monthDay = monthDay;
    return r;
}
} // namespace

TEST(ReminderRecord, ScheduleDescription)
{
    // A missing, interval or wrongly cased kind ("Clock") gives the interval text "Every 30 min".
    // Clock without an hour shows 13:00, and monthly without a day shows day 1. Weekday numbers
    // read 2 Mon, 3 Tue, 4 Wed, 6 Fri: {6, 2, 4} is listed as Mon, Wed, Fri, and {2, 9, 0} keeps
    // only Mon. The seven-entry list reads "Every day", while {3, 3} lists Tue twice.
    const std::pair<Reminder, QString> cases[] = {
        { scheduled(std::nullopt), u"Every 30 min"_s },
        { scheduled(u"interval"_s, 9), u"Every 30 min"_s },
        { scheduled(u"Clock"_s), u"Every 30 min"_s },
        { scheduled(u"clock"_s), u"Every day at 13:00"_s },
        { scheduled(u"monthly"_s), u"Monthly on day 1 at 13:00"_s },
        { scheduled(u"monthly"_s, 20, 0, std::nullopt, 45), u"Monthly on day 45 at 20:00"_s },
        { scheduled(u"weekly"_s, 9, 5, QList<qint64> { 6, 2, 4 }), u"Mon, Wed, Fri at 09:05"_s },
        { scheduled(u"clock"_s, 9, 0, QList<qint64> { 2, 9, 0 }), u"Mon at 09:00"_s },
        { scheduled(u"clock"_s, 9, 0, QList<qint64> { 2, 2, 3, 4, 5, 6, 7 }),
            u"Every day at 09:00"_s },
        { scheduled(u"clock"_s, 9, 0, QList<qint64> {}), u" at 09:00"_s },
        { scheduled(u"clock"_s, 9, 0, QList<qint64> { 3, 3 }), u"Tue, Tue at 09:00"_s },
        { scheduled(u"clock"_s, 123, -4), u"Every day at 123:-4"_s },
    };
    for (const auto &[reminder, expected] : cases)
        EXPECT_EQ(reminder.scheduleDescription(), expected);
}

// A whitespace-only message falls back to a nudge built from the lowercased title, and any other
// message is returned untrimmed. builtInMessage maps a known id such as lunch to its key and gives
// none for an unknown or absent id. A message matching a known text decides over the id: stretch
// with the water text yields water.
TEST(ReminderRecord, MessagesOfBuiltInsAndBlankTexts)
{
    Reminder r;
    r.title = u"Drink Water"_s;
    r.message = u"  "_s;
    EXPECT_EQ(
        r.resolvedMessage(), u"A little nudge for drink water. Take a moment for yourself."_s);
    r.message = u" Hi "_s;
    EXPECT_EQ(r.resolvedMessage(), u" Hi "_s);

    r.message = QString();
    r.builtInID = u"lunch"_s;
    EXPECT_EQ(r.builtInMessage(), KelvoMessage::lunch);
    r.builtInID = u"nap"_s;
    EXPECT_FALSE(r.builtInMessage());
    r.builtInID.reset();
    EXPECT_FALSE(r.builtInMessage());
    r.message = u"A few sips now. Your next idea can wait a moment."_s;
    r.builtInID = u"stretch"_s;
    EXPECT_EQ(r.builtInMessage(), KelvoMessage::water);
}

// reminderKind is checked first, then messageKey, then the legacy message text, and the first one
// present decides, so stretch outweighs a water messageKey. An empty Moment is not about water.
TEST(MomentRecord, TheFirstPresentKeyDecidesWhetherItIsAboutWater)
{
    Moment m;
    m.reminderKind = KelvoMessage::water;
    m.messageKey = KelvoMessage::preview;
    EXPECT_TRUE(m.isWaterReminder());
    m.reminderKind = KelvoMessage::stretch;
    m.messageKey = KelvoMessage::water;
    EXPECT_FALSE(m.isWaterReminder());
    Moment legacy;
    legacy.message = u"A few sips now. Your next idea can wait a moment."_s;
    EXPECT_TRUE(legacy.isWaterReminder());
    EXPECT_FALSE(Moment().isWaterReminder());
}
