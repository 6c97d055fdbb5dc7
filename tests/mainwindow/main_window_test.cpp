// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "characters/character_dashboard.h"
#include "companion/companion_compositions.h"
#include "focus/focus_page.h"
#include "insights/insights_panel.h"
#include "journal/journal_editor.h"
#include "journal/journal_panel.h"
#include "journal/journal_writing_card.h"
#include "mainwindow/main_view.h"
#include "mainwindow/page_table.h"
#include "mainwindow/root_view.h"
#include "mainwindow/sidebar.h"
#include "model/app_language.h"
#include "model/character/kelvo_message.h"
#include "model/time/date_text.h"
#include "reminders/reminders_dashboard.h"
#include "settings/onboarding_view.h"
#include "settings/settings_page.h"
#include "support/find_named.h"
#include "support/page_tabs.h"
#include "support/qt_printers.h"
#include "support/shown_main_view.h"
#include "support/test_store.h"
#include "today/daily_priority_editor.h"
#include "today/today_page.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/two_tone_label.h"
#include "ui/window/error_banner.h"
#include "ui/window/page_view.h"
#include "ui/window/view_state.h"
#include "window_controls.h"

namespace
{

// The question before a reminder is deleted, while it is open.
QMessageBox *deleteQuestion(const QWidget &view)
{
    return findNamed<QMessageBox>(view, QStringLiteral("Delete this reminder?"), Among::shown);
}

// Collects the non-empty text of each label that would be visible whenever `root` is shown;
// isVisibleTo judges relative to `root`, so this works even for a card that is not itself a
// window.
QStringList visibleLabelTexts(QWidget *root)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisibleTo(root) && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

// The shown line outside the page that reads `text`: the window's header says the page's
// title and subtitle above it.
QLabel *headerLine(MainView &view, const QString &text)
{
    // Labels inside the current page are skipped, so a page that repeats its own title in its body
    // is not mistaken for the window's header line; the first match wins, and the result is null
    // when none is found.
    for (QLabel *label : view.findChildren<QLabel *>())
        if (label->isVisibleTo(&view) && spokenName(label) == text
            && !view.currentPage()->isAncestorOf(label))
            return label;
    return nullptr;
}

// How many shown lines under `root` read `text`.
qsizetype linesReading(const QWidget &root, const QString &text)
{
    // Counting rather than finding lets a test prove a sentence appears once, not twice in two
    // banners.
    qsizetype count = 0;
    for (QLabel *label : root.findChildren<QLabel *>())
        if (label->isVisibleTo(&root) && spokenName(label) == text)
            ++count;
    return count;
}

// Only the title and day are set; every other field keeps the value DailyPriority is constructed
// with.
DailyPriority task(const char *title, Instant day)
{
    DailyPriority p;
    p.title = QString::fromUtf8(title);
    p.day = day;
    return p;
}

TEST(RootViewTest, OnboardingUntilCompleteThenTheShell)
{
    TestStore store;
    // With onboarding marked incomplete, the root must start on the onboarding screen and have no
    // shell yet.
    store.edit([](SavedState &state) { state.onboardingComplete = false; });
    RootView root(store, store.services);
    root.resize(1280, 860);
    root.show();
    ASSERT_NE(root.onboarding(), nullptr);
    EXPECT_EQ(root.mainView(), nullptr);
    // Each step's main action wears the one prominent look.
    const std::unique_ptr<ShapeButton> prominent(Buttons::prominent(QString()));
    auto *onboarding = qobject_cast<OnboardingView *>(root.onboarding());
    ASSERT_NE(onboarding, nullptr);
    EXPECT_EQ(findNamed<ShapeButton>(onboarding, QStringLiteral("Get started"))->look(),
        prominent->look());
    EXPECT_EQ(
        findNamed<ShapeButton>(onboarding, QStringLiteral("Next"))->look(), prominent->look());
    // Events are processed before checking, so any switch the root queues in answer to the
    // finished onboarding has run.
    store.settings.finishOnboarding();
    QApplication::processEvents();
    EXPECT_NE(root.mainView(), nullptr);
    EXPECT_EQ(root.onboarding(), nullptr);
    // It never goes back.
    store.edit([](SavedState &state) { state.onboardingComplete = false; });
    EXPECT_NE(root.mainView(), nullptr);
}

TEST(RootViewTest, TheErrorBannerShowsFromTheFirstScreen)
{
    TestStore store;
    store.edit([](SavedState &state) { state.onboardingComplete = false; });
    const QString sentence = QStringLiteral(
        "Your data could not be read: the file is damaged. A fresh session is open; the "
        "original file was kept as “/data/Quorvel/state.json.unreadable-20261215T014700Z”.");
    // The error is set before the RootView is built, so the banner has to come from state that
    // already exists at construction.
    store.view.setError(sentence);
    RootView root(store, store.services);
    root.resize(1280, 860);
    root.show();
    QApplication::processEvents();
    ASSERT_NE(root.onboarding(), nullptr);
    QLabel *banner = findNamed<QLabel>(root, sentence, Among::shown);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(root.onboarding()->isAncestorOf(banner));
    // The banner's top, mapped into root coordinates, lies above the onboarding view, and it is
    // not inside that view.
    EXPECT_LT(banner->mapTo(&root, QPoint(0, 0)).y(), root.onboarding()->y());

    // Still there after onboarding saved, said once, until dismissed on the shell's own banner.
    store.settings.finishOnboarding();
    QApplication::processEvents();
    ASSERT_NE(root.mainView(), nullptr);
    // Exactly one shown line reads the sentence, so the onboarding banner and the shell's banner
    // never show it together.
    EXPECT_EQ(linesReading(root, sentence), 1);
    QLabel *shellBanner = findNamed<QLabel>(root, sentence, Among::shown);
    ASSERT_NE(shellBanner, nullptr);
    EXPECT_TRUE(root.mainView()->isAncestorOf(shellBanner));

    store.edit([](SavedState &state) { state.onboardingComplete = false; });
    // A second root over the same store, again starting on onboarding, still shows the error; its
    // Dismiss clears the store's error, and then no shown line reads the sentence and no Dismiss
    // button remains.
    RootView fresh(store, store.services);
    fresh.resize(1280, 860);
    fresh.show();
    QApplication::processEvents();
    auto *dismiss = findNamed<ShapeButton>(fresh, QStringLiteral("Dismiss"), Among::shown);
    ASSERT_NE(dismiss, nullptr);
    QTest::mouseClick(dismiss, Qt::LeftButton);
    EXPECT_FALSE(store.view.error());
    EXPECT_EQ(linesReading(fresh, sentence), 0);
    EXPECT_FALSE(findNamed(fresh, QStringLiteral("Dismiss"), Among::shown));
}

TEST(OnboardingTest, StepsLanguageAndFinish)
{
    TestStore store;
    store.edit([](SavedState &state) { state.onboardingComplete = false; });
    OnboardingView view(store.view, store.settings, store.services);
    view.resize(1280, 860);
    view.show();
    // The step counter, as a reader finds it: the line that says it.
    const auto step = [&view](const char *counter) {
        return findNamed<QLabel>(view, QString::fromUtf8(counter), Among::shown) != nullptr;
    };
    const QString englishPreview
        = QStringLiteral("A gentle reminder: you deserve a little care today, too.");
    EXPECT_TRUE(step("1 of 2"));
    EXPECT_TRUE(findNamed<ShapeButton>(view, QStringLiteral("Get started"))->isVisible());
    EXPECT_TRUE(findNamed<QLabel>(view, QStringLiteral("Your reminders stay on this computer.")));
    findNamed<ShapeButton>(view, QStringLiteral("Get started"))->click();
    EXPECT_TRUE(step("2 of 2"));
    EXPECT_FALSE(step("1 of 2"));
    // The language picker offers two entries, English first.
    EXPECT_EQ(findNamed<QComboBox>(view, QStringLiteral("Preferred language"))->count(), 2);
    EXPECT_EQ(findNamed<QComboBox>(view, QStringLiteral("Preferred language"))->itemText(0),
        QStringLiteral("English"));
    EXPECT_TRUE(findNamed<QLabel>(view, englishPreview, Among::shown));
    findNamed<ShapeButton>(view, QStringLiteral("Back"), Among::shown)->click();
    EXPECT_TRUE(step("1 of 2"));
    EXPECT_FALSE(step("2 of 2"));
    findNamed<ShapeButton>(view, QStringLiteral("Get started"))->click();
    // The activated signal is emitted directly, standing in for a user's pick of entry 1, which
    // the next line expects to be Malayalam.
    emit findNamed<QComboBox>(view, QStringLiteral("Preferred language"))->activated(1);
    EXPECT_EQ(store.settings.language(), AppLanguage::malayalam);
    // Picking a language swaps the preview text at once: the English sentence goes and the
    // Malayalam one shows.
    EXPECT_FALSE(findNamed<QLabel>(view, englishPreview, Among::shown));
    EXPECT_TRUE(
        findNamed<QLabel>(view, text(AppLanguage::malayalam, KelvoMessage::preview), Among::shown));
    findNamed<ShapeButton>(view, QStringLiteral("Next"), Among::shown)->click();
    // onboardingComplete is optional, so value_or(false) treats an unset flag as not complete.
    EXPECT_TRUE(store.data().onboardingComplete.value_or(false));
    EXPECT_EQ(store.saves(), 2); // the language, then the end of onboarding
}

TEST(OnboardingTest, TheLanguagePreviewWrapsAndIsNeverCut)
{
    struct Case {
        AppLanguage language;
        QSize window;
    } cases[] = {
        { AppLanguage::english, QSize(1280, 860) },
        { AppLanguage::english, QSize(880, 640) },
        { AppLanguage::malayalam, QSize(1280, 860) },
        { AppLanguage::malayalam, QSize(880, 640) },
    };
    // Each case builds its own store and view, so no case inherits layout from another.
    for (const Case &c : cases) {
        TestStore store;
        store.edit([&](SavedState &state) {
            state.onboardingComplete = false;
            state.preferences.language = c.language;
        });
        OnboardingView view(store.view, store.settings, store.services);
        view.resize(c.window);
        view.show();
        QTest::mouseClick(
            findNamed<ShapeButton>(view, QStringLiteral("Get started")), Qt::LeftButton);
        QApplication::processEvents();
        QLabel *preview
            = findNamed<QLabel>(view, text(c.language, KelvoMessage::preview), Among::shown);
        // The language is streamed as an int so a failure names the case.
        ASSERT_TRUE(preview) << int(c.language);
        // heightForWidth gives the height the wrapped text needs at the label's current width; a
        // label at least that tall cuts off no line.
        const int needed = preview->heightForWidth(preview->width());
        EXPECT_GE(preview->height(), needed)
            << int(c.language) << " at " << c.window.width() << "x" << c.window.height();
        // The preview's width stays at or under 540 px even in the 1280 px window, so its lines
        // stay short.
        EXPECT_LE(preview->width(), 540);
    }
}

// The companion's note stays in the sidebar in a window as short as a 1366 × 768 screen
// gives, with a panel or without: only its picture is drawn smaller, or left out. In a
// window too short for the rows alone it goes.
TEST(MainViewTest, TheSidebarNoteShowsInAShortWindow)
{
    // `shown` says whether the note is visible at that height; `whole` says whether it is drawn at
    // its full height. The two 1366 × 768 cases work out to 718 px and 688 px.
    const struct {
        int height;
        bool shown;
        bool whole;
    } cases[] = {
        { 860, true, true },
        { MainView::kMinimumHeight, true, false },
        // 1366 × 768 under openbox: the window's free height less its menu bar, without a
        // panel and with a 30 px one.
        { 768 - 27 - 23, true, false },
        { 711, true, false },
        { 768 - 30 - 27 - 23, true, false },
        { 420, false, false },
    };
    TestStore store;
    ShownMainView window(store);
    // The cases run in order on one window, resized each time, so each check also covers resizing
    // from the height before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        window.view.resize(1280, c.height);
        QApplication::processEvents();
        auto *companion = window.view.findChild<SidebarCompanion *>();
        ASSERT_TRUE(companion);
        EXPECT_EQ(companion->isVisible(), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(
            companion->accessibleName(), QStringLiteral("Small steps,\nhappier you.\n– Kelvo ☺"));
        // The note's rectangle in view coordinates must lie wholly inside the view; on failure its
        // bottom edge is printed.
        const QRect inView(companion->mapTo(&window.view, QPoint()), companion->size());
        EXPECT_TRUE(window.view.rect().contains(inView)) << inView.bottom();
        // When shown, the note is never squeezed below its smallest height, and it is at
        // kFullHeight only in the cases marked whole.
        EXPECT_GE(companion->height(), companion->smallestHeight());
        EXPECT_EQ(companion->height() == SidebarCompanion::kFullHeight, c.whole);
    }
}

// The sidebar lists the page table's sidebar rows in order, and each row shows the page
// its factory builds, with the header where its row asks for one.
TEST(MainViewTest, SidebarRoutesAndMarksTheSelectedRow)
{
    TestStore store;
    ShownMainView window(store);
    MainView &view = window.view;
    ASSERT_NE(view.findChild<Sidebar *>(), nullptr);
    // The sidebar is fixed at 215 px wide in this window.
    EXPECT_EQ(view.findChild<Sidebar *>()->width(), 215);
    QStringList titles, expected;
    // Row names, read in sidebar order, must equal the titles of Pages::navigation() in the same
    // order.
    for (SidebarRow *row : pageTabs(&view))
        titles << row->accessibleName();
    for (Page page : Pages::navigation())
        expected << Pages::title(page);
    EXPECT_EQ(titles, expected);
    EXPECT_TRUE(pageTabs(&view).at(0)->isSelected());
    EXPECT_NE(qobject_cast<TodayPage *>(view.currentPage()), nullptr);

    // The pages built so far, by their class; a page the table adds later is checked
    // against its own factory below.
    const QHash<Page, const QMetaObject *> built {
        { Page::today, &TodayPage::staticMetaObject },
        { Page::reminders, &RemindersDashboard::staticMetaObject },
        { Page::focus, &FocusPage::staticMetaObject },
        { Page::character, &CharacterDashboard::staticMetaObject },
        { Page::journal, &JournalPanel::staticMetaObject },
        { Page::insights, &InsightsPanel::staticMetaObject },
        { Page::settings, &SettingsPage::staticMetaObject },
    };
    // The context is built from the same store, the view's ViewState, the view and the services,
    // so a page made here is built just like the window's own.
    PageContext context { store, view.ui(), view, store.services };
    const auto check = [&](Page page) {
        SCOPED_TRACE(Pages::title(page).toStdString());
        // The fresh page is owned by the unique_ptr and deleted when the check returns; only its
        // class name is used.
        const std::unique_ptr<QWidget> fresh(Pages::create(page, context));
        EXPECT_STREQ(
            view.currentPage()->metaObject()->className(), fresh->metaObject()->className());
        // Pages missing from `built` are checked only against their factory's class.
        if (built.contains(page)) {
            EXPECT_STREQ(view.currentPage()->metaObject()->className(), built[page]->className());
        }
        QLabel *title = headerLine(view, Pages::title(page));
        QLabel *subtitle = headerLine(view, Pages::subtitle(page));
        // A page shows both a title and a subtitle line in the header exactly when
        // Pages::hasHeader says it has one.
        EXPECT_EQ(title != nullptr, Pages::hasHeader(page));
        EXPECT_EQ(subtitle != nullptr, Pages::hasHeader(page));
        if (title && subtitle) {
            // Top to bottom, in view coordinates: title, then subtitle, then the page.
            EXPECT_LT(title->mapTo(&view, QPoint()).y(), subtitle->mapTo(&view, QPoint()).y());
            EXPECT_LT(subtitle->mapTo(&view, QPoint()).y(),
                view.currentPage()->mapTo(&view, QPoint()).y());
        }
    };
    for (SidebarRow *row : pageTabs(&view)) {
        row->click();
        QApplication::processEvents();
        EXPECT_EQ(store.view.page(), row->page());
        EXPECT_TRUE(row->isSelected());
        check(row->page());
    }

    // A page the sidebar does not list is reached through the store and marks no row.
    for (Page page : Pages::allCases()) {
        if (Pages::navigation().contains(page))
            continue;
        store.view.setPage(page);
        QApplication::processEvents();
        for (SidebarRow *row : pageTabs(&view))
            EXPECT_FALSE(row->isSelected());
        check(page);
    }
}

// Today keeps its state in the window's ViewState, so it is built once and kept: coming back
// to it shows the same page, brought up to date with what changed while another page
// showed, the window's size included. Every other page is built on each visit and deleted when
// left.
TEST(MainViewTest, TodayIsKeptAndCaughtUpWhileOtherPagesAreBuiltOnEachVisit)
{
    TestStore store;
    ShownMainView window(store);
    MainView &view = window.view;
    // Returns null for a page with no sidebar row, and choose then fails its assertion.
    const auto tab = [&view](Page page) -> SidebarRow * {
        for (SidebarRow *row : pageTabs(&view))
            if (row->page() == page)
                return row;
        return nullptr;
    };
    const auto choose = [&](Page page) {
        ASSERT_NE(tab(page), nullptr);
        tab(page)->click();
        QApplication::processEvents();
        // processEvents can leave deleteLater requests pending; sending the DeferredDelete events
        // flushes them, so a page that was left is already gone when the QPointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // A QPointer goes null once its widget is deleted, so later truth checks on `today` prove the
    // page survived.
    const QPointer<TodayPage> today = qobject_cast<TodayPage *>(view.currentPage());
    ASSERT_TRUE(today);
    EXPECT_TRUE(findNamed<TwoToneLabel>(today, QStringLiteral("Good morning, Friend")));

    choose(Page::reminders);
    const QPointer<QWidget> reminders = view.currentPage();
    ASSERT_NE(qobject_cast<RemindersDashboard *>(reminders.data()), nullptr);
    ASSERT_TRUE(today);
    EXPECT_FALSE(today->isVisible());
    // Today's width is recorded while it is hidden; the name, the clock and the window width are
    // then all changed before returning, to prove it catches up on each.
    const int width = today->width();
    store.edit([](SavedState &state) { state.preferences.name = QStringLiteral("Asha"); });
    // 17:00 is evening, so the greeting must switch from morning.
    store.tickTo(utcInstant("2026-06-01T17:00:00"));
    view.resize(view.width() + 220, view.height());
    QApplication::processEvents();

    choose(Page::today);
    EXPECT_EQ(view.currentPage(), today.data());
    EXPECT_TRUE(today->isVisible());
    // The window grew by 220 px, so the kept page must be relaid out 220 px wider.
    EXPECT_EQ(today->width(), width + 220) << "laid out in the window as it is now";
    EXPECT_TRUE(findNamed<TwoToneLabel>(today, QStringLiteral("Good evening, Asha")));
    EXPECT_FALSE(reminders) << "the page left is deleted";

    choose(Page::reminders);
    EXPECT_NE(qobject_cast<RemindersDashboard *>(view.currentPage()), nullptr);
    choose(Page::journal);
    EXPECT_NE(qobject_cast<JournalPanel *>(view.currentPage()), nullptr);
    // After Journal is chosen the reminders dashboard built for the second visit is gone, while
    // the single Today page remains.
    EXPECT_EQ(view.findChildren<RemindersDashboard *>().size(), 0) << "built anew, left again";
    EXPECT_EQ(view.findChildren<TodayPage *>().size(), 1);
}

// Typing on the Journal page and going elsewhere before "Save entry" loses nothing: each
// day's text is back when the page is, and nothing was written.
TEST(MainViewTest, UnsavedJournalTextComesBackWithThePage)
{
    TestStore store;
    ShownMainView window(store);
    // Clicks the page's row when the sidebar has one, then returns the current page as a
    // JournalPanel, or null if it is not one.
    const auto open = [&](Page page) -> JournalPanel * {
        if (SidebarRow *row = pageTab(&window.view, page))
            QTest::mouseClick(row, Qt::LeftButton);
        QApplication::processEvents();
        return qobject_cast<JournalPanel *>(window.view.currentPage());
    };
    JournalPanel *journal = open(Page::journal);
    ASSERT_NE(journal, nullptr);
    JournalEditor *editor
        = findNamed<JournalEditor>(journal, QStringLiteral("Your journal thoughts"));
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Half a thought"));
    // Text is typed on today's page and then on the previous day's, so two separate unsaved drafts
    // exist before leaving.
    QTest::mouseClick(
        findNamed<ShapeButton>(journal, QStringLiteral("Previous journal day")), Qt::LeftButton);
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Yesterday"));

    open(Page::insights);
    journal = open(Page::journal);
    ASSERT_NE(journal, nullptr);
    editor = findNamed<JournalEditor>(journal, QStringLiteral("Your journal thoughts"));
    EXPECT_EQ(editor->currentText(), QStringLiteral("Half a thought"));
    QTest::mouseClick(
        findNamed<ShapeButton>(journal, QStringLiteral("Previous journal day")), Qt::LeftButton);
    EXPECT_EQ(editor->currentText(), QStringLiteral("Yesterday"));
    // Coming back restored both texts with no journal entry written and no save made.
    EXPECT_TRUE(store.journal.journalEntries().isEmpty());
    EXPECT_EQ(store.saves(), 0);

    // Once saved, the entry is what shows: no stale copy of it is kept.
    QTest::mouseClick(
        findNamed<ShapeButton>(journal, QStringLiteral("Save entry")), Qt::LeftButton);
    QTest::mouseClick(
        findNamed<ShapeButton>(journal, QStringLiteral("Next journal day")), Qt::LeftButton);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    open(Page::today);
    journal = open(Page::journal);
    ASSERT_NE(journal, nullptr);
    // Today's draft was emptied, so it comes back empty, while the previous day shows its saved
    // text.
    EXPECT_EQ(
        findNamed<JournalEditor>(journal, QStringLiteral("Your journal thoughts"))->currentText(),
        QString());
    QTest::mouseClick(
        findNamed<ShapeButton>(journal, QStringLiteral("Previous journal day")), Qt::LeftButton);
    EXPECT_EQ(
        findNamed<JournalEditor>(journal, QStringLiteral("Your journal thoughts"))->currentText(),
        QStringLiteral("Yesterday"));
    // No drafts are left: the saved day's draft went when it was saved, and the emptied day keeps
    // none.
    EXPECT_TRUE(store.journal.journalDrafts().isEmpty());
}

TEST(MainViewTest, ErrorBannerShowsAndDismisses)
{
    TestStore store;
    ShownMainView window(store);
    const QString sentence = QStringLiteral("Changes couldn’t be saved: disk full");
    // Before any error there is no Dismiss button shown.
    EXPECT_FALSE(findNamed(window.view, QStringLiteral("Dismiss"), Among::shown));
    store.view.setError(sentence);
    QLabel *banner = findNamed<QLabel>(window.view, sentence, Among::shown);
    ASSERT_NE(banner, nullptr);
    // The banner lies above the page and below the header.
    EXPECT_LT(banner->mapTo(&window.view, QPoint()).y(),
        window.view.currentPage()->mapTo(&window.view, QPoint()).y());
    auto *dismiss = findNamed<ShapeButton>(window.view, QStringLiteral("Dismiss"), Among::shown);
    ASSERT_NE(dismiss, nullptr);
    dismiss->click();
    // Dismissing clears the error in the store, not only the banner on screen.
    EXPECT_FALSE(store.view.error());
    EXPECT_FALSE(findNamed<QLabel>(window.view, sentence, Among::shown));
    EXPECT_FALSE(findNamed(window.view, QStringLiteral("Dismiss"), Among::shown));
}

TEST(MainViewTest, PauseMenuEntries)
{
    // The London time zone makes the day boundary in the daylight-saving case below land on a
    // known UTC hour.
    TestStore store("Europe/London");
    ShownMainView window(store);
    MainView &view = window.view;
    EXPECT_EQ(pauseMenu(&view)->text(), QStringLiteral("Pause reminders"));
    EXPECT_EQ(pauseMenuEntries(&view),
        (QStringList { "Pause for an hour", "Pause for today", "I’m presenting" }));

    store.setClock(utcInstant("2026-06-01T10:00:00"));
    // Given an entry's text, pauseMenuEntries chooses that entry; given only the view, it returns
    // the entry names.
    pauseMenuEntries(&view, QStringLiteral("Pause for an hour"));
    // An hour from 10:00 UTC ends at 11:00 UTC, and presenting stays off.
    EXPECT_EQ(store.data().pauseUntil, utcInstant("2026-06-01T11:00:00"));
    EXPECT_FALSE(store.data().presenting.value_or(false));
    EXPECT_EQ(pauseMenu(&view)->text(), QStringLiteral("Resume reminders"));
    // While paused, the menu leads with Resume.
    EXPECT_EQ(pauseMenuEntries(&view).value(0), QStringLiteral("Resume reminders"));

    // The day clocks spring forward: tomorrow's midnight is BST (23:00 UTC).
    store.setClock(utcInstant("2026-03-29T10:00:00"));
    pauseMenuEntries(&view, QStringLiteral("Pause for today"));
    EXPECT_EQ(store.data().pauseUntil, utcInstant("2026-03-29T23:00:00"));

    pauseMenuEntries(&view, QStringLiteral("I’m presenting"));
    EXPECT_TRUE(store.data().presenting.value_or(false));
    // Presenting replaces a timed pause: pauseUntil is cleared, yet the button still offers
    // Resume.
    EXPECT_FALSE(store.data().pauseUntil);
    EXPECT_EQ(pauseMenu(&view)->text(), QStringLiteral("Resume reminders"));

    pauseMenuEntries(&view, QStringLiteral("Resume reminders"));
    EXPECT_FALSE(store.data().presenting.value_or(false));
    EXPECT_FALSE(store.data().pauseUntil);
    EXPECT_EQ(pauseMenu(&view)->text(), QStringLiteral("Pause reminders"));

    // A pause that runs out turns the label back on the next tick.
    store.edit([&](SavedState &state) { state.pauseUntil = store.now() + 1; });
    EXPECT_EQ(pauseMenu(&view)->text(), QStringLiteral("Resume reminders"));
    store.tickTo(store.now() + 2);
    EXPECT_EQ(pauseMenu(&view)->text(), QStringLiteral("Pause reminders"));
}

// The pause menu's entries answer their mnemonics, and while paused the window's header
// says until when, above every page.
TEST(MainViewTest, TheHeaderSaysUntilWhenRemindersArePaused)
{
    TestStore store("Europe/London");
    store.setClock(utcInstant("2026-06-01T10:00:00"));
    ShownMainView window(store);
    // The expected line is formatted with the store's own calendar, so it matches whatever form
    // the app gives 11:00 UTC in London.
    const QString until = QStringLiteral("Paused until ")
        + DateText::shortTime(utcInstant("2026-06-01T11:00:00"), store.view.calendar());
    EXPECT_FALSE(findNamed<QLabel>(window.view, until, Among::shown));

    QMenu *menu = pauseMenu(&window.view)->menu();
    // Pops the menu up, waits until it is exposed so the key reaches it, presses the mnemonic and
    // expects the menu to close.
    const auto choose = [&](Qt::Key key) {
        menu->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, key);
        QApplication::processEvents();
        EXPECT_FALSE(menu->isVisible());
    };
    choose(Qt::Key_H);
    EXPECT_EQ(store.data().pauseUntil, utcInstant("2026-06-01T11:00:00"));
    // The pause line stays in the header whichever page shows, here Today and Settings.
    for (Page page : { Page::today, Page::settings }) {
        store.view.setPage(page);
        QApplication::processEvents();
        EXPECT_TRUE(findNamed<QLabel>(window.view, until, Among::shown));
    }

    choose(Qt::Key_P);
    EXPECT_TRUE(store.data().presenting.value_or(false));
    EXPECT_TRUE(findNamed<QLabel>(
        window.view, QStringLiteral("Presenting · reminders paused"), Among::shown));
    choose(Qt::Key_R);
    EXPECT_FALSE(store.data().presenting.value_or(false));
    EXPECT_FALSE(findNamed<QLabel>(
        window.view, QStringLiteral("Presenting · reminders paused"), Among::shown));
}

// Return and Escape keep the reminder: Cancel is the default, the destructive button is
// red and acts only when chosen, and the question reads on one line.
TEST(MainViewTest, ReturnInTheDeleteConfirmationKeepsTheReminder)
{
    TestStore store;
    Reminder keep;
    keep.title = QStringLiteral("Keep");
    store.edit([&](SavedState &state) { state.reminders = { keep }; });
    ShownMainView window(store);
    store.view.setPage(Page::reminders);
    QApplication::processEvents();
    // As a user asks: the row's options menu, its "Delete reminder" entry.
    const auto askToDelete = [&] {
        MenuButton *options
            = findNamed<MenuButton>(window.view, QStringLiteral("Options for Keep"));
        ASSERT_NE(options, nullptr);
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(options);
        menu->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        ASSERT_TRUE(options->menu()->isVisible());
        QAccessibleInterface *entries = menu->child(0);
        for (int i = 0; i < entries->childCount(); ++i)
            if (entries->child(i)->text(QAccessible::Name) == QStringLiteral("Delete reminder"))
                entries->child(i)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
    };
    // Each key gets a freshly opened question, so a key that wrongly deleted would leave no
    // reminder for the next one.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape }) {
        askToDelete();
        auto *box = deleteQuestion(window.view);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        QPushButton *remove = nullptr;
        for (QAbstractButton *button : box->buttons())
            if (button->text() == QStringLiteral("Delete"))
                remove = qobject_cast<QPushButton *>(button);
        ASSERT_NE(remove, nullptr);
        // A missing default or escape button compares as an empty string, so the check fails
        // instead of crashing.
        EXPECT_EQ(box->defaultButton() ? box->defaultButton()->text() : QString(),
            QStringLiteral("Cancel"));
        EXPECT_EQ(box->escapeButton() ? box->escapeButton()->text() : QString(),
            QStringLiteral("Cancel"));
        EXPECT_EQ(remove->palette().color(QPalette::Button), Theme::destructive());
        EXPECT_GE(box->width(), 420);
        // The key goes to the box's focus widget when it has one, otherwise to the box itself.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
        QApplication::processEvents();
        // Each key closes the question, keeps the one reminder and clears the pending deletion in
        // ViewState.
        EXPECT_EQ(deleteQuestion(window.view), nullptr) << key;
        EXPECT_EQ(store.data().reminders.size(), 1) << key;
        EXPECT_FALSE(window.view.ui().deleting) << key;
    }

