// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's controls driven the way a screen reader drives them: through the interface
// Qt hands the AT-SPI bridge (QAccessible::queryAccessibleInterface works without an
// active bridge in Qt 6.4, so no update handler or setActive is needed here).
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ui/input/accessible_controls.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"

namespace
{

QAccessibleActionInterface *actions(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->actionInterface() : nullptr;
}

TEST(AccessibleControlsTest, EveryActionOfAButtonIsOneClick)
{
    struct Case {
        const char *name;
        std::function<QAbstractButton *()> make;
        QAccessible::Role role;
        QString action;
        bool checkedAfter;
    };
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
        std::unique_ptr<QAbstractButton> button(c.make());
        button->setAccessibleName(QStringLiteral("Control"));
        button->show();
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
        EXPECT_EQ(bool(iface->state().checkable), button->isCheckable());
    }
}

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
    EXPECT_TRUE(iface->state().expanded);
    button.menu()->close();
    EXPECT_FALSE(iface->state().expanded);
}

// A screen reader names a picker by what it chooses and reads the choice as its value,
// whether the label is its buddy or its accessible name.
TEST(AccessibleControlsTest, APickerIsNamedByItsLabelAndReadsItsChoiceAsTheValue)
{
    AccessibleControls::install();
    struct Case {
        const char *name;
        bool buddy;
        bool editable;
    };
    const Case cases[] = {
        { "buddy label", true, false },
        { "accessible name", false, false },
        { "editable", true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *label = new QLabel(QStringLiteral("Notification &sound"));
        auto *box = new QComboBox;
        box->setEditable(c.editable);
        box->addItems({ QStringLiteral("Glass"), QStringLiteral("Hero") });
        if (c.buddy)
            label->setBuddy(box);
        else
            box->setAccessibleName(QStringLiteral("Notification sound"));
        row->addWidget(label);
        row->addWidget(box);
        window.show();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::ComboBox);
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Notification sound"));
        EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("Glass"));

        // A choice made from the keyboard is the new value; the name stays.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(box->currentText(), QStringLiteral("Hero"));
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Notification sound"));
        EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("Hero"));

        // The popup list is its child, and its actions open and close it.
        ASSERT_GE(iface->childCount(), 1);
        EXPECT_EQ(iface->child(0)->object(), box->view());
        EXPECT_EQ(iface->indexOfChild(iface->child(0)), 0);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        EXPECT_TRUE(box->view()->isVisible());
        EXPECT_TRUE(iface->state().expanded);
        iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        EXPECT_FALSE(box->view()->isVisible());
    }
}

} // namespace
