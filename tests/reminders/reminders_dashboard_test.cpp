// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "app/store/store.h"
#include "app/store_fixture.h"
#include "reminders/editor_rules.h"
#include "reminders/reminder_editor.h"
#include "reminders/reminders_dashboard.h"
#include "reminders/reminders_rules.h"
#include "reminders/reminders_widgets.h"
#include "support/find_named.h"
#include "support/time_typing.h"
#include "ui/input/focus_scroller.h"
#include "ui/theme/readable_color.h"
#include "ui/theme/theme.h"
#include "ui/widgets/area_button.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"
#include "ui/widgets/symbol_view.h"

namespace
{

// Collects the text of every ShapeButton whose caption begins like one of the three filter tabs,
// in findChildren order. Tab captions carry live counts such as "Default (6)", so matching is by
// prefix rather than by whole text.
QStringList tabTitles(QWidget *page)
{
    QStringList titles;
    for (ShapeButton *button : page->findChildren<ShapeButton *>())
        if (button->text().startsWith(QStringLiteral("All"))
            || button->text().startsWith(QStringLiteral("Default ("))
            || button->text().startsWith(QStringLiteral("My reminders (")))
            titles.append(button->text());
    return titles;
}

// Returns the index-th tab in findChildren order, or nullptr when the index is past the end, since
// QList::value yields a default pointer. tabTitles is recomputed for each candidate button, which
// is cheap with only three tabs.
ShapeButton *tabButton(QWidget *page, int index)
{
    QList<ShapeButton *> tabs;
    for (ShapeButton *button : page->findChildren<ShapeButton *>())
        if (tabTitles(page).contains(button->text()))
            tabs.append(button);
    return tabs.value(index);
}

} // namespace

// Gives each test a dashboard over a Store, with the edit and delete callbacks recorded rather
// than acted on. The clock, calendar, storeWith and onDisk come from StoreTest. Tests can
// therefore check that the page only asks the shell to edit or delete.
class RemindersPageTest : public StoreTest
{
protected:
    // The fresh document's six built-ins plus one interval reminder of the user's own.
    Store &pageStore()
    {
        SavedState state = SavedState::fresh(m_clock->now(), m_calendar);
        // With onboarding marked complete, the store schedules normally. The upcoming-list test
        // instead leaves it unfinished so that nothing is rescheduled under it.
        state.onboardingComplete = true;
        Reminder own;
        own.title = QStringLiteral("Stand up");
        own.minutes = 30;
        // Ten minutes out, since nextFire plus 1800 is checked against 30 minutes. Tests that
        // advance the clock a few seconds therefore never reach it.
        own.nextFire = m_clock->now() + 600;
        state.reminders.append(own);
        // The copy keeps the id and original nextFire. Later tests compare the stored reminder,
        // the previewed one and the callback's argument against them.
        m_own = own;
        return storeWith(state);
    }

    // The page over the store's window interface, redrawn on every change the way the
    // window shell redraws it.
    RemindersDashboard *page(Store &store)
    {
        // The one store serves as both interfaces the page and the editor take, so every edit
        // lands in the same document the page reads.
        m_window = &store;
        m_page = std::make_unique<RemindersDashboard>(
            *m_window, *m_window, [this](const Reminder &r) { m_edited.append(r); },
            [this](const Reminder &r) { m_deleted.append(r); });
        // Without this connection the page would not refresh after saves, deletes or ticks, and
        // every count and redraw check below depends on it.
        QObject::connect(m_window, &StoreView::changed, m_page.get(), &RemindersDashboard::refresh);
        // Tall enough that both groups and all seven rows are laid out. The focus-walk test needs
        // every row to exist.
        m_page->resize(1000, 1400);
        m_page->show();
        return m_page.get();
    }

    Reminder m_own;
    Store *m_window = nullptr;
    std::unique_ptr<RemindersDashboard> m_page;
    QList<Reminder> m_edited;
    QList<Reminder> m_deleted;
};

TEST_F(RemindersPageTest, TabCountsFollowSaveAndDelete)
{
    Store &store = pageStore();
    RemindersDashboard *dashboard = page(store);
    // Six built-ins plus the one own reminder: 6 + 1 = 7 rows in "All", with the counts split
    // across the other two tabs.
    EXPECT_EQ(
        tabTitles(dashboard), (QStringList { "All reminders", "Default (6)", "My reminders (1)" }));

    // "New reminder" is the page's main action, wearing the one prominent look, and
    // hands an unsaved reminder to the editor callback only.
    auto *add = dashboard->findChild<ShapeButton *>(QStringLiteral("newReminder"));
    // A throwaway prominent button supplies the reference look, so the check does not depend on
    // how that look is encoded.
    const std::unique_ptr<ShapeButton> prominent(Buttons::prominent(QString()));
    EXPECT_EQ(add->look(), prominent->look());
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(m_edited.size(), 1);
    // The click hands an unsaved reminder to the callback only: the store still holds seven.
    EXPECT_EQ(store.data().reminders.size(), 7);

    // The editor saves straight into the store, standing in for the shell's save path.
    ReminderEditor editor(m_edited.first(), *m_window, *m_window,
        [&store](const Reminder &r) { store.saveReminder(r); });
    editor.show();
    // The padded name tests trimming: "  Tea  " must be stored as "Tea".
    QTest::keyClicks(
        findNamed<QLineEdit>(&editor, QStringLiteral("Reminder name")), QStringLiteral("  Tea  "));
    QTest::mouseClick(
        editor.findChild<QAbstractButton *>(QStringLiteral("saveReminder")), Qt::LeftButton);
    ASSERT_EQ(store.data().reminders.size(), 8);
    EXPECT_EQ(store.data().reminders.last().title, QStringLiteral("Tea"));
    // Saving publishes a change, and through the connected refresh the third tab's count rises
    // from 1 to 2.
    EXPECT_EQ(tabTitles(dashboard).at(2), QStringLiteral("My reminders (2)"));
    EXPECT_EQ(findNamed<AreaButton>(dashboard, QStringLiteral("Edit Tea"))->isVisible(), true);

    // The shell's confirmation removes it in place and saves.
    const QUuid id = store.data().reminders.last().id;
    // The store is called directly, as the shell does after its confirmation. The dashboard's
    // delete callback never removes anything itself.
    store.deleteReminder(id);
    EXPECT_EQ(tabTitles(dashboard).at(2), QStringLiteral("My reminders (1)"));
    // Back to seven on disk, so the delete was saved and not only applied in memory.
    EXPECT_EQ(onDisk()->reminders.size(), 7);

    // The third tab shows only the user's group.
    dashboard->setFilter(RemindersFilter::own);
    EXPECT_FALSE(dashboard->findChild<QWidget *>(QStringLiteral("Default reminders"))->isVisible());
    EXPECT_TRUE(dashboard->findChild<QWidget *>(QStringLiteral("My reminders"))->isVisible());
}

