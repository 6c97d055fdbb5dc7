// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

#include "journal/core/journal_panel_state.h"
#include "journal/journal_date_popover.h"
#include "journal/journal_dates.h"
#include "journal/journal_editor.h"
#include "journal/journal_entry_row.h"
#include "journal/journal_panel.h"
#include "journal/journal_sheet.h"
#include "journal/journal_supporting_cards.h"
#include "journal/journal_writing_card.h"
#include "model/journal/journal_entries.h"
#include "support/find_named.h"
#include "support/listed.h"
#include "support/shown_main_view.h"
#include "support/test_calendars.h"
#include "support/test_store.h"
#include "ui/input/button_keeps_focus.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/shape_button.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

Instant local(int year, int month, int day, int hour = 0)
{
    return *berlin().date(year, month, day, hour);
}

class JournalPanelTest : public testing::Test
{
protected:
    JournalPanel &panel()
    {
        if (!m_panel) {
            m_panel = std::make_unique<JournalPanel>(book, local(2026, 5, 4, 10), berlin());
            m_panel->resize(1000, 800);
            m_panel->show();
            QApplication::processEvents();
        }
        return *m_panel;
    }
    JournalWritingCard &card() { return *panel().findChild<JournalWritingCard *>(); }
    // The page's controls, by the names a screen reader reads.
    template <class T = ShapeButton> T *named(const QWidget *root, const QString &name)
    {
        T *control = findNamed<T>(root, name);
        EXPECT_TRUE(control) << name.toStdString();
        return control;
    }
    ShapeButton *button(const QString &name) { return named(&panel(), name); }
    JournalEditor &editor() { return *named<JournalEditor>(&panel(), u"Your journal thoughts"_s); }
    // The date button reads the day it shows.
    ShapeButton *dateButton()
    {
        return button(JournalDates::complete(draft().day(), draft().calendar()));
    }
    JournalSupportingCards &supportingCards()
    {
        return *panel().findChild<JournalSupportingCards *>();
    }
    // Whether a line under `root` reads `text`, as a screen reader finds it.
    bool shows(const QWidget *root, const QString &text)
    {
        return findNamed<QLabel>(root, text, Among::shown) != nullptr;
    }
    // What the writing card's status line says: saved, not saved, or nothing.
    QString status()
    {
        for (const QString &said :
            { JournalWritingCard::savedText(), JournalWritingCard::unsavedText() })
            if (shows(&card(), said))
                return said;
        return {};
    }
    // The saved entries' rows under `root`, by the names a screen reader reads.
    QStringList entryRows(const QWidget *root)
    {
        QStringList names;
        for (JournalEntryRow *row : root->findChildren<JournalEntryRow *>())
            if (listedUnder(row, root))
                names << spokenName(row);
        return names;
    }
    // A saved entry's row: named by what a press does and the whole date.
    static QString entryRowName(Instant day)
    {
        return u"Read journal entry for "_s + JournalDates::complete(day, berlin());
    }
    // The journal's sheet, by the name it has while it shows one entry.
    JournalSheet *entrySheet() { return named<JournalSheet>(&panel(), u"Journal entry"_s); }
    // The deletion's confirmation while it is open.
    QMessageBox *confirmation(const QWidget *sheet)
    {
        return findNamed<QMessageBox>(sheet, u"Delete this journal entry?"_s, Among::shown);
    }
    const JournalDraft &draft() { return panel().state().draft(); }
    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // The store's journal entries are set as the scene.
    void setEntries(const QList<JournalEntry> &entries)
    {
        store.edit([&](SavedState &state) { state.journalEntries = entries; });
    }

    TestStore store { "Europe/Berlin" };
    JournalBook &book = store.journal;
    std::unique_ptr<JournalPanel> m_panel;
};

