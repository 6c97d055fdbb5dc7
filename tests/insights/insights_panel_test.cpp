// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#include "insights/core/insight_texts.h"
#include "insights/details_sheet.h"
#include "insights/dusk_landscape.h"
#include "insights/insight_widgets.h"
#include "insights/insights_panel.h"
#include "mainwindow/main_view.h"
#include "model/time/date_text.h"
#include "support/find_named.h"
#include "support/test_store.h"
#include "ui/widgets/card.h"
#include "ui/widgets/dot_button.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/page_context.h"

using namespace InsightsUi;

namespace
{

// The period button, by what it reads: the period shown.
QToolButton *periodButton(const InsightsPanel *page)
{
    // Looked up by its spoken label, so after a period change the new period's label finds it.
    return findNamed<QToolButton>(page, InsightTexts::periodLabel(page->state().period));
}

// Opens sheets as the window shell does.
struct Sheets : SheetPresenter {
    // open() returns at once, so tests keep driving the page while the sheet is up;
    // WA_DeleteOnClose frees it when closed.
    void present(QDialog *sheet) override
    {
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->open();
        presented = sheet;
    }
    // The sheet on screen now, if it is the one named `name`.
    QDialog *shown(const QString &name) const
    {
        // Null unless the last presented sheet is still alive, visible and carries that spoken
        // name.
        return presented && presented->isVisible() && spokenName(presented) == name
            ? presented.data()
            : nullptr;
    }
    // A QPointer, so it turns null once a closed sheet is deleted and shown() then returns
    // nullptr.
    QPointer<QDialog> presented;
};

// The lines a screen reader reads on `sheet`, top to bottom.
QStringList lines(const QWidget *sheet)
{
    // Only labels visible within the sheet and holding text count as read.
    QList<QLabel *> labels;
    for (QLabel *label : sheet->findChildren<QLabel *>())
        if (label->isVisibleTo(sheet) && !label->text().isEmpty())
            labels << label;
    // Ordered by vertical position in sheet coordinates; the stable sort keeps labels on the same
    // row in child order.
    std::stable_sort(labels.begin(), labels.end(), [sheet](QLabel *a, QLabel *b) {
        return a->mapTo(sheet, QPoint()).y() < b->mapTo(sheet, QPoint()).y();
    });
    QStringList read;
    for (QLabel *label : labels)
        read << spokenName(label);
    return read;
}

// A Berlin evening; the store's calendar is Berlin's.
struct Fixture {
    Fixture()
        : store("Europe/Berlin")
    {
        // The clock is set before the page is built, so its first windows end on 11 March 2026.
        store.tickTo(*berlin().date(2026, 3, 11, 18, 0));
        page = std::make_unique<InsightsPanel>(store.view, sheets);
        // A tall size so every card is laid out; processEvents lets showing and layout settle
        // before tests read geometry.
        page->resize(1000, 1400);
        page->show();
        QApplication::processEvents();
    }

    Instant at(int month, int day, int hour = 12) const
    {
        // Noon by default, away from midnight, in the store's calendar.
        return *store.view.calendar().date(2026, month, day, hour, 0);
    }

    // The scene changed in the store, which publishes it.
    void publish(const std::function<void(SavedState &)> &change)
    {
        // The page is refreshed explicitly after the edit, then pending events run so labels and
        // columns are current before checks.
        store.edit(change);
        page->refresh();
        QApplication::processEvents();
    }

    void choosePeriod(int index)
    {
        // The menu's item, as a user picks it.
        periodButton(page.get())->menu()->actions().at(index)->trigger();
        QApplication::processEvents();
    }

    template <class T> QList<T *> all() const { return page->findChildren<T *>(); }