TEST_F(RemindersPageTest, RedrawsOnlyWhenWhatItShowsChanges)
{
    Store &store = pageStore();
    RemindersDashboard *dashboard = page(store);
    auto *row = findNamed<AreaButton>(dashboard, QStringLiteral("Edit Stand up"));
    ASSERT_TRUE(row);
    // The baseline counter that the later checks compare against; redraws() counts refresh work
    // the page actually did.
    const int drawn = dashboard->redraws();

    // Ticks that change nothing the page shows: no work, the same rows.
    for (int i = 0; i < 5; ++i) {
        m_clock->advance(1);
        store.tick();
    }
    EXPECT_EQ(dashboard->redraws(), drawn);
    // The same pointer means the row widget was kept, not rebuilt, across the ticks.
    EXPECT_EQ(findNamed<AreaButton>(dashboard, QStringLiteral("Edit Stand up")), row);

    struct Case {
        const char *what;
        std::function<void()> change;
    };
    // Each case changes something the page shows and so must raise the redraw count. The cases run
    // in order against the same page.
    const QList<Case> cases {
        { "a click on a row's switch",
            [&] {
                findNamed<SwitchControl>(dashboard, QStringLiteral("Enable Stand up"))->click();
            } },
        { "the next day",
            [&] {
                // Just past midnight, so the tick crosses into the next day, which changes what
                // the page shows.
                m_clock->set(local(2025, 6, 11, 0, 0, 1));
                store.tick();
            } },
        { "a filter tab", [&] { QTest::mouseClick(tabButton(dashboard, 2), Qt::LeftButton); } },
    };
    for (const Case &c : cases) {
        const int before = dashboard->redraws();
        c.change();
        EXPECT_GT(dashboard->redraws(), before) << c.what;
    }
    // After a switch flip, a day change and a tab switch, the row is still the same widget, so
    // redraws update rows in place.
    EXPECT_EQ(findNamed<AreaButton>(dashboard, QStringLiteral("Edit Stand up")), row);
}

TEST_F(RemindersPageTest, AnUpcomingReminderLeavesTheListWhenItsTimePasses)
{
    // Nothing is rescheduled while onboarding is unfinished, so only the passing time
    // takes the reminder off the list.
    SavedState state = SavedState::fresh(m_clock->now(), m_calendar);
    // Left unfinished so that nothing is rescheduled. The only thing that can drop the reminder is
    // its fire time passing.
    state.onboardingComplete = false;
    // The built-ins are switched off so the reminder under test is the only enabled one.
    for (Reminder &reminder : state.reminders)
        reminder.enabled = false;
    Reminder soon;
    soon.title = QStringLiteral("Soon");
    // Fires three seconds from now. The five-second advance below takes the clock past it.
    soon.nextFire = m_clock->now() + 3;
    state.reminders.append(soon);
    Store &store = storeWith(state);
    RemindersDashboard *dashboard = page(store);
    EXPECT_TRUE(findNamed<AreaButton>(dashboard, QStringLiteral("Soon")));
    m_clock->advance(5);
    store.tick();
    EXPECT_FALSE(findNamed<AreaButton>(dashboard, QStringLiteral("Soon")));
}

// A quick-add tile is named by what a press adds, with the title it shows in lower case; a
// screen reader's press opens a new reminder of that category.
TEST_F(RemindersPageTest, QuickAddTilesAreNamedByTheReminderTheyAdd)
{
    Store &store = pageStore();
    RemindersDashboard *dashboard = page(store);
    const struct {
        const char *name;
        std::optional<ReminderCategory> category;
    } cases[] = {
        { "Add custom reminder", std::nullopt },
        { "Add work reminder", ReminderCategory::work },
        { "Add personal reminder", ReminderCategory::personal },
        { "Add health reminder", ReminderCategory::health },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The tile is found by its spoken name, which names the category in lower case, e.g. "Add
        // work reminder".
        auto *tile = findNamed<QAbstractButton>(dashboard, QString::fromUtf8(c.name));
        ASSERT_TRUE(tile);
        // The press goes through the accessibility action interface, as a screen reader's would,
        // not through a mouse event.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(tile);
        ASSERT_TRUE(reader && reader->actionInterface());
        // Cleared per case, so each case sees exactly the one reminder its own press produced. The
        // custom tile must carry no category at all.
        m_edited.clear();
        reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_EQ(m_edited.size(), 1);
        EXPECT_EQ(m_edited.first().category, c.category);
    }
}

TEST_F(RemindersPageTest, GroupHeaderCollapsesAndExpands)
{
    Store &store = pageStore();
    RemindersDashboard *dashboard = page(store);
    // Named by what a press does and the title it shows, a disclosure whose state says
    // whether it is open.
    auto *header = findNamed<AreaButton>(dashboard, QStringLiteral("Collapse My reminders"));
    ASSERT_TRUE(header);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(header);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::Button);
    // A disclosure reports expandable and expanded, not checkable, so a reader announces open or
    // closed rather than on or off.
    EXPECT_TRUE(reader->state().expandable);
    EXPECT_TRUE(reader->state().expanded);
    EXPECT_FALSE(reader->state().checkable);
    auto *row = findNamed<AreaButton>(dashboard, QStringLiteral("Edit Stand up"));
    ASSERT_TRUE(row->isVisible());
    // Clicked at the header's centre so the press lands on the header itself and not on a child
    // near its edge.
    QTest::mouseClick(
        header, Qt::LeftButton, {}, QPoint(header->width() / 2, header->height() / 2));
    EXPECT_FALSE(reader->state().expanded);
    EXPECT_TRUE(reader->state().collapsed);
    // The spoken name flips with the state: a collapsed header is named by what the next press
    // does.
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Expand My reminders"));
    EXPECT_FALSE(row->isVisible());
    auto *group = dashboard->findChild<QWidget *>(QStringLiteral("My reminders"));
    bool chevronDown = false;
    // The collapsed group shows a downward chevron somewhere among its symbols. Any match is
    // enough.
    for (SymbolView *symbol : group->findChildren<SymbolView *>())
        chevronDown |= symbol->symbol() == QStringLiteral("chevron.down");
    EXPECT_TRUE(chevronDown);
    // A second click re-expands, restores the "Collapse" name and shows the same row widget again.
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(reader->state().expanded);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Collapse My reminders"));
    EXPECT_TRUE(row->isVisible());
}

