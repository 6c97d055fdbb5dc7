// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "characters/core/character_service_fixture.h"
#include "companion/mid_body_companion.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/reduce_motion.h"
#include "superpowers/superpower_portrait.h"
#include "superpowers/superpower_row.h"
#include "superpowers/superpowers_section.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"
#include "support/find_named.h"
#include "support/test_store.h"
#include "ui/input/button_keeps_focus.h"
#include "ui/widgets/switch_control.h"
#include "ui/widgets/time_field.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// The title is the id plus " title"; rowOf and portrait rely on that form to find controls by
// accessible name.
SuperpowerDefinition power(const QString &id, const QString &trigger, const QString &cue)
{
    SuperpowerDefinition d;
    d.id = id;
    d.title = id + u" title"_s;
    d.subtitle = u"subtitle"_s;
    d.symbol = u"bolt.fill"_s;
    d.message = u"message"_s;
    d.trigger = trigger;
    d.cue = cue;
    d.duration = 1;
    d.frames = { RigKeyframe { 0, {} }, RigKeyframe { 1, {} } };
    return d;
}

// "break" has trigger "work" but cue "battery", so its caption matches battery's while its emotion
// differs.
const QList<SuperpowerDefinition> kDefinitions { power(u"battery"_s, u"battery"_s, u"battery"_s),
    power(u"meal"_s, u"meal"_s, u"food"_s), power(u"break"_s, u"work"_s, u"battery"_s) };

// A row's controls, by the names a screen reader reads.
template <class T> T *named(const QWidget *row, const QString &name)
{
    T *control = findNamed<T>(row, name);
    // Reports the missing name yet still returns null, so callers must check before use.
    EXPECT_TRUE(control) << name.toStdString();
    return control;
}
QPushButton *titleButton(const SuperpowerRow *row)
{
    return named<QPushButton>(row, row->definition().title);
}
SwitchControl *enabledSwitch(const SuperpowerRow *row)
{
    return named<SwitchControl>(row, u"Enable "_s + row->definition().title);
}
QToolButton *fewerMinutesButton(const SuperpowerRow *row)
{
    return named<QToolButton>(row, u"Shorten work session"_s);
}
QToolButton *moreMinutesButton(const SuperpowerRow *row)
{
    return named<QToolButton>(row, u"Lengthen work session"_s);
}
// A superpower's row, as a reader finds it: the row of the button named after its title.
SuperpowerRow *rowOf(const QWidget *section, const QString &id)
{
    // Climbs from the title button through its parents until it reaches the SuperpowerRow that
    // holds it.
    QWidget *at = findNamed<QPushButton>(section, id + u" title"_s);
    while (at && !qobject_cast<SuperpowerRow *>(at))
        at = at->parentWidget();
    EXPECT_TRUE(at) << id.toStdString();
    return qobject_cast<SuperpowerRow *>(at);
}
// The portrait, by the name a screen reader reads: the character and the superpower shown.
SuperpowerPortrait *portrait(
    const QWidget *section, const QString &id, const QString &character = u"Kelvo"_s)
{
    // Uses id plus " title" because that is how power() builds titles. The default character name
    // is what the test with a library expects before any other character is chosen.
    return findNamed<SuperpowerPortrait>(
        section, character + u", "_s + id + u" title, using your selected character"_s);
}
// The preview's play button reads what it does next.
QPushButton *playButton(const QWidget *section)
{
    // The button's name flips with its state, so Pause is tried first and Play is required
    // otherwise.
    if (auto *pause = findNamed<QPushButton>(section, u"Pause preview"_s))
        return pause;
    return named<QPushButton>(section, u"Play preview"_s);
}

// The section keeps references to these members, so each section made must be destroyed within the
// test, before the fixture's members go.
class SectionTest : public testing::Test
{
protected:
    TestStore store;
    FakeClock clock { utcInstant("2026-06-01T09:30:00") };
    FakeReduceMotion reduceMotion;
    const TimerFrameTickers frames {};

    // The section is sized and shown so that visibility checks in click and keyboard focus by Tab
    // behave as they would on screen.
    std::unique_ptr<SuperpowersSection> make(
        const QList<SuperpowerDefinition> &list = kDefinitions, CharacterLibrary *library = nullptr)
    {
        auto section = std::make_unique<SuperpowersSection>(
            store.view, store.powers, clock, reduceMotion, frames, list, library);
        section->resize(1000, 900);
        section->show();
        return section;
    }

