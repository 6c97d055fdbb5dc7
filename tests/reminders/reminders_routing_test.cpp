// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

#include "app/store/store.h"
#include "app/store_fixture.h"
#include "mainwindow/main_view.h"
#include "reminders/editor_rules.h"
#include "reminders/reminders_dashboard.h"
#include "support/find_named.h"
#include "support/test_page_services.h"
#include "ui/widgets/menu_button.h"
#include "ui/window/view_state.h"

// The window shell over the real store: the Reminders page and its editor sheet.
class RemindersRoutingTest : public StoreTest
{
protected:
    Store &completedStore()
    {
        SavedState state = SavedState::fresh(m_clock->now(), m_calendar);
        state.onboardingComplete = true;
        return storeWith(state);
    }

    // The window shell on the Reminders page.
    std::unique_ptr<MainView> remindersWindow(Store &store)
    {
        auto view = std::make_unique<MainView>(store.pageStore(), m_services.services);
        view->resize(1280, 860);
        view->show();
        store.setPage(Page::reminders);
        QApplication::processEvents();
        return view;
    }

    TestPageServices m_services;
};

namespace
{

// Picks an entry of a reminder row's options menu, found by the names a reader gives them.
void triggerRowEntry(MainView &view, const Reminder &reminder, const QString &entry)
{
    auto *options = findNamed<MenuButton>(view, QStringLiteral("Options for ") + reminder.title);
    ASSERT_NE(options, nullptr);
    bool found = false;
    for (QAction *action : options->menu()->actions())
        if (action->text() == entry) {
            action->trigger();
            found = true;
        }
    ASSERT_TRUE(found) << entry.toStdString();
    QApplication::processEvents();
}

} // namespace

TEST_F(RemindersRoutingTest, TheSidebarPageIsTheRemindersDashboardAndEditingOpensTheSheet)
{
    Store &store = completedStore();
    const auto window = remindersWindow(store);
    MainView &view = *window;
    ASSERT_NE(qobject_cast<RemindersDashboard *>(view.currentPage()), nullptr);

    const Reminder first = store.data().reminders.first();
    const auto before = store.data().encode();
    // The row's title is the button that opens the editor.
    auto *title = findNamed<QAbstractButton>(view, QStringLiteral("Edit ") + first.title);
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(title, Qt::LeftButton);
    QApplication::processEvents();
    auto *sheet = findNamed<QDialog>(view, EditorRules::headerTitle(first), Among::shown);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());

    // Closing the sheet ends the editing state, and nothing was changed by opening it.
    sheet->reject();
    QApplication::processEvents();
    EXPECT_FALSE(findNamed<QDialog>(view, EditorRules::headerTitle(first), Among::shown));
    EXPECT_FALSE(view.ui().editing.has_value());
    EXPECT_EQ(store.data().encode(), before);

    triggerRowEntry(view, first, QStringLiteral("Delete reminder"));
    auto *box = findNamed<QMessageBox>(view, QStringLiteral("Delete this reminder?"), Among::shown);
    ASSERT_NE(box, nullptr);
    QAbstractButton *remove = nullptr;
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("Delete"))
            remove = button;
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(
        findNamed<QMessageBox>(view, QStringLiteral("Delete this reminder?"), Among::shown));
    EXPECT_FALSE(view.ui().deleting.has_value());
    // Gone from the store and from the saved document.
    for (const Reminder &reminder : store.data().reminders)
        EXPECT_NE(reminder.id, first.id);
    const std::optional<SavedState> saved = onDisk();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->reminders.size(), store.data().reminders.size());
    for (const Reminder &reminder : saved->reminders)
        EXPECT_NE(reminder.id, first.id);
}

namespace
{

// A style that puts icons on a box's standard buttons, as some desktops' styles do.
class IconButtonsStyle : public QProxyStyle
{
public:
    IconButtonsStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The application's style for one test; the one before comes back after it.
class StyleForTest
{
public:
    explicit StyleForTest(QStyle *style)
        : m_previous(QApplication::style())
    {
        m_previous->setParent(nullptr); // setStyle deletes a style the application owns
        QApplication::setStyle(style);
    }
    ~StyleForTest() { QApplication::setStyle(m_previous); }

private:
    QStyle *m_previous;
};

} // namespace

// "Delete reminder" in a row's menu asks before deleting, with no icon on Cancel even
// where the style decorates a box's buttons; Cancel keeps it.
TEST_F(RemindersRoutingTest, TheDeleteQuestionAsksAndCancelKeepsIt)
{
    StyleForTest style(new IconButtonsStyle);
    Store &store = completedStore();
    const auto window = remindersWindow(store);
    MainView &view = *window;

    const Reminder first = store.data().reminders.first();
    triggerRowEntry(view, first, QStringLiteral("Delete reminder"));
    auto *box = findNamed<QMessageBox>(view, QStringLiteral("Delete this reminder?"), Among::shown);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Delete this reminder?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("You can create a new reminder at any time."));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    QAbstractButton *cancel = box->button(QMessageBox::Cancel);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->icon().isNull());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(
        findNamed<QMessageBox>(view, QStringLiteral("Delete this reminder?"), Among::shown));
    EXPECT_EQ(store.data().reminders.first().id, first.id);
}
