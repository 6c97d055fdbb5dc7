// SPDX-License-Identifier: GPL-3.0-or-later
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include "model/superpowers/superpower_definition.h"
#include "superpowers/core/superpowers_catalogue.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Every one of the seven angle keys is present and numeric, so the pose is valid; only the left
// shoulder can vary.
QJsonObject pose(double leftShoulder = 0)
{
    return QJsonObject { { u"leftShoulder"_s, leftShoulder }, { u"leftElbow"_s, 0 },
        { u"leftWrist"_s, 0 }, { u"rightShoulder"_s, 0 }, { u"rightElbow"_s, 0 },
        { u"rightWrist"_s, 0 }, { u"head"_s, 0 } };
}

QJsonObject frame(double time, double leftShoulder = 0)
{
    return QJsonObject { { u"time"_s, time }, { u"pose"_s, pose(leftShoulder) } };
}

// Carries every key the loader requires, with rest-pose frames at the given times, so each failing
// case below breaks exactly one rule.
QJsonObject definition(const QString &id, double duration, QList<double> times)
{
    QJsonArray frames;
    for (double t : times)
        frames.append(frame(t));
    return QJsonObject { { u"id"_s, id }, { u"title"_s, u"Title"_s },
        { u"subtitle"_s, u"Subtitle"_s }, { u"symbol"_s, u"bolt.fill"_s },
        { u"message"_s, u"Message"_s }, { u"trigger"_s, u"work"_s }, { u"cue"_s, u"other"_s },
        { u"duration"_s, duration }, { u"frames"_s, frames } };
}

QByteArray json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson();
}

} // namespace

// Each case pairs a known-good "break" definition with one other, so a single bad entry must make
// load fail and the catalogue come back empty. The whole list is refused, never just the bad
// entry.
TEST(SuperpowerDefinitionTest, ValidationRefusesTheWholeList)
{
    struct Case {
        const char *name;
        std::function<QJsonArray()> document;
        bool accepted;
    };
    const QJsonObject good = definition(u"break"_s, 2, { 0, 1, 2 });
    // good is captured by value, so each case's array starts from the same definition.
    const auto withOther = [good](QJsonObject other) { return QJsonArray { good, other }; };
    const Case cases[] = {
        { "empty array", [] { return QJsonArray {}; }, true },
        { "valid pair",
            [&] {
                return withOther(definition(u"meal"_s, 60, { 0, 60 }));
            },
            true },
        { "duplicate ids",
            [&] {
                // The second "break" is valid on its own; only the repeated id makes the list
                // fail.
                return withOther(definition(u"break"_s, 2, { 0, 2 }));
            },
            false },
        { "duration 0", [&] { return withOther(definition(u"a"_s, 0, { 0 })); }, false },
        { "negative duration",
            [&] {
                return withOther(definition(u"a"_s, -1, { 0, -1 }));
            },
            false },
        { "duration 60.5",
            [&] {
                // A 60-second duration passes in the valid pair, but 60.5 does not.
                return withOther(definition(u"a"_s, 60.5, { 0, 60.5 }));
            },
            false },
        { "no frames", [&] { return withOther(definition(u"a"_s, 1, {})); }, false },
        { "repeated time",
            [&] {
                // Frame times must strictly increase; the repeated 1 fails even though it ends at
                // the duration.
                return withOther(definition(u"a"_s, 1, { 0, 1, 1 }));
            },
            false },
        { "first not at 0",
            [&] {
                return withOther(definition(u"a"_s, 2, { 0.1, 2 }));
            },
            false },
        { "last not at duration",
            [&] {
                return withOther(definition(u"a"_s, 2, { 0, 1.5 }));
            },
            false },
        { "no cue",
            [&] {
                QJsonObject d = definition(u"a"_s, 2, { 0, 2 });
                d.remove(u"cue"_s);
                return withOther(d);
            },
            false },
        { "pose angle as text",
            [&] {
                QJsonObject d = definition(u"a"_s, 2, { 0, 2 });
                QJsonArray frames = d[u"frames"_s].toArray();
                QJsonObject f = frames[0].toObject();
                QJsonObject p = f[u"pose"_s].toObject();
                // The angle is the text "0", not a number; the loader does not coerce it.
                p[u"head"_s] = u"0"_s;
                f[u"pose"_s] = p;
                frames[0] = f;
                d[u"frames"_s] = frames;
                return withOther(d);
            },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonArray document = c.document();
        const auto loaded = SuperpowerDefinition::load(json(document));
        EXPECT_EQ(loaded.ok(), c.accepted);
        if (loaded.ok()) {
            EXPECT_EQ(loaded.value().size(), document.size());
        }
        // The catalogue is all or nothing: every entry when the list is accepted, none otherwise.
        EXPECT_EQ(Superpowers::catalogue(json(document)).size(), c.accepted ? document.size() : 0);
    }
}

TEST(SuperpowerDefinitionTest, FailuresNameTheirCause)
{
    const auto rule = SuperpowerDefinition::load(
        json({ definition(u"a"_s, 1, { 0, 1 }), definition(u"a"_s, 1, { 0, 1 }) }));
    // A rule failure compares equal to a service failure carrying this exact message.
    EXPECT_EQ(rule, Failure::service(u"Invalid animation definitions"_s));

    // "[{" is malformed JSON, "{}" is an object rather than an array, and "[1]" holds a
    // non-object. Each is a decoding failure with a non-empty reason.
    for (const QByteArray &bad : { QByteArray("[{"), QByteArray("{}"), QByteArray("[1]") }) {
        const auto decoding = SuperpowerDefinition::load(bad);
        ASSERT_FALSE(decoding.ok());
        EXPECT_EQ(decoding.failure().kind, Failure::Kind::Decoding);
        EXPECT_FALSE(decoding.failure().reason.isEmpty());
    }
    const auto unreadable = SuperpowerDefinition::loadFile(u"/nonexistent/Superpowers.json"_s);
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.failure().kind, Failure::Kind::FileSystem);
    // When no file contents are given at all, the catalogue is empty.
    EXPECT_TRUE(Superpowers::catalogue(std::nullopt).isEmpty());
}

