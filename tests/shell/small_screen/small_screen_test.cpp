// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a 640 × 480 screen (the offscreen platform configured by
// screen_640x480.json): everything opens inside the screen, action buttons stay in
// view, and Tab scrolls what it reaches into view.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "calendar/calendar_event_editor.h"
#include "mainwindow/main_view.h"
#include "mainwindow/root_view.h"
#include "mainwindow/sidebar.h"
#include "platform/clock.h"
#include "reminders/reminder_editor.h"
#include "settings/onboarding_view.h"
#include "shell/dashboard_window.h"
#include "small_screen_window.h"
#include "support/find_named.h"
#include "support/test_sheets.h"
#include "support/test_store.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/confirmation.h"

namespace
{

// Measures against the primary screen's available geometry rather than its full 640 × 480, so
// sheets and windows must fit the space the screen leaves for windows.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Shown inside its window: within the window's rect and not scrolled out of sight.
bool inView(const QWidget *widget)
{
    // The widget's rect in its window's coordinates. A button 30 high at y 450 in a 480-high
    // window ends at 479 and passes; at y 460 it ends at 489 and fails. An empty visible region
    // catches a widget clipped out by a scroll area even when its rect lies inside the window.
    const QRect inWindow(widget->mapTo(widget->window(), QPoint()), widget->size());
    return widget->isVisible() && !widget->visibleRegion().isEmpty()
        && widget->window()->rect().contains(inWindow);
}

QAbstractButton *button(QWidget *root, const QString &text)
{
    // Returns the first visible button whose text matches exactly, skipping hidden ones with the
    // same text; nullptr when none matches, which the callers assert against.
    for (QAbstractButton *candidate : root->findChildren<QAbstractButton *>())
        if (candidate->text() == text && candidate->isVisible())
            return candidate;
    return nullptr;
}

TEST(SmallScreen, TheScreenIsSmall)
{
    // Every other size check here is only meaningful if the offscreen platform really reports a
    // 640 × 480 screen.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(640, 480));
}

TEST(SmallScreen, SheetsFitWithTheirButtonsInView)
{
    TestStore store;
    TestSheets sheets(store);
    ReminderEditor &editor = sheets.editor;
    // Each case pairs a sheet with the texts of the buttons that must stay in view; the details
    // sheet lists none, so it is only checked to fit the screen.
    const struct {
        QWidget *sheet;
        QStringList buttons;
    } cases[] = {
        { &editor, { QStringLiteral("Cancel"), QStringLiteral("Save reminder") } },
        { &sheets.planning, { QStringLiteral("Cancel"), QStringLiteral("Save my day") } },
        { &sheets.details, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet->windowTitle().toStdString());
        c.sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.sheet));
        EXPECT_LE(c.sheet->height(), available().height());
        EXPECT_LE(c.sheet->width(), available().width());
        for (const QString &text : c.buttons) {
            QAbstractButton *action = button(c.sheet, text);
            ASSERT_NE(action, nullptr) << text.toStdString();
            EXPECT_TRUE(inView(action)) << text.toStdString();
        }
        // Each sheet is hidden before the next is shown; the reminder editor is shown again below
        // for the Tab walk.
        c.sheet->hide();
    }

    // Tab walks the whole form of the reminder editor; each field it reaches is in view.
    editor.show();
    // Focus and key clicks only go through as expected in the active window, so the editor is made
    // active before focusing its first line edit.
    QApplication::setActiveWindow(&editor);
    auto *name = editor.findChild<QLineEdit *>();
    ASSERT_NE(name, nullptr);
    name->setFocus(Qt::TabFocusReason);
    QList<QWidget *> seen;
    // The walk ends when Tab brings focus back to a widget already seen, which closes the focus
    // cycle, or after 60 steps, which bounds it.
    while (seen.size() < 60 && !seen.contains(QApplication::focusWidget())) {
        QWidget *focused = QApplication::focusWidget();
        seen << focused;
        EXPECT_FALSE(focused->visibleRegion().isEmpty()) << focused->metaObject()->className();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // More than five distinct widgets shows that Tab went through the form instead of stopping at
    // the name field.
    EXPECT_GT(seen.size(), 5);
}

