// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/superpowers/superpower_engine.h"
#include "model/time/calendar.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Builds a definition with only its id and trigger set. The engine matches on the trigger and
// reports the id, so "lunch" fires through the "meal" trigger.
SuperpowerDefinition power(const QString &id, const QString &trigger)
{
    SuperpowerDefinition d;
    d.id = id;
    d.trigger = trigger;
    return d;
}

// The order matters: FirstFiringWinsAndSettingsSkip expects the battery to be checked before the
// meal, and the meal before the work break.
const QList<SuperpowerDefinition> kAll { power(u"battery"_s, u"battery"_s),
    power(u"lunch"_s, u"meal"_s), power(u"break"_s, u"work"_s) };

class EngineTest : public testing::Test
{
protected:
    // The zone is known to exist, so the optional is dereferenced without a check. Every wall time
    // in these tests is read as Berlin local time.
    Calendar berlin = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    Instant at(int year, int month, int day, int hour, int minute, int second = 0)
    {
        return *berlin.date(year, month, day, hour, minute, second);
    }
    // Passes the fixture's Berlin calendar, so meal minutes are matched in that zone. By default
    // all three definitions are offered and firing is allowed.
    std::optional<QString> next(SuperpowerEngine &engine, Instant now,
        std::optional<PowerReading> battery, SuperpowerState &state,
        const QList<SuperpowerDefinition> &definitions = kAll, bool allowed = true)
    {
        return engine.next(now, battery, state, definitions, allowed, berlin);
    }
};

} // namespace

TEST_F(EngineTest, WorkFiresAfterFiftyMinutesOfSamples)
{
    SuperpowerEngine engine;
    SuperpowerState state;
    const Instant start = at(2025, 3, 7, 9, 0);
    std::optional<QString> fired;
    int firedAt = -1;
    // One sample per second with one second of idleness, well under the idle limit, so each step
    // adds its one-second gap. The loop stops at the first firing.
    for (int s = 0; s <= 3000 && !fired; ++s) {
        engine.advance(start + s, 1, true);
        fired = next(engine, start + s, std::nullopt, state);
        if (fired)
            firedAt = s;
    }
    EXPECT_EQ(fired, u"break"_s);
    // The first sample only starts the count, so 3,000 counted seconds need 3,001 samples.
    EXPECT_EQ(firedAt, 3000);
    // Firing the work break clears the count, so the next break needs another full span.
    EXPECT_EQ(engine.workSeconds, 0);
}

TEST_F(EngineTest, CountRestarts)
{
    struct Case {
        const char *name;
        double gap;
        double idle;
        bool enabled;
        double expected;
    };
    // Each case starts from 100 counted seconds and a previous sample at 1000. A gap below 15 s is
    // added whole (14.9 gives 114.9), while a gap of 15 s or more restarts at zero. Idleness of
    // 300 s or more, a clock set back or a disabled count also restart at zero. A zero gap adds
    // nothing and keeps the 100.
    for (const Case &c : { Case { "one second", 1, 0, true, 101 },
             Case { "14.9 s gap", 14.9, 0, true, 114.9 }, Case { "15 s gap", 15, 0, true, 0 },
             Case { "20 s gap", 20, 0, true, 0 }, Case { "idle 299", 1, 299, true, 101 },
             Case { "idle 300", 1, 300, true, 0 }, Case { "clock set back", -1, 0, true, 0 },
             Case { "same instant", 0, 0, true, 100 }, Case { "disabled", 1, 0, false, 0 } }) {
        SCOPED_TRACE(c.name);
        SuperpowerEngine engine;
        engine.workSeconds = 100;
        engine.previous = Instant { 1000 };
        engine.advance(Instant { 1000 + c.gap }, c.idle, c.enabled);
        EXPECT_DOUBLE_EQ(engine.workSeconds, c.expected);
        // The new instant becomes the previous sample in every case, restarts included.
        EXPECT_EQ(engine.previous, Instant { 1000 + c.gap });
    }
    SuperpowerEngine fresh;
    fresh.workSeconds = 100;
    // Without a previous sample there is no gap to add, so the count restarts even though it held
    // 100.
    fresh.advance(Instant { 5 }, 0, true);
    EXPECT_EQ(fresh.workSeconds, 0); // no previous sample
    fresh.advance(Instant { 6 }, 0, true);
    EXPECT_EQ(fresh.workSeconds, 1);
    fresh.resetWork();
    EXPECT_EQ(fresh.workSeconds, 0);
    // resetWork also forgets the previous sample, so the next advance starts from zero again.
    EXPECT_FALSE(fresh.previous);
}

TEST_F(EngineTest, WorkMinutesBelowOneCountAsOne)
{
    for (qint64 minutes : { qint64(0), qint64(-5), qint64(1) }) {
        SCOPED_TRACE(minutes);
        SuperpowerState state;
        // Only the last field, the work minutes, drives the break here. The values 0, -5 and 1 all
        // give a 60 s threshold.
        state.settings.insert(u"break"_s, SuperpowerSetting { true, 13, 0, minutes });
        SuperpowerEngine engine;
        engine.workSeconds = 59.5;
        // next does not advance the count, so it compares the seconds set directly: 59.5 is short
        // of 60.
        EXPECT_FALSE(next(engine, at(2025, 3, 7, 9, 0), std::nullopt, state));
        engine.workSeconds = 60;
        EXPECT_EQ(next(engine, at(2025, 3, 7, 9, 0), std::nullopt, state), u"break"_s);
    }
}

