// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include <gtest/gtest.h>

#include "app/store/store.h"
#include "app/store_fixture.h"
#include "mainwindow/main_view.h"
#include "model/character/character_reaction.h"
#include "support/test_page_services.h"

// The window shell's reaction preview over the real store.
class MainViewPreviewTest : public StoreTest
{
};

// Previewing a reaction on a document whose sound preference is off must show and play it while
// leaving the saved data and the file untouched.
TEST_F(MainViewPreviewTest, ShowsTheReactionWithItsSoundAndKeepsNothing)
{
    SavedState state = readyDocument(0);
    state.preferences.sound = false;
    Store &store = storeWith(state);
    const QByteArray before = fileBytes();
    // Both snapshots are taken before the view exists, so the final comparisons catch any write or
    // change made by building the view or by the preview.
    const auto document = store.data().encode();
    TestPageServices services;
    MainView view(store.pageStore(), services.services);
    const CharacterReaction *reaction = CharacterReaction::find(QStringLiteral("water"));
    ASSERT_NE(reaction, nullptr);
    // Earlier sounds are cleared so that exactly one played sound can be attributed to the
    // preview.
    m_audio->clear();

    view.preview(*reaction);

    ASSERT_TRUE(store.active());
    EXPECT_TRUE(store.previewing());
    EXPECT_EQ(store.active()->reactionID, reaction->id);
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_EQ(m_audio->played().size(), 1) << "the preview is heard even with sounds off";
    EXPECT_TRUE(store.data().moments.isEmpty());
    // Passes when the history is absent as well as when it is present but empty.
    EXPECT_FALSE(store.data().activityHistory && !store.data().activityHistory->isEmpty());
    EXPECT_EQ(store.data().encode(), document) << "nothing recorded or rescheduled";
    EXPECT_EQ(fileBytes(), before);
}
