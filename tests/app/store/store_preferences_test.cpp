// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>

#include <limits>

#include "store_fixture.h"

// Each case changes one preference through its setter, then checks that exactly one dataChanged
// went out and that both the in-memory preferences and the document read back from disk satisfy
// the case's predicate, so a setter that publishes without saving, or saves without publishing,
// fails here.
TEST_F(StoreTest, EachSettingIsWrittenAndSavedAtOnce)
{
    Store &store = storeWith(readyDocument());
    QSignalSpy published(&store, &Store::dataChanged);
    struct Case {
        const char *what;
        std::function<void()> act;
        // The predicate is applied twice, to store.data() and to the saved document, so it takes
        // only Preferences and never looks at the store.
        std::function<bool(const Preferences &)> holds;
    } cases[] = {
        { "name", [&] { store.setName(QStringLiteral("Anu")); },
            [](const Preferences &p) { return p.name == QStringLiteral("Anu"); } },
        { "visits", [&] { store.setCompanionEnabled(false); },
            [](const Preferences &p) { return !p.companionEnabled; } },
        { "animation", [&] { store.setAnimateCharacter(false); },
            [](const Preferences &p) { return p.animateCharacter == false; } },
        { "sound", [&] { store.setSound(true); }, [](const Preferences &p) { return p.sound; } },
        { "notification sound", [&] { store.setNotificationSound(QStringLiteral("Ping")); },
            [](const Preferences &p) { return p.vixSoundName == QStringLiteral("Ping"); } },
        { "volume", [&] { store.setSoundVolume(0.333); },
            [](const Preferences &p) { return p.soundVolume == 0.333; } },
        { "quiet", [&] { store.setQuietEnabled(false); },
            [](const Preferences &p) { return !p.quietEnabled; } },
        { "start", [&] { store.setQuietStart(7); },
            [](const Preferences &p) { return p.quietStart == 7; } },
        { "end", [&] { store.setQuietEnd(7); }, // the same hour as the start is accepted
            [](const Preferences &p) { return p.quietEnd == 7 && p.quietStart == 7; } },
        { "mode", [&] { store.setAudioMode(QStringLiteral("malayalam")); },
            [](const Preferences &p) { return p.audioMode == QStringLiteral("malayalam"); } },
    };
    for (const Case &c : cases) {
        // Emissions are compared as a difference per case, so those from earlier cases do not
        // matter.
        const auto before = published.count();
        c.act();
        EXPECT_EQ(published.count(), before + 1) << c.what;
        EXPECT_TRUE(c.holds(store.data().preferences)) << c.what;
        const auto saved = onDisk();
        ASSERT_TRUE(saved) << c.what;
        EXPECT_TRUE(c.holds(saved->preferences)) << c.what;
    }
    EXPECT_FALSE(store.error());
}

// Each call carries a value outside what the page offers: hours 24 and -1, a volume above 1, NaN,
// a voice name as notification sound and an unknown mode. The file bytes must stay identical, so
// none of them may save, and quietStart keeps 22 while soundVolume stays unset.
TEST_F(StoreTest, ValuesTheSettingsPageNeverOffersAreIgnored)
{
    Store &store = storeWith(readyDocument());
    const QByteArray saved = fileBytes();
    store.setQuietStart(24);
    store.setQuietEnd(-1);
    store.setSoundVolume(1.5);
    // NaN fails every ordered comparison, so it is checked apart from 1.5.
    store.setSoundVolume(std::numeric_limits<double>::quiet_NaN());
    store.setNotificationSound(QStringLiteral("VoiceWater"));
    store.setAudioMode(QStringLiteral("loud"));
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(store.data().preferences.quietStart, 22);
    EXPECT_EQ(store.data().preferences.soundVolume, std::nullopt);
}

