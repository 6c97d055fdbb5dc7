// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "journal/core/journal_draft.h"
#include "journal_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Each test gets a fresh draft opened at 15:30 on 29 March 2026 in the Berlin calendar, and an
// empty list of stored entries.
class JournalDraftTest : public testing::Test
{
protected:
    // Types `text` at the end, one character at a time, as the editor reports it.
    void type(const QString &text)
    {
        // Iterating a QString yields UTF-16 units, so a character outside the basic plane reaches
        // setText as two calls, with its halves apart.
        for (const QChar c : text)
            draft.setText(draft.text() + c);
    }

    JournalDraft draft { local(2026, 3, 29, 15, 30), berlin() };
    // Handed to load, stepDay and switchDay as the saved entries; left empty, the days they reach
    // have nothing saved.
    QList<JournalEntry> stored;
};

TEST_F(JournalDraftTest, StartsOnTheStartOfTodayEmpty)
{
    // The day is the start of the day that holds the opening instant, not the 15:30 the draft was
    // given.
    EXPECT_EQ(draft.day(), local(2026, 3, 29));
    EXPECT_EQ(draft.text(), u""_s);
    // With nothing loaded, the limit is the default of 2000.
    EXPECT_EQ(draft.limit(), 2000);
    EXPECT_FALSE(draft.saved());
    EXPECT_TRUE(draft.undoTexts().isEmpty());
}

TEST_F(JournalDraftTest, EditsAreRecordedAndEmptyRedo)
{
    draft.setText(u"a"_s);
    draft.setText(u"ab"_s);
    // Undo moves the current text onto the redo list and shows the last text recorded, leaving the
    // history as [""].
    draft.undo();
    EXPECT_EQ(draft.text(), u"a"_s);
    EXPECT_EQ(draft.redoTexts(), QList<QString> { u"ab"_s });
    draft.setSaved(true);
    // A new edit after an undo clears redo and the saved mark, and records "a" as its previous
    // text, so "ab" is gone for good.
    draft.setText(u"ax"_s);
    EXPECT_EQ(draft.undoTexts(), (QList<QString> { u""_s, u"a"_s }));
    EXPECT_TRUE(draft.redoTexts().isEmpty());
    EXPECT_FALSE(draft.saved());
    // The editor reporting the text it already holds is no edit.
    draft.setText(u"ax"_s);
    EXPECT_EQ(draft.undoTexts().size(), 2);
}

TEST_F(JournalDraftTest, APasteOverTheLimitKeepsTheFirstCharacters)
{
    // 2,500 characters arrive in one setText: the text is cut to the first 2,000 and recorded as a
    // single step from the empty text.
    const QString paste = repeated(u"x"_s, 2000) + repeated(u"y"_s, 500);
    draft.setText(paste);
    EXPECT_EQ(draft.text(), repeated(u"x"_s, 2000));
    EXPECT_EQ(draft.length(), 2000);
    EXPECT_EQ(draft.undoTexts(), QList<QString> { u""_s });
    EXPECT_FALSE(draft.restoring());

    draft.undo();
    EXPECT_EQ(draft.text(), u""_s);
    // Redo brings back the cut text, never the 500 characters that did not fit.
    EXPECT_EQ(draft.redoTexts(), QList<QString> { repeated(u"x"_s, 2000) });
    EXPECT_FALSE(draft.restoring());
}

TEST_F(JournalDraftTest, TheLimitCutsEmojiWhole)
{
    const QString family = u"👨‍👩‍👧‍👦"_s;
    // 1999 letters and two families: length counts whole characters, so the first family is
    // character 2000 and the second is dropped whole rather than split among its eleven UTF-16
    // units.
    draft.setText(repeated(u"a"_s, 1999) + family + family);
    EXPECT_EQ(draft.text(), repeated(u"a"_s, 1999) + family);
    EXPECT_EQ(draft.length(), 2000);
}

TEST_F(JournalDraftTest, TheHistoryKeepsTheLast200Edits)
{
    // 201 edits record 201 previous texts, "" and then "1" to "200"; at the cap of 200 the oldest
    // one goes.
    for (int i = 1; i <= 201; ++i)
        draft.setText(QString::number(i));
    ASSERT_EQ(draft.undoTexts().size(), 200);
    EXPECT_EQ(draft.undoTexts().first(), u"1"_s); // the first edit's previous "" is gone
    EXPECT_EQ(draft.undoTexts().last(), u"200"_s);
}

