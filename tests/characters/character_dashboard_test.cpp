// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "characters/character_dashboard.h"
#include "characters/character_library_picker.h"
#include "characters/character_page_rules.h"
#include "characters/core/character_library.h"
#include "characters/reaction_card.h"
#include "companion/mid_body_companion.h"
#include "page_reading.h"
#include "platform/frame_ticker.h"
#include "platform/linux/qt_image_decoder.h"
#include "platform/user_defaults.h"
#include "support/fake_browser_opener.h"
#include "support/find_named.h"
#include "support/test_page_services.h"
#include "support/test_store.h"
#include "tls_test_server.h"
#include "ui/theme/dashboard_art.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/view_state.h"

namespace
{

class NoSheets : public SheetPresenter
{
public:
    void present(QDialog *sheet) override { delete sheet; }
};

Reminder usingReaction(const QString &id)
{
    Reminder reminder;
    reminder.reactionID = id;
    return reminder;
}

class CharacterDashboardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        library = std::make_unique<CharacterLibrary>(
            CharacterLibrary::Setup { std::nullopt, folder.filePath("data"), &decoder }, defaults);
        services.services.characters = library.get();
    }

    CharacterDashboard &open()
    {
        page = new CharacterDashboard(store.view, store.visits, library.get(), services.services,
            [this](const CharacterReaction &r) { used.append(r); });
        scroll.setWidgetResizable(true);
        scroll.setWidget(page);
        scroll.resize(1040, 760);
        scroll.show();
        page->shown();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&scroll));
        return *page;
    }

    // A filter chip, by the name it reads.
    ShapeButton *chip(const QString &filter) const
    {
        return findNamed<ShapeButton>(page, filter + " reactions");
    }

    // What a screen reader hears of a chip: chosen is "selected", and nothing is "checked".
    static QAccessible::State chipState(ShapeButton *chip)
    {
        return QAccessible::queryAccessibleInterface(chip)->state();
    }

    ReactionCard *card(const QString &id) const { return reactionCard(page, id); }
    QList<ReactionCard *> cards() const { return shownCards(page); }

    // Whether the page shows a line reading `text`.
    bool shows(const QString &text) const
    {
        return findNamed<QLabel>(page, text, Among::shown) != nullptr;
    }

    QStringList selectedIds() const
    {
        QStringList ids;
        for (ReactionCard *card : cards()) {
            if (card->isSelected())
                ids << card->reaction().id;
        }
        return ids;
    }

    QtImageDecoder decoder;
    QTemporaryDir folder;
    UserDefaults defaults { folder.filePath("defaults.ini") };
    TestStore store;
    TestPageServices services;
    std::unique_ptr<CharacterLibrary> library;
    QScrollArea scroll;
    CharacterDashboard *page = nullptr;
    QList<CharacterReaction> used;
};

} // namespace

