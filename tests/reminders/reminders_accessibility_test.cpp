// SPDX-License-Identifier: GPL-3.0-or-later
// The Reminders page and the editor driven through the interfaces a screen reader uses
// (queryAccessibleInterface needs no active bridge in Qt 6.4).
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "app/store/store.h"
#include "app/store_fixture.h"
#include "reminders/reminder_editor.h"
#include "reminders/reminders_dashboard.h"
#include "reminders/reminders_widgets.h"
#include "support/find_named.h"
#include "ui/input/button_keeps_focus.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"

namespace
{

// Returns null for a null object, so callers can chain on a widget lookup that failed.
QAccessibleInterface *accessible(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Runs an action the way a screen reader would. It first checks that the widget offers the action,
// and on failure lists the actions it does offer. Its ASSERTs return only from this helper.
void act(QObject *object, const QString &action)
{
    QAccessibleInterface *iface = accessible(object);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    ASSERT_TRUE(iface->actionInterface()->actionNames().contains(action))
        << action.toStdString() << " of "
        << iface->actionInterface()->actionNames().join(QLatin1Char(',')).toStdString();
    iface->actionInterface()->doAction(action);
}

class RemindersAccessibilityTest : public StoreTest
{
protected:
    // Builds a store holding the built-ins plus one own reminder, "Stand up": every 30 minutes,
    // next due 600 past the test clock's now. Its id is kept so stored() can look it up again
    // after saves.
    Store &window()
    {
        SavedState state = readyDocument(0);
        Reminder own;
        own.title = QStringLiteral("Stand up");
        own.minutes = 30;
        own.nextFire = m_clock->now() + 600;
        state.reminders.append(own);
        m_id = own.id;
        m_window = &storeWith(state);
        return *m_window;
    }

    // Searches the store's current reminders by id on every call, so it reflects the latest save.
    const Reminder *stored() const
    {
        for (const Reminder &r : m_window->data().reminders)
            if (r.id == m_id)
                return &r;
        return nullptr;
    }

    // Creates the store on first use, so editor tests need not call window() themselves. Each save
    // made in the sheet is appended to m_saved.
    std::unique_ptr<ReminderEditor> editor(const Reminder &reminder)
    {
        if (!m_window)
            window();
        auto sheet = std::make_unique<ReminderEditor>(
            reminder, *m_window, *m_window, [this](const Reminder &r) { m_saved.append(r); });
        sheet->show();
        // Lets pending show and layout events run before the test looks at child widgets.
        QApplication::processEvents();
        return sheet;
    }

    Store *m_window = nullptr;
    QUuid m_id;
    QList<Reminder> m_saved;
};

TEST_F(RemindersAccessibilityTest, RowSwitchTogglesAndSaves)
{
    Store &store = window();
    RemindersDashboard page(store, store, {}, {});
    // Connected so that every store change redraws the page, as a save from the row switch would
    // in use.
    QObject::connect(&store, &StoreView::changed, &page, &RemindersDashboard::refresh);
    page.resize(1000, 1400);
    page.show();
    auto *toggle = findNamed<SwitchControl>(&page, QStringLiteral("Enable Stand up"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isChecked());

    // Toggling the row switch writes enabled = false to the store straight away, without an
    // editor.
    act(toggle, QAccessibleActionInterface::toggleAction());
    QApplication::processEvents();
    ASSERT_NE(stored(), nullptr);
    EXPECT_FALSE(stored()->enabled);
    // Still off after the page redrew from the store.
    page.refresh();
    EXPECT_FALSE(accessible(toggle)->state().checked);

    // Press on a switch flips it as well, turning it back on in both the store and the state a
    // screen reader sees.
    act(toggle, QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(stored()->enabled);
    EXPECT_TRUE(accessible(toggle)->state().checked);
}

TEST_F(RemindersAccessibilityTest, OptionsMenuOpensThroughShowMenu)
{
    Store &store = window();
    RemindersDashboard page(store, store, {}, {});
    page.resize(1000, 1400);
    page.show();
    auto *options = findNamed<MenuButton>(&page, QStringLiteral("Options for Stand up"));
    ASSERT_NE(options, nullptr);
    QAccessibleInterface *iface = accessible(options);
    // The options button exposes exactly one accessible child, its menu, and the menu's children
    // are the entries.
    ASSERT_EQ(iface->childCount(), 1);
    QStringList entries;
    for (int i = 0; i < iface->child(0)->childCount(); ++i)
        entries << iface->child(0)->child(i)->text(QAccessible::Name);
    EXPECT_EQ(entries, (QStringList { "Preview", "Edit reminder", "Delete reminder" }));
    act(options, QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(options->menu()->isVisible());
    options->menu()->close();
}

TEST_F(RemindersAccessibilityTest, EnabledSwitchSavesWhatItShows)
{
    Reminder r;
    r.title = QStringLiteral("Water");
    auto sheet = editor(r);
    auto *enabled = findNamed<SwitchControl>(sheet.get(), QStringLiteral("Enabled"));
    ASSERT_NE(enabled, nullptr);
    // A new reminder's Enabled switch starts on, so a single toggle turns it off.
    act(enabled, QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(accessible(enabled)->state().checked);
    // Save is found by its object name, not its accessible name.
    act(sheet->findChild<QAbstractButton *>(QStringLiteral("saveReminder")),
        QAccessibleActionInterface::pressAction());
    // A push button's press is an animated click: it lands a moment later.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_saved.isEmpty(); }, 20000));
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_FALSE(m_saved.first().enabled);
}

TEST_F(RemindersAccessibilityTest, NameSetThroughTheTextInterfacesEnablesSave)
{
    struct Case {
        const char *name;
        std::function<void(QAccessibleInterface *)> set;
    };
    const QString title = QStringLiteral("Drink water");
    // Three ways assistive software can fill a field: setting its value, inserting text, or
    // replacing the whole current text.
    const Case cases[] = {
        { "value", [&](QAccessibleInterface *i) { i->setText(QAccessible::Value, title); } },
        { "insert",
            [&](QAccessibleInterface *i) { i->editableTextInterface()->insertText(0, title); } },
        { "replace",
            [&](QAccessibleInterface *i) {
                i->editableTextInterface()->replaceText(
                    0, i->textInterface()->characterCount(), title);
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_saved.clear();
        auto sheet = editor(Reminder {});
        auto *name = findNamed<QLineEdit>(sheet.get(), QStringLiteral("Reminder name"));
        auto *save = sheet->findChild<QAbstractButton *>(QStringLiteral("saveReminder"));
        ASSERT_NE(name, nullptr);
        // Save stays disabled while the name is empty. Each case then shows that a text change
        // made through accessibility, not only typing, enables it.
        ASSERT_FALSE(save->isEnabled());
        QAccessibleInterface *iface = accessible(name);
        ASSERT_NE(iface->editableTextInterface(), nullptr);
        c.set(iface);
        EXPECT_TRUE(save->isEnabled());
        act(save, QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_saved.isEmpty(); }, 20000));
        ASSERT_EQ(m_saved.size(), 1);
        EXPECT_EQ(m_saved.first().title, title);
    }
}

TEST_F(RemindersAccessibilityTest, PickersAreNamedByTheirLabels)
{
    // A clock reminder at 9:00 shows the category and repeat pickers; a 45-minute interval
    // reminder shows the interval picker.
    Reminder clock;
    clock.title = QStringLiteral("Clock");
    clock.scheduleKind = ScheduleKind::clock;
    clock.hour = 9;
    clock.minute = 0;
    Reminder interval;
    interval.title = QStringLiteral("Interval");
    interval.minutes = 45;
    const struct {
        const Reminder &reminder;
        QString picker;
        QString label;
        QString value;
    } cases[] = {
        { clock, QStringLiteral("Reminder category"), QStringLiteral("Category"),
            QStringLiteral("Choose a category") },
        { clock, QStringLiteral("Repeat"), QStringLiteral("Repeat"),
            QStringLiteral("Daily / selected days") },
        { interval, QStringLiteral("Interval"), QStringLiteral("Interval"),
            QStringLiteral("Every 45 minutes") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picker.toStdString());
        auto sheet = editor(c.reminder);
        auto *box = findNamed<QComboBox>(sheet.get(), c.picker);
        ASSERT_NE(box, nullptr);
        QStringList labels;
        // The Label relation lists the widgets that label the box, and exactly one must match.
        for (const auto &[label, relation] : accessible(box)->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        EXPECT_EQ(labels, QStringList { c.label });
        // Read as what it chooses, then the choice.
        EXPECT_EQ(accessible(box)->text(QAccessible::Name), c.picker);
        EXPECT_EQ(accessible(box)->text(QAccessible::Value), c.value);
    }
}

TEST_F(RemindersAccessibilityTest, DaysReportSelectionAsAState)
{
    Reminder r;
    r.title = QStringLiteral("Weekly");
    r.scheduleKind = ScheduleKind::weekly;
    r.hour = 9;
    r.minute = 0;
    r.weekdays = QList<qint64> { 2 }; // Monday
    // Monday (day 2) starts selected. Selection is reported twice, as the selected and checked
    // states and as a Value text, and the Description is left empty.
    auto sheet = editor(r);
    auto *monday = findNamed<DayButton>(sheet.get(), QStringLiteral("Monday"));
    auto *tuesday = findNamed<DayButton>(sheet.get(), QStringLiteral("Tuesday"));
    ASSERT_TRUE(monday && tuesday);
    EXPECT_TRUE(accessible(monday)->state().selected);
    EXPECT_TRUE(accessible(monday)->state().checked);
    EXPECT_FALSE(accessible(tuesday)->state().selected);
    EXPECT_TRUE(accessible(monday)->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(accessible(monday)->text(QAccessible::Value), QStringLiteral("Selected"));
    EXPECT_EQ(accessible(tuesday)->text(QAccessible::Value), QStringLiteral("Not selected"));

    // Pressing Tuesday adds day 3 to the reminder. Pressing Monday removes 2 and clears its
    // checked state.
    act(tuesday, QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(accessible(tuesday)->state().selected);
    EXPECT_EQ(accessible(tuesday)->text(QAccessible::Value), QStringLiteral("Selected"));
    EXPECT_TRUE(sheet->reminder().selectedDays().contains(3));
    act(monday, QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(accessible(monday)->state().checked);
    EXPECT_EQ(accessible(monday)->text(QAccessible::Value), QStringLiteral("Not selected"));
}

// The − and + buttons say what they change, and pressing one changes it.
TEST_F(RemindersAccessibilityTest, StepperButtonsAreNamedAfterWhatTheyChange)
{
    Reminder interval;
    interval.title = QStringLiteral("Interval");
    interval.minutes = 45;
    Reminder monthly;
    monthly.title = QStringLiteral("Rent");
    monthly.scheduleKind = ScheduleKind::monthly;
    monthly.monthDay = 3;
    const struct {
        const Reminder &reminder;
        QString button;
        std::function<qint64(const Reminder &)> field;
        qint64 after;
    } cases[] = {
        { interval, QStringLiteral("Increase interval"),
            [](const Reminder &r) { return r.minutes; }, 46 },
        { interval, QStringLiteral("Decrease interval"),
            [](const Reminder &r) { return r.minutes; }, 44 },
        { monthly, QStringLiteral("Increase day of month"),
            [](const Reminder &r) { return r.monthDay.value_or(0); }, 4 },
        { monthly, QStringLiteral("Decrease day of month"),
            [](const Reminder &r) { return r.monthDay.value_or(0); }, 2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        auto sheet = editor(c.reminder);
        sheet->show();
        QAbstractButton *button = nullptr;
        // Only buttons visible within the sheet count, so an identically named button belonging to
        // a hidden control can't be chosen.
        for (auto *candidate : sheet->findChildren<QAbstractButton *>())
            if (candidate->isVisibleTo(sheet.get())
                && accessible(candidate)->text(QAccessible::Name) == c.button)
                button = candidate;
        ASSERT_NE(button, nullptr);
        act(button, QAccessibleActionInterface::pressAction());
        // Each press moves the value by one step: 45 minutes goes to 46 or 44, and month day 3
        // goes to 4 or 2.
        EXPECT_EQ(c.field(sheet->reminder()), c.after);
    }
}

// A stepper pressed with Space stops at its limit: the button there disables itself and
// the stepper keeps the focus, so more presses change nothing; Tab then reaches the other
// button, which steps back.
TEST_F(RemindersAccessibilityTest, SpaceStepsToEitherLimitAndStopsThere)
{
    // The application-wide rule the stepper relies on, as AppDelegate installs it.
    const ButtonKeepsFocus keeps;
    // Only the edges tested below are worked out here. Interval minutes stop at 1 and 720, and
    // month days at 1 and 31. Each start value sits within two steps of its edge, so six presses
    // must overshoot.
    Reminder interval;
    interval.title = QStringLiteral("Interval");
    Reminder monthly;
    monthly.title = QStringLiteral("Rent");
    monthly.scheduleKind = ScheduleKind::monthly;
    const auto minutes = [](const Reminder &r) { return r.minutes; };
    const auto day = [](const Reminder &r) { return qint64(r.monthDay.value_or(0)); };
    const struct {
        Reminder reminder;
        QString button;
        std::function<qint64(const Reminder &)> field;
        qint64 limit;
        qint64 back;
    } cases[] = {
        { [&] {
             Reminder r = interval;
             r.minutes = 3;
             return r;
         }(),
            QStringLiteral("Decrease interval"), minutes, 1, 2 },
        { [&] {
             Reminder r = interval;
             r.minutes = 718;
             return r;
         }(),
            QStringLiteral("Increase interval"), minutes, 720, 719 },
        { [&] {
             Reminder r = monthly;
             r.monthDay = 2;
             return r;
         }(),
            QStringLiteral("Decrease day of month"), day, 1, 2 },
        { [&] {
             Reminder r = monthly;
             r.monthDay = 30;
             return r;
         }(),
            QStringLiteral("Increase day of month"), day, 31, 30 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        auto sheet = editor(c.reminder);
        // Key clicks reach focus only in the active window.
        QApplication::setActiveWindow(sheet.get());
        QAbstractButton *button = nullptr;
        for (auto *candidate : sheet->findChildren<QAbstractButton *>())
            if (candidate->isVisibleTo(sheet.get())
                && accessible(candidate)->text(QAccessible::Name) == c.button)
                button = candidate;
        ASSERT_NE(button, nullptr);
        auto *stepper = qobject_cast<Stepper *>(button->parentWidget());
        ASSERT_NE(stepper, nullptr);
        // Tabs up to 80 times from the current focus (or the sheet, if nothing has focus) until
        // the target button holds focus.
        for (int i = 0; i < 80 && !button->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet.get(),
                Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Traced for the first case: 3 → 2 → 1, and then the button disables itself, so the
        // remaining four presses change nothing.
        EXPECT_EQ(c.field(sheet->reminder()), c.limit);
        EXPECT_FALSE(button->isEnabled());
        // Once the button is disabled, focus sits on the stepper itself rather than jumping
        // elsewhere in the sheet.
        EXPECT_EQ(QApplication::focusWidget(), stepper);

        // Tab from the stepper lands on a button inside it. One Space then steps away from the
        // limit: 1 → 2, 720 → 719, 1 → 2, 31 → 30.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(stepper->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(c.field(sheet->reminder()), c.back);
    }
}

TEST_F(RemindersAccessibilityTest, CloseButtonIsReachableByTab)
{
    auto sheet = editor(Reminder {});
    QApplication::setActiveWindow(sheet.get());
    auto *close = findNamed<QAbstractButton>(sheet.get(), QStringLiteral("Close reminder editor"));
    ASSERT_NE(close, nullptr);
    bool reached = false;
    // Tabs up to 60 times, stopping as soon as the close button holds focus.
    for (int i = 0; i < 60 && !reached; ++i) {
        QTest::keyClick(
            QApplication::focusWidget() ? QApplication::focusWidget() : sheet.get(), Qt::Key_Tab);
        reached = close->hasFocus();
    }
    EXPECT_TRUE(reached);
    // Closing hides the sheet and saves nothing.
    act(close, QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(m_saved.isEmpty());
}

} // namespace

namespace
{

TEST(ElidedLineTest, CutsOnlyWhatDoesNotFit)
{
    // The tooltip always carries the full title. At its size hint the whole text shows, and at
    // half that width it ends with an ellipsis (U+2026).
    const QString title = QStringLiteral("Drink water");
    ElidedLine label;
    label.setFont(QFont(QStringLiteral("Comfortaa"), 16, QFont::Bold));
    label.setText(title);
    EXPECT_EQ(label.toolTip(), title);
    label.resize(label.sizeHint());
    EXPECT_EQ(label.shownText(), title);
    label.resize(label.sizeHint().width() / 2, label.height());
    EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026)));
    // A zero minimum width lets layouts shrink the line below its text width, which is what makes
    // eliding happen.
    EXPECT_EQ(label.minimumSizeHint().width(), 0);
}

} // namespace

namespace
{

TEST_F(RemindersAccessibilityTest, FilterTabsReportSelectionAsAState)
{
    Store &store = window();
    RemindersDashboard page(store, store, {}, {});
    page.resize(1000, 1400);
    page.show();
    // Tabs are matched by text prefix because "My reminders (" is followed by a count.
    auto tab = [&](const QString &prefix) -> ShapeButton * {
        for (ShapeButton *button : page.findChildren<ShapeButton *>())
            if (button->text().startsWith(prefix))
                return button;
        return nullptr;
    };
    ShapeButton *all = tab(QStringLiteral("All reminders"));
    ShapeButton *mine = tab(QStringLiteral("My reminders ("));
    ASSERT_TRUE(all && mine);
    EXPECT_TRUE(accessible(all)->state().selected);
    EXPECT_FALSE(accessible(mine)->state().selected);
    // Pressing one filter tab moves the selected state away from the other.
    act(mine, QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(accessible(all)->state().selected);
    EXPECT_TRUE(accessible(mine)->state().selected);
    EXPECT_TRUE(accessible(mine)->text(QAccessible::Description).isEmpty());
}

// Tab goes down the rows before it reaches the right-hand column, also after the rows
// were built again.
TEST_F(RemindersAccessibilityTest, TabFollowsTheScreenRowsBeforeTheRightColumn)
{
    Store &store = window();
    RemindersDashboard page(store, store, {}, {});
    QObject::connect(&store, &StoreView::changed, &page, &RemindersDashboard::refresh);
    page.resize(1000, 1400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QApplication::setActiveWindow(&page);
    ShapeButton *mine = nullptr;
    ShapeButton *viewAll = nullptr;
    for (ShapeButton *button : page.findChildren<ShapeButton *>()) {
        if (button->text().startsWith(QStringLiteral("My reminders (")))
            mine = button;
        if (button->text().startsWith(QStringLiteral("View all")))
            viewAll = button;
    }
    ASSERT_TRUE(mine && viewAll);

    // Starts at the "My reminders" tab and records each focused widget until one repeats or 80
    // have been seen, giving one loop of the tab order.
    const auto tabOrder = [&] {
        mine->setFocus(Qt::TabFocusReason);
        QList<QWidget *> order;
        while (order.size() < 80 && !order.contains(QApplication::focusWidget())) {
            order << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return order;
    };
    for (const bool rebuilt : { false, true }) {
        SCOPED_TRACE(rebuilt ? "rows built again" : "first rows");
        if (rebuilt) {
            // A new reminder rebuilds the rows.
            Reminder other;
            other.title = QStringLiteral("Drink water");
            other.minutes = 20;
            other.nextFire = m_clock->now() + 900;
            // Saving a second reminder changes the store, and the connected refresh rebuilds the
            // rows before the order is measured again.
            store.saveReminder(other);
            QApplication::processEvents();
        }
        const QList<QWidget *> order = tabOrder();
        const qsizetype rowSwitch
            = order.indexOf(findNamed<SwitchControl>(&page, QStringLiteral("Enable Stand up")));
        const qsizetype options
            = order.indexOf(findNamed<MenuButton>(&page, QStringLiteral("Options for Stand up")));
        const qsizetype column = order.indexOf(viewAll);
        ASSERT_GE(rowSwitch, 0);
        ASSERT_GE(options, 0);
        ASSERT_GE(column, 0);
        // The row's switch and options button must both come before the right-hand column's "View
        // all" button in the tab order.
        EXPECT_LT(rowSwitch, column);
        EXPECT_LT(options, column);
    }
}

} // namespace
