// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include "app/store/store.h"
#include "app/store_fixture.h"
#include "reminders/reminder_editor.h"
#include "reminders/reminders_widgets.h"
#include "ui/widgets/area_button.h"

namespace
{

// The text a screen reader, and the eye, gets: Qt drops the mnemonic mark from it.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

// Adds nothing to StoreTest; it exists so the test can use storeWith and readyDocument through
// TEST_F.
class AmpersandTextTest : public StoreTest
{
};

// "&" in catalogue titles reaches a menu and a button as written, never as a mnemonic.
TEST_F(AmpersandTextTest, ReactionTitlesAndThePreviewButtonKeepTheirAmpersand)
{
    Store &store = storeWith(readyDocument(0));
    Reminder r;
    r.title = QStringLiteral("Walk");
    r.reactionID = QStringLiteral("work-break");
    // The reminder points at the "work-break" reaction, whose catalogue title contains an
    // ampersand; the save callback does nothing because the test never saves.
    ReminderEditor editor(r, store, store, [](const Reminder &) {});
    editor.show();

    AreaButton *reactionButton = nullptr;
    QPushButton *preview = nullptr;
    // One pass over every button finds both targets. The reaction button is matched by its
    // accessible name, so the match also checks that the name keeps a single "&".
    for (auto *button : editor.findChildren<QAbstractButton *>()) {
        if (auto *area = qobject_cast<AreaButton *>(button);
            area && accessibleName(area) == QStringLiteral("Stand & walk, Kelvo\u2019s reaction"))
            reactionButton = area;
        if (button->objectName() == QStringLiteral("previewReaction"))
            preview = qobject_cast<QPushButton *>(button);
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(accessibleName(preview), QStringLiteral("Preview reaction & voice"));
    // An empty mnemonic means the button's raw text has no "&" that Qt would turn into an
    // underlined shortcut, even though its accessible name shows one.
    EXPECT_TRUE(QKeySequence::mnemonic(preview->text()).isEmpty());

    ASSERT_NE(reactionButton, nullptr);
    // Clicking the button opens the reaction menu, which is then looked up as the button's child
    // named reactionMenu.
    reactionButton->click();
    auto *menu = reactionButton->findChild<QMenu *>(QStringLiteral("reactionMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList shown;
    // Each top-level action holds a submenu. Titles are read through the submenu's accessible
    // children, which is the text a screen reader gets after mnemonic handling. An action without
    // a submenu stops the test.
    for (QAction *sub : menu->actions()) {
        QAccessibleInterface *submenu = QAccessible::queryAccessibleInterface(sub->menu());
        ASSERT_NE(submenu, nullptr);
        for (int i = 0; i < submenu->childCount(); ++i)
            shown.append(submenu->child(i)->text(QAccessible::Name));
    }
    menu->close();
    EXPECT_TRUE(shown.contains(QStringLiteral("Stand & walk"))) << shown.join(u'|').toStdString();
}
