// SPDX-License-Identifier: GPL-3.0-or-later
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

#include "model/json/json_writer.h"
#include "model/reminders/visit_history.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Visits that between them hold every mood and every message key in both key members (and
// none), each optional member present and absent, an empty text and kept extras.
QList<Moment> varied()
{
    const QList<QString> titles { u"Water"_s, u""_s, u"Ünïcode ☕"_s };
    QList<Moment> result;
    const int keys = int(KelvoMessages::allCases.size()) + 1;
    for (int i = 0; i < 2 * keys; ++i) {
        Moment m;
        m.id = QUuid(uint(i + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        m.title = titles[i % titles.size()];
        m.message = i % 2 ? u"Time for %1"_s.arg(m.title) : QString();
        m.outcome = i % 4 ? Outcome::acknowledged() : Outcome::delivered();
        m.date = Instant { 1000.0 * i - 0.25 };
        m.emotion = Emotions::allCases[i % Emotions::allCases.size()];
        if (i % 3 != 0)
            m.outcomeDate = Instant { m.date.seconds + 30.5 };
        if (i % keys != 0)
            m.messageKey = KelvoMessages::allCases[i % keys - 1];
        if ((i + 3) % keys != 0)
            m.reminderKind = KelvoMessages::allCases[(i + 3) % keys - 1];
        if (i % 4 == 1)
            m.superpowerID = u"hydration"_s;
        if (i % 2 == 0)
            m.reactionID = i % 6 ? u"wave"_s : u""_s;
        if (i % 5 == 2)
            m.soundID = u"chime"_s;
        if (i % 7 == 3)
            m.extras = JsonExtras({ { "mood", "\"calm\"", "title" } });
        result.append(m);
    }
    return result;
}

Moment visit(const QString &title, const QString &outcome)
{
    Moment m;
    m.title = title;
    m.message = title + u" now"_s;
    m.outcome = outcome;
    m.date = Instant { 5e8 };
    m.reactionID = u"a new reaction"_s;
    return m;
}
} // namespace

// Every member of every visit reads back as it was made, by index and by iteration.
TEST(VisitHistory, HoldsEveryMemberOfEachVisit)
{
    const QList<Moment> list = varied();
    const VisitHistory history(list);
    ASSERT_EQ(history.size(), list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(history.at(i), list.at(i));
        EXPECT_EQ(history.at(i).messageKey, list.at(i).messageKey);
        EXPECT_EQ(history.at(i).reactionID.has_value(), list.at(i).reactionID.has_value());
        EXPECT_EQ(history.at(i).extras, list.at(i).extras);
        // What the readers of a whole history ask of a visit without making it whole.
        const Moment &m = list.at(i);
        const VisitHistory::Entry v = history.entry(i);
        EXPECT_EQ(v.id(), m.id);
        EXPECT_EQ(v.date(), m.date);
        EXPECT_EQ(v.outcomeDate(), m.outcomeDate);
        EXPECT_EQ(v.title(), m.title);
        EXPECT_EQ(v.outcome(), m.outcome);
        EXPECT_EQ(v.reactionID().has_value(), m.reactionID.has_value());
        EXPECT_EQ(v.reactionID().value_or(u"none"), m.reactionID.value_or(u"none"_s));
        EXPECT_EQ(v.messageKey(), m.messageKey);
        EXPECT_EQ(v.reminderKind(), m.reminderKind);
        EXPECT_EQ(v.kind(), m.reminderKind ? m.reminderKind : m.messageKey);
        EXPECT_EQ(v.moment(), m);
    }
    QList<Moment> iterated;
    for (const Moment &moment : history)
        iterated.append(moment);
    EXPECT_EQ(iterated, list);
    EXPECT_EQ(history.toList(), list);
    EXPECT_EQ(history.first(), list.first());
    EXPECT_EQ(history.last(), list.last());
    EXPECT_TRUE(VisitHistory().isEmpty());

    // Written in place, each visit gives its Moment's bytes.
    QByteArray viaMoments;
    QByteArray inPlace;
    JsonWriter moments(viaMoments);
    JsonWriter entries(inPlace);
    moments.beginArray();
    entries.beginArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        list.at(i).write(moments);
        history.entry(i).write(entries);
    }
    moments.endArray();
    entries.endArray();
    moments.finish();
    entries.finish();
    EXPECT_EQ(inPlace, viaMoments);
    EXPECT_TRUE(inPlace.contains("\"mood\":\"calm\""));
}