    // Declared before the page, so the page, which was given store.view and sheets, is destroyed
    // first.
    TestStore store;
    Sheets sheets;
    std::unique_ptr<InsightsPanel> page;
};

DailyPriority priority(Instant day, bool done)
{
    DailyPriority p;
    p.title = QStringLiteral("Write");
    p.day = day;
    // A done priority is completed at its own planned instant, so it counts on that day.
    if (done)
        p.completedAt = day;
    return p;
}

void pressAccessibly(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->actionInterface(), nullptr);
    // A button's own action: press, or toggle for a checkable one.
    const QStringList actions = face->actionInterface()->actionNames();
    // With no action the widget cannot be pressed this way, so the test stops here.
    ASSERT_FALSE(actions.isEmpty());
    // The first action is taken as the button's default one.
    face->actionInterface()->doAction(actions.first());
    QApplication::processEvents();
}

} // namespace

TEST(InsightsPanelTest, AnEmptyDocumentShowsEveryCard)
{
    Fixture f;
    // Five cards, seven columns per chart for the default 7-day period, four insight rows, four
    // glance rings and one quote picture.
    EXPECT_EQ(f.all<Card>().size(), 5);
    EXPECT_EQ(periodButton(f.page.get())->text(), QStringLiteral("Last 7 days"));
    EXPECT_EQ(f.all<TaskColumn>().size(), 7);
    EXPECT_EQ(f.all<WellbeingColumn>().size(), 7);
    EXPECT_EQ(f.all<InsightRowButton>().size(), 4);
    EXPECT_EQ(f.all<SummaryRing>().size(), 4);
    EXPECT_EQ(f.all<QuotePicture>().size(), 1);
    QStringList labels;
    for (QLabel *label : f.all<QLabel>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Your week at a glance")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Top insights")));
    EXPECT_TRUE(labels.contains(QStringLiteral("A little inspiration")));
    // With no data the first row still speaks a zero total and the same-as-before comparison.
    EXPECT_EQ(f.all<InsightRowButton>().at(0)->accessibleName(),
        QStringLiteral("0 priorities completed"));
    EXPECT_EQ(f.all<InsightRowButton>().at(0)->accessibleDescription(),
        QStringLiteral("Same total as the previous 7 days"));
}

TEST(InsightsPanelTest, ThirtyDaysChangesTheLabelBothWindowsAndTheIndicators)
{
    Fixture f;
    // 8 completed in the last 7 days against 5 the week before.
    QList<DailyPriority> priorities;
    // i % 7 spreads the eight over 11, 10, ..., 5 March and back to 11, all inside the window 5 to
    // 11 March.
    for (int i = 0; i < 8; ++i)
        priorities.append(priority(f.at(3, 11 - (i % 7)), true));
    // Five on 3 March, inside the previous week of 26 February to 4 March.
    for (int i = 0; i < 5; ++i)
        priorities.append(priority(f.at(3, 3), true));
    // And 2 more in the 30 days before the last 30.
    priorities.append(priority(f.at(1, 20), true));
    priorities.append(priority(f.at(1, 21), true));
    f.publish([&](SavedState &state) { state.dailyPriorities = priorities; });
    QList<QScrollArea *> scrollers;
    for (QScrollArea *scroll : f.all<QScrollArea>())
        scrollers.append(scroll);
    // The two chart strips.
    ASSERT_EQ(scrollers.size(), 2);
    for (QScrollArea *scroll : scrollers)
        EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // first is kept across the period changes below, so the rows must be updated in place for its
    // readings to change.
    const InsightRowButton *first = f.all<InsightRowButton>().at(0);
    EXPECT_EQ(first->accessibleName(), QStringLiteral("8 priorities completed"));
    // 8 against 5 gives 3 more.
    EXPECT_EQ(first->accessibleDescription(), QStringLiteral("3 more than the previous 7 days"));

    // Worked numbers for 30 days: the window is 10 February to 11 March, holding all 13; the
    // previous one, 11 January to 9 February, holds the two January ones, so 11 more.
    f.choosePeriod(2);
    EXPECT_EQ(f.page->state().period, 30);
    EXPECT_EQ(periodButton(f.page.get())->text(), QStringLiteral("Last 30 days"));
    EXPECT_EQ(f.all<TaskColumn>().size(), 30);
    EXPECT_EQ(f.all<WellbeingColumn>().size(), 30);
    // Horizontal scroll bars appear as needed only past a week, matching showsScrollIndicators.
    for (QScrollArea *scroll : scrollers)
        EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(first->accessibleName(), QStringLiteral("13 priorities completed"));
    EXPECT_EQ(first->accessibleDescription(), QStringLiteral("11 more than the previous 30 days"));

    f.choosePeriod(1);
    EXPECT_EQ(f.all<TaskColumn>().size(), 14);
    // Over 14 days, 26 February to 11 March, all 13 are in and the previous 14 days hold none.
    EXPECT_EQ(first->accessibleDescription(), QStringLiteral("13 more than the previous 14 days"));
}