    askToDelete();
    auto *box = deleteQuestion(window.view);
    ASSERT_NE(box, nullptr);
    // Only an actual click on Delete removes the reminder.
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("Delete"))
            QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(store.data().reminders.isEmpty());
}

TEST(MainViewTest, DeleteConfirmation)
{
    TestStore store;
    Reminder keep;
    keep.title = QStringLiteral("Keep");
    Reminder drop;
    drop.title = QStringLiteral("Drop");
    // Drop is listed twice around Keep; after one Delete only Keep is left, so every matching
    // entry goes.
    store.edit([&](SavedState &state) { state.reminders = { drop, keep, drop }; });
    ShownMainView window(store);
    // Setting the pending deletion on ViewState and publishing it opens the question without going
    // through the menus.
    window.view.ui().deleting = drop;
    window.view.ui().publish();
    auto *box = deleteQuestion(window.view);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Delete this reminder?"));
    EXPECT_EQ(box->text(), QStringLiteral("Delete this reminder?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("You can create a new reminder at any time."));
    QPushButton *remove = nullptr;
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("Delete"))
            remove = qobject_cast<QPushButton *>(button);
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(store.data().reminders.size(), 1);
    EXPECT_EQ(store.data().reminders.first().title, QStringLiteral("Keep"));
    // The deletion is saved once.
    EXPECT_EQ(store.saves(), 1);
    EXPECT_FALSE(window.view.ui().deleting);

    // Cancelling keeps it, and a second request opens the alert again.
    window.view.ui().deleting = keep;
    window.view.ui().publish();
    box = deleteQuestion(window.view);
    ASSERT_NE(box, nullptr);
    // Cancel clears the pending deletion and leaves the one reminder.
    QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(window.view.ui().deleting);
    EXPECT_EQ(store.data().reminders.size(), 1);
}

TEST(TodayPageTest, GreetingNameAndEmptyPriorities)
{
    TestStore store;
    // A name made only of spaces counts as no name, so the greeting falls back to "Friend".
    store.edit([](SavedState &state) { state.preferences.name = QStringLiteral("   "); });
    ShownMainView window(store);
    auto *today = qobject_cast<TodayPage *>(window.view.currentPage());
    ASSERT_NE(today, nullptr);
    EXPECT_TRUE(findNamed<TwoToneLabel>(today, QStringLiteral("Good morning, Friend")));
    EXPECT_TRUE(findNamed<QLabel>(today, QStringLiteral("Ready when you need a nudge")));
    const QStringList texts
        = visibleLabelTexts(todayCard(today, QStringLiteral("Your top 3 for today")));
    // With no priorities the card shows both empty-state lines and both actions.
    EXPECT_TRUE(
        texts.contains(QStringLiteral("You’ve finished all the important tasks for today.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Start your day by adding up to three priorities.")));
    QStringList buttons;
    // Only buttons visible within the card are gathered, so hidden ones cannot satisfy the check.
    for (ShapeButton *b :
        todayCard(today, QStringLiteral("Your top 3 for today"))->findChildren<ShapeButton *>())
        if (b->isVisibleTo(todayCard(today, QStringLiteral("Your top 3 for today"))))
            buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Add tasks")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Plan my day")));

    store.edit([](SavedState &state) { state.preferences.name = QStringLiteral(" Asha "); });
    store.tickTo(utcInstant("2026-06-01T17:00:00"));
    // A name that is not blank is shown as stored, spaces included: "Good evening," plus " Asha "
    // gives two spaces after the comma and one at the end.
    EXPECT_TRUE(findNamed<TwoToneLabel>(today, QStringLiteral("Good evening,  Asha ")));
    EXPECT_FALSE(findNamed<TwoToneLabel>(today, QStringLiteral("Good morning, Friend")));
}

