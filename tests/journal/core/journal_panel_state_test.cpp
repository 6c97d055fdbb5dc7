// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "journal/core/journal_panel_state.h"
#include "journal_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Each test builds the state lazily on first use, so it can fill book first, and the state is
// marked shown at once.
class JournalPanelStateTest : public testing::Test
{
protected:
    JournalPanelState &page()
    {
        if (!m_page) {
            m_page = std::make_unique<JournalPanelState>(book, local(2026, 5, 4, 10), berlin());
            // Kept texts come back only from this call on, as the last test checks.
            m_page->shown();
        }
        return *m_page;
    }

    // The fake book holds entries and kept drafts, and refuses writes while failWrites is set.
    FakeJournal book;
    std::unique_ptr<JournalPanelState> m_page;
};

TEST_F(JournalPanelStateTest, PromptInsertion)
{
    const QString prompt = JournalPanelState::prompts().first();
    struct Case {
        QString text;
        QString after;
    };
    // Empty text gets the prompt and a newline; any other text, even a single space, gets a blank
    // line before the prompt.
    for (const Case &c :
        { Case { u""_s, prompt + u"\n"_s }, Case { u"Hello"_s, u"Hello\n\n"_s + prompt + u"\n"_s },
            Case { u" "_s, u" \n\n"_s + prompt + u"\n"_s } }) {
        SCOPED_TRACE(c.text.toStdString());
        // Resetting gives each case a fresh state with an empty history, so a single undo leads
        // back to c.text.
        m_page.reset();
        page().draft().setText(c.text);
        QSignalSpy focus(&page(), &JournalPanelState::focusEditor);
        page().usePrompt();
        EXPECT_EQ(page().draft().text(), c.after);
        EXPECT_EQ(focus.count(), 1);
        page().draft().undo();
        EXPECT_EQ(page().draft().text(), c.text);
    }
}

TEST_F(JournalPanelStateTest, PromptIndexCyclesAndSurvivesDays)
{
    // Five steps from 0 come back to 0.
    for (int i = 0; i < 5; ++i)
        page().nextPrompt();
    EXPECT_EQ(page().draft().promptIndex(), 0);
    // choosePrompt sets the index and also inserts that prompt into the empty draft.
    page().choosePrompt(2);
    EXPECT_EQ(page().draft().promptIndex(), 2);
    EXPECT_EQ(page().draft().text(), JournalPanelState::prompts().at(2) + u"\n"_s);
    page().nextPrompt();
    // From 2, nextPrompt gives 3, which is kept across a step to the next day and a jump to
    // another date.
    page().stepDay(1);
    page().chooseDate(local(2020, 1, 1));
    EXPECT_EQ(page().draft().promptIndex(), 3);
}

TEST_F(JournalPanelStateTest, APromptNearTheLimitIsCut)
{
    // 1990 letters plus the blank line make 1992, leaving room for only eight of the prompt's
    // characters under the 2000 limit.
    page().draft().setText(QString(1990, u'a'));
    page().usePrompt();
    EXPECT_EQ(page().draft().length(), 2000);
    EXPECT_TRUE(page().draft().text().endsWith(u"\n\nWhat’s o"_s));
}

TEST_F(JournalPanelStateTest, SavingMarksSavedOnlyWhenWritten)
{
    page().draft().setText(u"Dear diary"_s);
    // The entry is stored under the start of the day, not under the 10:00 the page opened at.
    page().save();
    EXPECT_TRUE(page().draft().saved());
    ASSERT_EQ(page().entries().size(), 1);
    EXPECT_EQ(page().entries().first().text, u"Dear diary"_s);
    EXPECT_EQ(page().entries().first().day, local(2026, 5, 4));

    // With writes failing, save leaves the draft unsaved, yet the list already holds the new text,
    // and the draft keeps its text and both history steps.
    book.failWrites = true;
    page().draft().setText(u"Dear diary, again"_s);
    page().save();
    EXPECT_FALSE(page().draft().saved());
    // The change stays in memory and is listed.
    EXPECT_EQ(page().entries().first().text, u"Dear diary, again"_s);
    EXPECT_EQ(page().draft().text(), u"Dear diary, again"_s);
    EXPECT_EQ(page().draft().undoTexts().size(), 2);

    // A blank save removes the day's entry.
    book.failWrites = false;
    // Whitespace-only text counts as blank: saving it removes the day's entry but leaves the text
    // in the editor.
    page().draft().setText(u"  \n"_s);
    page().save();
    EXPECT_TRUE(page().draft().saved());
    EXPECT_TRUE(page().entries().isEmpty());
    EXPECT_EQ(page().draft().text(), u"  \n"_s);
}

