#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

#include "app/store.h"
#include "app/store_fixture.h"
#include "mainwindow/main_view.h"
#include "reminders/reminders_dashboard.h"
#include "support/test_page_services.h"
#include "ui/view_state.h"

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
};

TEST_F(RemindersRoutingTest, TheSidebarPageIsTheRemindersDashboardAndEditingOpensTheSheet)
{
    Store &store = completedStore();
    TestPageServices services;
    MainView view(store.pageStore(), services.services);
    view.resize(1280, 860);
    view.show();

    store.setPage(Page::reminders);
    QApplication::processEvents();
    auto *page = qobject_cast<RemindersDashboard *>(view.currentPage());
    ASSERT_NE(page, nullptr);

    const Reminder first = store.data().reminders.first();
    const auto before = store.data().encode();
    page->edit(first);
    QApplication::processEvents();
    auto *sheet = qobject_cast<QDialog *>(view.reminderEditor());
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());

    // Closing the sheet ends the editing state, and nothing was changed by opening it.
    sheet->reject();
    QApplication::processEvents();
    EXPECT_EQ(view.reminderEditor(), nullptr);
    EXPECT_FALSE(view.ui().editing.has_value());
    EXPECT_EQ(store.data().encode(), before);

    page->requestDelete(first);
    QApplication::processEvents();
    auto *box = qobject_cast<QMessageBox *>(view.deleteConfirmation());
    ASSERT_NE(box, nullptr);
    QAbstractButton *remove = nullptr;
    for (QAbstractButton *button : box->buttons())
        if (button->text() == QStringLiteral("Delete"))
            remove = button;
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(view.deleteConfirmation(), nullptr);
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