TEST(TodayPageTest, PrioritiesCompleteRenumberAndKeepTheirMenus)
{
    TestStore store;
    const Instant now = store.now();
    store.edit([&](SavedState &state) {
        // Four priorities are for today and one is a day (86400 s) earlier; only today's four get
        // rows.
        state.dailyPriorities = QList<DailyPriority> { task("Write", now), task("Call", now),
            task("Read", now), task("Walk", now), task("Yesterday", now - 86400) };
    });
    ShownMainView window(store);
    auto *today = qobject_cast<TodayPage *>(window.view.currentPage());
    ASSERT_NE(today, nullptr);
    int doneButtons = 0;
    // Counts visible Done buttons by spoken name: four, with yesterday's left out.
    for (ShapeButton *button : today->findChildren<ShapeButton *>())
        doneButtons += button->isVisibleTo(today)
            && spokenName(button).startsWith(QStringLiteral("Done, mark "));
    EXPECT_EQ(doneButtons, 4);
    for (const char *title : { "Write", "Call", "Read", "Walk" }) {
        EXPECT_NE(findNamed<ShapeButton>(today,
                      QStringLiteral("Done, mark %1 complete").arg(QString::fromUtf8(title)),
                      Among::shown),
            nullptr);
        EXPECT_NE(findNamed<MenuButton>(today,
                      QStringLiteral("Actions for %1").arg(QString::fromUtf8(title)), Among::shown),
            nullptr);
    }
    EXPECT_EQ(findNamed<ShapeButton>(
                  today, QStringLiteral("Done, mark Yesterday complete"), Among::shown),
        nullptr);
    // The first row's Done is filled.
    EXPECT_EQ(
        findNamed<ShapeButton>(today, QStringLiteral("Done, mark Write complete"), Among::shown)
            ->look()
            .fill,
        Theme::accent());

    // An unchanged list keeps its rows (and any open menu) across ticks.
    MenuButton *menu
        = findNamed<MenuButton>(today, QStringLiteral("Actions for Call"), Among::shown);
    // The clock moves by a second, so completing Write next stamps now + 1.
    store.tickTo(now + 1);
    EXPECT_EQ(findNamed<MenuButton>(today, QStringLiteral("Actions for Call"), Among::shown), menu);

    findNamed<ShapeButton>(today, QStringLiteral("Done, mark Write complete"), Among::shown)
        ->click();
    QApplication::processEvents();
    EXPECT_EQ(store.data().dailyPriorities->at(0).completedAt, now + 1);
    EXPECT_EQ(store.saves(), 1);
    // Write's Done button goes away, and Call, now the first open row, takes the filled accent
    // look.
    EXPECT_EQ(
        findNamed<ShapeButton>(today, QStringLiteral("Done, mark Write complete"), Among::shown),
        nullptr);
    EXPECT_EQ(
        findNamed<ShapeButton>(today, QStringLiteral("Done, mark Call complete"), Among::shown)
            ->look()
            .fill,
        Theme::accent());

    // A priority removed meanwhile is ignored and nothing is saved.
    today->finishPriority(QUuid::createUuid());
    EXPECT_EQ(store.saves(), 1);
}