// Typing at the end of a full text records the unchanged text; undoing it brings back a
// text equal to the one shown. That must not leave a guard up that lets the next edit
// through unrecorded and unlimited.
TEST_F(JournalDraftTest, UndoToAnEqualTextSwallowsNoLaterEdit)
{
    const QString full = repeated(u"a"_s, 2000);
    draft.setText(full);
    draft.setText(full + u"b"_s);
    EXPECT_EQ(draft.text(), full);
    EXPECT_EQ(draft.undoTexts(), (QList<QString> { u""_s, full }));

    draft.undo(); // restores `full`: no change
    EXPECT_EQ(draft.text(), full);
    EXPECT_FALSE(draft.restoring());

    // After the undo, the history is [""] with full on redo; this edit is cut back to full,
    // records full and clears redo, which gives the same lists as before.
    draft.setText(full + u"c"_s);
    EXPECT_EQ(draft.text(), full) << "the next edit is still held to the limit";
    EXPECT_EQ(draft.undoTexts(), (QList<QString> { u""_s, full }));
    EXPECT_TRUE(draft.redoTexts().isEmpty()) << "and recorded";

    // The same through redo.
    draft.undo();
    // Two undos leave "" shown with full twice on redo; the first redo changes the text and the
    // second assigns an equal one.
    draft.undo();
    draft.redo(); // "" -> full, a real change
    draft.redo(); // full -> full, none
    EXPECT_FALSE(draft.restoring());
    draft.setText(full + u"d"_s);
    EXPECT_EQ(draft.text(), full);
    EXPECT_TRUE(draft.redoTexts().isEmpty());
}

TEST_F(JournalDraftTest, EachOwnAssignmentSwallowsExactlyOneNotification)
{
    QSignalSpy changes(&draft, &JournalDraft::changed);
    draft.setText(u"one"_s);
    draft.setText(u"two"_s);
    draft.undo(); // "one": the one change it causes is not an edit
    EXPECT_FALSE(draft.restoring());
    // Undo took "one" off the history, and the notification it caused did not put it back.
    EXPECT_EQ(draft.undoTexts(), QList<QString> { u""_s });
    draft.setText(u"three"_s); // the next one is
    EXPECT_EQ(draft.undoTexts(), (QList<QString> { u""_s, u"one"_s }));

    // An entry at 09:00 on the next day: stepDay(1) reaches that day and loads its text with an
    // empty history, so the first edit records "saved".
    stored = { entry(local(2026, 3, 30, 9), u"saved"_s) };
    draft.stepDay(1, stored); // loads "saved": swallowed
    EXPECT_FALSE(draft.restoring());
    EXPECT_TRUE(draft.undoTexts().isEmpty());
    draft.setText(u"saved!"_s);
    EXPECT_EQ(draft.undoTexts(), QList<QString> { u"saved"_s });
    EXPECT_GT(changes.count(), 0);
}

TEST_F(JournalDraftTest, TheLimitGrowsToALoadedEntry)
{
    struct Case {
        qsizetype loaded;
        qsizetype limit;
    };
    // The limit is the larger of 2000 and the loaded length; after two more letters, 10 becomes
    // 12, 2000 stays 2000, and 2302 is cut back to 2300.
    for (const Case c :
        { Case { 0, 2000 }, Case { 10, 2000 }, Case { 2000, 2000 }, Case { 2300, 2300 } }) {
        SCOPED_TRACE(c.loaded);
        JournalDraft d(local(2026, 3, 29), berlin());
        const QString text = repeated(u"é"_s, c.loaded);
        const QList<JournalEntry> list { entry(local(2026, 3, 29, 8), text) };
        d.load(list);
        EXPECT_EQ(d.text(), text);
        EXPECT_EQ(d.limit(), c.limit);
        d.setText(d.text() + u"zz"_s);
        EXPECT_EQ(d.length(), std::min(c.loaded + 2, c.limit));
    }
}

