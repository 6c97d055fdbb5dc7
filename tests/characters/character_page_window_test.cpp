// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/store/store.h"
#include "app/store_fixture.h"
#include "characters/character_dashboard.h"
#include "characters/core/character_library.h"
#include "characters/reaction_card.h"
#include "mainwindow/main_view.h"
#include "page_reading.h"
#include "platform/linux/qt_image_decoder.h"
#include "platform/user_defaults.h"
#include "reminders/reminder_editor.h"
#include "support/find_named.h"
#include "support/test_page_services.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/view_state.h"

// The Character page in the main window over the real store, as a user reaches it.
class CharacterPageWindowTest : public StoreTest
{
protected:
    // The main window over `store`, with the fixture's character library.
    MainView &windowOn(Store &store)
    {
        // The library goes into the services before MainView is built from them, and the store is
        // kept so openPage can switch pages.
        m_window = &store;
        m_services.services.characters = &m_library;
        m_view = std::make_unique<MainView>(store.pageStore(), m_services.services);
        return *m_view;
    }

    // Returns null if the window is never exposed; otherwise it switches the store to the
    // character page and returns that page.
    CharacterDashboard *openPage(MainView &view)
    {
        view.resize(1280, 860);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return nullptr;
        m_window->setPage(Page::character);
        return qobject_cast<CharacterDashboard *>(view.currentPage());
    }

    static ReactionCard *card(CharacterDashboard &page, const QString &id)
    {
        return reactionCard(&page, id);
    }

    QtImageDecoder m_decoder;
    QTemporaryDir m_libraryDir;
    UserDefaults m_defaults { m_libraryDir.filePath("defaults.ini") };
    // Members initialise in declaration order, so the decoder, directory and defaults exist before
    // the library that uses them.
    CharacterLibrary m_library { CharacterLibrary::Setup {
                                     std::nullopt, m_libraryDir.filePath("data"), &m_decoder },
        m_defaults };
    Store *m_window = nullptr;
    TestPageServices m_services;
    // Declared last, so the window is destroyed before the library and services it was given.
    std::unique_ptr<MainView> m_view;
};

TEST_F(CharacterPageWindowTest, PreviewShowsTheReactionAndRecordsNothing)
{
    SavedState state = readyDocument(1);
    // Sound is off to show that a preview plays anyway.
    state.preferences.sound = false;
    Store &store = storeWith(state);
    MainView &view = windowOn(store);
    CharacterDashboard *page = openPage(view);
    ASSERT_NE(page, nullptr);
    // Snapshots of the encoded data and the file prove that nothing is recorded. Clearing the
    // audio leaves only the preview's playback to count.
    const auto document = store.data().encode();
    const QByteArray file = fileBytes();
    m_audio->clear();

    ReactionCard *water = card(*page, "water");
    ASSERT_NE(water, nullptr);
    QTest::mouseClick(
        findNamed<ShapeButton>(water, "Preview " + water->reaction().title), Qt::LeftButton);

    ASSERT_TRUE(store.active());
    EXPECT_TRUE(store.previewing());
    EXPECT_EQ(store.active()->reactionID, "water");
    EXPECT_EQ(store.active()->messageKey, KelvoMessage::preview);
    ASSERT_EQ(m_shown.size(), 1) << "shown at the notch";
    EXPECT_EQ(m_audio->played().size(), 1) << "heard even with sounds off";
    EXPECT_EQ(store.data().encode(), document) << "nothing recorded or rescheduled";
    EXPECT_EQ(fileBytes(), file);
    EXPECT_FALSE(water->isSelected()) << "a preview does not select";

    // The window closed: the page's one animation timer stops until it returns.
    EXPECT_TRUE(page->animating());
    view.setOnScreen(false);
    EXPECT_FALSE(page->animating());
    view.setOnScreen(true);
    EXPECT_TRUE(page->animating());
}

TEST_F(CharacterPageWindowTest, UseOpensTheEditorOnANewReminderWithTheReaction)
{
    Store &store = storeWith(readyDocument(1));
    MainView &view = windowOn(store);
    CharacterDashboard *page = openPage(view);
    ASSERT_NE(page, nullptr);
    const auto document = store.data().encode();
    // Ids of the existing reminders, to show that the editor holds a new one.
    QList<QUuid> ids;
    for (const Reminder &reminder : store.data().reminders)
        ids << reminder.id;
    const QByteArray file = fileBytes();

    ReactionCard *grateful = card(*page, "grateful");
    ASSERT_NE(grateful, nullptr);
    QTest::mouseClick(
        findNamed<ShapeButton>(grateful, "Use " + grateful->reaction().title), Qt::LeftButton);

    auto *editor = findNamed<ReminderEditor>(view, QStringLiteral("Custom reminder"), Among::shown);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->reminder().reactionID, "grateful");
    EXPECT_EQ(editor->reminder().emotion, grateful->reaction().emotion);
    EXPECT_TRUE(editor->reminder().title.isEmpty());
    EXPECT_FALSE(ids.contains(editor->reminder().id)) << "a new reminder";
    EXPECT_TRUE(grateful->isSelected());
    EXPECT_EQ(store.data().encode(), document) << "nothing is saved before the editor saves";
    EXPECT_EQ(fileBytes(), file);

    // Rejecting closes the editor without saving, so the data still matches the snapshot.
    editor->reject();
    EXPECT_FALSE(view.ui().editing);
    EXPECT_EQ(store.data().encode(), document);
}

// Tab onto a card shows which card has the keyboard, the chosen one (already outlined)
// included: a ring just outside the card.
TEST_F(CharacterPageWindowTest, TabShowsWhichCardHasTheFocus)
{
    Store &store = storeWith(readyDocument(1));
    MainView &view = windowOn(store);
    CharacterDashboard *page = openPage(view);
    ASSERT_NE(page, nullptr);
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // Samples rows 2 to 5 across the middle third of the card's grabbed image. Any change there
    // after focus shows that the ring was drawn.
    const auto above = [](ReactionCard *card) {
        const QImage image = card->grab().toImage();
        QList<QRgb> pixels;
        for (int x = image.width() / 3; x < 2 * image.width() / 3; ++x)
            for (int y = 2; y <= 5; ++y)
                pixels << image.pixel(x, y);
        return pixels;
    };
    // Lets pending layout finish before the shown cards are listed.
    QCoreApplication::processEvents();
    const QList<ReactionCard *> shown = shownCards(page);
    ASSERT_GE(shown.size(), 2);
    ReactionCard *chosen = shown.at(0);
    ReactionCard *other = shown.at(1);
    QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(chosen->width() / 2, 40));
    ASSERT_TRUE(chosen->isSelected());
    ASSERT_FALSE(other->isSelected());
    // Both cards are checked, because the chosen card already has an outline and its focus ring
    // must still change the pixels.
    for (ReactionCard *target : { chosen, other }) {
        const QList<QRgb> unfocused = above(target);
        // Shift+Tab from the card's first button goes back to the card.
        findNamed<ShapeButton>(target, "Use " + target->reaction().title)
            ->setFocus(Qt::TabFocusReason);
        QTest::keyClick(findNamed<ShapeButton>(target, "Use " + target->reaction().title),
            Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_TRUE(target->hasFocus()) << target->reaction().id.toStdString();
        EXPECT_TRUE(above(target) != unfocused) << target->reaction().id.toStdString();
    }
}
