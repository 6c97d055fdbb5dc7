// SPDX-License-Identifier: GPL-3.0-or-later
// The window shell through the interfaces a screen reader uses, and the sidebar's
// keyboard focus as a user sees it.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

#include "insights/core/insight_texts.h"
#include "insights/insights_panel.h"
#include "journal/core/journal_panel_state.h"
#include "mainwindow/main_view.h"
#include "mainwindow/sidebar.h"
#include "support/find_named.h"
#include "support/page_tabs.h"
#include "support/reading_order.h"
#include "support/shown_main_view.h"
#include "support/test_sheets.h"
#include "support/test_store.h"
#include "today/today_page.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/shape_button.h"
#include "window_controls.h"

namespace
{

// The period button, by what it reads: the period shown.
QToolButton *periodButton(const InsightsPanel *page)
{
    // The button is looked up by the text that InsightTexts::periodLabel builds from the panel's
    // current period, so after another period is chosen the same call finds it under its new
    // label.
    return findNamed<QToolButton>(page, InsightTexts::periodLabel(page->state().period));
}

QAccessibleInterface *accessible(QObject *object)
{
    // A null object gives a null interface without querying QAccessible.
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

SidebarRow *row(MainView &view, Page page)
{
    // Shorthand for the shared pageTab helper, so the tests read as "the row of this page".
    return pageTab(&view, page);
}

// Each row must expose the PageTab role with press as its first action name. Pressing it through
// the action interface, as a screen reader would, must switch the store to that row's page.
// Afterwards every row is still selectable and only the pressed one reports selected. The pages
// are visited out of sidebar order and end on Today, so the loop also checks a return to the start
// page.
TEST(WindowAccessibilityTest, SidebarRowsSelectTheirPageThroughTheDefaultAction)
{
    TestStore store;
    ShownMainView window(store);
    for (Page page : { Page::reminders, Page::journal, Page::settings, Page::today }) {
        SidebarRow *target = row(window.view, page);
        ASSERT_NE(target, nullptr);
        QAccessibleInterface *iface = accessible(target);
        EXPECT_EQ(iface->role(), QAccessible::PageTab);
        const QString action = iface->actionInterface()->actionNames().value(0);
        EXPECT_EQ(action, QAccessibleActionInterface::pressAction());
        iface->actionInterface()->doAction(action);
        // Events are flushed before the store is read, so any queued handling of the press has
        // run.
        QApplication::processEvents();
        EXPECT_EQ(store.view.page(), page) << target->accessibleName().toStdString();
        for (SidebarRow *other : pageTabs(&window.view)) {
            const QAccessible::State state = accessible(other)->state();
            EXPECT_TRUE(state.selectable);
            // Selection is exclusive: selected must be true for the pressed row and false for
            // every other row.
            EXPECT_EQ(bool(state.selected), other == target)
                << other->accessibleName().toStdString();
        }
    }
}

// Keyboard focus starts on Today and then a click goes to Reminders. Focus must move to the
// clicked row. The row that lost focus must render exactly like an untouched row (Journal) at the
// two sampled pixels, so no focus fill is left behind.
TEST(WindowAccessibilityTest, SidebarFocusFollowsTheSelectionAndIsNoFill)
{
    TestStore store;
    ShownMainView window(store);
    SidebarRow *today = row(window.view, Page::today);
    SidebarRow *reminders = row(window.view, Page::reminders);
    SidebarRow *journal = row(window.view, Page::journal);
    // Widgets only report focus inside the active window, so the view is activated before setFocus
    // and before hasFocus is asserted.
    QApplication::setActiveWindow(&window.view);
    today->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(today->hasFocus());

    QTest::mouseClick(reminders, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(store.view.page(), Page::reminders);
    EXPECT_TRUE(reminders->hasFocus());
    // Today now looks like any other row that is neither chosen, hovered nor focused.
    const QImage left = today->grab().toImage();
    const QImage plain = journal->grab().toImage();
    // One point is 6 px in from the left edge and one is 8 px in from the right edge, both at y
    // 24; both compare the rows' own grabs pixel for pixel.
    for (const QPoint at : { QPoint(6, 24), QPoint(today->width() - 8, 24) })
        EXPECT_EQ(left.pixelColor(at), plain.pixelColor(at)) << at.x();

    // Tab reaches the selected row only; Up and Down move the selection and focus with it.
    for (SidebarRow *r : pageTabs(&window.view))
        EXPECT_EQ(r->focusPolicy() == Qt::NoFocus, r != reminders)
            << r->accessibleName().toStdString();
    // Only the selected row accepts focus, so Tab enters the sidebar once. Down from Reminders
    // selects the next page, Character, and focus must follow to its row.
    QTest::keyClick(reminders, Qt::Key_Down);
    QApplication::processEvents();
    SidebarRow *character = row(window.view, Page::character);
    EXPECT_EQ(store.view.page(), Page::character);
    EXPECT_TRUE(character->hasFocus());
    // The first Up goes to Character and moves the selection and focus back to Reminders. The
    // second Up is sent to Reminders and lands on Today: two steps back along the sidebar.
    QTest::keyClick(character, Qt::Key_Up);
    QTest::keyClick(reminders, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(store.view.page(), Page::today);
    EXPECT_TRUE(today->hasFocus());
}

// Covers the pause menu and two menu buttons on Today that need a priority task. The task "Call
// the bank" is seeded with today's date, and its actions button is found by the name "Actions for
// Call the bank".
TEST(WindowAccessibilityTest, MenuButtonsOpenTheirMenusThroughShowMenu)
{
    TestStore store;
    DailyPriority task;
    task.title = QStringLiteral("Call the bank");
    task.day = store.now();
    // The saved priorities are replaced before the window is built, so the Today page is created
    // already holding the task.
    store.edit([&](SavedState &state) { state.dailyPriorities = QList<DailyPriority> { task }; });
    ShownMainView window(store);
    auto *today = qobject_cast<TodayPage *>(window.view.currentPage());
    ASSERT_NE(today, nullptr);
    QList<MenuButton *> buttons { pauseMenu(&window.view) };
    for (const QString &name :
        { QStringLiteral("Update progress"), QStringLiteral("Actions for Call the bank") }) {
        MenuButton *found = findNamed<MenuButton>(today, name);
        ASSERT_NE(found, nullptr) << name.toStdString();
        buttons << found;
    }
    for (MenuButton *button : buttons) {
        SCOPED_TRACE(button->accessibleName().toStdString());
        QAccessibleInterface *iface = accessible(button);
        // Each button must expose its QMenu as its single accessible child, so a reader can walk
        // from button to menu. showMenu must make that menu visible with entries. Closing it lets
        // the next button start from a closed menu.
        ASSERT_EQ(iface->childCount(), 1);
        EXPECT_EQ(iface->child(0)->object(), button->menu());
        iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        EXPECT_TRUE(button->menu()->isVisible());
        EXPECT_GT(iface->child(0)->childCount(), 0);
        button->menu()->close();
    }
}

TEST(WindowAccessibilityTest, PauseEntryChosenThroughTheMenuTree)
{
    // The store runs in London time with the clock at 10:00 UTC on 1 June. "Pause for an hour"
    // must then store pauseUntil as 11:00 UTC, one hour later in absolute time.
    TestStore store("Europe/London");
    ShownMainView window(store);
    store.setClock(utcInstant("2026-06-01T10:00:00"));
    QAccessibleInterface *pause = accessible(pauseMenu(&window.view));
    pause->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QAccessibleInterface *menu = pause->child(0);
    // The entry is matched by accessible name, not by position, so separators or reordering don't
    // matter; if names repeat, the last match wins.
    QAccessibleInterface *hour = nullptr;
    for (int i = 0; i < menu->childCount(); ++i)
        if (menu->child(i)->text(QAccessible::Name) == QStringLiteral("Pause for an hour"))
            hour = menu->child(i);
    ASSERT_NE(hour, nullptr);
    hour->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(store.data().pauseUntil, utcInstant("2026-06-01T11:00:00"));
}

// In a sheet too, Tab goes from field to field and never stops on the scroll area
// around the form.
TEST(WindowAccessibilityTest, TabNeverStopsOnASheetsScrollArea)
{
    // Each of the three sheets is shown and activated on its own, because focus and Tab only work
    // in an exposed, active window. The scroll-area assertion keeps a sheet without one from
    // passing trivially.
    TestStore store;
    TestSheets sheets(store);
    for (QWidget *sheet :
        std::initializer_list<QWidget *> { &sheets.editor, &sheets.planning, &sheets.details }) {
        SCOPED_TRACE(sheet->windowTitle().toStdString());
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QApplication::setActiveWindow(sheet);
        ASSERT_FALSE(sheet->findChildren<QScrollArea *>().isEmpty());
        // Walks the focus chain to the first widget that accepts Tab. If none does, the walk ends
        // back at the sheet itself and focus starts there.
        QWidget *first = sheet->nextInFocusChain();
        while (first != sheet && !(first->focusPolicy() & Qt::TabFocus))
            first = first->nextInFocusChain();
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget *> seen;
        // Tabs until focus comes back to a widget already seen, which closes the cycle, or until
        // focus is lost. The cap of 80 stops a chain that never repeats.
        while (seen.size() < 80 && QApplication::focusWidget()
            && !seen.contains(QApplication::focusWidget())) {
            QWidget *focused = QApplication::focusWidget();
            seen << focused;
            EXPECT_EQ(qobject_cast<QScrollArea *>(focused), nullptr);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        EXPECT_FALSE(seen.isEmpty());
        // Hidden again so that the next sheet is the only one shown.
        sheet->hide();
    }
}

// A screen reader opens a menu and presses one of its entries through the accessible
// actions: the entry acts and the menu closes, as after a click. Insights' period button
// opens its menu modally, so its entry is pressed from inside that menu's loop.
TEST(WindowAccessibilityTest, EntriesPressedByAScreenReaderCloseTheirMenus)
{
    TestStore store;
    Reminder standUp;
    standUp.title = QStringLiteral("Stand up");
    // "Stand up" gives the Reminders page a row with an options button named "Options for Stand
    // up", whose Preview entry can be checked through store.previewed.
    store.edit([&](SavedState &state) { state.reminders = { standUp }; });
    ShownMainView window(store);
    // Searches the menu's accessible children by name. It returns null when the menu has no
    // interface or no entry with that name.
    const auto entry = [](QMenu *menu, const QString &name) -> QAccessibleInterface * {
        QAccessibleInterface *tree = accessible(menu);
        for (int i = 0; tree && i < tree->childCount(); ++i)
            if (tree->child(i)->text(QAccessible::Name) == name)
                return tree->child(i);
        return nullptr;
    };
    // Each case gives the page to show, the menu button to open (matched by accessible name or
    // visible text) and the entry to press. acted is empty for the journal prompt, which leaves
    // nothing in the store to check.
    const struct {
        Page page;
        QString button;
        QString entry;
        // What the entry did in the store, where it does something there.
        std::function<bool(const TestStore &)> acted;
    } cases[] = {
        { Page::today, QStringLiteral("Pause reminders"), QStringLiteral("Pause for an hour"),
            [](const TestStore &s) { return s.data().pauseUntil.has_value(); } },
        { Page::journal, QStringLiteral("Try a prompt"), JournalPanelState::prompts().first(), {} },
        { Page::reminders, QStringLiteral("Options for Stand up"), QStringLiteral("Preview"),
            [](const TestStore &s) {
                return !s.previewed.isEmpty() && s.previewed.last().title == u"Stand up";
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        store.view.setPage(c.page);
        QApplication::processEvents();
        MenuButton *button = nullptr;
        // Only a visible button counts, since other pages may hold one with the same name. If
        // several match, the last visible one in findChildren order is used.
        for (MenuButton *candidate : window.view.findChildren<MenuButton *>())
            if ((candidate->accessibleName() == c.button || candidate->text() == c.button)
                && candidate->isVisible())
                button = candidate;
        ASSERT_NE(button, nullptr) << c.button.toStdString();
        accessible(button)->actionInterface()->doAction(
            QAccessibleActionInterface::showMenuAction());
        ASSERT_TRUE(button->menu()->isVisible());
        QAccessibleInterface *item = entry(button->menu(), c.entry);
        ASSERT_NE(item, nullptr);
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
        // The press alone must hide the menu and clear the button's expanded state. The close
        // below keeps a failing case from leaving the menu open for the next one.
        EXPECT_FALSE(button->menu()->isVisible());
        EXPECT_FALSE(accessible(button)->state().expanded);
        if (c.acted) {
            EXPECT_TRUE(c.acted(store));
        }
        button->menu()->close();
    }

    store.view.setPage(Page::insights);
    QApplication::processEvents();
    auto *insights = qobject_cast<InsightsPanel *>(window.view.currentPage());
    ASSERT_NE(insights, nullptr);
    // The period menu runs its own event loop, so the doAction call below does not return until
    // the menu closes. The zero-delay timer, tied to the menu, runs inside that loop: it presses
    // "Last 14 days" and records whether the press by itself hid the menu.
    QMenu *periods = periodButton(insights)->menu();
    bool closedByTheChoice = false;
    QTimer::singleShot(0, periods, [&] {
        QAccessibleInterface *item = entry(periods, QStringLiteral("Last 14 days"));
        if (item)
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
        closedByTheChoice = item && !periods->isVisible();
        periods->close(); // never leave the test inside the menu's loop
    });
    // A tool button that pops its menu up at once opens it on "press".
    accessible(periodButton(insights))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // closedByTheChoice holds only if the entry was found and the menu was already hidden before
    // the explicit close. The panel's period must then read 14 days.
    EXPECT_TRUE(closedByTheChoice);
    EXPECT_EQ(insights->state().period, 14);
}

} // namespace

namespace
{

// Pressing the 50 min chip through accessibility must move selected from the 15 min chip to it.
// Selection is reported as a state, with no text in Description. Chips are matched by text among
// the current page's widgets visible in the window, which skips hidden copies.
TEST(WindowAccessibilityTest, FocusLengthChipsReportSelectionAsAState)
{
    TestStore store;
    ShownMainView window(store);
    auto chip = [&](const QString &text) -> ShapeButton * {
        for (ShapeButton *button : window.view.currentPage()->findChildren<ShapeButton *>())
            if (button->text() == text && button->isVisibleTo(&window.view))
                return button;
        return nullptr;
    };
    ShapeButton *fifteen = chip(QStringLiteral("15 min"));
    ShapeButton *fifty = chip(QStringLiteral("50 min"));
    ASSERT_TRUE(fifteen && fifty);
    accessible(fifty)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_TRUE(accessible(fifty)->state().selected);
    EXPECT_FALSE(accessible(fifteen)->state().selected);
    EXPECT_TRUE(accessible(fifty)->text(QAccessible::Description).isEmpty());
}

// Tab goes from control to control on every page, never onto a scroll area, which has
// no name and shows no focus.
TEST(WindowAccessibilityTest, TabNeverStopsOnAScrollArea)
{
    TestStore store;
    ShownMainView window(store);
    QApplication::setActiveWindow(&window.view);
    // For each page, a click selects it and focus goes onto its sidebar row, so each Tab walk
    // starts in the sidebar and passes through the page.
    for (SidebarRow *target : pageTabs(&window.view)) {
        QTest::mouseClick(target, Qt::LeftButton);
        QApplication::processEvents();
        target->setFocus(Qt::TabFocusReason);
        QList<QWidget *> seen;
        // Stops when focus revisits a widget (one full Tab cycle) or after 200 stops. A null focus
        // widget fails the test at once.
        while (seen.size() < 200 && !seen.contains(QApplication::focusWidget())) {
            QWidget *focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            seen << focused;
            EXPECT_EQ(qobject_cast<QScrollArea *>(focused), nullptr)
                << target->accessibleName().toStdString() << ": "
                << focused->metaObject()->className();
            QTest::keyClick(focused, Qt::Key_Tab);
        }
    }
}

// Tab on every page goes in the order a reader sees the controls (Today with its three
// tasks, whose buttons are built after the rest of the page).
TEST(WindowAccessibilityTest, TabFollowsTheScreenOnEveryPage)
{
    // Three tasks (Write, Call, Read) dated today make Today build their buttons. Each
    // DailyPriority gets a fresh UUID and empty optional fields.
    TestStore store;
    store.edit([&](SavedState &state) {
        QList<DailyPriority> tasks;
        for (const char *title : { "Write", "Call", "Read" })
            tasks.append({ QUuid::createUuid(), QString::fromLatin1(title), {}, store.now(),
                std::nullopt, std::nullopt });
        state.dailyPriorities = tasks;
    });
    ShownMainView window(store);
    QApplication::setActiveWindow(&window.view);
    for (SidebarRow *target : pageTabs(&window.view)) {
        const std::string page = target->accessibleName().toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
        QApplication::processEvents();
        // tabWalk from the row gives the page's Tab sequence, with sidebar rows filtered out. The
        // test expects againstReadingOrder to return empty text for it and prints whatever it
        // returns otherwise.
        const QList<QWidget *> walked
            = tabWalk(target, [](QWidget *w) { return qobject_cast<SidebarRow *>(w) == nullptr; });
        EXPECT_FALSE(walked.isEmpty()) << page;
        const QString against = againstReadingOrder(walked, &window.view);
        EXPECT_TRUE(against.isEmpty()) << page << ": " << against.toStdString();
        // On Today, the first task's Done button must be part of the walk, because task buttons
        // are built after the rest of the page.
        if (target->page() == Page::today) {
            const auto done = findNamed<QWidget>(
                &window.view, QStringLiteral("Done, mark Write complete"), Among::shown);
            EXPECT_TRUE(walked.contains(done)) << page;
        }
    }
}

// Speech control calls a button by what it shows: on every page and sheet, a button with a
// visible label has an accessible name that holds that label ("Add work reminder" on "Work").
TEST(WindowAccessibilityTest, AButtonsNameHoldsItsLabel)
{
    TestStore store;
    ShownMainView window(store);
    TestSheets sheets(store);
    // Checks every button under root whose label has a letter and that is visible within root.
    const auto check = [](QWidget *root, const std::string &where) {
        for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
            // "&&" shows as "&"; a lone "&" marks the mnemonic's letter.
            QString label = button->text();
            label.replace(QStringLiteral("&&"), QStringLiteral("\u0001"));
            label.remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
            label = label.simplified();
            // A sign ("+", "−") is no word to call the button by.
            const bool words
                = std::any_of(label.begin(), label.end(), [](QChar c) { return c.isLetter(); });
            // A button hidden within root, or with only signs as its label, is skipped.
            if (!words || !button->isVisibleTo(root))
                continue;
            QAccessibleInterface *iface = accessible(button);
            ASSERT_TRUE(iface);
            const QString name = iface->text(QAccessible::Name).simplified();
            // Containment ignores case, so the name "Add work reminder" holds the label "Work".
            EXPECT_TRUE(name.contains(label, Qt::CaseInsensitive))
                << where << ": \"" << label.toStdString() << "\" is named \"" << name.toStdString()
                << "\"";
        }
    };
    // Each page is selected in turn and the whole view is checked, so only the shown page's
    // buttons pass the visibility filter.
    for (SidebarRow *target : pageTabs(&window.view)) {
        QTest::mouseClick(target, Qt::LeftButton);
        QApplication::processEvents();
        check(&window.view, target->accessibleName().toStdString());
    }
    // Sheets are checked without being shown: isVisibleTo is relative to the sheet itself. The
    // class name is used as the location in the failure message.
    for (QWidget *sheet :
        std::initializer_list<QWidget *> { &sheets.editor, &sheets.planning, &sheets.details })
        check(sheet, sheet->metaObject()->className());
}

} // namespace
