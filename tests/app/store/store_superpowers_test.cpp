// SPDX-License-Identifier: GPL-3.0-or-later
#include <QJsonDocument>
#include <QJsonObject>

#include "app/document/document_texts.h"
#include "model/superpowers/superpower_definition.h"
#include "store_fixture.h"

using namespace Qt::Literals::StringLiterals;

// Superpowers that do not decode give way to none; the rest of the document loads, and
// the original, superpowers and all, is copied aside before anything replaces them.
TEST_F(StoreTest, SuperpowersWithoutMealDaysGiveWayAndTheOriginalIsCopiedAside)
{
    // readyDocument(0) builds a finished document with no reminders, so the superpowers member is
    // the only thing this test changes.
    SavedState state = readyDocument(0);
    SuperpowerState powers;
    // A setting under an id that no definition uses is enough to make the encoded document carry a
    // superpowers member that the next step can damage.
    powers.settings.insert(u"retired"_s, SuperpowerSetting { false, 7, 15, 30 });
    state.superpowers = powers;
    QJsonObject document = QJsonDocument::fromJson(*state.encode()).object();
    QJsonObject superpowers = document[u"superpowers"_s].toObject();
    // With mealDays taken out, the superpowers member no longer decodes, while the JSON around it
    // stays valid.
    superpowers.remove(u"mealDays"_s);
    document[u"superpowers"_s] = superpowers;
    // These damaged bytes are what the copy made aside must hold, byte for byte.
    const QByteArray damaged = QJsonDocument(document).toJson();
    writeBytes(damaged);

    Store &store = makeStore();
    const QDir folder = QFileInfo(m_file).absoluteDir();
    // No unreadable-* copy is made: the document as a whole reads, and only one member of it is
    // left out.
    EXPECT_EQ(folder.entryList({ u"state.json.unreadable-*"_s }), QStringList());
    const QStringList copies = folder.entryList({ u"state.json.original-*"_s });
    ASSERT_EQ(copies.size(), 1);
    // The banner names the member that was left out in parentheses and points to the path of the
    // single original-* copy.
    EXPECT_EQ(store.error(),
        u"1 record of your data could not be read (“superpowers”): it is damaged or from a newer "
        u"version. It is left out and kept in the file as it was; the original file was copied "
        u"to “%1”."_s.arg(folder.filePath(copies.first())));
    EXPECT_EQ(store.data().onboardingComplete, true);
    // The member that failed falls back to no superpowers at all, while onboarding and the rest
    // stay loaded.
    EXPECT_FALSE(store.data().superpowers);

    // This setting makes a save that replaces the left-out superpowers. The copy from load must
    // still be the only one and still hold the damaged bytes, because it was made before this
    // write.
    store.setPowerSetting(u"meal"_s, SuperpowerSetting { false, 13, 0, 50 });
    EXPECT_EQ(folder.entryList({ u"state.json.original-*"_s }), copies);
    QFile kept(folder.filePath(copies.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    // What is saved is built from empty superpowers plus this one setting, not from the damaged
    // member.
    ASSERT_TRUE(onDisk() && onDisk()->superpowers);
    EXPECT_EQ(
        onDisk()->superpowers->settings.value(u"meal"_s), (SuperpowerSetting { false, 13, 0, 50 }));
}

// A setting, a meal day and the battery flag under ids that no definition knows all pass through a
// save unchanged.
TEST_F(StoreTest, SuperpowerSettingsSurviveForIdsNoLongerKnown)
{
    SavedState state = readyDocument(0);
    SuperpowerState powers;
    powers.settings.insert(u"retired"_s, SuperpowerSetting { false, 25, 0, 0 });
    powers.mealDays.insert(u"retired"_s, u"2025-3-7"_s);
    powers.batteryWarned = true;
    state.superpowers = powers;
    Store &store = storeWith(state);
    EXPECT_EQ(store.powerSetting(u"retired"_s), (SuperpowerSetting { false, 25, 0, 0 }));
    // meal was never set, so it reads as a default-constructed setting.
    EXPECT_EQ(store.powerSetting(u"meal"_s), SuperpowerSetting {});

    store.setPowerSetting(u"meal"_s, SuperpowerSetting { true, 19, 30, 50 });
    ASSERT_TRUE(onDisk() && onDisk()->superpowers);
    // On disk, the expected state is the loaded state with only the meal setting added.
    SuperpowerState expected = powers;
    expected.settings.insert(u"meal"_s, SuperpowerSetting { true, 19, 30, 50 });
    EXPECT_EQ(*onDisk()->superpowers, expected);
}

// powerMoment turns a definition into a visit. It copies the title and message, takes the id as
// superpowerID, stamps the clock's time and the Delivered outcome, and leaves every optional field
// unset.
TEST_F(StoreTest, PowerMomentOfADefinition)
{
    Store &store = storeWith(readyDocument(0));
    SuperpowerDefinition battery;
    battery.id = u"battery"_s;
    battery.title = u"Low battery"_s;
    battery.message = u"Plug in."_s;
    battery.trigger = u"battery"_s;
    const Moment moment = store.powerMoment(battery);
    EXPECT_EQ(moment.title, battery.title);
    EXPECT_EQ(moment.message, battery.message);
    EXPECT_EQ(moment.emotion, Emotion::annoyed);
    EXPECT_EQ(moment.outcome, u"Delivered"_s);
    EXPECT_EQ(moment.superpowerID, u"battery"_s);
    EXPECT_EQ(moment.date, m_clock->now());
    EXPECT_FALSE(moment.outcomeDate || moment.messageKey || moment.reminderKind || moment.reactionID
        || moment.soundID);

    // The bytes are kept so the check after the preview shows that previewing wrote nothing.
    const QByteArray before = fileBytes();
    // A preview goes on screen as the active visit, flagged as previewing, with no sound played,
    // no moment recorded and no save.
    store.previewPower(battery);
    ASSERT_TRUE(store.active());
    EXPECT_EQ(store.active()->emotion, Emotion::annoyed);
    EXPECT_TRUE(store.previewing());
    EXPECT_TRUE(m_audio->played().isEmpty());
    EXPECT_TRUE(store.data().moments.isEmpty());
    EXPECT_EQ(fileBytes(), before);
}
