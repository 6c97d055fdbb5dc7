// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "insights/core/insight_metrics.h"
#include "insights/core/insight_windows.h"
#include "model/document/saved_state.h"
#include "model/time/calendar.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Random documents around a moving clock: instants cluster near midnights and daylight
// saving changes, where day boundaries are easiest to get wrong.
class RandomDocuments
{
public:
    // One Mersenne Twister per seed, so each seed replays the same documents and steps.
    explicit RandomDocuments(unsigned seed)
        : m_random(seed)
    {
    }

    int number(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    Instant near(Instant now)
    {
        // Within about 70 days before now, a few after; often on a whole minute near
        // midnight, sometimes with a fraction of a second.
        double at = now.seconds - number(-2, 70) * 86400.0;
        // Worked example: with now at 22:00 and a zero-day offset, the floor keeps 22:00, the hour
        // shift spans 19:00 to 01:00 and the minute shift widens that by 90 minutes either side,
        // so many instants fall on either side of midnight.
        at = std::floor(at / 3600) * 3600 + number(-3, 3) * 3600 + number(-90, 90) * 60;
        if (chance(0.3))
            at += std::uniform_real_distribution<double>(0, 1)(m_random);
        return Instant { at };
    }

    Moment visit(Instant now)
    {
        static const KelvoMessage kinds[] = { KelvoMessage::water, KelvoMessage::focus,
            KelvoMessage::stretch, KelvoMessage::custom };
        Moment moment;
        moment.date = near(now);
        // Half are acknowledged; of the rest a fifth carry the lower-case word, which does not
        // count as acknowledged.
        moment.outcome = chance(0.5) ? Outcome::acknowledged()
                                     : (chance(0.2) ? u"acknowledged"_s : Outcome::delivered());
        if (chance(0.5))
            moment.outcomeDate = moment.date + number(0, 600) * 60.0;
        // Most visits name a reminder kind, the rest only a message key.
        if (chance(0.8))
            moment.reminderKind = kinds[number(0, 3)];
        else
            moment.messageKey = kinds[number(0, 3)];
        if (chance(0.2))
            moment.reactionID = u"water"_s;
        return moment;
    }

    IdleBreak span(Instant now)
    {
        IdleBreak result;
        result.started = near(now);
        // The end lies anywhere from five minutes before the start to 15 hours after it.
        result.ended = result.started + number(-5, 900) * 60.0; // some damaged, ending first
        return result;
    }

    SavedState document(Instant now)
    {
        SavedState state;
        QList<Moment> history;
        for (int i = number(0, 120); i > 0; --i)
            history.append(visit(now));
        // QList::value gives a default-constructed visit when the list is empty.
        if (chance(0.2))
            history.append(history.value(0)); // a repeated id
        // A fifth of documents have no history, so the recent visits are used instead.
        if (chance(0.8))
            state.activityHistory = history;
        for (int i = number(0, 10); i > 0; --i)
            state.moments.append(visit(now));
        QList<WellbeingCheckIn> checkIns;
        for (int i = number(0, 30); i > 0; --i) {
            WellbeingCheckIn checkIn;
            checkIn.date = near(now);
            checkIn.kind = chance(0.6) ? WellbeingKind::water : WellbeingKind::rest;
            checkIns.append(checkIn);
            if (chance(0.1))
                checkIns.append(checkIn);
        }
        state.wellbeingCheckIns = checkIns;
        QList<IdleBreak> idle;
        QList<IdleBreak> sleep;
        for (int i = number(0, 40); i > 0; --i)
            idle.append(span(now));
        for (int i = number(0, 15); i > 0; --i)
            sleep.append(span(now));
        // Break lists are sometimes absent altogether rather than empty.
        if (chance(0.9))
            state.idleBreaks = idle;
        if (chance(0.9))
            state.sleepIntervals = sleep;
        QList<DailyPriority> priorities;
        for (int i = number(0, 40); i > 0; --i) {
            DailyPriority p;
            p.day = near(now);
            if (chance(0.6))
                p.completedAt = p.day + 3600.0;
            priorities.append(p);
        }
        state.dailyPriorities = priorities;
        QList<JournalEntry> entries;
        for (int i = number(0, 20); i > 0; --i) {
            JournalEntry entry;
            entry.day = near(now);
            entry.text = chance(0.3) ? u" \n "_s : u"Walked"_s;
            entries.append(entry);
        }
        state.journalEntries = entries;
        return state;
    }

private:
    std::mt19937 m_random;
};

} // namespace