TEST(InsightsPanelTest, ComparisonSaysFewerAndSame)
{
    Fixture f;
    QList<DailyPriority> priorities;
    // Five on 10 March against eight on 2 March, in the previous week.
    for (int i = 0; i < 5; ++i)
        priorities.append(priority(f.at(3, 10), true));
    for (int i = 0; i < 8; ++i)
        priorities.append(priority(f.at(3, 2), true));
    f.publish([&](SavedState &state) { state.dailyPriorities = priorities; });
    const InsightRowButton *first = f.all<InsightRowButton>().at(0);
    EXPECT_EQ(first->accessibleDescription(), QStringLiteral("3 fewer than the previous 7 days"));
    // Removing indices 5 to 7 drops three of the 2 March priorities, leaving 5 against 5.
    f.publish([](SavedState &state) { state.dailyPriorities->remove(5, 3); });
    EXPECT_EQ(first->accessibleDescription(), QStringLiteral("Same total as the previous 7 days"));
}

TEST(InsightsPanelTest, BarsAndTilesFollowEachDay)
{
    Fixture f;
    // Yesterday: 1 of 3 priorities, 6 water; today: 2 of 2 and an hour away.
    const Instant yesterday = f.at(3, 10);
    const QList<DailyPriority> priorities { priority(yesterday, true), priority(yesterday, false),
        priority(yesterday, false), priority(f.at(3, 11), true), priority(f.at(3, 11), true) };
    QList<WellbeingCheckIn> water;
    for (int i = 0; i < 6; ++i) {
        WellbeingCheckIn checkIn;
        checkIn.date = yesterday + i * 60.0;
        water.append(checkIn);
    }
    IdleBreak walk;
    walk.started = f.at(3, 11, 9);
    walk.ended = walk.started + 3600.0;
    f.publish([&](SavedState &state) {
        state.dailyPriorities = priorities;
        state.wellbeingCheckIns = water;
        state.idleBreaks = QList<IdleBreak> { walk };
    });

    const QList<TaskColumn *> bars = f.all<TaskColumn>();
    const QList<WellbeingColumn *> tiles = f.all<WellbeingColumn>();
    ASSERT_EQ(bars.size(), 7);
    // Columns run oldest first: index 5 is 10 March, 6 is today and 0 is 5 March.
    EXPECT_DOUBLE_EQ(bars[5]->barHeight(), 82.0 / 3);
    EXPECT_DOUBLE_EQ(bars[6]->barHeight(), 82);
    EXPECT_DOUBLE_EQ(bars[0]->barHeight(), 0);
    EXPECT_EQ(
        bars[5]->accessibleName(), QStringLiteral("Mar 10, 2026: 1 of 3 priorities completed"));
    // 10 March: 1 of 3 misses the task goal, while six water check-ins meet water.
    EXPECT_EQ(tiles[5]->goals(), (std::array<bool, 4> { false, true, false, false }));
    // Today: 2 of 2 meets tasks and the 09:00 to 10:00 walk gives 60 minutes of move.
    EXPECT_EQ(tiles[6]->goals(), (std::array<bool, 4> { true, false, true, false }));
    EXPECT_EQ(tiles[0]->goals(), (std::array<bool, 4> { false, false, false, false }));
    EXPECT_EQ(
        tiles[6]->accessibleName(), QStringLiteral("Mar 11, 2026: 0 water, 1h 0m move, 0m rest"));
}