TEST_F(EngineTest, BatteryWarnsOncePerDischarge)
{
    struct Step {
        const char *name;
        std::optional<PowerReading> reading;
        bool allowed;
        bool fires;
        bool warnedAfter;
    };
    // The steps share one engine and state, so each row sees the warned flag left by the row
    // before. A warning needs a reading on battery at 10 % or less, plus permission to fire. The
    // flag then holds through readings up to 15 % or no reading at all. It clears above 15 % on
    // battery or on mains power, whether firing is allowed or not.
    const Step steps[] = {
        { "no reading", std::nullopt, true, false, false },
        { "10 % plugged in", PowerReading { 10, false }, true, false, false },
        { "11 % on battery", PowerReading { 11, true }, true, false, false },
        { "10 % on battery", PowerReading { 10, true }, true, true, true },
        { "10 % again", PowerReading { 10, true }, true, false, true },
        { "no reading keeps the flag", std::nullopt, true, false, true },
        { "12 % on battery keeps it", PowerReading { 12, true }, true, false, true },
        { "15 % on battery keeps it", PowerReading { 15, true }, true, false, true },
        { "16 % on battery re-arms", PowerReading { 16, true }, true, false, false },
        { "3 % on battery", PowerReading { 3, true }, true, true, true },
        { "12 % plugged in re-arms", PowerReading { 12, false }, true, false, false },
        { "not allowed does not fire", PowerReading { 5, true }, false, false, false },
        { "fires when allowed", PowerReading { 5, true }, true, true, true },
        { "not allowed still re-arms", PowerReading { 80, false }, false, false, false },
    };
    SuperpowerEngine engine;
    SuperpowerState state;
    const QList<SuperpowerDefinition> battery { power(u"battery"_s, u"battery"_s) };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        const auto fired = next(engine, at(2025, 3, 7, 9, 0), s.reading, state, battery, s.allowed);
        EXPECT_EQ(fired.has_value(), s.fires);
        EXPECT_EQ(state.batteryWarned, s.warnedAfter);
    }
}

TEST_F(EngineTest, MealFiresOnceInItsMinutePerDay)
{
    SuperpowerEngine engine;
    SuperpowerState state;
    const QList<SuperpowerDefinition> meal { power(u"lunch"_s, u"meal"_s) };
    EXPECT_FALSE(next(engine, at(2025, 3, 7, 12, 59, 59), std::nullopt, state, meal));
    EXPECT_EQ(next(engine, at(2025, 3, 7, 13, 0, 5), std::nullopt, state, meal), u"lunch"_s);
    // The day is keyed without zero padding, and the key stops a second firing on that date.
    EXPECT_EQ(state.mealDays.value(u"lunch"_s), u"2025-3-7"_s);
    EXPECT_FALSE(next(engine, at(2025, 3, 7, 13, 0, 40), std::nullopt, state, meal));
    // 13:01 is past the 13:00 minute used when no setting is stored.
    EXPECT_FALSE(next(engine, at(2025, 3, 7, 13, 1), std::nullopt, state, meal));
    EXPECT_EQ(next(engine, at(2025, 3, 8, 13, 0), std::nullopt, state, meal), u"lunch"_s);
    EXPECT_EQ(state.mealDays.value(u"lunch"_s), u"2025-3-8"_s);

    // A key written with leading zeros is a different day and does not block.
    state.mealDays.insert(u"lunch"_s, u"2025-03-07"_s);
    EXPECT_EQ(next(engine, at(2025, 3, 7, 13, 0), std::nullopt, state, meal), u"lunch"_s);

    // The minute is the chosen one, in the calendar's zone; one that never occurs never fires.
    state.settings.insert(u"lunch"_s, SuperpowerSetting { true, 19, 30, 50 });
    EXPECT_EQ(next(engine, at(2025, 3, 9, 19, 30, 59), std::nullopt, state, meal), u"lunch"_s);
    state.settings.insert(u"lunch"_s, SuperpowerSetting { true, 25, 0, 50 });
    for (int h = 0; h < 24; ++h)
        EXPECT_FALSE(next(engine, at(2025, 3, 10, h, 0), std::nullopt, state, meal));
}

TEST_F(EngineTest, FirstFiringWinsAndSettingsSkip)
{
    SuperpowerEngine engine;
    engine.workSeconds = 4000;
    SuperpowerState state;
    const PowerReading low { 8, true };
    EXPECT_EQ(next(engine, at(2025, 3, 7, 13, 0), low, state), u"battery"_s);
    EXPECT_EQ(engine.workSeconds, 4000); // untouched: the search stopped at the battery
    EXPECT_FALSE(state.mealDays.contains(u"lunch"_s));
    // The battery flag is now set, so the search passes it and reaches the meal, recording today.
    EXPECT_EQ(next(engine, at(2025, 3, 7, 13, 0), low, state), u"lunch"_s);
    // With the meal done for the day, 4,000 counted seconds exceed the default 3,000, and the
    // break fires.
    EXPECT_EQ(next(engine, at(2025, 3, 7, 13, 0), low, state), u"break"_s);
    // All three are spent: the battery is warned, the meal is recorded for the day and the count
    // is cleared.
    EXPECT_FALSE(next(engine, at(2025, 3, 7, 13, 0), low, state));

    // A stored disabled setting skips its definition; an unknown trigger never stops the search.
    SuperpowerState off;
    off.settings.insert(u"battery"_s, SuperpowerSetting { false, 13, 0, 50 });
    engine.workSeconds = 3000;
    const QList<SuperpowerDefinition> list { power(u"odd"_s, u"sparkle"_s),
        power(u"battery"_s, u"battery"_s), power(u"break"_s, u"work"_s) };
    EXPECT_EQ(next(engine, at(2025, 3, 7, 9, 0), low, off, list), u"break"_s);
    EXPECT_FALSE(off.batteryWarned);
}