// Choosing notification mode while "VoiceWater" is stored must switch sound on and store "Glass"
// instead; all three fields are checked in the saved file, not only in memory.
TEST_F(StoreTest, PickingNotificationSoundsSwitchesAudioOnAndStoresASystemSound)
{
    SavedState state = readyDocument();
    state.preferences.vixSoundName = QStringLiteral("VoiceWater");
    Store &store = storeWith(state);
    store.setAudioMode(QStringLiteral("notification"));
    const auto saved = onDisk();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->preferences.audioMode, QStringLiteral("notification"));
    EXPECT_TRUE(saved->preferences.sound);
    EXPECT_EQ(saved->preferences.vixSoundName, QStringLiteral("Glass"));
}

// The preview plays what a water reminder would, with reminder audio off, stopping the
// sound before; it shows nothing and leaves the document alone.
TEST_F(StoreTest, PreviewAudioPlaysTheWaterSoundOfTheCurrentChoices)
{
    // The expected request lists clip, fallback and volume in that order, as the failure message
    // below prints clip and fallback.
    struct Case {
        const char *what;
        std::function<void(Preferences &)> set;
        SoundRequest expected;
    } cases[] = {
        { "fresh: the default voice", [](Preferences &) {},
            { QStringLiteral("Kelvo"), QStringLiteral("Glass"), 0.5 } },
        { "Malayalam voice",
            [](Preferences &p) {
                // A voice mode plays the "VoiceWater" clip with "Glass" as its fallback, at the
                // volume set here, 0.8.
                p.audioMode = QStringLiteral("malayalam");
                p.soundVolume = 0.8;
            },
            { QStringLiteral("VoiceWater"), QStringLiteral("Glass"), 0.8 } },
        { "Malayalam language, no mode",
            [](Preferences &p) { p.language = AppLanguage::malayalam; },
            { QStringLiteral("VoiceWater"), QStringLiteral("Glass"), 0.5 } },
        { "notification sound",
            [](Preferences &p) {
                // In notification mode no clip is given and the chosen system sound is played at
                // 0.25.
                p.audioMode = QStringLiteral("notification");
                p.vixSoundName = QStringLiteral("Ping");
                p.soundVolume = 0.25;
            },
            { QString(), QStringLiteral("Ping"), 0.25 } },
        { "notification mode with a voice stored",
            [](Preferences &p) {
                // A voice name stored under notification mode is not played: the expected fallback
                // is "Glass" at the 0.5 default.
                p.audioMode = QStringLiteral("notification");
                p.vixSoundName = QStringLiteral("VoiceWater");
            },
            { QString(), QStringLiteral("Glass"), 0.5 } },
        { "no mode, a system sound chosen",
            [](Preferences &p) { p.vixSoundName = QStringLiteral("Submarine"); },
            { QString(), QStringLiteral("Submarine"), 0.5 } },
    };
    for (const Case &c : cases) {
        SavedState state = readyDocument();
        // Reminder sound is off in every case, so each one shows the preview plays all the same.
        state.preferences.sound = false;
        c.set(state.preferences);
        Store &store = storeWith(state);
        // Taken after storeWith has written the document, so any write by the previews shows as a
        // difference.
        const QByteArray saved = fileBytes();
        // Sounds recorded earlier are dropped, so played() holds only this case's two previews.
        m_audio->clear();
        EXPECT_TRUE(store.previewAudio().ok()) << c.what;
        // Pressed twice: the first sound ends before the second.
        EXPECT_TRUE(store.previewAudio().ok()) << c.what;
        // Two presses give two played entries and two stops, a stop before each sound; only the
        // last entry is compared.
        ASSERT_EQ(m_audio->played().size(), 2) << c.what;
        EXPECT_EQ(m_audio->played().last(), c.expected)
            << c.what << " clip " << m_audio->played().last().clip.toStdString() << " fallback "
            << m_audio->played().last().fallback.toStdString();
        EXPECT_EQ(m_audio->stops(), 2) << c.what;
        // Neither press starts a session nor shows anything.
        EXPECT_FALSE(store.active());
        EXPECT_TRUE(m_shown.isEmpty());
        EXPECT_EQ(fileBytes(), saved) << c.what;
    }
}