TEST(InsightsPanelTest, InspirationArrowsAndDotsWrap)
{
    Fixture f;
    QuotePicture *picture = f.all<QuotePicture>().at(0);
    const QString first = spokenName(picture);
    QAbstractButton *previous
        = findNamed<QAbstractButton>(f.page.get(), QStringLiteral("Previous inspiration"));
    QAbstractButton *next
        = findNamed<QAbstractButton>(f.page.get(), QStringLiteral("Next inspiration"));
    ASSERT_TRUE(previous && next);
    // Previous from the first quote wraps to the last, index 3.
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(f.page->state().inspiration, 3);
    EXPECT_EQ(spokenName(picture), QStringLiteral("Little moments of care add up."));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(f.page->state().inspiration, 0);
    EXPECT_EQ(spokenName(picture), first);
    // Dot names count from 1, so Inspiration 3 is index 2.
    QAbstractButton *third
        = findNamed<QAbstractButton>(f.page.get(), QStringLiteral("Inspiration 3"));
    ASSERT_NE(third, nullptr);
    // Pressed through the accessibility action, as an assistive tool would.
    pressAccessibly(third);
    EXPECT_EQ(f.page->state().inspiration, 2);
    // Exactly one dot is checked, the one of the quote shown.
    int checked = 0;
    for (DotButton *dot : f.all<DotButton>())
        checked += dot->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(third->isChecked());
    // Pressing the dot of the quote shown changes nothing.
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(f.page->state().inspiration, 2);
    EXPECT_TRUE(third->isChecked());
    // The first dot returns to the first quote and unchecks the third.
    QTest::mouseClick(f.all<DotButton>().at(0), Qt::LeftButton);
    EXPECT_EQ(spokenName(picture), first);
    EXPECT_FALSE(third->isChecked());
}