TEST_F(CharacterDashboardTest, ChipsFilterTheGrid)
{
    const QString noFavorites
        = "Use Kelvo’s reactions in your reminders to see your favorites here.";
    const QString favorites = "Your most-used reactions, based on the reminders you’ve created.";
    CharacterDashboard &dashboard = open();
    EXPECT_EQ(cards().size(), 35);
    EXPECT_FALSE(shows(noFavorites));
    EXPECT_FALSE(shows(favorites));

    QTest::mouseClick(chip("Popular"), Qt::LeftButton);
    EXPECT_TRUE(cards().isEmpty());
    EXPECT_TRUE(shows(noFavorites));
    EXPECT_TRUE(chipState(chip("Popular")).selected);
    EXPECT_FALSE(chipState(chip("All")).selected);

    // Nine reactions in use, the last used twice: eight shown, the most used first.
    const QList<CharacterReaction> &order = CharacterReaction::displayOrder();
    store.edit([&](SavedState &state) {
        for (int i = 0; i < 9; ++i)
            state.reminders << usingReaction(order[i].id);
        state.reminders << usingReaction(order[8].id);
    });
    dashboard.refresh();
    ASSERT_EQ(cards().size(), 8);
    EXPECT_EQ(cards()[0]->reaction().id, order[8].id);
    EXPECT_EQ(cards()[1]->reaction().id, order[0].id);
    EXPECT_TRUE(shows(favorites));

    QTest::mouseClick(chip("Caring"), Qt::LeftButton);
    ASSERT_FALSE(cards().isEmpty());
    for (ReactionCard *shown : cards())
        EXPECT_EQ(shown->reaction().category, "Caring");
    EXPECT_FALSE(shows(noFavorites));
    EXPECT_FALSE(shows(favorites));
    EXPECT_EQ(chip("Caring")->accessibleName(), "Caring reactions");

    // The chip's accessible press chooses it as a click does.
    QAccessible::queryAccessibleInterface(chip("Popular"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    dashboard.refresh();
    EXPECT_TRUE(chipState(chip("Popular")).selected);
    EXPECT_FALSE(chipState(chip("Caring")).selected);

    // Every change of filter, and a click on the chip already chosen, leaves exactly the
    // chosen chip drawn selected.
    for (const char *filter : { "Popular", "All", "All", "Caring" }) {
        QTest::mouseClick(chip(filter), Qt::LeftButton);
        dashboard.refresh();
        for (const QString &name : CharacterPageRules::filters()) {
            ShapeButton *shown = chip(name);
            ASSERT_NE(shown, nullptr) << name.toStdString();
            SCOPED_TRACE(shown->text().toStdString() + " after " + filter);
            const bool chosen = shown->text() == filter;
            const QAccessible::State state = chipState(shown);
            EXPECT_TRUE(state.selectable);
            EXPECT_EQ(state.selected, chosen);
            EXPECT_FALSE(state.checkable);
            EXPECT_FALSE(state.checked);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(shown)->role(), QAccessible::Button);
            EXPECT_EQ(shown->look().fill, chosen ? Theme::softGreen() : Theme::surface());
            EXPECT_EQ(shown->font().weight(), chosen ? QFont::DemiBold : QFont::Medium);
        }
    }
}

// The header's note keeps the three lines it was written in: none breaks in two.
TEST_F(CharacterDashboardTest, TheNoteKeepsItsThreeLines)
{
    open();
    const QString text = QStringLiteral("Same Kelvo.\nDifferent moods\nfor different days. ☺");
    QWidget *note = nullptr;
    for (QWidget *each : page->findChildren<QWidget *>())
        if (each->accessibleName() == QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')))
            note = each;
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->isVisible());
    // 40 of room around the tilted note: the rest is the note at the height of its own
    // lines, as at a width where nothing could wrap.
    EXPECT_EQ(note->height() - 40, int(DashboardArt::noteHeight(text, 10000)));
}

TEST_F(CharacterDashboardTest, SelectionStartsFromThePreferencesAndFollowsClicks)
{
    open();
    EXPECT_EQ(selectedIds(), QStringList { "affectionate" });
    EXPECT_TRUE(findNamed(card("affectionate"), "Selected reaction", Among::shown));

    ReactionCard *water = card("water");
    ASSERT_NE(water, nullptr);
    scroll.ensureWidgetVisible(water);
    QTest::mouseClick(water, Qt::LeftButton, {}, QPoint(water->width() / 2, 40));
    EXPECT_EQ(selectedIds(), QStringList { "water" });
    EXPECT_FALSE(findNamed(card("affectionate"), "Selected reaction", Among::shown));

    // The card's accessible action selects it too.
    ReactionCard *caring = card("caring");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(caring);
    ASSERT_NE(accessible, nullptr);
    // An item of the grid, as a screen reader lists it, named after its reaction.
    EXPECT_EQ(accessible->role(), QAccessible::ListItem);
    EXPECT_EQ(accessible->text(QAccessible::Name), caring->reaction().title);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    const QStringList actions = accessible->actionInterface()->actionNames();
    ASSERT_EQ(actions, QStringList { "Select " + caring->reaction().title });
    accessible->actionInterface()->doAction(actions.first());
    EXPECT_EQ(selectedIds(), QStringList { "caring" });
    EXPECT_TRUE(accessible->state().selected);
}

TEST_F(CharacterDashboardTest, PreviewHandsTheStoreAPreviewAndUseOpensTheEditor)
{
    ViewState ui;
    NoSheets sheets;
    PageContext context { store, ui, sheets, services.services };
    std::unique_ptr<QWidget> created(createCharacterPage(context));
    auto *dashboard = qobject_cast<CharacterDashboard *>(created.get());
    ASSERT_NE(dashboard, nullptr);
    created->resize(1040, 2400);
    created->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(created.get()));
    ReactionCard *water = reactionCard(dashboard, "water");
    ASSERT_NE(water, nullptr);

    QTest::mouseClick(
        findNamed<ShapeButton>(water, "Preview " + water->reaction().title), Qt::LeftButton);
    ASSERT_EQ(store.previewed.size(), 1);
    EXPECT_EQ(store.previewed[0].reactionID, "water");
    EXPECT_EQ(store.previewed[0].messageKey, KelvoMessage::preview);
    EXPECT_EQ(store.previewed[0].outcome, "Delivered");
    EXPECT_FALSE(water->isSelected()) << "a preview does not select";
    EXPECT_FALSE(ui.editing);

    QTest::mouseClick(
        findNamed<ShapeButton>(water, "Use " + water->reaction().title), Qt::LeftButton);
    EXPECT_TRUE(water->isSelected());
    ASSERT_TRUE(ui.editing);
    EXPECT_EQ(ui.editing->reactionID, "water");
    EXPECT_EQ(ui.editing->emotion, water->reaction().emotion);
    EXPECT_EQ(ui.editing->hour, 13);
    EXPECT_TRUE(store.data().reminders.isEmpty()) << "nothing is saved before the editor saves";
    EXPECT_TRUE(
        findNamed<ShapeButton>(water, "Use " + water->reaction().title)); // read as what it does
}