TEST_F(JournalPanelTest, TypingGoesThroughTheHistoryAndTheUsualKeysUndoIt)
{
    editor().setFocus();
    QTest::keyClicks(&editor(), u"Hi"_s);
    EXPECT_EQ(draft().text(), u"Hi"_s);
    EXPECT_TRUE(shows(&card(), u"2/2000"_s));
    EXPECT_TRUE(button(u"Undo journal edit"_s)->isEnabled());
    EXPECT_FALSE(button(u"Redo journal edit"_s)->isEnabled());

    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(draft().text(), u"H"_s);
    EXPECT_EQ(editor().currentText(), u"H"_s);
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor().currentText(), u"Hi"_s);

    click(button(u"Undo journal edit"_s));
    click(button(u"Undo journal edit"_s));
    EXPECT_EQ(editor().currentText(), u""_s);
    EXPECT_FALSE(button(u"Undo journal edit"_s)->isEnabled());
    click(button(u"Redo journal edit"_s));
    EXPECT_EQ(editor().currentText(), u"H"_s);
}

// Space on Undo undoes every edit and stops there: the button disables itself and its
// group keeps the focus, so the next presses neither redo nor reach "Save entry"; Redo
// does the same the other way.
TEST_F(JournalPanelTest, UndoAndRedoByKeyboardStopAtTheirEndsAndNeverSave)
{
    const ButtonKeepsFocus keeps;
    panel().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel()));
    editor().setFocus();
    QTest::keyClicks(&editor(), u"abcd"_s);
    ShapeButton *undo = button(u"Undo journal edit"_s);
    ShapeButton *redo = button(u"Redo journal edit"_s);
    undo->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(draft().text(), u""_s);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), undo->parentWidget());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), redo);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(draft().text(), u"abcd"_s);
    EXPECT_EQ(QApplication::focusWidget(), redo->parentWidget());
    EXPECT_TRUE(book.journalEntries().isEmpty());
}

TEST_F(JournalPanelTest, ACutToTheLimitKeepsTheCursorWhereItWas)
{
    editor().setFocus();
    setEntries({ JournalEntry { QUuid::createUuid(), local(2026, 5, 4), QString(1998, u'a') } });
    m_panel.reset();
    editor().setFocus();
    QTextCursor cursor = editor().textCursor();
    cursor.setPosition(10);
    editor().setTextCursor(cursor);
    QTest::keyClicks(&editor(), u"xyz"_s);
    EXPECT_EQ(draft().length(), 2000);
    EXPECT_EQ(editor().currentText(), draft().text());
    // The first 2,000 characters stay: the typing, and all but the last "a".
    EXPECT_EQ(draft().text().mid(10, 3), u"xyz"_s);
    EXPECT_EQ(editor().textCursor().position(), 13);
    EXPECT_TRUE(shows(&card(), u"2000/2000"_s));
}

TEST_F(JournalPanelTest, SaveShowsTheStatusOnlyAfterAWrite)
{
    editor().setFocus();
    QTest::keyClicks(&editor(), u"Dear diary"_s);
    click(button(u"Save entry"_s));
    EXPECT_EQ(status(), JournalWritingCard::savedText());
    EXPECT_EQ(JournalWritingCard::savedText(), u"Saved on this computer."_s);
    EXPECT_EQ(entryRows(&supportingCards()), QStringList { entryRowName(local(2026, 5, 4)) });

    store.failSaves = true;
    QTest::keyClicks(&editor(), u"!"_s);
    click(button(u"Save entry"_s));
    EXPECT_EQ(status(), u""_s);
    EXPECT_EQ(book.journalEntries().first().text, u"Dear diary!"_s);
}