TEST(SuperpowerDefinitionTest, WholeNumbersAndExtraKeysAreAccepted)
{
    // The extra "comment" key is ignored, and the integer duration 2 written by toJson reads back
    // as 2.0.
    QJsonObject d = definition(u"break"_s, 2, { 0, 2 });
    d[u"comment"_s] = u"ignored"_s;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Superpowers.json"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json({ d }));
    file.close();
    const auto loaded = SuperpowerDefinition::loadFile(path);
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ(loaded->size(), 1);
    EXPECT_EQ(loaded->at(0).duration, 2.0);
    // What `toJson` writes reads back as the same definition.
    const auto again = SuperpowerDefinition::load("[" + loaded->at(0).toJson() + "]");
    ASSERT_TRUE(again.ok());
    ASSERT_EQ(again->size(), 1);
    EXPECT_EQ(again->at(0), loaded->at(0));
}

TEST(SuperpowerDefinitionTest, PoseEasesBetweenKeyframesAndLoops)
{
    SuperpowerDefinition d;
    d.duration = 2;
    d.frames
        = { RigKeyframe { 0, RigPose {} }, RigKeyframe { 2, RigPose { 40, 0, 0, 0, 0, 0, 0 } } };
    struct Case {
        double time;
        bool reduced;
        double leftShoulder;
    };
    for (const Case &c : { Case { 1, false, 20 }, Case { 0.5, false, 6.25 }, Case { 2, false, 0 },
             Case { 3, false, 20 }, Case { -5, false, 0 }, Case { std::nan(""), false, 0 },
             Case { 1, true, 0 }, Case { 3.7, true, 0 } }) {
        SCOPED_TRACE(testing::Message() << "time " << c.time << " reduced " << c.reduced);
        EXPECT_DOUBLE_EQ(d.pose(c.time, c.reduced).leftShoulder, c.leftShoulder);
    }
    // Every keyframe is met exactly at its own time.
    d.frames.insert(1, RigKeyframe { 1.2, RigPose { 3, 0, 0, 0, 0, 0, -7 } });
    // The inserted keyframe at 1.2 must come back unchanged, so the easing may not shift a
    // keyframe's own pose.
    EXPECT_EQ(d.pose(1.2, false), d.frames[1].pose);
}

TEST(SuperpowerDefinitionTest, BlendExtrapolatesBeyondOne)
{
    const RigPose from { 10, 0, 0, 0, 0, 0, -4 };
    const RigPose to { 20, 0, 0, 0, 0, 0, 4 };
    // Blending is linear and unclamped: 10 + (20 − 10) × 1.5 = 25, and the head goes −4 + 8 × 1.5
    // = 8.
    const RigPose over = from.blend(to, 1.5);
    EXPECT_DOUBLE_EQ(over.leftShoulder, 25);
    EXPECT_DOUBLE_EQ(over.head, 8);
    EXPECT_EQ(from.blend(to, 0), from);
}

// No id finds nothing. An empty id matches the entry whose id is empty. Duplicates resolve to the
// first in the list. "Meal" misses, since matching is case-sensitive.
TEST(SuperpowerDefinitionTest, LookupByIdNeedsAnId)
{
    const auto named = [](const QString &id, const QString &title) {
        SuperpowerDefinition d;
        d.id = id;
        d.title = title;
        return d;
    };
    const QList<SuperpowerDefinition> list { named(u""_s, u"empty"_s), named(u"meal"_s, u"first"_s),
        named(u"meal"_s, u"second"_s) };
    EXPECT_FALSE(Superpowers::definition(list, std::nullopt));
    EXPECT_EQ(Superpowers::definition(list, u""_s)->id, u""_s);
    EXPECT_EQ(Superpowers::definition(list, u"meal"_s)->title, u"first"_s);
    EXPECT_FALSE(Superpowers::definition(list, u"Meal"_s));
}