    static void click(QAbstractButton *button)
    {
        // ASSERT inside a void helper ends only this helper, not the calling test.
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace

// Space on the work stepper stops at either bound: the button there disables itself while
// the stepper keeps the focus, so more presses change nothing; Tab then reaches the other
// button, which steps back.
TEST_F(SectionTest, WorkStepperBySpaceStopsAtEitherBound)
{
    // The application-wide rule the stepper relies on, as AppDelegate installs it.
    const ButtonKeepsFocus keeps;
    // The stepper moves in steps of 5. Shortening from 25 goes 20, then 15, then stops;
    // lengthening from 170 goes 175, then 180. One press of the other button steps back to 20 or
    // 175.
    const struct {
        const char *name;
        int from;
        QString button;
        int bound;
        int back;
    } cases[] = {
        { "shorter", 25, u"Shorten work session"_s, 15, 20 },
        { "longer", 170, u"Lengthen work session"_s, 180, 175 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is stored before make so the row starts from it.
        store.powers.setPowerSetting(u"break"_s, SuperpowerSetting { true, 13, 0, c.from });
        auto section = make();
        // Without an active window, key clicks would not move focus.
        QApplication::setActiveWindow(section.get());
        SuperpowerRow *row = rowOf(section.get(), u"break"_s);
        QToolButton *button = named<QToolButton>(row, c.button);
        ASSERT_NE(button, nullptr);
        // Tabs through at most 80 widgets, starting from the section if nothing has focus yet,
        // until the target button holds focus.
        for (int i = 0; i < 80 && !button->hasFocus(); ++i)
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : section.get(),
                Qt::Key_Tab);
        ASSERT_TRUE(button->hasFocus());
        // Six presses are more than the two steps to either bound, so the extra presses prove the
        // stop.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(store.powers.powerSetting(u"break"_s).workMinutes, c.bound);
        EXPECT_FALSE(button->isEnabled());
        QWidget *stepper = button->parentWidget();
        // Once its button disables itself, focus rests on the parent stepper rather than leaving
        // it.
        EXPECT_EQ(QApplication::focusWidget(), stepper);

        // From the stepper, one Tab must land on the other button, still inside the stepper.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(stepper->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(store.powers.powerSetting(u"break"_s).workMinutes, c.back);
    }
}

TEST_F(SectionTest, WorkStepperStoresWholeSettingsWithinBounds)
{
    auto section = make();
    SuperpowerRow *row = rowOf(section.get(), u"break"_s);
    // A default setting shows 50 minutes.
    EXPECT_TRUE(findNamed<QLabel>(row, u"After 50 minutes"_s));
    // Named after what they change, as a screen reader reads them.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(fewerMinutesButton(row))->text(QAccessible::Name),
        u"Shorten work session"_s);
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(moreMinutesButton(row))->text(QAccessible::Name),
        u"Lengthen work session"_s);
    // One press stores the whole setting with 5 more minutes: 50 becomes 55.
    click(moreMinutesButton(row));
    EXPECT_EQ(store.powers.powerSetting(u"break"_s), (SuperpowerSetting { true, 13, 0, 55 }));
    EXPECT_TRUE(findNamed<QLabel>(row, u"After 55 minutes"_s));
    click(fewerMinutesButton(row));
    click(fewerMinutesButton(row));
    EXPECT_EQ(store.powers.powerSetting(u"break"_s).workMinutes, 45);

    // The store is changed behind the row's back; the next press steps from 20 to 15, not from 45,
    // so the row must follow the store.
    store.powers.setPowerSetting(u"break"_s, SuperpowerSetting { true, 13, 0, 20 });
    click(fewerMinutesButton(row));
    EXPECT_EQ(store.powers.powerSetting(u"break"_s).workMinutes, 15);
    EXPECT_FALSE(fewerMinutesButton(row)->isEnabled());
    store.powers.setPowerSetting(u"break"_s, SuperpowerSetting { true, 13, 0, 175 });
    click(moreMinutesButton(row));
    EXPECT_EQ(store.powers.powerSetting(u"break"_s).workMinutes, 180);
    EXPECT_FALSE(moreMinutesButton(row)->isEnabled());
}

TEST_F(SectionTest, SwitchingOffStoresTheCompleteSetting)
{
    auto section = make();
    SwitchControl *toggle = enabledSwitch(rowOf(section.get(), u"meal"_s));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->accessibleName(), u"Enable meal title"_s);
    // Counted first so that exactly one save can be checked per press.
    const int saves = store.saves();
    // A screen reader's press, as the user's switch would get it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    // A click at once, as the kit's buttons answer the press (not Qt's animated click).
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Switching off keeps the default hour, minute and minutes in the stored setting.
    EXPECT_EQ(store.powers.powerSetting(u"meal"_s), (SuperpowerSetting { false, 13, 0, 50 }));
    ASSERT_TRUE(store.data().superpowers);
    EXPECT_EQ(store.data().superpowers->settings.value(u"meal"_s),
        (SuperpowerSetting { false, 13, 0, 50 }));
    EXPECT_EQ(store.saves(), saves + 1);
    EXPECT_FALSE(toggle->isChecked());
}