TEST_F(RemindersPageTest, SwitchOnLaterFiresOneIntervalFromThenAndSavesOncePerFlip)
{
    Store &store = pageStore();
    RemindersDashboard *dashboard = page(store);
    auto *toggle = findNamed<SwitchControl>(dashboard, QStringLiteral("Enable Stand up"));
    ASSERT_TRUE(toggle && toggle->isChecked());
    // Counts dataChanged emissions, which stand for saves. One flip must give exactly one.
    QSignalSpy published(&store, &Store::dataChanged);
    toggle->click();
    EXPECT_EQ(published.count(), 1);
    EXPECT_FALSE(onDisk()->reminders.last().enabled);

    // An hour passes while the reminder is off. Its old fire time, ten minutes after start, is
    // long behind.
    m_clock->advance(3600);
    store.tick();
    published.clear();
    toggle = findNamed<SwitchControl>(dashboard, QStringLiteral("Enable Stand up"));
    toggle->click();
    EXPECT_EQ(published.count(), 1);
    const Reminder &after = store.data().reminders.last();
    EXPECT_TRUE(after.enabled);
    // Worked through: 30 minutes is 1800 seconds, so turning the switch back on schedules from the
    // moment of the flip, now + 1800, not from the stale stored fire time.
    EXPECT_EQ(after.nextFire, store.now() + 1800);
    EXPECT_EQ(onDisk()->reminders.last().nextFire, store.now() + 1800);
}

TEST_F(RemindersPageTest, RowPreviewShowsTheCompanionAndChangesNothing)
{
    Store &store = pageStore();
    RemindersDashboard *dashboard = page(store);
    // File bytes and last delivery are snapshotted so the checks can show that the preview wrote
    // and delivered nothing.
    const QByteArray before = fileBytes();
    const Instant lastDelivery = store.lastDelivery();
    auto *options = findNamed<MenuButton>(dashboard, QStringLiteral("Options for Stand up"));
    ASSERT_TRUE(options);
    QAction *preview = nullptr;
    for (QAction *action : options->menu()->actions())
        if (action->text() == QStringLiteral("Preview"))
            preview = action;
    ASSERT_TRUE(preview);
    // Triggering the action directly skips the modal menu. The menu's own opening is tested
    // separately.
    preview->trigger();
    ASSERT_TRUE(store.active());
    EXPECT_TRUE(store.previewing());
    EXPECT_EQ(store.active()->title, QStringLiteral("Stand up"));
    // The fixture's record of shown companions holds exactly one, the preview.
    EXPECT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(store.data().moments.isEmpty());
    EXPECT_EQ(store.lastDelivery(), lastDelivery);
    EXPECT_EQ(store.data().reminders.last().nextFire, m_own.nextFire);
    // The preview left the moments history, the delivery time, the schedule and the saved file all
    // as they were.
    EXPECT_EQ(fileBytes(), before);

    // Delete asks the shell, and changes nothing by itself.
    for (QAction *action : options->menu()->actions())
        if (action->text() == QStringLiteral("Delete reminder"))
            action->trigger();
    ASSERT_EQ(m_deleted.size(), 1);
    EXPECT_EQ(m_deleted.first().id, m_own.id);
    EXPECT_EQ(store.data().reminders.size(), 7);
}

TEST_F(RemindersPageTest, ACategoryGivenLaterShowsItsBadgeInTheSameRow)
{
    Store &store = pageStore();
    RemindersDashboard *dashboard = page(store);
    AreaButton *row = findNamed<AreaButton>(dashboard, QStringLiteral("Edit Stand up"));
    ASSERT_TRUE(row);
    // Lists the texts of the row's labels that are visible within it. A category badge is the only
    // such label the test expects to come and go.
    auto badge = [row] {
        QStringList shown;
        for (QLabel *label : row->findChildren<QLabel *>())
            if (label->isVisibleTo(row))
                shown << label->text();
        return shown;
    };
    EXPECT_TRUE(badge().isEmpty());

    Reminder changed = store.data().reminders.last();
    changed.category = ReminderCategory::health;
    store.saveReminder(changed);
    // Saving a new category keeps the same row widget and just shows its badge.
    EXPECT_EQ(findNamed<AreaButton>(dashboard, QStringLiteral("Edit Stand up")), row);
    EXPECT_EQ(badge(), QStringList { title(ReminderCategory::health) });

    changed.category = ReminderCategory::work;
    store.saveReminder(changed);
    EXPECT_EQ(badge(), QStringList { title(ReminderCategory::work) });

    // Clearing the category hides the badge again rather than leaving the last one showing.
    changed.category.reset();
    store.saveReminder(changed);
    EXPECT_TRUE(badge().isEmpty());
}

TEST_F(RemindersPageTest, ARowsMenuIsBuiltWhenOpenedAndActsOnItsReminder)
{
    Store &store = pageStore();
    RemindersDashboard *dashboard = page(store);
    // Seven rows, no menu yet: a long list carries none until one is opened.
    EXPECT_EQ(dashboard->findChildren<MenuButton *>().size(), 7);
    EXPECT_TRUE(dashboard->findChildren<QMenu *>().isEmpty());

    auto *options = findNamed<MenuButton>(dashboard, QStringLiteral("Options for Stand up"));
    ASSERT_TRUE(options);
    QStringList entries;
    // The click opens the menu modally: pick "Edit reminder" in it as a user would.
    QTimer::singleShot(0, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // With no popup open, the timer gives up; entries stays empty and the comparison below
        // fails.
        if (!menu)
            return;
        QAction *edit = nullptr;
        for (QAction *action : menu->actions()) {
            entries << action->text();
            if (action->text() == QStringLiteral("Edit reminder"))
                edit = action;
        }
        // The action is clicked at its geometry's centre, as a user would. Otherwise the menu is
        // closed so the modal loop ends and the test cannot hang.
        if (edit)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(edit).center());
        else
            menu->close();
    });
    QTest::mouseClick(options, Qt::LeftButton);
    EXPECT_EQ(entries, (QStringList { "Preview", "Edit reminder", "Delete reminder" }));
    ASSERT_EQ(m_edited.size(), 1);
    EXPECT_EQ(m_edited.first().id, m_own.id);
    // Opening one row's menu built exactly one QMenu, and the edit left the store's count alone.
    EXPECT_EQ(dashboard->findChildren<QMenu *>().size(), 1);
    EXPECT_EQ(store.data().reminders.size(), 7);
}

