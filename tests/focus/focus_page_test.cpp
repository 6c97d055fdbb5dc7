#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "focus/focus_page.h"
#include "mainwindow/main_view.h"
#include "support/shown_main_view.h"
#include "support/test_store.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/view_state.h"

TEST(FocusPageTest, ChipsBeginPreviewAndEnd)
{
    TestStore store;
    store.view.setPage(Page::focus);
    ShownMainView window(store);
    auto *focus = qobject_cast<FocusPage *>(window.view.currentPage());
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->prompt()->text(), QStringLiteral("What deserves your attention?"));
    EXPECT_EQ(focus->time()->text(), QStringLiteral("25:00"));
    QStringList chips;
    for (ShapeButton *chip : focus->chips())
        chips << chip->text();
    EXPECT_EQ(chips, (QStringList { "15 min", "25 min", "45 min", "60 min" }));
    EXPECT_EQ(focus->chips().at(1)->look().foreground, Theme::accent());
    EXPECT_EQ(focus->beginButton()->text(), QStringLiteral("Begin focus"));
    // The page's main action wears the house's one prominent look.
    const std::unique_ptr<ShapeButton> prominent(Buttons::prominent(QString()));
    EXPECT_EQ(focus->beginButton()->look(), prominent->look());

    // A length from elsewhere tints no chip.
    window.view.ui().focusLength = 10;
    window.view.ui().publish();
    EXPECT_EQ(focus->time()->text(), QStringLiteral("10:00"));
    for (ShapeButton *chip : focus->chips())
        EXPECT_NE(chip->look().foreground, Theme::accent());

    focus->previewButton()->click();
    ASSERT_EQ(store.previewed.size(), 1);
    EXPECT_EQ(store.previewed.last().title, QStringLiteral("Focus complete"));
    EXPECT_FALSE(store.data().focusEnd);

    focus->chips().at(2)->click();
    focus->beginButton()->click();
    EXPECT_EQ(store.data().focusEnd, store.clock->now() + 45 * 60);
    EXPECT_EQ(focus->prompt()->text(), QStringLiteral("You’ve got this. Stay with it."));
    EXPECT_TRUE(focus->endButton()->isVisible());

    // Ten minutes into 25: 15:00 and 0.4.
    store.edit([&](SavedState &state) {
        state.focusMinutes = 25;
        state.focusEnd = store.now() + 15 * 60;
    });
    EXPECT_EQ(focus->time()->text(), QStringLiteral("15:00"));
    EXPECT_NEAR(focus->progressValue(), 0.4, 1e-3);
    EXPECT_LE(focus->progress()->maximumWidth(), 300);

    // A damaged length cannot push the bar below zero.
    store.edit([](SavedState &state) { state.focusMinutes = 0; });
    EXPECT_EQ(focus->progressValue(), 0.0);

    focus->endButton()->click();
    EXPECT_EQ(focus->prompt()->text(), QStringLiteral("What deserves your attention?"));
    EXPECT_EQ(focus->time()->text(), QStringLiteral("45:00"));

    // The tick that completes a session returns the page to idle.
    focus->beginButton()->click();
    store.tick(*store.data().focusEnd);
    EXPECT_EQ(focus->prompt()->text(), QStringLiteral("What deserves your attention?"));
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
    focus->beginButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focus->beginButton()->hasFocus());

    QTest::keyClick(focus->beginButton(), Qt::Key_Space);
    ASSERT_TRUE(store.data().focusEnd);
    EXPECT_TRUE(focus->endButton()->hasFocus());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(store.data().focusEnd);
    EXPECT_TRUE(focus->beginButton()->hasFocus());
    EXPECT_EQ(window.view.currentPage(), focus);
}