// Another program's entry with lines far longer than anyone types, one an unbroken word:
// shown whole, in paragraphs no longer than the editor lays out at once, and edited,
// copied and saved as the text it is, without the breaks between those paragraphs.
TEST_F(JournalPanelTest, AnEntryOfLongLinesOpensWholeAndEditsAsItsText)
{
    const QString text = QString(12'000, u'W') + u"\nshort line\n"_s + u"word "_s.repeated(2000)
        + u"\n"_s + u"e\u0301"_s.repeated(3000) + u"\U0001F469\u200D\U0001F4BB"_s.repeated(900);
    setEntries({ JournalEntry { QUuid::createUuid(), local(2026, 5, 4), text } });
    EXPECT_EQ(editor().currentText(), text);
    EXPECT_EQ(draft().text(), text);
    EXPECT_EQ(draft().limit(), draft().length());
    EXPECT_EQ(draft().length(), 12'000 + 1 + 10 + 1 + 10'000 + 1 + 3000 + 900);
    QTextDocument *document = editor().document();
    EXPECT_GT(document->blockCount(), 10);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        EXPECT_LE(block.length() - 1, JournalEditor::kLongLine);
        // Never between a letter and its mark, nor inside an emoji.
        const QString shown = block.text();
        if (!shown.isEmpty()) {
            EXPECT_NE(shown.front(), QChar(0x0301));
            EXPECT_FALSE(shown.front().isLowSurrogate());
            EXPECT_NE(shown.front(), QChar(0x200D));
        }
    }

    // Backspace at the start of the second paragraph of the unbroken word takes the
    // letter before it; what is typed next stands in its place.
    editor().setFocus();
    QTextCursor cursor = editor().textCursor();
    cursor.setPosition(document->findBlockByNumber(1).position());
    editor().setTextCursor(cursor);
    const qsizetype at = document->findBlockByNumber(0).length() - 1;
    QTest::keyClick(&editor(), Qt::Key_Backspace);
    EXPECT_EQ(draft().text(), text.left(at - 1) + text.mid(at));
    QTest::keyClicks(&editor(), u"x"_s);
    const QString edited = text.left(at - 1) + u'x' + text.mid(at);
    EXPECT_EQ(draft().text(), edited);
    EXPECT_EQ(editor().currentText(), edited);
    EXPECT_EQ(draft().length(), draft().limit());

    QTest::keyClick(&editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), edited);

    click(button(u"Save entry"_s));
    EXPECT_EQ(book.journalEntries().first().text, edited);
    click(button(u"Undo journal edit"_s));
    click(button(u"Undo journal edit"_s));
    EXPECT_EQ(editor().currentText(), text);
    EXPECT_EQ(draft().text(), text);
}

