// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

#include "model/document/saved_state.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A long history as the program writes it: every mood, every message key (and none) and
// every outcome, the optional members present on some visits and absent on others.
SavedState longHistory(int visits)
{
    const QList<QString> outcomes { Outcome::delivered(), Outcome::acknowledged(),
        Outcome::dismissed(), Outcome::snoozed(), Outcome::completedQuietly() };
    const QList<QString> titles { u"Water"_s, u"Stretch"_s, u"Rest your eyes"_s, u"Ünïcode ☕"_s };
    SavedState state;
    QList<Moment> history;
    for (int i = 0; i < visits; ++i) {
        Moment m;
        m.id = QUuid(
            u"{00000000-0000-0000-0000-"_s + QString::number(i).rightJustified(12, u'0') + u"}"_s);
        m.title = titles[i % titles.size()];
        m.message = u"Time for %1"_s.arg(m.title);
        m.date = Instant { 800000000.0 - i * 1440.25 };
        m.emotion = Emotions::allCases[i % Emotions::allCases.size()];
        m.outcome = outcomes[i % outcomes.size()];
        if (i % 3 != 0)
            m.outcomeDate = Instant { m.date.seconds + 30.5 };
        if (i % 4 == 1)
            m.superpowerID = u"hydration"_s;
        const int keys = int(KelvoMessages::allCases.size()) + 1;
        if (i % keys != 0)
            m.messageKey = KelvoMessages::allCases[i % keys - 1];
        if ((i / 2) % keys != 0)
            m.reminderKind = KelvoMessages::allCases[(i / 2) % keys - 1];
        if (i % 2 == 0)
            m.reactionID = u"wave"_s;
        if (i % 5 == 2)
            m.soundID = u"chime"_s;
        history.append(m);
    }
    state.activityHistory = history;
    return state;
}
} // namespace

// Decoded visits hold each repeated text once, and hold every member as it was, so that a
// save writes the same bytes it read.
TEST(VisitHistoryCodec, DecodedVisitsShareTheirRepeatedTextsAndWriteTheSameBytes)
{
    constexpr int kVisits = 600;
    const SavedState written = longHistory(kVisits);
    const Result<QByteArray> bytes = written.encode();
    ASSERT_TRUE(bytes.ok());

    const Result<SavedState> decoded = SavedState::decode(*bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.failure().reason.toStdString();
    ASSERT_TRUE(decoded->activityHistory.has_value());
    const VisitHistory &history = *decoded->activityHistory;
    ASSERT_EQ(history.size(), kVisits);
    for (int i = 0; i < kVisits; ++i)
        ASSERT_EQ(history.at(i), written.activityHistory->at(i)) << "visit " << i;

    EXPECT_EQ(decoded->encode(), bytes);

    // Each distinct text is one block, however many visits name it.
    using Text = std::function<const QString *(const Moment &)>;
    const struct {
        const char *member;
        Text text;
        int distinct;
    } members[] = {
        { "title", [](const Moment &m) { return &m.title; }, 4 },
        { "message", [](const Moment &m) { return &m.message; }, 4 },
        { "outcome", [](const Moment &m) { return &m.outcome; }, 5 },
        { "superpowerID",
            [](const Moment &m) { return m.superpowerID ? &*m.superpowerID : nullptr; }, 1 },
        { "reactionID", [](const Moment &m) { return m.reactionID ? &*m.reactionID : nullptr; },
            1 },
        { "soundID", [](const Moment &m) { return m.soundID ? &*m.soundID : nullptr; }, 1 },
    };
    for (const auto &member : members) {
        SCOPED_TRACE(member.member);
        QSet<const QChar *> blocks;
        for (const Moment &m : history) {
            if (const QString *text = member.text(m))
                blocks.insert(text->constData());
        }
        EXPECT_EQ(blocks.size(), member.distinct);
    }
}
