// The kit's controls driven the way a screen reader drives them: through the interface
// Qt hands the AT-SPI bridge (QAccessible::queryAccessibleInterface works without an
// active bridge in Qt 6.4, so no update handler or setActive is needed here).
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ui/menu_button.h"
#include "ui/shape_button.h"
#include "ui/switch_control.h"

namespace
{

// Returns null when Qt gives no accessible interface for the widget or that interface offers no
// actions, so callers must check before use.
QAccessibleActionInterface *actions(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->actionInterface() : nullptr;
}

// Each case builds a fresh control and triggers one accessible action on it. The action must raise
// exactly one clicked signal and leave the checked state as listed: a switch goes from unchecked
// to checked whether it is toggled or pressed, and a plain button stays unchecked.
TEST(AccessibleControlsTest, EveryActionOfAButtonIsOneClick)
{
    struct Case {
        const char *name;
        std::function<QAbstractButton *()> make;
        QAccessible::Role role;
        QString action;
        bool checkedAfter;
    };
    // The switch is given both toggle and press, so either action name a screen reader sends has
    // the same effect.
    const Case cases[] = {
        { "switch toggled", [] { return new SwitchControl; }, QAccessible::CheckBox,
            QAccessibleActionInterface::toggleAction(), true },
        { "switch pressed", [] { return new SwitchControl; }, QAccessible::CheckBox,
            QAccessibleActionInterface::pressAction(), true },
        { "shape button pressed", [] { return new ShapeButton(QStringLiteral("Done")); },
            QAccessible::Button, QAccessibleActionInterface::pressAction(), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // make returns a raw new control; the unique_ptr owns it, so each case deletes its control
        // at the end of its iteration.
        std::unique_ptr<QAbstractButton> button(c.make());
        button->setAccessibleName(QStringLiteral("Control"));
        button->show();
        // Attached before the action, so it counts only the clicks the action causes.
        QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button.get());
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Control"));
        ASSERT_NE(iface->actionInterface(), nullptr);
        // The default (first) action is the one the case triggers or, for a switch, its toggle.
        EXPECT_EQ(iface->actionInterface()->actionNames().value(0),
            button->isCheckable() ? QAccessibleActionInterface::toggleAction()
                                  : QAccessibleActionInterface::pressAction());
        iface->actionInterface()->doAction(c.action);
        // The owners save on `clicked`: a bare toggle would flip the switch and save nothing.
        ASSERT_EQ(clicked.size(), 1);
        EXPECT_EQ(button->isChecked(), c.checkedAfter);
        EXPECT_EQ(iface->state().checked, c.checkedAfter);
        // Checkable must mirror the widget: true for the switch, false for the shape button.
        EXPECT_EQ(bool(iface->state().checkable), button->isCheckable());
    }
}

// A disabled switch leaves toggle out of its action names and ignores it if asked anyway, with no
// click and no change of state.
TEST(AccessibleControlsTest, ADisabledControlIgnoresItsActions)
{
    SwitchControl toggle;
    toggle.setEnabled(false);
    toggle.show();
    QSignalSpy clicked(&toggle, &QAbstractButton::clicked);
    ASSERT_NE(actions(&toggle), nullptr);
    EXPECT_FALSE(
        actions(&toggle)->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions(&toggle)->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_FALSE(toggle.isChecked());
}

// The menu's entries are readable through the button before it opens, as its single accessible
// child, and showMenu is the button's first action.
TEST(AccessibleControlsTest, MenuButtonShowsItsMenuWhichIsInTheTree)
{
    MenuButton button(QStringLiteral("Pause reminders"));
    button.menu()->addAction(QStringLiteral("Pause for an hour"));
    button.menu()->addAction(QStringLiteral("Pause for today"));
    button.show();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Pause reminders"));
    EXPECT_TRUE(iface->state().hasPopup);

    ASSERT_EQ(iface->childCount(), 1);
    QAccessibleInterface *menu = iface->child(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->object(), button.menu());
    EXPECT_EQ(iface->indexOfChild(menu), 0);
    QStringList entries;
    for (int i = 0; i < menu->childCount(); ++i)
        entries << menu->child(i)->text(QAccessible::Name);
    EXPECT_EQ(entries, (QStringList { "Pause for an hour", "Pause for today" }));

    ASSERT_NE(iface->actionInterface(), nullptr);
    EXPECT_EQ(iface->actionInterface()->actionNames().value(0),
        QAccessibleActionInterface::showMenuAction());
    // Returns at once (no nested event loop) with the menu open.
    iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(button.menu()->isVisible());
    // Expanded follows the menu's visibility: true while it is open, false again once it closes.
    EXPECT_TRUE(iface->state().expanded);
    button.menu()->close();
    EXPECT_FALSE(iface->state().expanded);
}

} // namespace
