// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/document/remembered_document.h"

namespace
{

Moment visit(int i)
{
    Moment made;
    made.title = QStringLiteral("Visit %1").arg(i);
    made.date = Instant { 787363200.0 + i };
    return made;
}

VisitHistory history(int from, int to)
{
    VisitHistory made;
    for (int i = to; i >= from; --i) // newest first
        made.append(visit(i));
    return made;
}

SavedState withHistory(VisitHistory visits)
{
    SavedState state;
    state.activityHistory = std::move(visits);
    return state;
}

} // namespace

// A remembered document keeps only what the newest history does not share with it, and
// still encodes to what it was, through several newer ones: visits added, the newest
// visit's outcome changed, a history cut short or replaced.
TEST(RememberedDocument, SharesTheNewestHistoryAndEncodesAsItWas)
{
    struct Case {
        const char *name;
        std::vector<VisitHistory> newer;
    };
    VisitHistory marked = history(0, 40);
    marked.setOutcome(0, QStringLiteral("Acknowledged"), std::nullopt);
    const Case cases[] = {
        { "a visit more at a time", { history(0, 41), history(0, 42), history(0, 43) } },
        { "the newest one's outcome set", { marked, history(0, 41) } },
        { "older visits dropped", { history(10, 41), history(20, 42) } },
        { "another history altogether", { history(100, 120), history(100, 121) } },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<RememberedDocument> kept;
        std::vector<QByteArray> expected;
        VisitHistory newest = history(0, 40);
        kept.emplace_back(withHistory(newest));
        expected.push_back(*withHistory(newest).encode());
        for (const VisitHistory &next : test.newer) {
            const qsizetype shared = RememberedDocument::sharedTail(newest, next);
            for (RememberedDocument &document : kept)
                document.moveTo(newest, next, shared);
            newest = next;
            kept.emplace_back(withHistory(newest));
            expected.push_back(*withHistory(newest).encode());
        }
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(*kept[i].encode(), expected[i]) << i;
        // Only the newest holds its history whole.
        for (size_t i = 0; i + 1 < kept.size(); ++i)
            EXPECT_FALSE(kept[i].wholeHistory()) << i;
    }
}