TEST(TodayPageTest, PrioritiesSheetKeepsUnseenPriorities)
{
    TestStore store;
    const Instant now = store.now();
    store.edit([&](SavedState &state) {
        // Four priorities exist, while the sheet edits three.
        state.dailyPriorities = QList<DailyPriority> { task("A", now), task("B", now),
            task("C", now), task("D", now) };
    });
    ShownMainView window(store);
    // Setting a planning day on ViewState and publishing opens the priorities sheet.
    window.view.ui().planning = now;
    window.view.ui().publish();
    QApplication::processEvents();
    auto *editor
        = findNamed<DailyPriorityEditor>(window.view, QStringLiteral("Your top 3"), Among::shown);
    ASSERT_NE(editor, nullptr);
    auto *second = findNamed<QLineEdit>(editor, QStringLiteral("Task 2"));
    ASSERT_NE(second, nullptr);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(second, Qt::Key_Backspace);
    ASSERT_TRUE(second->text().isEmpty());
    QTest::mouseClick(
        findNamed<ShapeButton>(editor, QStringLiteral("Save my day")), Qt::LeftButton);
    QApplication::processEvents();
    QStringList titles;
    for (const auto &p : *store.data().dailyPriorities)
        titles << p.title;
    // Task 2 (B) was cleared and is dropped; D, which the sheet never showed, is kept and comes
    // first.
    EXPECT_EQ(titles, (QStringList { "D", "A", "C" }));
    EXPECT_FALSE(window.view.ui().planning);
    EXPECT_FALSE(findNamed<QDialog>(window.view, QStringLiteral("Your top 3"), Among::shown));
}