// Tab never types into an entry: it moves on to "Save entry" and leaves a saved entry
// saved; Shift+Tab comes back to the text.
TEST_F(JournalPanelTest, TabMovesTheFocusAndTypesNothing)
{
    editor().setFocus();
    QTest::keyClicks(&editor(), u"Dear diary"_s);
    click(button(u"Save entry"_s));
    editor().setFocus();
    for (int i = 0; i < 4 && QApplication::focusWidget() != button(u"Save entry"_s); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button(u"Save entry"_s));
    EXPECT_EQ(editor().currentText(), u"Dear diary"_s);
    EXPECT_EQ(status(), JournalWritingCard::savedText());

    for (int i = 0; i < 4 && QApplication::focusWidget() != &editor(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &editor());
    EXPECT_EQ(draft().text(), u"Dear diary"_s);
}

// In a window too short for the card even with its editor at its least, "Save entry" and
// the history buttons start below the fold: writing brings them into view, with the line
// being written.
TEST_F(JournalPanelTest, WritingShowsSaveAndTheHistoryButtons)
{
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    m_panel = std::make_unique<JournalPanel>(book, local(2026, 5, 4, 10), berlin());
    JournalPanel *shownPanel = m_panel.get();
    scroll.setWidget(shownPanel);
    // Shorter than the card with its editor at its least height.
    scroll.resize(1000, 400);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    const auto shown = [&](QWidget *widget) {
        const QRect place(widget->mapTo(scroll.viewport(), QPoint()), widget->size());
        return scroll.viewport()->rect().contains(place);
    };
    ASSERT_FALSE(shown(button(u"Save entry"_s)));

    QTest::mouseClick(editor().viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    QTest::keyClicks(&editor(), u"Dear"_s);
    EXPECT_TRUE(shown(button(u"Save entry"_s)));
    // The card's main action wears the one prominent look.
    const std::unique_ptr<ShapeButton> prominent(Buttons::prominent(QString()));
    EXPECT_EQ(button(u"Save entry"_s)->look(), prominent->look());
    EXPECT_TRUE(shown(button(u"Undo journal edit"_s)));
    EXPECT_TRUE(shown(button(u"Redo journal edit"_s)));
    const QRect cursor = editor().cursorRect();
    EXPECT_TRUE(scroll.viewport()->rect().contains(
        QRect(editor().viewport()->mapTo(scroll.viewport(), cursor.topLeft()), cursor.size())));
    // Handed back before the scroll area deletes it.
    scroll.takeWidget();
}

// On a 1366 × 768 screen with a 30 px panel the page gets 688 px of the window: the
// editor gives up height so that "Save entry" is whole in view, and keeps its full 385 px
// where the window has room for it.
TEST(JournalPageTest, SaveEntryIsInViewOnALaptopScreenWithAPanel)
{
    const struct {
        int height;
        bool fullEditor;
    } cases[] = { { 860, true }, { 768 - 27 - 23, false }, { 768 - 30 - 27 - 23, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        TestStore store;
        store.view.setPage(Page::journal);
        ShownMainView window(store);
        window.view.resize(1280, c.height);
        QApplication::processEvents();
        QApplication::processEvents();
        auto *save = findNamed<ShapeButton>(&window.view, u"Save entry"_s, Among::shown);
        ASSERT_TRUE(save);
        QScrollArea *area = nullptr;
        for (QWidget *up = save->parentWidget(); up && !area; up = up->parentWidget())
            area = qobject_cast<QScrollArea *>(up);
        ASSERT_TRUE(area);
        const QRect place(save->mapTo(area->viewport(), QPoint()), save->size());
        EXPECT_TRUE(area->viewport()->rect().contains(place))
            << place.bottom() << " in " << area->viewport()->height();
        auto *editor = findNamed<JournalEditor>(&window.view, u"Your journal thoughts"_s);
        ASSERT_TRUE(editor);
        EXPECT_EQ(
            editor->parentWidget()->height() == JournalWritingCard::kEditorHeight, c.fullEditor);
    }
}

// Every change of the unsaved texts reaches the book, which keeps them across a quit;
// what the book kept comes back into the editor for its day, marked as not saved.
TEST_F(JournalPanelTest, UnsavedTextsGoToTheBookAndComeBackMarkedNotSaved)
{
    const Instant today = local(2026, 5, 4);
    const Instant yesterday = local(2026, 5, 3);
    setEntries({ JournalEntry { QUuid::createUuid(), today, u"saved"_s } });
    book.keepJournalDrafts({ { today, u"saved, then more"_s }, { yesterday, u"left last run"_s } });
    EXPECT_EQ(editor().currentText(), u"saved, then more"_s);
    EXPECT_EQ(status(), JournalWritingCard::unsavedText());
    EXPECT_EQ(JournalWritingCard::unsavedText(), u"Not saved yet."_s);

    click(button(u"Previous journal day"_s));
    EXPECT_EQ(editor().currentText(), u"left last run"_s);
    EXPECT_EQ(status(), JournalWritingCard::unsavedText());
    editor().setFocus();
    QTest::keyClick(&editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor(), u"!"_s);
    EXPECT_EQ(book.journalDrafts().value(yesterday), u"left last run!"_s);
    click(button(u"Save entry"_s));
    EXPECT_EQ(status(), JournalWritingCard::savedText());
    EXPECT_EQ(book.journalDrafts(), (QMap<Instant, QString> { { today, u"saved, then more"_s } }));

    // Back to the saved text by hand: nothing is unsaved, nothing is said.
    click(button(u"Next journal day"_s));
    editor().setFocus();
    QTest::keyClick(&editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&editor(), u"saved"_s);
    EXPECT_EQ(status(), u""_s);
    EXPECT_TRUE(book.journalDrafts().isEmpty());
}

TEST_F(JournalPanelTest, UsingAPromptAppendsItAndFocusesTheEditor)
{
    click(button(u"Use this prompt"_s));
    EXPECT_EQ(editor().currentText(), JournalPanelState::prompts().first() + u"\n"_s);
    EXPECT_TRUE(editor().hasFocus());
    click(button(u"Next journal prompt"_s));
    EXPECT_TRUE(findNamed<QLabel>(&supportingCards(), JournalPanelState::prompts().at(1)));
}

TEST_F(JournalPanelTest, DayButtonsKeepEachDaysText)
{
    editor().setFocus();
    QTest::keyClicks(&editor(), u"today"_s);
    const QString today = dateButton()->text();
    click(button(u"Next journal day"_s));
    EXPECT_NE(dateButton()->text(), today);
    EXPECT_EQ(editor().currentText(), u""_s);
    EXPECT_FALSE(button(u"Undo journal edit"_s)->isEnabled());
    click(button(u"Previous journal day"_s));
    EXPECT_EQ(editor().currentText(), u"today"_s);
}

TEST_F(JournalPanelTest, ALongSavedEntryOpensAtItsStart)
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << u"Line %1 of a long day 👍🏽"_s.arg(i);
    setEntries({ JournalEntry { QUuid::createUuid(), local(2026, 5, 4), lines.join(u'\n') } });
    ASSERT_GT(editor().verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(editor().verticalScrollBar()->value(), 0);
    EXPECT_EQ(editor().textCursor().position(), 0);
    EXPECT_EQ(editor().cursorForPosition(QPoint(4, 4)).block().text(), lines.first());

    // Away to another day and back: the entry shows its start again.
    click(button(u"Next journal day"_s));
    click(button(u"Previous journal day"_s));
    QApplication::processEvents();
    EXPECT_EQ(editor().verticalScrollBar()->value(), 0);
    EXPECT_EQ(editor().cursorForPosition(QPoint(4, 4)).block().text(), lines.first());
}

TEST_F(JournalPanelTest, TheDatePopoverShowsAWholeWeekNamesItsButtonsAndIsInTheTree)
{
    click(dateButton());
    JournalDatePopover *popover = named<JournalDatePopover>(&panel(), u"Journal date"_s);
    ASSERT_TRUE(popover->isVisible());

    // Every weekday heading fits its column: none is cut to "Su…".
    auto *calendar = named<QCalendarWidget>(popover, u"Journal date"_s);
    ASSERT_TRUE(calendar);
    auto *days = calendar->findChild<QTableView *>();
    ASSERT_TRUE(days);
    const QTextCharFormat heading = calendar->headerTextFormat();
    QFont headingFont = calendar->font();
    headingFont.setWeight(QFont::Weight(heading.fontWeight()));
    const QFontMetrics metrics(headingFont);
    for (int column = 0; column < 7; ++column) {
        const QString name = days->model()->data(days->model()->index(0, column)).toString();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_LE(metrics.horizontalAdvance(name) + 2, days->columnWidth(column)) << column;
    }
    // Weekends are drawn like other days, not in red.
    EXPECT_EQ(calendar->weekdayTextFormat(Qt::Sunday).foreground().color(), Theme::ink());

    // The month buttons carry names, and the popover is a window assistive technology finds.
    QStringList names;
    for (QToolButton *button : calendar->findChildren<QToolButton *>())
        names << button->accessibleName();
    EXPECT_TRUE(names.contains(u"Previous month"_s));
    EXPECT_TRUE(names.contains(u"Next month"_s));
    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    bool inTree = false;
    for (int i = 0; i < application->childCount(); ++i)
        inTree = inTree || application->child(i)->object() == popover;
    EXPECT_TRUE(inTree);

    // The next-month button works, Escape closes, and a click on the date button closes
    // without opening again.
    const int month = calendar->monthShown();
    QToolButton *next = findNamed<QToolButton>(calendar, u"Next month"_s);
    ASSERT_NE(next, nullptr);
    click(next);
    EXPECT_EQ(calendar->monthShown(), month % 12 + 1);
    QTest::keyClick(days, Qt::Key_Escape);
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(draft().pickingDate());
    click(dateButton());
    ASSERT_TRUE(popover->isVisible());
    click(dateButton());
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(draft().pickingDate());
    // A click elsewhere on the page closes it too.
    click(dateButton());
    ASSERT_TRUE(popover->isVisible());
    click(named<QLabel>(&card(), u"0/2000"_s));
    EXPECT_FALSE(popover->isVisible());
    // Leaving the page takes it away too.
    click(dateButton());
    ASSERT_TRUE(popover->isVisible());
    panel().hide();
    EXPECT_FALSE(popover->isVisible());
}

TEST_F(JournalPanelTest, TheDetailShowsPlainTextAndDeletesWithConfirmation)
{
    const QString markup = u"<b>bold</b> <a href=\"https://example.com\">link</a>\nline two"_s;
    const JournalEntry shown { QUuid::createUuid(), local(2026, 5, 4, 9), markup };
    setEntries({ shown });
    const QString row = entryRowName(local(2026, 5, 4, 9));
    ASSERT_EQ(entryRows(&supportingCards()), QStringList { row });
    click(named<JournalEntryRow>(&supportingCards(), row));
    JournalSheet *sheet = entrySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(named<QPlainTextEdit>(sheet, u"Journal entry"_s)->toPlainText(), markup);
    EXPECT_TRUE(named<QPlainTextEdit>(sheet, u"Journal entry"_s)->isReadOnly());

    store.failSaves = true;
    click(named(sheet, u"Delete entry"_s));
    QMessageBox *box = confirmation(sheet);
    ASSERT_TRUE(box);
    QPushButton *confirm = named<QPushButton>(box, u"Delete entry"_s);
    ASSERT_TRUE(confirm);
    click(confirm);
    EXPECT_EQ(book.journalEntries().size(), 1);
    EXPECT_TRUE(shows(sheet, JournalPanelState::deletionFailureText()));

    store.failSaves = false;
    click(named(sheet, u"Delete entry"_s));
    box = confirmation(sheet);
    ASSERT_TRUE(box);
    click(named<QPushButton>(box, u"Delete entry"_s));
    EXPECT_TRUE(book.journalEntries().isEmpty());
    // Back on the (now empty) list.
    EXPECT_TRUE(shows(sheet, u"Your saved thoughts will appear here."_s));
    EXPECT_EQ(editor().currentText(), u""_s); // the editor showed it unchanged
    click(findNamed<ShapeButton>(sheet, u"Done"_s, Among::shown));
    QApplication::processEvents();
    EXPECT_FALSE(panel().state().presentation());
}

TEST_F(JournalPanelTest, ReturnInTheDeleteConfirmationKeepsTheEntry)
{
    setEntries({ JournalEntry { QUuid::createUuid(), local(2026, 5, 4, 9), u"Kept"_s } });
    click(named<JournalEntryRow>(&supportingCards(), entryRowName(local(2026, 5, 4, 9))));
    JournalSheet *sheet = entrySheet();
    ASSERT_TRUE(sheet);
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
        click(named(sheet, u"Delete entry"_s));
        QMessageBox *box = confirmation(sheet);
        ASSERT_TRUE(box);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        EXPECT_EQ(box->defaultButton() ? box->defaultButton()->text() : QString(), u"Cancel"_s);
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
        QApplication::processEvents();
        EXPECT_FALSE(confirmation(sheet)) << key;
        EXPECT_EQ(book.journalEntries().size(), 1) << key;
    }
}

TEST_F(JournalPanelTest, TheSheetIsNamedForWhatItShows)
{
    setEntries({ JournalEntry { QUuid::createUuid(), local(2026, 5, 4, 9), u"Kept"_s } });
    click(named<JournalEntryRow>(&supportingCards(), entryRowName(local(2026, 5, 4, 9))));
    JournalSheet *sheet = entrySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(sheet)->text(QAccessible::Name), u"Journal entry"_s);
    click(named(sheet, u"All entries"_s));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet)->text(QAccessible::Name),
        u"Your journal entries"_s);
}

