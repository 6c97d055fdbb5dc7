// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>

#include "model/character/character_reaction.h"
#include "model/character/spoken_text.h"
#include "model/reminders/snooze.h"
#include "store_fixture.h"
#include "support/edit_document.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

Moment visit(const QString &title)
{
    Moment moment;
    moment.title = title;
    moment.message = QStringLiteral("Say something.");
    moment.emotion = Emotion::caring;
    return moment;
}

} // namespace

// Delivers 101 visits in a row. The recent list keeps the newest 100 with the newest first, so
// "Visit 0", the first delivered, is the one it drops. The history keeps all 101, and its last
// entry is that same first visit. The file read back shows that each delivery saves the history as
// well as the memory.
TEST_F(StoreTest, TheHundredAndFirstVisitLeavesTheRecentListButNotTheHistory)
{
    Store &store = storeWith(readyDocument(0));
    for (int i = 0; i < 101; ++i)
        store.deliver(visit(QStringLiteral("Visit %1").arg(i)));
    EXPECT_EQ(store.data().moments.size(), 100);
    EXPECT_EQ(store.data().moments.first().title, QStringLiteral("Visit 100"));
    EXPECT_EQ(store.data().moments.last().title, QStringLiteral("Visit 1"));
    ASSERT_EQ(store.data().activityHistory->size(), 101);
    EXPECT_EQ(store.data().activityHistory->last().title, QStringLiteral("Visit 0"));
    EXPECT_EQ(onDisk()->activityHistory->size(), 101);
}

// Visits are switched off and sound is on, so the preview is shown and stays silent against both
// settings. The file bytes, the recent list and the last-delivery stamp are each compared with
// their values before the preview, to show it leaves every one of them as it was.
TEST_F(StoreTest, PreviewRecordsSavesAndStampsNothing)
{
    SavedState state = readyDocument(0);
    state.preferences.companionEnabled = false;
    state.preferences.sound = true;
    Store &store = storeWith(state);
    const QByteArray before = fileBytes();
    const Instant lastDelivery = store.lastDelivery();

    store.deliver(visit(QStringLiteral("Preview")), Store::Delivery::preview);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(store.data().moments.isEmpty());
    EXPECT_EQ(store.lastDelivery(), lastDelivery);
    EXPECT_TRUE(store.previewing());
    ASSERT_EQ(m_shown.size(), 1); // shown even with visits switched off
    EXPECT_TRUE(m_audio->played().isEmpty()); // sound on, but a preview is silent...

    store.deliver(visit(QStringLiteral("Preview")), Store::Delivery::previewWithSound);
    EXPECT_EQ(m_audio->played().size(), 1); // ...unless asked to play

    // Dismissing a preview goes through the same dismiss path as a real visit, so the dismiss call
    // is counted. It still writes no moment to disk.
    store.dismiss(); // ends it without an outcome anywhere, and saves
    EXPECT_FALSE(store.active());
    EXPECT_FALSE(store.previewing());
    EXPECT_TRUE(onDisk()->moments.isEmpty());
    EXPECT_EQ(m_dismissCalls, 1);
    // A snooze taken during a preview makes no snooze entry, because the preview is not a real
    // visit that could come back.
    store.deliver(visit(QStringLiteral("Preview")), Store::Delivery::preview);
    store.snooze();
    EXPECT_TRUE(store.data().snoozes.isEmpty());
}