TEST(TodayPageTest, WideLayoutOnlyWhenItFits)
{
    TestStore store;
    ShownMainView window(store);
    auto *today = qobject_cast<TodayPage *>(window.view.currentPage());
    ASSERT_NE(today, nullptr);
    // Even at the window's minimum width the content fits two columns.
    EXPECT_TRUE(today->isWide());
    // In the wide layout the progress card is 360 px wide, sits 18 px after the priorities card
    // and shares its top.
    EXPECT_EQ(todayCard(today, QStringLiteral("Today’s progress"))->width(), 360);
    EXPECT_EQ(todayCard(today, QStringLiteral("Today’s progress"))->x()
            - (todayCard(today, QStringLiteral("Your top 3 for today"))->x()
                + todayCard(today, QStringLiteral("Your top 3 for today"))->width()),
        18);
    EXPECT_EQ(todayCard(today, QStringLiteral("Your top 3 for today"))->y(),
        todayCard(today, QStringLiteral("Today’s progress"))->y());
    // The leaning companion stands over the card's top trailing corner.
    const QPoint card
        = todayCard(today, QStringLiteral("Today’s progress"))->mapTo(today, QPoint(0, 0));
    // right() is x + width − 1, so the companion's right edge sits 2 px inside the card's last
    // pixel column.
    EXPECT_EQ(
        today->findChild<ProgressCardCompanion *>()->geometry().right(), card.x() + 360 - 1 - 2);
    // Its bottom row, y + height − 1, equals card.y, overlapping the card's top by one pixel, and
    // it is not cut off above the page.
    EXPECT_EQ(today->findChild<ProgressCardCompanion *>()->y(),
        card.y() + 1 - today->findChild<ProgressCardCompanion *>()->height());
    EXPECT_GE(today->findChild<ProgressCardCompanion *>()->y(), 0);

    window.view.resize(MainView::kMinimumWidth, MainView::kMinimumHeight);
    QApplication::processEvents();
    EXPECT_TRUE(today->isWide());
}

