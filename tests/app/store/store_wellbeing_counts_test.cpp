// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/store_fixture.h"

// The Today page asks for the wellbeing counts on every tick; over a long history they
// are worked out again only when the document, the day or the zone moves.
TEST_F(StoreTest, WellbeingCountsAreWorkedOutOncePerDocumentChange)
{
    SavedState state = readyDocument(0);
    QList<Moment> history;
    for (int i = 0; i < 200; ++i) {
        Moment visit;
        visit.date = m_clock->now() - 600.0 * i;
        visit.outcome = Outcome::acknowledged();
        visit.reminderKind = KelvoMessage::water;
        history.append(visit);
    }
    state.activityHistory = history;
    Store &store = storeWith(state);
    const auto today = [&] { return store.wellbeingCount(WellbeingKind::water, store.now()); };

    const int morning = today(); // the visits since midnight, 10:00 in Berlin
    EXPECT_EQ(morning, 61);
    for (int i = 0; i < 10; ++i) {
        m_clock->advance(1);
        store.tick();
        EXPECT_EQ(today(), morning);
    }
    EXPECT_EQ(store.wellbeingComputations(), 1);

    struct Case {
        const char *what;
        std::function<void()> change;
        int expected;
    };
    const QList<Case> cases {
        { "a logged glass", [&] { store.logWellbeing({ WellbeingKind::water }); }, morning + 1 },
        { "the next day",
            [&] {
                m_clock->set(local(2025, 6, 11, 9, 0));
                store.tick();
            },
            0 },
    };
    for (const Case &c : cases) {
        const int before = store.wellbeingComputations();
        c.change();
        EXPECT_EQ(today(), c.expected) << c.what;
        EXPECT_EQ(today(), c.expected) << c.what;
        EXPECT_EQ(store.wellbeingComputations(), before + 1) << c.what;
    }
}