// Opens a ReminderEditor on a reminder, over a freshly made ready store, with saves recorded in
// m_saved.
class ReminderEditorTest : public StoreTest
{
protected:
    std::unique_ptr<ReminderEditor> open(const Reminder &reminder)
    {
        // Every open() starts from an empty m_saved and a new store. After a second open,
        // m_saved.first() is that editor's save.
        m_saved.clear();
        m_window = &storeWith(readyDocument(0));
        auto editor = std::make_unique<ReminderEditor>(
            reminder, *m_window, *m_window, [this](const Reminder &r) { m_saved.append(r); });
        editor->show();
        return editor;
    }
    // Selects the entry with the given text the way a user pick would register. A fatal assert
    // here only ends this helper, not the test.
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which QComboBox sends only for user
        // choices, so the signal is raised by hand.
        emit box->activated(index);
    }
    Store *m_window = nullptr;
    QList<Reminder> m_saved;
};

TEST_F(ReminderEditorTest, OpenAndSaveKeepsStoredValues)
{
    Reminder r;
    r.title = QStringLiteral("Odd");
    // Zero minutes and a month day of 40 are outside what the pickers offer. Opening and saving
    // must not clamp or rewrite them.
    r.minutes = 0;
    r.monthDay = 40;
    r.soundID = QStringLiteral("Glass");
    auto editor = open(r);
    editor->save();
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved.first().minutes, 0);
    EXPECT_EQ(m_saved.first().monthDay, 40);
    // With no schedule kind stored, saving writes no kind, hour or minute of its own, and the
    // stored sound does not come back.
    EXPECT_FALSE(m_saved.first().hour || m_saved.first().minute || m_saved.first().scheduleKind);
    EXPECT_FALSE(m_saved.first().soundID);

    Reminder big;
    big.title = QStringLiteral("Late");
    big.scheduleKind = ScheduleKind::monthly;
    big.minutes = 900;
    big.monthDay = 40;
    auto second = open(big);
    // The stepper's spoken name carries its value. It shows 40 unchanged even for a monthly
    // reminder.
    EXPECT_EQ(findNamed<Stepper>(second.get(), QStringLiteral("Day of month: 40"))->value(), 40);
    second->save();
    EXPECT_EQ(m_saved.first().minutes, 900);
    EXPECT_EQ(m_saved.first().monthDay, 40);
    EXPECT_FALSE(m_saved.first().hour);
}

TEST_F(ReminderEditorTest, PickerRowsFollowTheRepeatRule)
{
    Reminder r;
    r.title = QStringLiteral("Rules");
    r.minutes = 45;
    auto editor = open(r);
    auto *repeat = findNamed<QComboBox>(editor.get(), QStringLiteral("Repeat"));
    auto *interval = findNamed<QComboBox>(editor.get(), QStringLiteral("Interval"));
    auto *time = findNamed<QWidget>(editor.get(), QStringLiteral("Time"));
    auto *monday = findNamed<DayButton>(editor.get(), QStringLiteral("Monday"));
    ASSERT_TRUE(repeat && interval && time && monday);
    auto shown = [&](QWidget *w) { return w->isVisibleTo(editor.get()); };

    EXPECT_EQ(repeat->currentText(), QStringLiteral("Repeat at an interval"));
    EXPECT_TRUE(shown(interval));
    // Four interval choices while the stored 45 minutes is current.
    EXPECT_EQ(interval->count(), 4);
    EXPECT_EQ(interval->currentText(), QStringLiteral("Every 45 minutes"));
    EXPECT_FALSE(shown(time) || shown(monday));
    EXPECT_FALSE(editor->reminder().scheduleKind); // nothing written by showing

    choose(repeat, QStringLiteral("Weekly"));
    // Weekly shows the time and the day buttons and hides the interval list. Switching to it seeds
    // the day set.
    EXPECT_TRUE(shown(time) && shown(monday));
    EXPECT_FALSE(shown(interval));
    ASSERT_TRUE(editor->reminder().weekdays);
    EXPECT_EQ(editor->reminder().weekdays->size(), 1); // today's weekday only
    EXPECT_EQ(editor->reminder().weekdays->first(), 3); // the fixture's Tuesday

    choose(repeat, QStringLiteral("Monthly"));
    EXPECT_TRUE(shown(time));
    EXPECT_FALSE(shown(monday));
    // Monthly keeps the time, drops the day buttons and adds a day-of-month stepper starting at 1.
    EXPECT_TRUE(shown(findNamed<Stepper>(editor.get(), QStringLiteral("Day of month: 1"))));

    choose(repeat, QStringLiteral("Repeat at an interval"));
    choose(interval, QStringLiteral("Every 1 hour"));
    EXPECT_EQ(editor->reminder().minutes, 60);
    // With one hour chosen, the interval list holds three entries against the four it held while
    // 45 was current. The rule becomes interval only once picked.
    EXPECT_EQ(interval->count(), 3);
    EXPECT_EQ(editor->reminder().scheduleKind, ScheduleKind::interval);
}

