// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

#include "support/test_store.h"
#include "today/tiles/wellbeing_shortcut.h"
#include "ui/theme/theme.h"
#include "ui/window/view_state.h"

namespace
{

// A tile whose built-in id matches a stored reminder opens that reminder for editing; one with no
// match sends the view to the Reminders page instead.
TEST(WellbeingShortcutTest, OpensItsReminderOrElseTheRemindersPage)
{
    TestStore store;
    Reminder water;
    water.builtInID = QStringLiteral("water");
    // Disabled, so the tile is expected to show "Paused" among its labels.
    water.enabled = false;
    store.edit([&](SavedState &state) { state.reminders = { water }; });
    ViewState ui;

    std::unique_ptr<QWidget> tile(wellbeingShortcut(store.view, ui, QStringLiteral("Water"),
        QStringLiteral("drop.fill"), Theme::blue(), QStringLiteral("water")));
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Edit Water reminder"));
    QStringList texts;
    for (QLabel *label : tile->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Paused"))) << texts.join(u'|').toStdString();
    // The tile is a button; clicking it sets the view state's editing reminder, which must be the
    // stored one, matched by id.
    qobject_cast<QAbstractButton *>(tile.get())->click();
    ASSERT_TRUE(ui.editing);
    EXPECT_EQ(ui.editing->id, water.id);

    // The store holds no reminder with built-in id "stretch", so this tile has nothing to edit.
    std::unique_ptr<QWidget> missing(wellbeingShortcut(store.view, ui, QStringLiteral("Stretch"),
        QStringLiteral("figure.walk"), Theme::green(), QStringLiteral("stretch")));
    qobject_cast<QAbstractButton *>(missing.get())->click();
    EXPECT_EQ(store.view.page(), Page::reminders);
}

} // namespace