TEST_F(JournalPanelStateTest, DeletionRollsBackOnAFailedWrite)
{
    const JournalEntry today = entry(local(2026, 5, 4, 9), u"today"_s);
    const JournalEntry other = entry(local(2026, 5, 1, 9), u"other"_s);
    book.entries() = { today, other };
    page().openEntry(today);
    ASSERT_EQ(page().draft().text(), u"today"_s);

    // A failed delete keeps both entries, reports the failure and leaves the sheet on the entry,
    // named by its id without braces.
    book.failWrites = true;
    page().deleteEntry(today);
    EXPECT_EQ(page().entries().size(), 2);
    EXPECT_EQ(page().deletionError(), JournalPanelState::deletionFailureText());
    ASSERT_TRUE(page().presentation());
    EXPECT_EQ(page().presentation()->identity(), today.id.toString(QUuid::WithoutBraces));
    EXPECT_EQ(page().draft().text(), u"today"_s);

    // Going back to the list clears the error.
    page().showAllEntries();
    EXPECT_FALSE(page().deletionError());
    page().openEntry(today);

    book.failWrites = false;
    // After the delete the sheet returns to all entries, and the editor, which showed the entry
    // unchanged, empties and is not marked saved.
    page().deleteEntry(today);
    EXPECT_EQ(page().entries().size(), 1);
    EXPECT_FALSE(page().deletionError());
    EXPECT_EQ(page().presentation()->identity(), u"all-entries"_s);
    EXPECT_EQ(page().draft().text(), u""_s);
    EXPECT_FALSE(page().draft().saved());
}

TEST_F(JournalPanelStateTest, EntriesAreReworkedOnlyWhenTheDocumentChanged)
{
    book.entries() = { entry(local(2026, 5, 1), u"a"_s) };
    QSignalSpy changes(&page(), &JournalPanelState::entriesChanged);
    // The book's entries equal those already listed, so no signal is sent; typing leaves the list
    // alone too.
    page().documentChanged();
    EXPECT_EQ(changes.count(), 0);
    page().draft().setText(u"typing"_s);
    EXPECT_EQ(changes.count(), 0);
    for (int d = 2; d <= 7; ++d)
        book.entries().append(entry(local(2026, 5, d), QString::number(d)));
    page().documentChanged();
    EXPECT_EQ(changes.count(), 1);
    // The recent list keeps the four latest days, newest first: 7 down to 4.
    const auto recent = page().recentEntries();
    ASSERT_EQ(recent.size(), 4);
    EXPECT_EQ(recent.first().text, u"7"_s);
    EXPECT_EQ(recent.last().text, u"4"_s);
}

} // namespace

// Texts an earlier run kept, keyed by the start of their day in its zone: each comes back
// for its day in this one, and nothing is handed back before the page is shown.
TEST_F(JournalPanelStateTest, KeptTextsComeBackForTheirDayWhateverTheirZone)
{
    const Instant sunday = local(2026, 5, 3);
    // The second key is an hour after Sunday's start in Berlin, which is Sunday's start in a zone
    // an hour behind.
    book.drafts
        = { { local(2026, 5, 4), u"today"_s }, { sunday + 3600, u"from a zone an hour behind"_s } };
    JournalPanelState unshown(book, local(2026, 5, 4, 10), berlin());
    // A state that was never shown leaves the book's kept texts alone, even after typing.
    unshown.draft().setText(u"typed before the first showing"_s);
    EXPECT_EQ(book.drafts.size(), 2);

    EXPECT_EQ(page().draft().text(), u"today"_s);
    page().stepDay(-1);
    EXPECT_EQ(page().draft().text(), u"from a zone an hour behind"_s);
    // Once shown, the Sunday text is kept again under Berlin's start of Sunday.
    EXPECT_EQ(book.drafts,
        (QMap<Instant, QString> {
            { local(2026, 5, 4), u"today"_s }, { sunday, u"from a zone an hour behind"_s } }));
}