// A chosen day is a black letter on a white circle, the others a light letter on a faint
// circle; every letter reads on its circle at 4.5:1, as drawn, and a click changes the look.
TEST_F(ReminderEditorTest, DayLettersReadOnTheirCircles)
{
    Reminder r;
    r.title = QStringLiteral("Days");
    r.scheduleKind = ScheduleKind::clock;
    r.weekdays = QList<qint64> { 2 }; // Monday
    auto editor = open(r);
    auto *tuesday = findNamed<DayButton>(editor.get(), QStringLiteral("Tuesday"));
    ASSERT_TRUE(tuesday);
    // Samples the circle at a spot inside it, scaled by the device pixel ratio. The letter is
    // taken as the pixel in the middle half of the width that contrasts most with the circle.
    const auto look = [](DayButton *button) {
        const QImage image = button->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        // Inside the circle, clear of the letter and the rim.
        const QColor circle = image.pixelColor(QPoint(9, 22) * ratio);
        QColor letter = circle;
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
                if (Theme::contrast(image.pixelColor(x, y), circle)
                    > Theme::contrast(letter, circle))
                    letter = image.pixelColor(x, y);
        return std::pair { circle, letter };
    };
    const QColor canvas = Theme::canvas();
    // The first pass checks the unchosen look. The second clicks Tuesday (weekday 3) and checks
    // the chosen look on the same button.
    for (bool selected : { false, true }) {
        SCOPED_TRACE(selected ? "chosen" : "not chosen");
        if (selected)
            QTest::mouseClick(tuesday, Qt::LeftButton);
        ASSERT_EQ(editor->reminder().weekdays->contains(3), selected);
        const auto [circle, letter] = look(tuesday);
        // A contrast ratio of 1.02 or less means the drawn circle matches the colour DayLooks
        // gives for that state on the canvas.
        EXPECT_LE(Theme::contrast(circle, DayLooks::circle(selected, canvas)), 1.02);
        EXPECT_GE(Theme::contrast(letter, circle), 4.5);
        if (selected) {
            EXPECT_EQ(circle, QColor(Qt::white));
            // Within 1.1:1 of black, so the chosen letter is black on the white circle.
            EXPECT_LE(Theme::contrast(letter, Qt::black), 1.1);
        } else {
            // White at 0.55 deepened no further than it must: just over 4.5:1.
            EXPECT_LT(Theme::contrast(DayLooks::letter(false, canvas), circle), 4.8);
        }
    }
}

TEST_F(ReminderEditorTest, DayButtonsAndWarning)
{
    Reminder r;
    r.title = QStringLiteral("Days");
    r.scheduleKind = ScheduleKind::clock;
    auto editor = open(r);
    auto *save = editor->findChild<QAbstractButton *>(QStringLiteral("saveReminder"));
    // After a click on every named day the set ends empty, which the editor shows as disabled
    // saving plus a warning.
    for (const QString &day : EditorRules::dayNames())
        findNamed<DayButton>(editor.get(), day)->click();
    ASSERT_TRUE(editor->reminder().weekdays);
    EXPECT_TRUE(editor->reminder().weekdays->isEmpty());
    EXPECT_FALSE(save->isEnabled());
    bool warned = false;
    for (QLabel *label : editor->findChildren<QLabel *>())
        warned |= label->text() == QStringLiteral("Choose at least one day.") && label->isVisible();
    EXPECT_TRUE(warned);

    // Return does nothing while saving is disabled; Escape cancels.
    QTest::keyClick(editor.get(), Qt::Key_Return);
    EXPECT_TRUE(m_saved.isEmpty());
    EXPECT_TRUE(editor->isVisible());

    for (ShapeButton *b : editor->findChildren<ShapeButton *>())
        if (b->text() == QStringLiteral("Weekdays"))
            b->click();
    // The Weekdays preset gives 2 through 6, Monday to Friday under the numbering where 2 is
    // Monday.
    EXPECT_EQ(editor->reminder().weekdays, (QList<qint64> { 2, 3, 4, 5, 6 }));
    EXPECT_TRUE(save->isEnabled());

    // The message keeps its own Return.
    auto *message
        = findNamed<QPlainTextEdit>(editor.get(), QStringLiteral("Reminder message, optional"));
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("a"));
    // Inside the message, Return inserts a newline instead of saving: "a", Return, "b" gives
    // "a\nb".
    QTest::keyClick(message, Qt::Key_Return);
    QTest::keyClicks(message, QStringLiteral("b"));
    EXPECT_EQ(editor->reminder().message, QStringLiteral("a\nb"));
    EXPECT_TRUE(m_saved.isEmpty());

    // Return from the name field saves once and closes the editor.
    QTest::keyClick(
        findNamed<QLineEdit>(editor.get(), QStringLiteral("Reminder name")), Qt::Key_Return);
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_FALSE(editor->isVisible());

    // A new editor clears m_saved, so the emptiness check below is about Escape alone.
    auto cancelled = open(r);
    QTest::keyClick(cancelled.get(), Qt::Key_Escape);
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_TRUE(m_saved.isEmpty());
}

TEST_F(ReminderEditorTest, ReactionMenuMarksTheCurrentReactionAndAPickClearsTheSound)
{
    Reminder r;
    r.title = QStringLiteral("Lunch");
    r.reactionID = QStringLiteral("lunch");
    r.soundID = QStringLiteral("Glass");
    auto editor = open(r);
    // Named by the reaction it shows, then by what it chooses.
    auto *button = findNamed<AreaButton>(editor.get(),
        EditorRules::currentReaction(r).title + QStringLiteral(", Kelvo\u2019s reaction"));
    ASSERT_TRUE(button);
    button->click();
    auto *menu = button->findChild<QMenu *>(QStringLiteral("reactionMenu"));
    ASSERT_TRUE(menu);
    QStringList categories;
    QStringList checked;
    QAction *water = nullptr;
    // Top-level entries are category submenus. An action carrying the "checkmark" symbol marks the
    // current reaction by its id in data().
    for (QAction *sub : menu->actions()) {
        categories.append(sub->text());
        for (QAction *action : sub->menu()->actions()) {
            if (action->property("symbol").toString() == QStringLiteral("checkmark"))
                checked.append(action->data().toString());
            if (action->data().toString() == QStringLiteral("water"))
                water = action;
        }
    }
    // The menu is closed before triggering, so the pick does not depend on a popup still being
    // open.
    menu->close();
    EXPECT_EQ(categories, CharacterReaction::categories());
    EXPECT_EQ(checked, QStringList { "lunch" });
    ASSERT_TRUE(water);
    water->trigger();
    EXPECT_EQ(editor->reminder().reactionID, QStringLiteral("water"));
    EXPECT_EQ(
        editor->reminder().emotion, CharacterReaction::find(QStringLiteral("water"))->emotion);
    // Picking a reaction copies its emotion and clears the stored sound.
    EXPECT_FALSE(editor->reminder().soundID);

    // Previewing shows the reaction and leaves the copy and the history alone.
    Store &store = *m_store;
    const Reminder copy = editor->reminder();
    editor->findChild<QPushButton *>(QStringLiteral("previewReaction"))->click();
    ASSERT_TRUE(store.active());
    EXPECT_TRUE(store.previewing());
    EXPECT_EQ(store.active()->reactionID, QStringLiteral("water"));
    EXPECT_TRUE(store.data().moments.isEmpty());
    EXPECT_EQ(editor->reminder().reactionID, copy.reactionID);
    // Previewing shows the picked reaction without adding a moment, changing the editor's copy or
    // saving.
    EXPECT_TRUE(m_saved.isEmpty());
}

