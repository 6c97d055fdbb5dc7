// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "focus/focus_page.h"
#include "mainwindow/main_view.h"
#include "support/find_named.h"
#include "support/shown_main_view.h"
#include "support/test_store.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/view_state.h"

namespace
{

// The page's controls, by the names a screen reader reads.
ShapeButton *button(const QWidget *page, const char *name)
{
    auto *found = findNamed<ShapeButton>(page, QString::fromUtf8(name));
    EXPECT_TRUE(found) << name;
    return found;
}
ShapeButton *beginButton(const QWidget *page)
{
    return button(page, "Begin focus");
}
ShapeButton *endButton(const QWidget *page)
{
    return button(page, "End session");
}
QProgressBar *progress(const QWidget *page)
{
    return findNamed<QProgressBar>(page, QStringLiteral("Focus progress"));
}
// The bar's value as a fraction (0…1), as a screen reader reads it.
double progressValue(const QWidget *page)
{
    const QProgressBar *bar = progress(page);
    return double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum());
}
// What the page says, a line a person reads.
bool says(const QWidget *page, const QString &text)
{
    return findNamed<QLabel>(page, text, Among::shown) != nullptr;
}

} // namespace

TEST(FocusPageTest, ChipsBeginPreviewAndEnd)
{
    TestStore store;
    store.view.setPage(Page::focus);
    ShownMainView window(store);
    auto *focus = qobject_cast<FocusPage *>(window.view.currentPage());
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(says(focus, QStringLiteral("What deserves your attention?")));
    EXPECT_TRUE(says(focus, QStringLiteral("25:00")));
    const QStringList lengths { "15 min", "25 min", "45 min", "60 min" };
    QList<ShapeButton *> chips;
    for (const QString &length : lengths) {
        chips << findNamed<ShapeButton>(focus, length);
        ASSERT_TRUE(chips.last()) << length.toStdString();
    }
    EXPECT_EQ(chips.at(1)->look().foreground, Theme::accent());
    EXPECT_EQ(beginButton(focus)->text(), QStringLiteral("Begin focus"));
    // The page's main action wears the house's one prominent look.
    const std::unique_ptr<ShapeButton> prominent(Buttons::prominent(QString()));
    EXPECT_EQ(beginButton(focus)->look(), prominent->look());

    // A length from elsewhere tints no chip.
    window.view.ui().focusLength = 10;
    window.view.ui().publish();
    EXPECT_TRUE(says(focus, QStringLiteral("10:00")));
    for (ShapeButton *chip : std::as_const(chips))
        EXPECT_NE(chip->look().foreground, Theme::accent());

    button(focus, "Preview finish")->click();
    ASSERT_EQ(store.previewed.size(), 1);
    EXPECT_EQ(store.previewed.last().title, QStringLiteral("Focus complete"));
    EXPECT_FALSE(store.data().focusEnd);

    chips.at(2)->click();
    beginButton(focus)->click();
    EXPECT_EQ(store.data().focusEnd, store.clock->now() + 45 * 60);
    EXPECT_TRUE(says(focus, QStringLiteral("You’ve got this. Stay with it.")));
    EXPECT_TRUE(endButton(focus)->isVisible());

    // Ten minutes into 25: 15:00 and 0.4.
    store.edit([&](SavedState &state) {
        state.focusMinutes = 25;
        state.focusEnd = store.now() + 15 * 60;
    });
    EXPECT_TRUE(says(focus, QStringLiteral("15:00")));
    EXPECT_NEAR(progressValue(focus), 0.4, 1e-3);
    // As wide as it may be, centred; a bar held at its natural width was 91 px.
    EXPECT_EQ(progress(focus)->width(), 300);
    const QRect bar(progress(focus)->mapTo(focus, QPoint()), progress(focus)->size());
    EXPECT_NEAR(
        bar.center().x(), endButton(focus)->mapTo(focus, endButton(focus)->rect().center()).x(), 1);

    // A damaged length cannot push the bar below zero.
    store.edit([](SavedState &state) { state.focusMinutes = 0; });
    EXPECT_EQ(progressValue(focus), 0.0);

    endButton(focus)->click();
    EXPECT_TRUE(says(focus, QStringLiteral("What deserves your attention?")));
    EXPECT_TRUE(says(focus, QStringLiteral("45:00")));

    // The tick that completes a session returns the page to idle.
    beginButton(focus)->click();
    store.tick(*store.data().focusEnd);
    EXPECT_TRUE(says(focus, QStringLiteral("What deserves your attention?")));
}

// The key that begins a session leaves the keyboard on "End session", and the one that
// ends it on "Begin focus": the button pressed is hidden, and the focus must not wander
// off to the sidebar, where the next key would leave the page.
TEST(FocusPageTest, TheKeyboardFollowsBeginAndEnd)
{
    TestStore store;
    store.view.setPage(Page::focus);
    ShownMainView window(store);
    window.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.view));
    auto *focus = qobject_cast<FocusPage *>(window.view.currentPage());
    ASSERT_NE(focus, nullptr);
    beginButton(focus)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(beginButton(focus)->hasFocus());

    QTest::keyClick(beginButton(focus), Qt::Key_Space);
    ASSERT_TRUE(store.data().focusEnd);
    EXPECT_TRUE(endButton(focus)->hasFocus());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(store.data().focusEnd);
    EXPECT_TRUE(beginButton(focus)->hasFocus());
    EXPECT_EQ(window.view.currentPage(), focus);
}