TEST_F(SectionTest, MealTimeKeepsSwitchAndWorkMinutes)
{
    // Stored off with 90 minutes, so the change below must keep both.
    store.powers.setPowerSetting(u"meal"_s, SuperpowerSetting { false, 13, 0, 90 });
    auto section = make();
    TimeField *edit = named<TimeField>(rowOf(section.get(), u"meal"_s), u"Meal time"_s);
    EXPECT_EQ(edit->time(), QTime(13, 0));
    edit->setFocus();
    edit->setTime(QTime(19, 30));
    EXPECT_EQ(store.powers.powerSetting(u"meal"_s), (SuperpowerSetting { false, 19, 30, 90 }));
}

TEST_F(SectionTest, PortraitFollowsSelectionAndPlayback)
{
    auto section = make();
    // The first definition in the list starts selected and shown.
    SuperpowerPortrait *battery = portrait(section.get(), u"battery"_s);
    ASSERT_TRUE(battery);
    EXPECT_EQ(battery->definition().id, u"battery"_s);
    EXPECT_EQ(battery->captionText(), u"10% · Connect your charger"_s);
    EXPECT_EQ(battery->companion()->choice().reaction->emotion, Emotion::annoyed);
    EXPECT_TRUE(battery->timelineRunning());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(battery);
    ASSERT_TRUE(accessible);
    // The portrait has no accessible children; readers get only its name.
    EXPECT_EQ(accessible->childCount(), 0);
    EXPECT_TRUE(rowOf(section.get(), u"battery"_s)->isSelected());

    // Pausing stops the timeline and disables the companion.
    click(playButton(section.get()));
    EXPECT_EQ(playButton(section.get())->text(), u"Play preview"_s);
    EXPECT_FALSE(battery->timelineRunning());
    EXPECT_FALSE(battery->companion()->choice().enabled);

    // Choosing a row makes a new portrait and plays again, even after a pause.
    click(titleButton(rowOf(section.get(), u"meal"_s)));
    EXPECT_TRUE(findNamed<QPushButton>(section.get(), u"Pause preview"_s));
    EXPECT_EQ(playButton(section.get())->text(), u"Pause preview"_s);
    SuperpowerPortrait *meal = portrait(section.get(), u"meal"_s);
    ASSERT_TRUE(meal);
    EXPECT_EQ(meal->definition().id, u"meal"_s);
    EXPECT_EQ(meal->captionText(), u"Time for a meal"_s);
    EXPECT_EQ(meal->companion()->choice().reaction->emotion, Emotion::caring);
    EXPECT_TRUE(rowOf(section.get(), u"meal"_s)->isSelected());
    EXPECT_FALSE(rowOf(section.get(), u"battery"_s)->isSelected());

    // Caption by cue, emotion by trigger.
    click(titleButton(rowOf(section.get(), u"break"_s)));
    SuperpowerPortrait *rest = portrait(section.get(), u"break"_s);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->captionText(), u"10% · Connect your charger"_s);
    EXPECT_EQ(rest->companion()->choice().reaction->emotion, Emotion::sleepy);

    // Reduced motion stops the running timeline at once and restarts it when turned back off.
    reduceMotion.setReduceMotion(true);
    EXPECT_FALSE(rest->timelineRunning());
    reduceMotion.setReduceMotion(false);
    EXPECT_TRUE(rest->timelineRunning());
}

TEST_F(SectionTest, AnimationPreferenceOffKeepsThePortraitStill)
{
    // With the preference off, play and pause still toggle the button, but the portrait never
    // animates.
    store.edit([](SavedState &state) { state.preferences.animateCharacter = false; });
    auto section = make();
    SuperpowerPortrait *battery = portrait(section.get(), u"battery"_s);
    ASSERT_TRUE(battery);
    EXPECT_FALSE(battery->animated());
    EXPECT_FALSE(battery->timelineRunning());
    click(playButton(section.get()));
    EXPECT_EQ(playButton(section.get())->text(), u"Play preview"_s);
    click(playButton(section.get()));
    EXPECT_EQ(playButton(section.get())->text(), u"Pause preview"_s);
    EXPECT_FALSE(battery->animated());
}