// The editor is shorter than its form on a small screen: the message field, clicked where
// it peeks in at the bottom, comes into view with the first key and stays in view as it
// grows line by line.
TEST_F(ReminderEditorTest, TheMessageFieldShowsWhileItIsTypedIn)
{
    FocusScroller scroller;
    Reminder r;
    r.title = QStringLiteral("Message");
    auto editor = open(r);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    auto *message
        = findNamed<QPlainTextEdit>(editor.get(), QStringLiteral("Reminder message, optional"));
    ASSERT_NE(message, nullptr);
    QScrollArea *form = nullptr;
    // Walks up from the message to the nearest QScrollArea, which is the form that scrolls.
    for (QWidget *up = message->parentWidget(); up && !form; up = up->parentWidget())
        form = qobject_cast<QScrollArea *>(up);
    ASSERT_NE(form, nullptr);
    // True only when the whole field lies inside the form's viewport, not merely a part of it.
    const auto shown = [&] {
        const QRect at(message->mapTo(form->viewport(), QPoint(0, 0)), message->size());
        return form->viewport()->rect().contains(at);
    };
    // Its top edge just inside the form's bottom.
    form->verticalScrollBar()->setValue(
        message->mapTo(form->widget(), QPoint(0, 0)).y() - form->viewport()->height() + 4);
    ASSERT_FALSE(shown());
    // The click at y = 2 lands in the strip that peeks in, so focus arrives without the form
    // having scrolled yet.
    QTest::mouseClick(message->viewport(), Qt::LeftButton, {}, QPoint(10, 2));
    ASSERT_TRUE(message->hasFocus());
    QTest::keyClicks(message, QStringLiteral("line 1"));
    EXPECT_TRUE(shown());
    for (int line = 2; line <= 5; ++line) {
        QTest::keyClick(message, Qt::Key_Return);
        QTest::keyClicks(message, QStringLiteral("line %1").arg(line));
        // Letting the layout settle after each new line lets the field grow before the in-view
        // check.
        QApplication::processEvents();
        EXPECT_TRUE(shown()) << line;
    }
}

// Typed as a user types: the field stands three lines tall (85 px at least), grows a
// line at a time to five, then scrolls; wrapped lines count, and deleting shrinks it.
TEST_F(ReminderEditorTest, MessageGrowsFromThreeToFiveLinesThenScrolls)
{
    Reminder r;
    r.title = QStringLiteral("Message");
    auto editor = open(r);
    auto *message
        = findNamed<QPlainTextEdit>(editor.get(), QStringLiteral("Reminder message, optional"));
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    message->setFocus();
    // Heights are checked in units of the font's line spacing, so the expectations hold at any
    // font size.
    const int line = message->fontMetrics().lineSpacing();
    const int empty = message->height();
    EXPECT_GE(empty, 85);
    EXPECT_GE(message->viewport()->height(), 3 * line);

    // Each step gives the lines typed so far, how many lines the field should show, and whether it
    // scrolls. For example, two lines still show three, and six are held at five with a scroll
    // bar.
    const struct {
        int lines;
        int shown;
        bool scrolls;
    } steps[] = { { 2, 3, false }, { 3, 3, false }, { 4, 4, false }, { 5, 5, false },
        { 6, 5, true }, { 9, 5, true } };
    QMap<int, int> heights; // by lines shown
    int typed = 1;
    QTest::keyClicks(message, QStringLiteral("line 1"));
    for (const auto &step : steps) {
        SCOPED_TRACE(step.lines);
        // typed carries across steps, so each step only adds the lines it is short of.
        for (; typed < step.lines; ++typed) {
            QTest::keyClick(message, Qt::Key_Return);
            QTest::keyClicks(message, QStringLiteral("line %1").arg(typed + 1));
        }
        QApplication::processEvents();
        EXPECT_GE(message->viewport()->height(), step.shown * line);
        EXPECT_EQ(message->verticalScrollBar()->maximum() > 0, step.scrolls);
        // Steps that show the same number of lines must have the same height: two and three lines
        // both stay at the empty height, and six and nine both stay at five lines.
        if (heights.contains(step.shown)) {
            EXPECT_EQ(message->height(), heights[step.shown]);
        }
        heights[step.shown] = message->height();
    }
    EXPECT_EQ(heights[3], empty);
    EXPECT_GT(heights[4], heights[3]);
    // Growing from four to five lines adds exactly one line spacing.
    EXPECT_EQ(heights[5], heights[4] + line);

    // Back to nothing, then one long line that wraps past five lines.
    QTest::keyClick(message, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(message, Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_EQ(message->height(), empty);
    // Eighty copies of "word " make one 400-character paragraph that wraps past five lines, so
    // wrapped lines count toward the height.
    QTest::keyClicks(message, QStringLiteral("word ").repeated(80));
    QApplication::processEvents();
    EXPECT_EQ(message->height(), heights[5]);
    // The text wraps beside the scroll bar, never under it.
    QScrollBar *bar = message->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QRect barBox(bar->mapTo(message, QPoint(0, 0)), bar->size());
    const QRect textBox(
        message->viewport()->mapTo(message, QPoint(0, 0)), message->viewport()->size());
    // The viewport ends left of the scroll bar and the laid-out text fits its width, so no text
    // wraps under the bar.
    EXPECT_LE(textBox.right(), barBox.left() - 1);
    EXPECT_LE(message->document()->documentLayout()->documentSize().width(), textBox.width());
    EXPECT_EQ(editor->reminder().message, QStringLiteral("word ").repeated(80));

    // A stored message opens as tall as its lines.
    r.message = QStringLiteral("one\ntwo\nthree\nfour");
    // Reopened with four stored lines, the field starts at the four-line height without any
    // typing.
    auto reopened = open(r);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reopened.get()));
    QApplication::processEvents();
    EXPECT_EQ(
        findNamed<QPlainTextEdit>(reopened.get(), QStringLiteral("Reminder message, optional"))
            ->height(),
        heights[4]);
}

