// SPDX-License-Identifier: GPL-3.0-or-later
// Text from the user never widens a page: every page of the window laid out at the
// window's size with very long titles, a very long name and one long unbroken word.
#include <QAccessible>
#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "mainwindow/main_view.h"
#include "mainwindow/sidebar.h"
#include "support/page_tabs.h"
#include "support/shown_main_view.h"
#include "support/test_store.h"

namespace
{

QString longWords(int length)
{
    const QString word = QStringLiteral("remember to stretch and breathe ");
    QString text;
    while (text.size() < length)
        text += word;
    return text.left(length);
}

QString longWord(int length)
{
    return QString(length, QLatin1Char('w'));
}

void fillWithLongTexts(SavedState &state, Instant now)
{
    state.preferences.name = longWords(300);
    Reminder words;
    words.title = longWords(300);
    words.message = longWord(300);
    words.nextFire = now + 600;
    Reminder word;
    word.title = longWord(300);
    word.message = longWords(300);
    word.scheduleKind = ScheduleKind::clock;
    word.hour = 10;
    word.minute = 0;
    word.nextFire = now + 1800;
    state.reminders = { words, word };
    DailyPriority task;
    task.title = longWord(300);
    task.detail = longWords(300);
    task.day = now;
    DailyPriority other;
    other.title = longWords(300);
    other.day = now;
    state.dailyPriorities = QList<DailyPriority> { task, other };
    JournalEntry entry;
    entry.day = now;
    entry.text = longWord(300) + QLatin1Char(' ') + longWords(300);
    state.journalEntries = QList<JournalEntry> { entry };
}

// How far the widest content of `root` reaches past the room it has: the window's own
// minimum width, a page that is wider than its place, or a scroll area's content that is
// wider than its viewport.
QStringList overflows(MainView &view, int windowWidth)
{
    QStringList found;
    if (view.minimumSizeHint().width() > windowWidth)
        found << QStringLiteral("window minimum %1").arg(view.minimumSizeHint().width());
    if (view.width() > windowWidth)
        found << QStringLiteral("window width %1").arg(view.width());
    QWidget *page = view.currentPage();
    for (QScrollArea *area : view.findChildren<QScrollArea *>()) {
        if (!area->isVisibleTo(&view) || !area->widget())
            continue;
        const int room = area->viewport()->width();
        const int content = area->widget()->width();
        if (content > room || area->horizontalScrollBar()->maximum() > 0)
            found << QStringLiteral("%1: content %2 in %3")
                         .arg(area->widget()->metaObject()->className())
                         .arg(content)
                         .arg(room);
    }
    if (page) {
        const int right = page->mapTo(&view, QPoint(page->width(), 0)).x();
        if (right > windowWidth)
            found << QStringLiteral("page reaches %1").arg(right);
    }
    return found;
}

TEST(LongTextsTest, NoPageIsWidenedByItsTexts)
{
    constexpr int kWidth = 1280;
    TestStore store;
    store.edit([&](SavedState &state) { fillWithLongTexts(state, store.now()); });
    ShownMainView shown(store, kWidth);
    MainView &view = shown.view;

    auto check = [&](const QString &name) {
        QApplication::processEvents();
        view.layout()->activate();
        QApplication::processEvents();
        EXPECT_EQ(overflows(view, kWidth).join(QStringLiteral("; ")).toStdString(), "")
            << name.toStdString();
    };
    for (SidebarRow *row : pageTabs(&view)) {
        QTest::mouseClick(row, Qt::LeftButton);
        check(row->accessibleName());
    }
    // Focus has no row of its own: the Today page's focus card leads there.
    store.view.setPage(Page::focus);
    check(QStringLiteral("Focus"));
}

// Nothing a screen reader is given or a tooltip holds carries more of an outside title than
// a title shows, nor a direction override: every page of the window with titles of a
// million characters and titles that would reverse themselves.
TEST(LongTextsTest, NoNameDescriptionOrTooltipCarriesAWholeTitleOrAnOverride)
{
    // What Kelvo says around one outside text ("Done, mark … complete") stays well short.
    constexpr qsizetype kLongest = 2000 + 100;
    const QString huge = QString(1'000'000, QLatin1Char('W'));
    const QString turned = QStringLiteral("\u202Egnp.exe\u202C ") + huge;
    TestStore store;
    store.edit([&](SavedState &state) {
        const Instant now = store.now();
        state.preferences.name = turned;
        QList<Reminder> reminders;
        for (const QString &title : { huge, turned }) {
            Reminder reminder;
            reminder.title = title;
            reminder.message = QStringLiteral("Time to stretch.");
            reminder.nextFire = now + 600;
            reminders << reminder;
        }
        state.reminders = reminders;
        QList<DailyPriority> tasks;
        for (const QString &title : { huge, turned }) {
            DailyPriority task;
            task.title = title;
            task.detail = title;
            task.day = now;
            tasks << task;
        }
        state.dailyPriorities = tasks;
    });
    ShownMainView shown(store);
    MainView &view = shown.view;

    auto check = [&](const QString &page) {
        QApplication::processEvents();
        for (QWidget *widget : view.findChildren<QWidget *>()) {
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(reader, nullptr);
            const QString texts[]
                = { reader->text(QAccessible::Name), reader->text(QAccessible::Description),
                      QString(widget->toolTip()).remove(QChar(0x200B)) };
            for (const QString &text : texts) {
                EXPECT_LE(text.size(), kLongest)
                    << page.toStdString() << ": " << widget->metaObject()->className() << " "
                    << text.left(40).toStdString();
                EXPECT_FALSE(text.contains(QChar(0x202E)))
                    << page.toStdString() << ": " << widget->metaObject()->className() << " "
                    << text.left(40).toStdString();
            }
        }
    };
    for (SidebarRow *row : pageTabs(&view)) {
        QTest::mouseClick(row, Qt::LeftButton);
        check(row->accessibleName());
    }
    store.view.setPage(Page::focus);
    check(QStringLiteral("Focus"));
}

} // namespace