TEST(InsightWindows, CachedWindowsEqualAFreshComputation)
{
    const QString zones[] = { u"Europe/Berlin"_s, u"America/New_York"_s, u"Australia/Lord_Howe"_s,
        u"America/Sao_Paulo"_s };
    for (unsigned seed = 1; seed <= 8; ++seed) {
        RandomDocuments random(seed);
        // Start a day or two before a daylight-saving change in Berlin.
        Instant now = *zone(zones[0]).date(2026, 3, 27 + random.number(0, 3), 22, 0);
        // The starting zone depends on the seed, so different seeds begin in different zones.
        QString zoneId = zones[seed % 4];
        SavedState state = random.document(now);
        // The cache learns of document changes only through this revision, bumped at each edit
        // below; period and zone changes leave it alone, so the cache must notice them from its
        // other arguments.
        std::uint64_t revision = 1;
        int period = InsightMetrics::kPeriods[size_t(random.number(0, 2))];
        InsightWindows cache;
        for (int step = 0; step < 40; ++step) {
            const int what = random.number(0, 9);
            // Half the steps move the clock; 9 changes nothing and checks a repeated call.
            if (what <= 4) {
                // Clock steps: seconds, minutes across midnight, days; sometimes back.
                static const double steps[] = { 1, 1, 59, 3600, 86400, -3600 };
                now += steps[random.number(0, 5)];
            } else if (what == 5) {
                state = random.document(now);
                ++revision;
            } else if (what == 6) {
                // idleBreaks is optional; an absent list is created empty before appending.
                if (!state.idleBreaks)
                    state.idleBreaks.emplace();
                // A break recorded just now, or one that still ends in the future.
                IdleBreak span;
                span.started = now - 3600.0;
                span.ended = now + random.number(-30, 30) * 60.0;
                state.idleBreaks->append(span);
                ++revision;
            } else if (what == 7) {
                period = InsightMetrics::kPeriods[size_t(random.number(0, 2))];
            } else if (what == 8) {
                zoneId = zones[size_t(random.number(0, 3))];
            }
            const Calendar calendar = zone(zoneId);
            const InsightWindows::Windows &cached
                = cache.get(state, revision, now, period, calendar);
            // The reference result is computed one day at a time, with now as both the ending and
            // the clock reading.
            const QList<InsightDay> days
                = InsightMetrics::daysOneByOne(state, now, period, calendar, now);
            const QList<InsightDay> previous = InsightMetrics::daysOneByOne(state,
                *InsightMetrics::previousEnding(now, period, calendar), period, calendar, now);
            ASSERT_EQ(cached.days, days) << "seed " << seed << " step " << step;
            ASSERT_EQ(cached.previous, previous) << "seed " << seed << " step " << step;
        }
    }
}

TEST(InsightWindows, NothingChangedComputesNothing)
{
    const Calendar berlin = zone(u"Europe/Berlin"_s);
    Instant now = *berlin.date(2026, 6, 10, 12, 0);
    SavedState state = RandomDocuments(7).document(now);
    // Empty break lists, so no break ends after now and clock readings alone cannot force a
    // computation.
    state.idleBreaks = QList<IdleBreak> {};
    state.sleepIntervals = QList<IdleBreak> {};
    InsightWindows cache;
    cache.get(state, 1, now, 7, berlin);
    // 100 one-second steps from noon stay within the same day, each read twice.
    for (int i = 0; i < 100; ++i) {
        now += 1;
        cache.get(state, 1, now, 7, berlin);
        cache.get(state, 1, now, 7, berlin);
    }
    EXPECT_EQ(cache.computations(), 1);

    // A new document, a new period, a new zone and a new day each compute once.
    cache.get(state, 2, now, 7, berlin);
    cache.get(state, 2, now, 14, berlin);
    cache.get(state, 2, now, 14, zone(u"Asia/Tokyo"_s));
    cache.get(state, 2, now + 86400.0, 14, zone(u"Asia/Tokyo"_s));
    EXPECT_EQ(cache.computations(), 5);

    // While a recorded break ends after now, every new clock reading computes.
    IdleBreak ahead;
    ahead.started = now;
    ahead.ended = now + 600.0;
    state.idleBreaks = QList<IdleBreak> { ahead };
    // Revision 3 computes, now + 60 computes again because the break ends later, and repeating
    // that same reading does not: 7 in all.
    cache.get(state, 3, now, 7, berlin);
    cache.get(state, 3, now + 60.0, 7, berlin);
    cache.get(state, 3, now + 60.0, 7, berlin);
    EXPECT_EQ(cache.computations(), 7);
    // Across now + 600, where the break ends, and now + 601 only one more computation happens, so
    // past its end the reading no longer matters.
    cache.get(state, 3, now + 600.0, 7, berlin);
    cache.get(state, 3, now + 601.0, 7, berlin);
    EXPECT_EQ(cache.computations(), 8);
}