// Tab goes down each group from its header, row by row (the row's text, its switch, its
// menu), before the next group's header; Shift+Tab walks the same way back. A row's switch
// takes Space and keeps the focus.
TEST_F(RemindersPageTest, TabWalksEachGroupFromItsHeaderInTheOrderShown)
{
    Store &store = pageStore();
    RemindersDashboard *dashboard = page(store);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dashboard));
    // The page must be the active window, or the key presses would not move focus.
    QApplication::setActiveWindow(dashboard);
    QStringList expected { QStringLiteral("Collapse Default reminders") };
    for (const Reminder &r : RemindersRules::defaults(store.data()))
        expected << QStringLiteral("Edit ") + r.title << QStringLiteral("Enable ") + r.title
                 << QStringLiteral("Options for ") + r.title;
    expected << QStringLiteral("Collapse My reminders") << QStringLiteral("Edit Stand up")
             << QStringLiteral("Enable Stand up") << QStringLiteral("Options for Stand up");
    // One header, six built-in rows of three stops each, another header and one own row of three:
    // 1 + 18 + 1 + 3 = 23.
    ASSERT_EQ(expected.size(), 23);

    findNamed<AreaButton>(dashboard, expected.first())->setFocus(Qt::TabFocusReason);
    QStringList forward;
    // Each name is recorded before its Tab, so the last Tab leaves the final stop without
    // recording where it lands.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        forward << QApplication::focusWidget()->accessibleName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(forward, expected);
    QStringList backward;
    // Starting one stop past the end, each Backtab moves first and is then recorded. Prepending
    // turns the backward walk into forward order for the comparison.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backward.prepend(QApplication::focusWidget()->accessibleName());
    }
    EXPECT_EQ(backward, expected);

    auto *toggle = findNamed<SwitchControl>(dashboard, QStringLiteral("Enable Stand up"));
    toggle->setFocus(Qt::TabFocusReason);
    // Space on a focused switch turns the reminder off in the store and leaves the focus on the
    // switch.
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_FALSE(store.data().reminders.last().enabled);
    EXPECT_EQ(QApplication::focusWidget(), toggle);
    EXPECT_FALSE(toggle->isChecked());
}

// Four hundred reminders in the window's scroll area: only the rows on screen are built,
// the page is as tall as all of them, its end shows when scrolled to, and Tab walks the
// rows one after the other, each brought on screen; a row the focus left far behind goes.
TEST_F(RemindersPageTest, ALongListBuildsTheRowsOnScreenAndTabWalksThemInTurn)
{
    SavedState state = SavedState::fresh(m_clock->now(), m_calendar);
    state.onboardingComplete = true;
    constexpr int kCount = 400;
    for (int i = 1; i <= kCount; ++i) {
        Reminder r;
        r.title = QStringLiteral("Item %1").arg(i);
        r.minutes = 30;
        // Fire times staggered by one second each, so the 400 reminders have distinct times.
        r.nextFire = m_clock->now() + 600 + i;
        state.reminders.append(r);
    }
    Store &store = storeWith(state);
    FocusScroller scroller;
    QScrollArea area;
    area.setWidgetResizable(true);
    // Empty callbacks, as no edit or delete is exercised. The scroll area takes ownership through
    // setWidget.
    auto *dashboard = new RemindersDashboard(store, store, {}, {});
    QObject::connect(&store, &StoreView::changed, dashboard, &RemindersDashboard::refresh);
    area.setWidget(dashboard);
    area.resize(1000, 800);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QApplication::setActiveWindow(&area);
    QApplication::processEvents(); // the page's columns settle side by side
    // Each built row carries one options button, so their count measures how many rows exist.
    const auto built = [&] { return dashboard->findChildren<MenuButton *>().size(); };
    const auto onScreen = [&](QWidget *widget) {
        const QRect box(widget->mapTo(area.viewport(), QPoint()), widget->size());
        return widget->isVisible() && area.viewport()->rect().contains(box);
    };
    EXPECT_LT(built(), 30);
    // The page reserves full height for rows it has not built: more than 400 × 80 = 32000 pixels.
    EXPECT_GT(dashboard->height(), kCount * 80);

    // Jumping to the end must build the last row and show it whole, still with under 30 rows
    // built.
    area.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    AreaButton *last = findNamed<AreaButton>(dashboard, QStringLiteral("Edit Item %1").arg(kCount));
    ASSERT_TRUE(last);
    EXPECT_TRUE(onScreen(last));
    EXPECT_LT(built(), 30);

    area.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // The walk starts at the own group's header. Forty rows of three stops make 120 Tabs.
    findNamed<AreaButton>(dashboard, QStringLiteral("Collapse My reminders"))
        ->setFocus(Qt::TabFocusReason);
    QStringList expected;
    QStringList walked;
    for (int i = 1; i <= 40; ++i)
        for (const QString &name : { QStringLiteral("Edit Item %1"),
                 QStringLiteral("Enable Item %1"), QStringLiteral("Options for Item %1") }) {
            expected << name.arg(i);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->accessibleName();
            // Every stop must be on screen as it gains focus, so Tab scrolls the list as it goes.
            ASSERT_TRUE(onScreen(QApplication::focusWidget())) << walked.last().toStdString();
        }
    EXPECT_EQ(walked, expected);
    EXPECT_LT(built(), 30);

    // A click far down takes the focus from a row scrolled away, which then goes.
    area.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    last = findNamed<AreaButton>(dashboard, QStringLiteral("Edit Item %1").arg(kCount));
    ASSERT_TRUE(last);
    // Clicking the last row takes the focus from row 40, far above. After events are processed,
    // that row's options button no longer exists.
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), last);
    QApplication::processEvents();
    EXPECT_FALSE(findNamed<MenuButton>(dashboard, QStringLiteral("Options for Item 40")));
    EXPECT_LT(built(), 30);
}