// Each change does to the history what it does to the list it replaces.
TEST(VisitHistory, ChangesAsTheListItReplaces)
{
    const QList<Moment> base = varied();
    const QList<Moment> other = varied().sliced(3, 5);
    using Change = std::function<void(QList<Moment> &, VisitHistory &)>;
    const struct {
        const char *name;
        Change change;
    } cases[] = {
        { "prepend a new text",
            [](QList<Moment> &l, VisitHistory &h) {
                const Moment fresh = visit(u"Fresh"_s, Outcome::snoozed());
                l.prepend(fresh);
                h.prepend(fresh);
            } },
        { "append a visit",
            [&](QList<Moment> &l, VisitHistory &h) {
                l.append(other.first());
                h.append(other.first());
            } },
        { "append a history of another table",
            [&](QList<Moment> &l, VisitHistory &h) {
                l.append(other);
                h.append(VisitHistory(other));
            } },
        { "append a slice of itself",
            [](QList<Moment> &l, VisitHistory &h) {
                l.append(l.sliced(2, 4));
                h.append(h.sliced(2, 4));
            } },
        { "slice",
            [](QList<Moment> &l, VisitHistory &h) {
                l = l.sliced(4);
                h = h.sliced(4);
            } },
        { "first",
            [](QList<Moment> &l, VisitHistory &h) {
                l = l.first(6);
                h = h.first(6);
            } },
        { "mark an outcome",
            [](QList<Moment> &l, VisitHistory &h) {
                const qsizetype i = h.indexOf(l.at(3).id);
                ASSERT_EQ(i, 3);
                l[3].outcome = Outcome::dismissed();
                l[3].outcomeDate = Instant { 77.5 };
                h.setOutcome(i, Outcome::dismissed(), Instant { 77.5 });
            } },
        { "clear an outcome date",
            [](QList<Moment> &l, VisitHistory &h) {
                l[1].outcome = u"Something new"_s;
                l[1].outcomeDate.reset();
                h.setOutcome(1, u"Something new"_s, std::nullopt);
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Moment> list = base;
        VisitHistory history(base);
        const VisitHistory before = history;
        c.change(list, history);
        EXPECT_EQ(history.toList(), list);
        EXPECT_EQ(history, VisitHistory(list));
        // A copy taken before is untouched, whatever the change added to the text table.
        EXPECT_EQ(before.toList(), base);
    }
    EXPECT_EQ(VisitHistory(base).indexOf(QUuid::createUuid()), -1);
}

// Copies share their visits until one changes, and equal visits are equal across tables.
TEST(VisitHistory, CopiesShareUntilOneChanges)
{
    const VisitHistory history(varied());
    VisitHistory copy = history;
    EXPECT_TRUE(copy.isSharedWith(history));
    EXPECT_EQ(copy, history);

    const VisitHistory separate(varied());
    EXPECT_FALSE(separate.isSharedWith(history));
    EXPECT_EQ(separate, history);
    EXPECT_TRUE(separate.sameVisit(2, history, 2));
    EXPECT_FALSE(separate.sameVisit(2, history, 3));

    copy.setOutcome(0, Outcome::dismissed(), std::nullopt);
    EXPECT_FALSE(copy.isSharedWith(history));
    EXPECT_NE(copy, history);
    EXPECT_FALSE(history.sameVisit(0, copy, 0));
    EXPECT_TRUE(history.sameVisit(1, copy, 1));

    EXPECT_NE(history.sliced(1), history);
    EXPECT_EQ(history.sliced(1), VisitHistory(varied().sliced(1)));
}

// A long session repeats a few texts: each is held once, however it came.
TEST(VisitHistory, HoldsEachRepeatedTextOnce)
{
    VisitHistory history(varied());
    for (int i = 0; i < 500; ++i) {
        // A text made anew each time, as a visit's copy of its reminder's title is.
        history.prepend(visit(u"Stretch "_s + QString::number(i % 3), Outcome::delivered()));
        history.setOutcome(0, u"Done "_s + QString::number(i % 2), Instant { 1.0 * i });
    }
    QSet<const QChar *> titles;
    QSet<const QChar *> outcomes;
    for (qsizetype i = 0; i < 500; ++i) {
        titles.insert(history.at(i).title.constData());
        outcomes.insert(history.at(i).outcome.constData());
    }
    EXPECT_EQ(titles.size(), 3);
    EXPECT_EQ(outcomes.size(), 2);
}

TEST(VisitHistory, HoldsEachRepeatedTupleOfTextsOnce)
{
    VisitHistory history(varied());
    const qsizetype before = history.tupleCount();
    for (int i = 0; i < 500; ++i) {
        history.prepend(visit(u"Stretch "_s + QString::number(i % 3), Outcome::delivered()));
        // A copy makes the next change copy the table first.
        const VisitHistory copy = history;
        history.setOutcome(0, u"Done "_s + QString::number(i % 2), Instant { 1.0 * i });
        history.setOutcome(0, u"Done "_s + QString::number(i % 2), Instant { 2.0 * i });
    }
    // Three titles delivered, then each with either outcome.
    EXPECT_EQ(history.tupleCount(), before + 3 + 3 * 2);

    // Another table's visits with the same texts find their tuples already there.
    const VisitHistory other(history.first(500).toList());
    history.append(other);
    EXPECT_EQ(history.tupleCount(), before + 3 + 3 * 2);
    EXPECT_TRUE(history.sliced(history.size() - 500) == history.first(500));
}