TEST_F(SectionTest, PreviewAsksTheStoreAndSelects)
{
    auto section = make();
    // Previewing only asks the store and selects the row; the store records one preview and saves
    // no settings.
    click(named<QPushButton>(rowOf(section.get(), u"break"_s), u"Preview at notch"_s));
    ASSERT_EQ(store.previewed.size(), 1);
    EXPECT_EQ(store.previewed.last().title, u"break title"_s);
    // The previewed superpower is the one selected and shown.
    EXPECT_TRUE(rowOf(section.get(), u"break"_s)->isSelected());
    EXPECT_FALSE(rowOf(section.get(), u"battery"_s)->isSelected());
    EXPECT_TRUE(portrait(section.get(), u"break"_s));
    EXPECT_FALSE(store.data().superpowers); // nothing stored
}

TEST_F(SectionTest, EmptyCatalogueShowsNoPreview)
{
    // An empty list gives neither rows nor a portrait. The play button still exists, since named
    // would report it otherwise, but is hidden.
    auto section = make({});
    EXPECT_TRUE(section->findChildren<SuperpowerPortrait *>().isEmpty());
    EXPECT_TRUE(section->findChildren<SuperpowerRow *>().isEmpty());
    EXPECT_EQ(playButton(section.get())->isVisible(), false);
}

TEST_F(SectionTest, ASubtitleBreaksOnlyBetweenWholeCharacters)
{
    // Emoji stored as surrogate pairs, Malayalam words built with viramas, and emoji sequences
    // joined by zero-width joiners.
    const QString subtitles[] = {
        u"x🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋🔋"_s,
        u"ഭക്ഷണംകഴിക്കാൻസമയമായിരിക്കുന്നുവെള്ളംകുടിക്കൂ"_s,
        u"Stretch👩‍👩‍👧‍👦👩‍👩‍👧‍👦👩‍👩‍👧‍👦nowplease"_s,
    };
    for (const QString &subtitle : subtitles) {
        SCOPED_TRACE(subtitle.toStdString());
        SuperpowerDefinition definition = power(u"meal"_s, u"meal"_s, u"food"_s);
        definition.subtitle = subtitle;
        auto section = make({ definition });
        QLabel *shown = nullptr;
        for (QLabel *label : rowOf(section.get(), u"meal"_s)->findChildren<QLabel *>())
            if (QString(label->text()).remove(QChar(0x200B)) == subtitle)
                shown = label;
        ASSERT_TRUE(shown);
        const QString text = shown->text();
        // Still breakable: a long unbroken word never widens the card.
        EXPECT_TRUE(text.contains(QChar(0x200B)));
        // Each high surrogate must be followed by its low surrogate. After each break, the next
        // character may not be a mark, a joiner or a low surrogate, and the character before may
        // not be a virama (combining class 9).
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate()) {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1].isLowSurrogate()) << i;
            }
            if (text[i] != QChar(0x200B))
                continue;
            const char32_t next = QStringView(text).sliced(i + 1).toUcs4().value(0);
            EXPECT_FALSE(QChar::isMark(next)) << i;
            EXPECT_NE(next, U'\u200D') << i;
            EXPECT_FALSE(QChar::isLowSurrogate(text[i + 1].unicode())) << i;
            EXPECT_NE(text[i - 1].combiningClass(), 9) << i;
        }
    }
}

TEST_F(SectionTest, ThePortraitNamesTheChosenCharacterAndFollowsTheChoice)
{
    // The portrait's name follows the library's selection. It stays on the default character until
    // sync finishes and Pim is selected, then returns to it when "bundled" is selected.
    CharacterService service;
    ASSERT_TRUE(service.start());
    const CharacterService::Character pim
        = CharacterService::character(u"aaaaaaaaaaaaaaaaaaaaaaa1"_s, u"Pim"_s, 1);
    service.publish({ pim });
    LibraryUnderTest under(service);
    // The library is passed in here; make otherwise gives the section none.
    auto section = make(kDefinitions, under.library.get());
    EXPECT_TRUE(portrait(section.get(), u"battery"_s));
    ASSERT_TRUE(under.syncAndWait());
    under.library->select(pim.id);
    EXPECT_TRUE(portrait(section.get(), u"battery"_s, u"Pim"_s));
    EXPECT_FALSE(portrait(section.get(), u"battery"_s));
    under.library->select(u"bundled"_s);
    EXPECT_TRUE(portrait(section.get(), u"battery"_s));
    EXPECT_FALSE(portrait(section.get(), u"battery"_s, u"Pim"_s));
}