// Scrolling a long list through its rows: every row that shows carries its own reminder's
// title, schedule and switch, wherever the list stands and after a switch flipped far down.
TEST_F(RemindersPageTest, ScrolledRowsShowTheirOwnReminders)
{
    SavedState state = SavedState::fresh(m_clock->now(), m_calendar);
    state.onboardingComplete = true;
    constexpr int kCount = 300;
    for (int i = 1; i <= kCount; ++i) {
        Reminder r;
        r.title = QStringLiteral("Item %1").arg(i);
        // Intervals of 10 + i minutes give each row a distinct schedule text, e.g. item 7 reads
        // "Every 17 min".
        r.minutes = 10 + i;
        // Every third reminder starts off, so each row's switch state can be checked against its
        // number.
        r.enabled = i % 3 != 0;
        r.nextFire = m_clock->now() + 600 + i;
        state.reminders.append(r);
    }
    Store &store = storeWith(state);
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *dashboard = new RemindersDashboard(store, store, {}, {});
    QObject::connect(&store, &StoreView::changed, dashboard, &RemindersDashboard::refresh);
    area.setWidget(dashboard);
    area.resize(1000, 800);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QApplication::processEvents();

    // The rows on screen, by number, each checked against its reminder.
    const auto shownRows = [&](const QList<int> &off) {
        QList<int> shown;
        for (AreaButton *row : dashboard->findChildren<AreaButton *>()) {
            const QString name = row->accessibleName();
            if (!name.startsWith(QStringLiteral("Edit Item ")) || !row->isVisible())
                continue;
            const QRect box(row->mapTo(area.viewport(), QPoint()), row->size());
            if (!area.viewport()->rect().intersects(box))
                continue;
            // "Edit Item " is ten characters, so the rest of the name is the row number.
            const int number = name.mid(10).toInt();
            shown.append(number);
            const auto *schedule = row->findChild<SymbolLine *>();
            EXPECT_EQ(schedule ? schedule->text() : QString(),
                QStringLiteral("Every %1 min").arg(10 + number));
            const auto *toggle
                = findNamed<SwitchControl>(dashboard, QStringLiteral("Enable Item %1").arg(number));
            EXPECT_TRUE(
                toggle && toggle->isChecked() == ((number % 3 != 0) != off.contains(number)))
                << name.toStdString();
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    QScrollBar *bar = area.verticalScrollBar();
    QList<int> flipped;
    int lastSeen = 0;
    while (true) {
        const QList<int> shown = shownRows(flipped);
        // No own rows on screen is allowed only before any were seen, while the built-ins fill the
        // view.
        if (shown.isEmpty()) {
            // Only above the list, among the built-in ones.
            EXPECT_EQ(lastSeen, 0) << "at " << bar->value();
        } else {
            // Rows follow on without a gap from one page of the list to the next.
            EXPECT_LE(shown.first(), lastSeen + 1) << "at " << bar->value();
            for (qsizetype i = 1; i < shown.size(); ++i)
                EXPECT_EQ(shown[i], shown[i - 1] + 1);
            lastSeen = shown.last();
        }
        if (bar->value() == bar->maximum())
            break;
        // Once past row 150, the switch of the row above the last one seen is clicked once. The
        // loop then re-checks the same position without scrolling.
        if (flipped.isEmpty() && lastSeen > kCount / 2) {
            auto *toggle = findNamed<SwitchControl>(
                dashboard, QStringLiteral("Enable Item %1").arg(lastSeen - 1));
            ASSERT_TRUE(toggle);
            QTest::mouseClick(toggle, Qt::LeftButton);
            flipped.append(lastSeen - 1);
            QApplication::processEvents();
            continue;
        }
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QApplication::processEvents();
    }
    // Paging reached the end of the list: the last row seen is 300.
    EXPECT_EQ(lastSeen, kCount);
    ASSERT_EQ(flipped.size(), 1);
    const QString flippedTitle = QStringLiteral("Item %1").arg(flipped.first());
    for (const Reminder &r : store.data().reminders)
        if (r.title == flippedTitle) {
            // The flipped reminder started enabled exactly when its number was not divisible by
            // three. After the flip it is enabled exactly when it is.
            EXPECT_EQ(r.enabled, flipped.first() % 3 == 0);
        }
}

// Digits typed into the time go in at once, whether the field was reached by Tab, by a
// click into the part to change or by Ctrl+A: "21" gives 21:00.
TEST_F(ReminderEditorTest, TheTimeTakesDigitsTypedAfterATabOrAClick)
{
    Reminder r;
    r.title = QStringLiteral("Tea");
    // A weekly reminder at 9:00 on Monday, so the time field is shown. Cases that type only
    // minutes must keep hour 9.
    r.scheduleKind = ScheduleKind::weekly;
    r.hour = 9;
    r.minute = 0;
    r.weekdays = QList<qint64> { 2 };
    const struct {
        std::optional<TimeReach> reach; // none: Tab from the repeat rule
        QString typed;
        QTime expected;
    } cases[] = {
        { std::nullopt, QStringLiteral("21"), QTime(21, 0) },
        { std::nullopt, QStringLiteral("2130"), QTime(21, 30) },
        { TimeReach::clickHours, QStringLiteral("21"), QTime(21, 0) },
        { TimeReach::clickHours, QStringLiteral("0745"), QTime(7, 45) },
        { TimeReach::clickMinutes, QStringLiteral("45"), QTime(9, 45) },
        { TimeReach::selectAll, QStringLiteral("1830"), QTime(18, 30) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " after " + (c.reach ? reachName(*c.reach) : "Tab"));
        // Each case opens a fresh editor, so earlier typing never carries over and every case
        // starts from 9:00.
        auto editor = open(r);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        QApplication::setActiveWindow(editor.get());
        auto *repeat = findNamed<QComboBox>(editor.get(), QStringLiteral("Repeat"));
        auto *time = findNamed<QDateTimeEdit>(editor.get(), QStringLiteral("Time"));
        ASSERT_TRUE(repeat && time);
        // Without a reach, the field is entered by Tab from the repeat list, and the test first
        // checks that Tab lands on the time.
        if (!c.reach) {
            repeat->setFocus(Qt::TabFocusReason);
            QTest::keyClick(repeat, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), time);
            QTest::keyClicks(time, c.typed);
        } else {
            typeTime(time, *c.reach, c.typed);
        }
        EXPECT_EQ(time->time(), c.expected);
        // The typed time is written into the editor's reminder at once, with no save needed:
        // "2130" gives hour 21 and minute 30.
        EXPECT_EQ(editor->reminder().hour, c.expected.hour());
        EXPECT_EQ(editor->reminder().minute, c.expected.minute());
    }
}