// The new-event form scrolls on a short screen; "Save event" stays in view.
TEST(SmallScreen, TheNewEventSheetFitsWithItsButtonsInView)
{
    // A fixed time zone and date keep the event form built the same way on every run.
    const Calendar local = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    FolderCalendar calendar(local, *local.date(2026, 3, 10, 10, 7));
    calendar.settle();
    // The callbacks do nothing: only the editor's size and buttons are checked.
    CalendarEventEditor editor(
        calendar.engine, calendar.clock->now(), calendar.clock->now(), [] {}, [](Instant) {});
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    EXPECT_LE(editor.height(), available().height());
    EXPECT_LE(editor.width(), available().width());
    for (const QString &text : { QStringLiteral("Cancel"), QStringLiteral("Save event") }) {
        QAbstractButton *action = button(&editor, text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        EXPECT_TRUE(inView(action)) << text.toStdString();
    }
}

TEST(SmallScreen, TheWindowAndOnboardingFit)
{
    TestStore store;
    // With onboarding not complete, the root view shows onboarding first.
    store.edit([](SavedState &state) { state.onboardingComplete = false; });
    SmallScreenWindow shown(store);
    ASSERT_TRUE(shown.show());
    DashboardWindow &window = shown.window();
    RootView *root = shown.root();
    // The frame geometry includes the window's decorations, so the whole window, not only its
    // contents, must fit the available area.
    EXPECT_TRUE(available().contains(window.frameGeometry()));
    auto *onboarding = qobject_cast<OnboardingView *>(root->onboarding());
    ASSERT_NE(onboarding, nullptr);
    EXPECT_LE(root->width(), window.width());

    // "Get started" is reached by Tab and comes into view.
    ShapeButton *start = findNamed<ShapeButton>(onboarding, QStringLiteral("Get started"));
    QApplication::setActiveWindow(&window);
    onboarding->setFocus(Qt::TabFocusReason);
    // At most 20 Tab presses; when nothing has focus the key goes to the window itself so the walk
    // can still start.
    for (int i = 0; i < 20 && !start->hasFocus(); ++i)
        QTest::keyClick(
            QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
    ASSERT_TRUE(start->hasFocus());
    EXPECT_TRUE(inView(start));

    // Marking onboarding complete switches the root to the main view once pending events are
    // processed.
    store.edit([](SavedState &state) { state.onboardingComplete = true; });
    QApplication::processEvents();
    MainView *main = shown.main();
    ASSERT_NE(main, nullptr);
    EXPECT_LE(main->width(), window.width());
    EXPECT_LE(main->height(), window.height());
}

TEST(SmallScreen, AConfirmationFitsTheScreen)
{
    QWidget parent;
    // A destructive confirmation with a long body; its width must fit the screen yet stay at least
    // 400, so it neither overflows nor shrinks to a narrow column.
    const Confirmation::Box confirm
        = Confirmation::destructive(&parent, QStringLiteral("Delete this journal entry?"),
            QStringLiteral("This removes your saved entry for Monday, 4 May 2026. This can’t be "
                           "undone."),
            QStringLiteral("Delete entry"));
    confirm.box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(confirm.box));
    EXPECT_LE(confirm.box->width(), available().width());
    EXPECT_GE(confirm.box->width(), 400);
    confirm.box->close();
}

// Widgets of the page that run past the right edge of what the page area shows. What an
// inner scroll area holds is left to that area.
QStringList pastTheRightEdge(QScrollArea *area)
{
    QStringList past;
    QWidget *viewport = area->viewport();
    for (QWidget *widget : area->widget()->findChildren<QWidget *>()) {
        // Hidden and zero-size widgets cannot run past the edge and are skipped.
        if (!widget->isVisibleTo(area) || widget->size().isEmpty())
            continue;
        bool inner = false;
        // Any scroll area between the widget and the page's own widget clips and scrolls that
        // widget itself, so it is not reported here.
        for (QWidget *up = widget->parentWidget(); up && up != area->widget();
             up = up->parentWidget())
            inner = inner || qobject_cast<QAbstractScrollArea *>(up);
        if (inner)
            continue;
        const QRect shown(widget->mapTo(viewport, QPoint()), widget->size());
        // Coordinates are in the viewport; right() is left + width − 1, so in a 300-wide viewport
        // a 300-wide widget at 0 ends at 299 and passes, while a 301-wide one ends at 300 and is
        // reported.
        if (shown.left() < 0 || shown.right() >= viewport->width())
            past << QStringLiteral("%1 \"%2\" at %3..%4")
                        .arg(QLatin1String(widget->metaObject()->className()),
                            widget->accessibleName().isEmpty() && qobject_cast<QLabel *>(widget)
                                ? static_cast<QLabel *>(widget)->text().left(30)
                                : widget->accessibleName().left(30))
                        .arg(shown.left())
                        .arg(shown.right());
    }
    return past;
}

// The window narrowed as far as it goes on the small screen, with long texts: each page
// of the sidebar stacks its columns instead of scrolling sideways, and its header fits.
TEST(SmallScreen, PagesFitTheNarrowWindowWithoutScrollingSideways)
{
    // Today shows a list of long tasks, or none and its invitation to plan the day.
    for (const bool withTasks : { true, false }) {
        SCOPED_TRACE(withTasks ? "long tasks" : "no tasks");
        TestStore store;
        // Long text with spaces and an emoji sequence, plus a 120-character word with no break
        // point, test both wrapping and words too wide to wrap.
        const QString words
            = QStringLiteral("remember to stretch and breathe 👩‍💻 ").repeated(10);
        const QString word(120, QLatin1Char('w'));
        Reminder longTitle;
        longTitle.title = words;
        longTitle.message = word;
        longTitle.nextFire = store.now() + 600;
        DailyPriority task;
        task.title = word;
        task.detail = words;
        task.day = store.now();
        store.edit([&](SavedState &state) {
            state.preferences.name = words;
            state.reminders.append(longTitle);
            // Without tasks, Today shows its empty state instead of the task list.
            state.dailyPriorities
                = withTasks ? QList<DailyPriority> { task } : QList<DailyPriority> {};
        });
        SmallScreenWindow window(store);
        ASSERT_TRUE(window.narrow());
        // The narrowed window must itself fit the screen before its pages are measured.
        ASSERT_LE(window.window().width(), available().width());

        ASSERT_FALSE(window.rows().isEmpty());
        QScrollArea *area = window.pageArea();
        ASSERT_NE(area, nullptr);
        for (SidebarRow *row : window.rows()) {
            SCOPED_TRACE(row->text().toStdString());
            SmallScreenWindow::open(row);
            ASSERT_EQ(store.view.page(), row->page());
            // A scroll bar maximum of 0 means the page can't be scrolled sideways at all.
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
            EXPECT_LE(area->widget()->width(), area->viewport()->width());
            const QStringList past = pastTheRightEdge(area);
            EXPECT_TRUE(past.isEmpty()) << past.join(QStringLiteral("\n")).toStdString();
            // A page's own title is shown whole.
            for (QLabel *label : area->widget()->findChildren<QLabel *>())
                if (label->isVisibleTo(area) && label->text() == row->text()
                    && !label->wordWrap()) {
                    // A non-wrapping title narrower than its size hint would be elided or clipped.
                    EXPECT_GE(label->width(), label->sizeHint().width());
                }
        }
    }
}

} // namespace