TEST_F(CharacterDashboardTest, RefreshOnlyReplacesTheStatusAndTheFailureLineShowsAlone)
{
    CharacterDashboard &dashboard = open();
    // The heading is the page's one line of outside text while the library is fine.
    EXPECT_EQ(shownLines(&dashboard), QStringList { "Meet Kelvo." });
    EXPECT_FALSE(findNamed<QComboBox>(dashboard, "Companion")->isVisible())
        << "no characters installed";

    library->setStatus("Couldn’t refresh characters: <b>Service</b> unavailable (503).");
    EXPECT_EQ(shownLines(&dashboard),
        (QStringList {
            "Meet Kelvo.", "Couldn’t refresh characters: <b>Service</b> unavailable (503)." }));

    QTest::mouseClick(findNamed<ShapeButton>(dashboard, "Refresh characters"), Qt::LeftButton);
    EXPECT_EQ(
        library->status(), "All 35 reactions and their voices are included in your download.");
    EXPECT_EQ(shownLines(&dashboard), QStringList { "Meet Kelvo." });
    EXPECT_FALSE(library->busy()) << "the page's refresh starts no sync";
}

TEST_F(CharacterDashboardTest, WhileTheLibrarySyncsBothRefreshButtonsWait)
{
    TestTls::TlsTestServer server;
    ASSERT_TRUE(server.start());
    server.setHandler([](const TestTls::Request &) {
        TestTls::Reply reply = TestTls::Reply::ok("{}", "application/json");
        reply.action = TestTls::Reply::Action::Stall;
        return reply;
    });
    library = std::make_unique<CharacterLibrary>(
        CharacterLibrary::Setup {
            ServiceConfig { server.origin(), "", "" }, folder.filePath("data") },
        defaults);
    library->client().setSslConfiguration(server.clientConfiguration());
    CharacterDashboard &dashboard = open();
    CharacterLibraryPicker picker(*library);
    picker.show();
    auto *companion = findNamed<QComboBox>(picker, "Companion");
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->count(), 1);
    EXPECT_EQ(companion->itemText(0), "Vodo · Original");

    QTest::mouseClick(findNamed<QPushButton>(picker, "Refresh characters"), Qt::LeftButton);
    ASSERT_TRUE(library->busy());
    // Both buttons say they wait, and neither takes a click.
    auto *pickerWaits = findNamed<QPushButton>(picker, "Refreshing…");
    ASSERT_NE(pickerWaits, nullptr);
    EXPECT_FALSE(pickerWaits->isEnabled());
    EXPECT_FALSE(findNamed(picker, "Refresh characters"));
    auto *pageWaits = findNamed<ShapeButton>(dashboard, "Refreshing…");
    ASSERT_NE(pageWaits, nullptr);
    EXPECT_FALSE(pageWaits->isEnabled());
    EXPECT_FALSE(findNamed(dashboard, "Refresh characters"));
    QTest::mouseClick(pageWaits, Qt::LeftButton);
    EXPECT_TRUE(library->busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 1; }, 10000));
    library.reset(); // abandons the stalled transfer
}

// Between the scenes' steps the page's timer sleeps: with the clock standing still and
// every card on screen drawn, the next tick waits for the soonest next step of a card
// on screen (the loop scenes hold their first frame for 0.44 s), not for the next frame.
TEST_F(CharacterDashboardTest, TheTimerSleepsUntilACardOnScreenHasANewFrame)
{
    CharacterDashboard &dashboard = open();
    ASSERT_EQ(services.frames.step(), 1) << "one ticker for the page";
    ASSERT_GT(dashboard.framesPainted(), 0);
    services.frames.step();
    ASSERT_EQ(dashboard.lastFramePainted(), 0);
    EXPECT_TRUE(dashboard.animating());
    EXPECT_EQ(dashboard.nextFrameIn(), 442); // 0.44 s and a margin past the step

    // The scenes step on together: one tick draws every card on screen whose frame
    // changed (the loop scenes; the water scene holds its first frame for 0.8 s).
    const qint64 before = dashboard.framesPainted();
    const int ticks = services.frames.ticks();
    services.frames.advance(0.5);
    EXPECT_EQ(services.frames.ticks(), ticks + 1);
    int onScreen = 0;
    for (ReactionCard *card : cards()) {
        if (card->visibleRegion().isEmpty())
            continue;
        ++onScreen;
        EXPECT_FALSE(card->frameDue()) << card->reaction().id.toStdString();
    }
    EXPECT_GE(onScreen, 4);
    EXPECT_EQ(dashboard.framesPainted() - before, dashboard.lastFramePainted()) << "in one tick";
    EXPECT_EQ(dashboard.lastFramePainted(), onScreen - 1) << "all but the water card";
}