TEST_F(JournalDraftTest, LoadingPicksTheLaterOfTwoEntriesOfADay)
{
    const Instant day = local(2026, 3, 29);
    struct Case {
        const char *name;
        QList<JournalEntry> stored;
        QString shown;
    };
    // Among the shown day's entries the later instant wins whatever the list order, and on a tie
    // the first in the list wins; an entry of another day does not count, and 23:59 is still the
    // same day.
    const Case cases[] = {
        { "later day value wins", { entry(day + 3600, u"late"_s), entry(day + 60, u"early"_s) },
            u"late"_s },
        { "later day value wins, stored second",
            { entry(day + 60, u"early"_s), entry(day + 3600, u"late"_s) }, u"late"_s },
        { "equal day values: the first stored", { entry(day, u"first"_s), entry(day, u"second"_s) },
            u"first"_s },
        { "another day does not count", { entry(local(2026, 3, 30), u"next"_s) }, u""_s },
        { "23:59 counts", { entry(local(2026, 3, 29, 23, 59), u"night"_s) }, u"night"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        JournalDraft d(day, berlin());
        d.load(c.stored);
        EXPECT_EQ(d.text(), c.shown);
    }
}

TEST_F(JournalDraftTest, LeavingADayKeepsItsTextEvenWhenEmpty)
{
    // The stored entry is loaded and then cleared by hand; leaving the day keeps that empty text
    // in drafts() under the day's start.
    stored = { entry(local(2026, 3, 29, 10), u"saved today"_s) };
    draft.load(stored);
    draft.setText(u""_s); // the user cleared it, did not save
    draft.stepDay(1, stored);
    EXPECT_EQ(draft.day(), local(2026, 3, 30)); // across the spring-forward night
    EXPECT_EQ(draft.drafts().value(local(2026, 3, 29)), u""_s);

    draft.setText(u"future"_s); // days after today are writable
    draft.stepDay(-1, stored);
    EXPECT_EQ(draft.text(), u""_s) << "the empty draft beats the saved entry";
    // Each change of day starts the history empty.
    EXPECT_TRUE(draft.undoTexts().isEmpty());
    draft.stepDay(1, stored);
    EXPECT_EQ(draft.text(), u"future"_s);
}

TEST_F(JournalDraftTest, ChoosingTheShownDayReloadsIt)
{
    // Undo leaves "abc" on redo and setSaved marks the draft; choosing the same day at another
    // hour reloads it from stored, which is empty.
    draft.setText(u"abc"_s);
    draft.undo();
    draft.setSaved(true);
    draft.setPromptIndex(3);
    draft.switchDay(local(2026, 3, 29, 18), stored);
    EXPECT_EQ(draft.text(), u""_s);
    EXPECT_TRUE(draft.undoTexts().isEmpty());
    EXPECT_TRUE(draft.redoTexts().isEmpty());
    EXPECT_FALSE(draft.saved());
    // The prompt index does not belong to the day and survives the reload.
    EXPECT_EQ(draft.promptIndex(), 3);
}

TEST_F(JournalDraftTest, TidyingAfterADeletion)
{
    const JournalEntry today = entry(local(2026, 3, 29, 9), u"today's entry"_s);
    const JournalEntry yesterday = entry(local(2026, 3, 28, 9), u"yesterday's entry"_s);
    const JournalEntry before = entry(local(2026, 3, 27, 9), u"older entry"_s);
    stored = { today, yesterday, before };

    // Leave yesterday unchanged and the day before with a changed draft.
    draft.load(stored);
    draft.switchDay(before.day, stored);
    draft.setText(u"older entry, edited"_s);
    draft.switchDay(yesterday.day, stored);
    draft.switchDay(today.day, stored);
    ASSERT_EQ(draft.text(), today.text);

    // A kept text equal to the deleted entry's text is removed, and one that differs stays.
    draft.tidyAfterDeletion(yesterday);
    EXPECT_FALSE(draft.drafts().contains(local(2026, 3, 28)));
    draft.tidyAfterDeletion(before);
    EXPECT_EQ(draft.drafts().value(local(2026, 3, 27)), u"older entry, edited"_s);

    // The editor shows today's entry unchanged: it empties, without history.
    draft.tidyAfterDeletion(today);
    EXPECT_EQ(draft.text(), u""_s);
    EXPECT_TRUE(draft.undoTexts().isEmpty());
    EXPECT_FALSE(draft.restoring());
    draft.setText(u"n"_s);
    // The emptied text starts a fresh history, so the next edit records "" as its previous text.
    EXPECT_EQ(draft.undoTexts(), QList<QString> { u""_s });
}

TEST_F(JournalDraftTest, TidyingKeepsAChangedOrEmptyEditor)
{
    const JournalEntry today = entry(local(2026, 3, 29, 9), u"entry"_s);
    draft.load({ today });
    draft.setText(u"entry, more"_s);
    // The editor differs from the deleted entry, so it keeps its text and its one recorded step.
    draft.tidyAfterDeletion(today);
    EXPECT_EQ(draft.text(), u"entry, more"_s);
    EXPECT_EQ(draft.undoTexts().size(), 1);

    // An empty editor showing an empty entry: nothing changes, and no guard is left up.
    JournalDraft empty(local(2026, 3, 29), berlin());
    empty.tidyAfterDeletion(entry(local(2026, 3, 29), u""_s));
    EXPECT_FALSE(empty.restoring());
    // 2100 letters cut to 2000 show that the next edit is still held to the limit.
    empty.setText(repeated(u"q"_s, 2100));
    EXPECT_EQ(empty.length(), 2000);
}

} // namespace