TEST(TodayPageTest, OneColumnWhenNarrow)
{
    TestStore store;
    // The page gets its own ViewState and a MainView used only to fill the context, with no window
    // shell around it.
    ViewState ui;
    MainView sheets(store, store.services);
    PageContext context { store, ui, sheets, store.services };
    TodayPage today(context);
    // 807 px is one column and 808 px is two, so the switch happens between these widths.
    today.resize(807, 1600);
    today.show();
    QApplication::processEvents();
    EXPECT_FALSE(today.isWide());
    // Priorities, then the progress card 180 px further down (room for the companion).
    EXPECT_EQ(todayCard(&today, QStringLiteral("Today’s progress"))->y(),
        todayCard(&today, QStringLiteral("Your top 3 for today"))->y()
            + todayCard(&today, QStringLiteral("Your top 3 for today"))->height() + 18 + 180);
    EXPECT_LT(todayCard(&today, QStringLiteral("Today’s progress"))->y(),
        todayCard(&today, QStringLiteral("Focus mode"))->y());
    // In one column the progress card spans the page's full 807 px.
    EXPECT_EQ(todayCard(&today, QStringLiteral("Today’s progress"))->width(), 807);
    today.resize(808, 1600);
    QApplication::processEvents();
    EXPECT_TRUE(today.isWide());
}