TEST(InsightsPanelTest, DetailsListNewestFirstFromEveryOpener)
{
    Fixture f;
    const Instant today = f.at(3, 11, 9);
    JournalEntry entry;
    entry.day = today;
    entry.text = QStringLiteral("Good day");
    f.publish([&](SavedState &state) {
        state.dailyPriorities = QList<DailyPriority> { priority(today, true), priority(today, true),
            priority(today, false) };
        state.journalEntries = QList<JournalEntry> { entry };
    });

    // The first two are found by spoken name; the last falls back to a search of ShapeButtons by
    // text.
    const QStringList openers { QStringLiteral("View task consistency details"),
        QStringLiteral("View wellbeing consistency details"), QStringLiteral("View details →") };
    for (const QString &opener : openers) {
        QAbstractButton *button = findNamed<QAbstractButton>(f.page.get(), opener);
        if (!button) {
            for (ShapeButton *shape : f.all<ShapeButton>())
                if (shape->text() == opener)
                    button = shape;
        }
        ASSERT_NE(button, nullptr) << opener.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        QDialog *sheet = f.sheets.shown(QStringLiteral("Details"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(f.page->state().details);
        // Each day's row starts with its date line.
        const QStringList read = lines(sheet);
        QStringList dates;
        // Date lines are told apart by their year suffix.
        for (const QString &line : read)
            if (line.endsWith(QStringLiteral(", 2026")))
                dates << line;
        EXPECT_EQ(dates,
            (QStringList { QStringLiteral("Wednesday, March 11, 2026"),
                QStringLiteral("Tuesday, March 10, 2026"), QStringLiteral("Monday, March 9, 2026"),
                QStringLiteral("Sunday, March 8, 2026"), QStringLiteral("Saturday, March 7, 2026"),
                QStringLiteral("Friday, March 6, 2026"),
                QStringLiteral("Thursday, March 5, 2026") }));
        const qsizetype newest = read.indexOf(QStringLiteral("Wednesday, March 11, 2026"));
        ASSERT_GE(newest, 0);
        // Today's date line is followed by its three detail lines: figures, estimated inactivity,
        // then focus, journal and reminders.
        EXPECT_EQ(read.mid(newest, 4),
            (QStringList { QStringLiteral("Wednesday, March 11, 2026"),
                QStringLiteral("Tasks 2/3 · Water 0/6 · Move 0/60 min · Rest 0/480 min"),
                QStringLiteral("Computer inactive: 0 min (estimated)"),
                QStringLiteral(
                    "0 focus sessions · Journal saved · 0 of 0 reminders acknowledged") }));
        const qsizetype oldest = read.indexOf(QStringLiteral("Thursday, March 5, 2026"));
        ASSERT_GE(oldest, 0);
        // The oldest day has no records, so it shows 0/0 tasks.
        EXPECT_EQ(read.value(oldest + 1),
            QStringLiteral("Tasks 0/0 · Water 0/6 · Move 0/60 min · Rest 0/480 min"));
        QTest::mouseClick(findNamed<ShapeButton>(sheet, QStringLiteral("Done")), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(f.page->state().details);
        // Closing the sheet leaves the period at 7.
        EXPECT_EQ(f.page->state().period, 7);
    }
    // Each insight row opens it too.
    for (InsightRowButton *row : f.all<InsightRowButton>()) {
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
        QApplication::processEvents();
        QDialog *sheet = f.sheets.shown(QStringLiteral("Details"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(f.page->state().details);
        QTest::mouseClick(findNamed<ShapeButton>(sheet, QStringLiteral("Done")), Qt::LeftButton);
        QApplication::processEvents();
    }
}

TEST(InsightsPanelTest, AtRestAndHiddenThePageComputesNothing)
{
    Fixture f;
    // Baselines are taken after the fixture's first show, so only later work is counted.
    const int computed = f.page->windows().computations();
    const int updates = f.page->updates();
    for (int i = 1; i <= 5; ++i) {
        // One-second ticks on an unchanged document compute nothing and do not update the page.
        f.store.tickTo(f.store.now() + 1);
        f.page->refresh();
    }
    EXPECT_EQ(f.page->windows().computations(), computed);
    EXPECT_EQ(f.page->updates(), updates);

    // While hidden, a refresh after an edit computes nothing; the count rising by one on show
    // means the work was put off, not dropped.
    f.page->hide();
    f.store.edit([](SavedState &) {});
    f.page->refresh();
    EXPECT_EQ(f.page->windows().computations(), computed);
    f.page->show();
    QApplication::processEvents();
    EXPECT_EQ(f.page->windows().computations(), computed + 1);
}

TEST(InsightsPanelTest, ReturningToThePageStartsAtSevenDays)
{
    TestStore store("Europe/Berlin");
    // The main view builds and switches pages itself, so the page is fetched from it each time.
    MainView view(store, store.services);
    view.resize(1280, 860);
    view.show();
    store.view.setPage(Page::insights);
    QApplication::processEvents();
    auto *page = qobject_cast<InsightsPanel *>(view.currentPage());
    ASSERT_NE(page, nullptr);
    // Index 2 picks 30 days.
    periodButton(page)->menu()->actions().at(2)->trigger();
    EXPECT_EQ(page->state().period, 30);
    store.view.setPage(Page::today);
    QApplication::processEvents();
    store.view.setPage(Page::insights);
    QApplication::processEvents();
    // Fetched again, since returning may bring a different page object; either way the period is
    // back to 7.
    page = qobject_cast<InsightsPanel *>(view.currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->state().period, 7);
    EXPECT_EQ(periodButton(page)->text(), QStringLiteral("Last 7 days"));
}

// On a 1024 × 600 screen the charts stand side by side in narrower cards: every day of
// the week, today the last, still shows whole in both.
TEST(InsightsPanelTest, EveryDayOfTheWeekShowsOnTheSmallestScreen)
{
    TestStore store("Europe/Berlin");
    // The same 11 March evening as the fixture, so the week shown is 5 to 11 March.
    store.tickTo(*berlin().date(2026, 3, 11, 18, 0));
    MainView view(store, store.services);
    view.resize(1024, 600);
    view.show();
    store.view.setPage(Page::insights);
    // Geometry is only meaningful once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    for (int day = 5; day <= 11; ++day) {
        // Dates are formatted as the columns format them, with the current locale and the yMMMd
        // skeleton.
        const QString date = DateText::fromSkeleton(*berlin().date(2026, 3, day, 12, 0),
            store.view.calendar(), QLocale().name(), QStringLiteral("yMMMd"));
        // With no records added, a default InsightDay gives the spoken names the columns are
        // expected to carry.
        for (const QString &name : { InsightTexts::taskColumnLabel(date, InsightDay()),
                 InsightTexts::wellbeingColumnLabel(date, InsightDay()) }) {
            const QWidget *column = findNamed(view, name);
            ASSERT_NE(column, nullptr) << name.toStdString();
            // The strip's viewport, which clips what the card has no room for.
            const QWidget *viewport = column->parentWidget()->parentWidget();
            // The whole column rectangle must lie inside the viewport, not merely overlap it.
            EXPECT_TRUE(
                viewport->rect().contains(QRect(column->mapTo(viewport, QPoint()), column->size())))
                << name.toStdString();
        }
    }
}

// The glance's four figures are read, not operated: Tab passes them by.
TEST(InsightsPanelTest, TabPassesTheGlanceFiguresBy)
{
    Fixture f;
    // Keyboard focus moves only within the active window.
    QApplication::setActiveWindow(f.page.get());
    periodButton(f.page.get())->setFocus(Qt::TabFocusReason);
    // Twelve Tab presses from the period button; at no stop may focus rest on a glance ring.
    for (int i = 0; i < 12; ++i) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        EXPECT_FALSE(qobject_cast<SummaryRing *>(focused)) << spokenName(focused).toStdString();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
}

TEST(DuskLandscapeTest, RidgesReachTheBottomCorners)
{
    // Points are fractions of the width and height: (0.5, 0.25) becomes (100, 45) in a 200 by 180
    // box.
    const QPainterPath path
        = DuskLandscape::mountain(200, 180, { { 0, 0.5 }, { 0.5, 0.25 }, { 1, 0.75 } });
    // Six elements: the bottom-left corner, the three ridge points, the bottom-right corner and
    // one more that is not checked.
    ASSERT_EQ(path.elementCount(), 6);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, 180));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(0, 90));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(100, 45));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(200, 135));
    EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(200, 180));
}

TEST(InsightsPanelTest, ChoosingThePeriodOnShowKeepsItsCheckMark)
{
    Fixture f;
    const QList<QAction *> items = periodButton(f.page.get())->menu()->actions();
    // Collects the period stored in each checked item's data, so a single entry means the check
    // marks are exclusive.
    auto checked = [&] {
        QList<int> periods;
        for (QAction *item : items)
            if (item->isChecked())
                periods.append(item->data().toInt());
        return periods;
    };
    EXPECT_EQ(checked(), QList<int> { 7 });
    f.choosePeriod(0); // the one already shown: nothing changes
    EXPECT_EQ(f.page->state().period, 7);
    EXPECT_EQ(checked(), QList<int> { 7 });
    f.choosePeriod(2);
    EXPECT_EQ(checked(), QList<int> { 30 });
    // Choosing 30 again, the period already shown, keeps its check mark rather than toggling it
    // off.
    f.choosePeriod(2);
    EXPECT_EQ(checked(), QList<int> { 30 });
}
