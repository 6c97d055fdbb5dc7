// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "support/find_named.h"
#include "ui/widgets/dot_button.h"
#include "ui/widgets/dot_choice.h"

// The dots are one control: Tab stops once, on the chosen dot, the arrows choose the one
// beside it (never past the ends), and each reads as a choice.
TEST(DotChoice, OneTabStopMovedWithTheArrows)
{
    // The window puts a line edit on each side of the choice, so Tab and Backtab have a widget to
    // leave to and come back from.
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *before = new QLineEdit;
    auto *choice = new DotChoice(QStringLiteral("Inspiration"), 3);
    auto *after = new QLineEdit;
    column->addWidget(before);
    column->addWidget(choice);
    column->addWidget(after);
    window.show();
    // Key clicks and focus checks below depend on the window being active, so the test waits for
    // that before it clicks anything.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The spy is made before the click, so the click's own emission is counted along with the
    // arrow moves.
    QSignalSpy chosen(choice, &DotChoice::chosen);

    auto *second = findNamed<DotButton>(&window, QStringLiteral("Inspiration 2"));
    ASSERT_TRUE(second);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(choice->current(), 1);
    EXPECT_TRUE(second->isChecked());

    // Focus starts on the widget before the choice with a Tab reason, so the next Tab should land
    // on the chosen dot at index 1, not on the first dot.
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), second);

    // Each step presses a key on whichever widget has focus and checks both the index and that
    // focus moved with it: from 1, Right gives 2, Right again stays at 2 at the end, Left gives 1,
    // Up gives 0 and Down gives 1.
    const struct {
        Qt::Key key;
        int expected;
    } steps[] = { { Qt::Key_Right, 2 }, { Qt::Key_Right, 2 }, { Qt::Key_Left, 1 },
        { Qt::Key_Up, 0 }, { Qt::Key_Down, 1 } };
    for (const auto &step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(choice->current(), step.expected);
        EXPECT_EQ(QApplication::focusWidget(), choice->dots().at(step.expected));
    }
    EXPECT_EQ(chosen.size(), 5); // the click and the four arrows that moved

    // After the last Down the choice is back at index 1, so second is the checked dot again when
    // the accessible state is read.
    QAccessibleInterface *dot = QAccessible::queryAccessibleInterface(second);
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->role(), QAccessible::RadioButton);
    EXPECT_TRUE(dot->state().checked);
    EXPECT_EQ(dot->text(QAccessible::Name), QStringLiteral("Inspiration 2"));
}