// Each answer to a real visit is checked in both the recent list and the history. Each row builds
// its own store with its own counters, so one row's calls cannot show up in the next.
TEST_F(StoreTest, VisitOutcomesAreWrittenToBothListsWithTheirTime)
{
    struct Case {
        const char *name;
        std::function<void(Store &)> answer;
        QString outcome;
        bool snoozed;
    };
    const QList<Case> cases {
        { "acknowledge", [](Store &s) { s.dismiss(Outcome::acknowledged()); },
            Outcome::acknowledged(), false },
        { "later", [](Store &s) { s.snooze(); }, Outcome::snoozed(), true },
        { "close", [](Store &s) { s.dismiss(); }, Outcome::dismissed(), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The dismiss counter lives on the fixture, so it carries over between loop rows unless it
        // is reset here.
        m_dismissCalls = 0;
        Store &store = storeWith(readyDocument());
        // The first tick brings up the visit, which is copied now so its id can be compared after
        // the answer.
        store.tick();
        const Moment shown = *store.active();
        // The clock moves 42 seconds and ticks again, so the answer's time is the second tick's
        // time. It differs from when the visit was shown, and the outcome date must match the
        // later one.
        m_clock->advance(42);
        store.tick();
        const Instant answered = store.now();
        c.answer(store);

        EXPECT_FALSE(store.active());
        EXPECT_EQ(m_dismissCalls, 1);
        EXPECT_GE(m_audio->stops(), 1);
        const SavedState saved = *onDisk();
        const QList<Moment> visits = saved.activityHistory->toList();
        for (const QList<Moment> *list : { &saved.moments, &visits }) {
            ASSERT_EQ(list->size(), 1);
            EXPECT_EQ(list->first().id, shown.id);
            EXPECT_EQ(list->first().outcome, c.outcome);
            EXPECT_EQ(list->first().outcomeDate, answered);
        }
        ASSERT_EQ(saved.snoozes.size(), c.snoozed ? 1 : 0);
        // The snoozed copy comes back ten minutes after the answer with the same id. It keeps the
        // outcome "delivered", so it returns as a fresh visit rather than as one already answered.
        if (c.snoozed) {
            EXPECT_EQ(saved.snoozes.first().due, answered + 600);
            EXPECT_EQ(saved.snoozes.first().moment.id, shown.id);
            EXPECT_EQ(saved.snoozes.first().moment.outcome, Outcome::delivered());
        }
    }
}

TEST_F(StoreTest, DeliveryRendersTheTextAndPlaysTheChosenSound)
{
    SavedState state = readyDocument(0);
    state.preferences.sound = true;
    state.preferences.soundVolume = 0.8;
    state.preferences.vixSoundName = QStringLiteral("Ping");
    Store &store = storeWith(state);
    // Something is played first so that there is a sound to stop. Clearing afterwards empties the
    // record, so the stop and play counts below come from the delivery alone.
    m_audio->play({}); // a sound from earlier is stopped first
    m_audio->clear();

    Moment moment = visit(QStringLiteral("Water"));
    moment.message = QStringLiteral("A few sips now. Your next idea can wait a moment.");
    moment.superpowerID = QStringLiteral("battery");
    store.deliver(moment);

    const Moment &recorded = store.data().moments.first();
    EXPECT_EQ(recorded.messageKey, KelvoMessage::water); // found from the old English text
    // The superpower id is dropped on delivery and a reaction id is filled in, so the recorded
    // moment names a reaction instead of a superpower.
    EXPECT_FALSE(recorded.superpowerID);
    EXPECT_TRUE(recorded.reactionID);
    EXPECT_EQ(m_audio->stops(), 1);
    ASSERT_EQ(m_audio->played().size(), 1);
    // The chosen sound's name reaches the player as its fallback, and the volume is passed through
    // unchanged.
    EXPECT_EQ(m_audio->played().first().fallback, QStringLiteral("Ping"));
    EXPECT_DOUBLE_EQ(m_audio->played().first().volume, 0.8);

    // Sound switched off: silent, and what plays from before goes on.
    editDocument(store, [](SavedState &s) { s.preferences.sound = false; });
    // The stop count is taken before the silent delivery, so an equal count after it shows nothing
    // was stopped.
    const int stops = m_audio->stops();
    store.deliver(visit(QStringLiteral("Quiet")));
    EXPECT_EQ(m_audio->played().size(), 1);
    EXPECT_EQ(m_audio->stops(), stops);
}

// Three rules for picking a reaction, one per row. A known reaction id wins. With no id, the
// reminder's kind decides. An unknown id with no kind falls back to the emotion, so "gone" becomes
// "sleepy". The emotion shown is always the chosen reaction's own emotion. One store serves all
// the rows, and each visit is dismissed before the next one is delivered.
TEST_F(StoreTest, TheVisitCarriesTheReactionTheStoreResolvedOnce)
{
    struct Case {
        const char *what;
        std::optional<KelvoMessage> kind;
        Emotion emotion;
        std::optional<QString> reactionID;
        QString expected;
    };
    const QList<Case> cases = {
        { "by id", KelvoMessage::water, Emotion::sleepy, u"calm-tea"_s, u"calm-tea"_s },
        { "by kind", KelvoMessage::focus, Emotion::approving, std::nullopt, u"focus"_s },
        { "an unknown id, by emotion", std::nullopt, Emotion::sleepy, u"gone"_s, u"sleepy"_s },
    };
    Store &store = storeWith(readyDocument(0));
    for (const Case &c : cases) {
        Moment moment = visit(QString::fromLatin1(c.what));
        moment.reminderKind = c.kind;
        moment.emotion = c.emotion;
        moment.reactionID = c.reactionID;
        store.deliver(moment);
        ASSERT_FALSE(m_shown.isEmpty()) << c.what;
        const Visit &shown = m_shown.last();
        ASSERT_TRUE(shown.reaction) << c.what;
        EXPECT_EQ(shown.reaction->id, c.expected) << c.what;
        EXPECT_EQ(shown.reactionID, c.expected) << c.what;
        EXPECT_EQ(shown.emotion, shown.reaction->emotion) << c.what;
        // The visit on screen and the one recorded are the one handed to the shell.
        ASSERT_TRUE(store.active()) << c.what;
        EXPECT_EQ(store.active()->reaction, shown.reaction) << c.what;
        EXPECT_EQ(store.active()->message, shown.message) << c.what;
        EXPECT_EQ(store.data().moments.first().reactionID, c.expected) << c.what;
        store.dismiss();
    }
}

// Every combination is previewed in every available language. The expected message applies the
// response rules twice: first to the reminder, then to a moment that already carries the
// reminder's response. So the check holds only if the store builds the text in exactly that order,
// and builds it once.
TEST_F(StoreTest, AReminderVisitIsSpokenOnceAsTheReminderAndTheVisitRulesTogetherSay)
{
    // Every reaction id, messages of each kind and built-in ids of each kind: the visit's
    // text, made once, is the visit's rules applied over the reminder's own text.
    QList<std::optional<QString>> reactions { std::nullopt, u"gone"_s };
    for (const CharacterReaction &reaction : CharacterReaction::curatedReactions())
        reactions.append(reaction.id);
    for (const CharacterReaction &reaction : CharacterReaction::legacyReactions())
        reactions.append(reaction.id);
    const QString messages[] = { QString(), u"   "_s, u" Stretch a little "_s,
        text(AppLanguage::english, KelvoMessage::water) };
    const std::optional<QString> builtIns[]
        = { std::nullopt, u"water"_s, u"custom"_s, u"preview"_s, u"nonsense"_s };
    Store &store = storeWith(readyDocument(0));
    int checked = 0;
    for (const AppLanguage language : AppLanguages::available) {
        store.setLanguage(language);
        for (const auto &reactionID : reactions)
            for (const QString &message : messages)
                for (const auto &builtInID : builtIns) {
                    Reminder reminder;
                    reminder.title = u"Stretch"_s;
                    reminder.message = message;
                    reminder.reactionID = reactionID;
                    reminder.builtInID = builtInID;
                    store.previewReminder(reminder);
                    ASSERT_TRUE(store.active());
                    Moment twice = *store.active();
                    twice.message = SpokenText::response(reminder, language);
                    ASSERT_EQ(store.active()->message, SpokenText::response(twice, language))
                        << reactionID.value_or(u"-"_s).toStdString() << " | "
                        << message.toStdString() << " | "
                        << builtInID.value_or(u"-"_s).toStdString();
                    store.dismiss();
                    ++checked;
                }
    }
    // The 2 is the number of languages the outer loop runs through, and 4 and 5 are the sizes of
    // the message and built-in arrays.
    EXPECT_EQ(checked, 2 * reactions.size() * 4 * 5);
}

// A title or message written elsewhere, longer than the editor holds, stays whole in the
// reminder while each visit copies it to that length: the history grows by a bounded
// amount per visit, never by the whole text.
TEST_F(StoreTest, AVisitCopiesALongTitleAndMessageToTheLengthTheEditorHolds)
{
    // Text of 4,000,000 and 1,000,000 characters, with a one-minute interval. Three visits follow:
    // one acknowledged, one snoozed, and the snooze's return after Snooze::kDelay. Each copies
    // only 2000 title characters and 4000 message characters. Waiting for saves covers writes that
    // may still be on the save thread.
    SavedState state = readyDocument();
    state.reminders[0].title = QString(4'000'000, u'T');
    state.reminders[0].message = QString(1'000'000, u'M');
    state.reminders[0].minutes = 1;
    Store &store = storeWith(state);
    const qsizetype before = fileBytes().size();

    store.tick();
    ASSERT_TRUE(store.active());
    EXPECT_EQ(store.active()->title, QString(2000, u'T'));
    EXPECT_EQ(store.active()->message, QString(4000, u'M'));
    store.dismiss(Outcome::acknowledged());
    m_clock->advance(60);
    store.tick();
    ASSERT_TRUE(store.active());
    store.snooze();
    m_clock->advance(Snooze::kDelay);
    store.tick();
    ASSERT_TRUE(store.active());
    EXPECT_EQ(store.active()->title, QString(2000, u'T'));
    store.dismiss(Outcome::acknowledged());
    waitForSaves(store);

    const SavedState saved = *onDisk();
    EXPECT_EQ(saved.reminders.first().title.size(), 4'000'000);
    EXPECT_EQ(saved.reminders.first().message.size(), 1'000'000);
    ASSERT_EQ(saved.activityHistory->size(), 3);
    const QList<Moment> visits = saved.activityHistory->toList();
    for (const QList<Moment> *list : { &saved.moments, &visits }) {
        for (const Moment &moment : *list) {
            EXPECT_EQ(moment.title.size(), 2000);
            EXPECT_EQ(moment.message.size(), 4000);
        }
    }
    // Three visits in two lists: some 40 KB; copied whole, 30 MB.
    EXPECT_LT(fileBytes().size() - before, 100'000);
}
