// SPDX-License-Identifier: GPL-3.0-or-later
// The Today focus card keeps the keyboard where the user is: "Start focus" hands it to
// "View your session →", and the session's end hands it back, instead of Qt moving it on
// to the next card.
#include <QApplication>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "mainwindow/main_view.h"
#include "support/test_store.h"
#include "today/today_page.h"
#include "ui/input/focus_scroller.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/shape_button.h"

namespace
{

ShapeButton *button(QWidget *page, const QString &text)
{
    for (ShapeButton *each : page->findChildren<ShapeButton *>())
        if (each->text() == text)
            return each;
    return nullptr;
}

TEST(TodayFocusCardTest, TheKeyboardFollowsStartAndTheSessionsEnd)
{
    TestStore store;
    MainView view(store, store.services);
    view.resize(1280, 860);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    auto *today = qobject_cast<TodayPage *>(view.currentPage());
    ASSERT_NE(today, nullptr);
    ShapeButton *start = button(today, QStringLiteral("Start focus"));
    ShapeButton *session = button(today, QStringLiteral("View your session →"));
    ASSERT_TRUE(start && session);
    // The card's main action wears the one prominent look.
    const std::unique_ptr<ShapeButton> prominent(Buttons::prominent(QString()));
    EXPECT_EQ(start->look(), prominent->look());
    start->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(start->hasFocus());

    QTest::keyClick(start, Qt::Key_Space);
    ASSERT_TRUE(store.data().focusEnd);
    EXPECT_TRUE(session->hasFocus());

    // The session ends on a tick while the keyboard waits on its link.
    store.tick(*store.data().focusEnd);
    EXPECT_TRUE(start->hasFocus());
}

// On a short window the custom length's slider opens below the fold: choosing "Custom"
// scrolls it into view.
TEST(TodayFocusCardTest, CustomShowsItsSlider)
{
    TestStore store;
    MainView view(store, store.services);
    view.resize(1366, 640);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto *today = qobject_cast<TodayPage *>(view.currentPage());
    ASSERT_NE(today, nullptr);
    QScrollArea *scroll = nullptr;
    for (QScrollArea *each : view.findChildren<QScrollArea *>())
        if (each->widget() && each->widget()->isAncestorOf(today))
            scroll = each;
    ASSERT_NE(scroll, nullptr);
    ShapeButton *custom = button(today, QStringLiteral("Custom"));
    ASSERT_NE(custom, nullptr);
    FocusScroller::reveal(custom);
    QApplication::processEvents();
    const auto shown = [&](QWidget *widget) {
        const QRect place(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
        return scroll->viewport()->rect().contains(place);
    };
    ASSERT_TRUE(shown(custom));

    QTest::mouseClick(custom, Qt::LeftButton);
    auto *slider = today->findChild<QSlider *>();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(slider); }, 20000));
}

} // namespace