TEST(TodayPageTest, FocusCardStartsAndCountsDown)
{
    TestStore store;
    ShownMainView window(store);
    auto *today = qobject_cast<TodayPage *>(window.view.currentPage());
    ASSERT_NE(today, nullptr);
    ShapeButton *start = nullptr;
    for (ShapeButton *b :
        todayCard(today, QStringLiteral("Focus mode"))->findChildren<ShapeButton *>())
        if (b->text() == QStringLiteral("Start focus"))
            start = b;
    ASSERT_NE(start, nullptr);
    // Start focus sets an end time and 25 minutes.
    start->click();
    ASSERT_TRUE(store.data().focusEnd);
    EXPECT_EQ(store.data().focusMinutes, 25);
    // 61.2 s left reads 01:02.
    store.tickTo(*store.data().focusEnd - 61.2);
    EXPECT_TRUE(visibleLabelTexts(todayCard(today, QStringLiteral("Focus mode")))
                    .contains(QStringLiteral("01:02")));
    // Past the end the countdown holds at 00:00.
    store.tickTo(*store.data().focusEnd + 5);
    EXPECT_TRUE(visibleLabelTexts(todayCard(today, QStringLiteral("Focus mode")))
                    .contains(QStringLiteral("00:00")));
    for (ShapeButton *b :
        todayCard(today, QStringLiteral("Focus mode"))->findChildren<ShapeButton *>())
        if (b->text() == QStringLiteral("View your session →"))
            b->click();
    // The session link switches to the Focus page and leaves the running session's end time in
    // place.
    EXPECT_EQ(store.view.page(), Page::focus);
    EXPECT_TRUE(store.data().focusEnd.has_value());
}

