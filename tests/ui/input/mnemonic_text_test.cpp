// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QKeySequence>
#include <QMenu>

#include <gtest/gtest.h>

#include "ui/input/mnemonic_text.h"
#include "ui/widgets/menu_button.h"

// A menu button titled from data shows the title as written and claims no Alt shortcut.
TEST(MnemonicText, AMenuButtonTitleKeepsItsAmpersand)
{
    struct Case {
        const char *title;
    } cases[] = { { "Stand & walk" }, { "R&D" }, { "&&" }, { "Plain" } };
    for (const Case &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        MenuButton button(QString::fromUtf8("x"));
        button.setTitle(title);
        EXPECT_TRUE(QKeySequence::mnemonic(button.text()).isEmpty()) << c.title;
        // The style draws the text with mnemonics read: "&&" is one "&".
        QString drawn = button.text();
        drawn.replace(QStringLiteral("&&"), QStringLiteral("&"));
        EXPECT_EQ(drawn, title) << c.title;
        QMenu menu;
        QAction *action = menu.addAction(Ui::literalAmpersands(title));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&menu);
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(face->childCount(), 1);
        EXPECT_EQ(face->child(0)->text(QAccessible::Name), title) << c.title;
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty()) << c.title;
    }
}