// A saved entry's row is named by what a press does and the whole date, which holds the
// day it shows.
TEST_F(JournalPanelTest, AnEntryRowIsNamedByTheDayItOpens)
{
    setEntries({ JournalEntry { QUuid::createUuid(), local(2026, 5, 4, 9), u"Kept"_s } });
    const QString date = JournalDates::complete(local(2026, 5, 4, 9), berlin());
    EXPECT_TRUE(date.contains(u"4"_s) && date.contains(u"2026"_s)) << date.toStdString();
    auto *row = findNamed<QAbstractButton>(&supportingCards(), u"Read journal entry for "_s + date);
    ASSERT_TRUE(row);
    // Its press opens that day's entry.
    click(row);
    EXPECT_TRUE(entrySheet());
}

TEST_F(JournalPanelTest, TheLayoutStacksWhenTheColumnDoesNotFit)
{
    panel().resize(
        JournalPanel::kWritingMinimum + JournalPanel::kGap + JournalPanel::kColumnWidth, 800);
    QApplication::processEvents();
    EXPECT_TRUE(panel().sideBySide());
    panel().resize(
        JournalPanel::kWritingMinimum + JournalPanel::kGap + JournalPanel::kColumnWidth - 1, 800);
    QApplication::processEvents();
    EXPECT_FALSE(panel().sideBySide());
}

} // namespace