TEST(TodayPageTest, ProgressAndInspiration)
{
    TestStore store;
    const Instant now = store.now();
    store.edit([&](SavedState &state) {
        state.dailyPriorities = QList<DailyPriority> { task("A", now) };
        state.dailyPriorities->first().completedAt = now;
    });
    ShownMainView window(store);
    auto *today = qobject_cast<TodayPage *>(window.view.currentPage());
    ASSERT_NE(today, nullptr);
    // Seven drinks against a goal of six read 7/6, with no cap at the goal, and each adds its own
    // check-in with a distinct id.
    for (int i = 0; i < 7; ++i)
        today->drankWater();
    const QStringList texts
        = visibleLabelTexts(todayCard(today, QStringLiteral("Today’s progress")));
    for (const char *text :
        { "Today’s progress", "1/1", "7/6", "0m", "2/4", "goals met", "You’re doing great." })
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(store.data().wellbeingCheckIns->size(), 7);
    EXPECT_NE(store.data().wellbeingCheckIns->at(0).id, store.data().wellbeingCheckIns->at(1).id);

    auto *quote = todayCard(today, QStringLiteral("A little inspiration"))
                      ->findChild<CompanionInspiration *>();
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(quote->accessibleName(),
        QStringLiteral("Progress isn’t about doing more. It’s about showing up for yourself."));
    // After "Inspiration 3" is chosen, Next goes to index 0, so it wraps back to the first quote.
    findNamed<QAbstractButton>(today, QStringLiteral("Inspiration 3"), Among::shown)->click();
    EXPECT_EQ(quote->accessibleName(), QStringLiteral("One small step is enough to begin again."));
    findNamed<ShapeButton>(today, QStringLiteral("Next inspiration"), Among::shown)->click();
    EXPECT_EQ(window.view.ui().inspirationIndex, 0);
}

} // namespace