// A clock that moves a millisecond on every reading while it runs, as the real one moves
// while a grid of cards is built.
class SteppingClock final : public Clock
{
public:
    Instant now() const override
    {
        const Instant now = m_now;
        if (m_running)
            m_now += 0.001;
        return now;
    }
    void setRunning(bool running) { m_running = running; }

private:
    mutable Instant m_now { 1000 };
    bool m_running = true;
};

// The cards of one grid start their scenes at one moment, also after a filter rebuilds
// the grid, so their frames change on the same ticks.
TEST_F(CharacterDashboardTest, TheCardsOfAGridShareTheStartOfTheirScenes)
{
    SteppingClock clock;
    const TimerFrameTickers frames {};
    const PageServices stepping { clock, services.reduceMotion, services.browser, frames };
    CharacterDashboard dashboard(store.view, store.visits, nullptr, stepping, {});
    page = &dashboard;
    const auto expectOneStart = [&] {
        clock.setRunning(false);
        ASSERT_GE(cards().size(), 2);
        const double elapsed = cards().first()->stage()->elapsed();
        for (ReactionCard *card : cards())
            EXPECT_EQ(card->stage()->elapsed(), elapsed) << card->reaction().id.toStdString();
        clock.setRunning(true);
    };
    expectOneStart();
    dashboard.resize(1040, 3000);
    dashboard.show();
    QTest::mouseClick(chip(QStringLiteral("Playful")), Qt::LeftButton);
    ASSERT_TRUE(chipState(chip(QStringLiteral("Playful"))).selected);
    expectOneStart();
}

TEST(CharacterDashboard, TheWaitAfterATick)
{
    struct Case {
        std::optional<double> nextChange;
        int milliseconds;
    };
    const Case cases[] = {
        { 0.44, 441 }, // just past the step
        { 0.2, 201 },
        { 0.001, CharacterDashboard::kFrameMilliseconds }, // never above the frame rate
        { 30.0, CharacterDashboard::kLongestSleepMilliseconds },
        { std::nullopt, CharacterDashboard::kLongestSleepMilliseconds }, // all still
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nextChange.value_or(-1));
        EXPECT_EQ(CharacterDashboard::nextFrameDelay(c.nextChange), c.milliseconds);
    }
}

TEST_F(CharacterDashboardTest, OneTimerAnimatesOnlyTheCardsOnScreen)
{
    CharacterDashboard &dashboard = open();
    EXPECT_TRUE(dashboard.animating());
    for (ReactionCard *card : cards())
        EXPECT_FALSE(card->stage()->timerActive()) << "no timer of their own";

    // The clock stands still: each card on screen is drawn once, all in the first tick,
    // the others not at all, however many ticks come.
    services.frames.step();
    const qint64 onScreen = dashboard.framesPainted();
    EXPECT_EQ(dashboard.lastFramePainted(), onScreen);
    for (int i = 0; i < 5; ++i)
        services.frames.step();
    EXPECT_EQ(dashboard.framesPainted(), onScreen);
    EXPECT_GE(onScreen, 4);
    EXPECT_LT(onScreen, 35);

    // Scrolled to the end, the cards coming into view start moving.
    scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
    services.frames.step();
    EXPECT_GT(dashboard.framesPainted(), onScreen);
    const qint64 scrolled = dashboard.framesPainted();
    for (int i = 0; i < 5; ++i)
        services.frames.step();
    EXPECT_EQ(dashboard.framesPainted(), scrolled);
    EXPECT_LT(scrolled, 35) << "cards never on screen were never drawn";

    // Time moves on: only cards whose scene moved are drawn again.
    services.frames.advance(1.3);
    EXPECT_GT(dashboard.framesPainted(), scrolled);

    dashboard.hidden();
    EXPECT_FALSE(dashboard.animating());
    dashboard.shown();
    EXPECT_TRUE(dashboard.animating());
    store.edit([](SavedState &state) { state.preferences.animateCharacter = false; });
    dashboard.refresh();
    EXPECT_FALSE(dashboard.animating()) << "animation turned off in the preferences";
    for (ReactionCard *card : cards())
        EXPECT_FALSE(card->stage()->animated());
}
