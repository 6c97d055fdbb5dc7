// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/superpowers/superpower_definition.h"

#include <QFile>
#include <QSet>

#include <cmath>
#include <utility>

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

using Loaded = Result<QList<SuperpowerDefinition>>;

// Strict decoding: every key is required and must have its JSON type.
RigPose readPose(JsonReader &r)
{
    // The seven joints are read under the same keys that writePose emits.
    return RigPose {
        .leftShoulder = r.number("leftShoulder"_L1),
        .leftElbow = r.number("leftElbow"_L1),
        .leftWrist = r.number("leftWrist"_L1),
        .rightShoulder = r.number("rightShoulder"_L1),
        .rightElbow = r.number("rightElbow"_L1),
        .rightWrist = r.number("rightWrist"_L1),
        .head = r.number("head"_L1),
    };
}

RigKeyframe readKeyframe(JsonReader &r)
{
    RigKeyframe keyframe;
    keyframe.time = r.number("time"_L1);
    // The pose is a nested object decoded by readPose.
    keyframe.pose = r.object<RigPose>("pose"_L1, readPose);
    return keyframe;
}

SuperpowerDefinition readDefinition(JsonReader &r)
{
    SuperpowerDefinition d;
    d.id = r.text("id"_L1);
    d.title = r.text("title"_L1);
    d.subtitle = r.text("subtitle"_L1);
    d.symbol = r.text("symbol"_L1);
    d.message = r.text("message"_L1);
    d.trigger = r.text("trigger"_L1);
    d.cue = r.text("cue"_L1);
    d.duration = r.number("duration"_L1);
    // Each element of "frames" is decoded by readKeyframe.
    d.frames = r.list<RigKeyframe>("frames"_L1, readKeyframe);
    return d;
}

bool isValid(const SuperpowerDefinition &d)
{
    if (d.frames.isEmpty())
        return false;
    // Written so that a duration that is not a number fails too.
    if (!(d.duration > 0 && d.duration <= 60))
        return false;
    // For example, duration 2 needs a first frame at exactly 0 and a last frame at exactly 2.
    if (d.frames.first().time != 0 || d.frames.last().time != d.duration)
        return false;
    // Strictly increasing times keep the divisor in pose above zero.
    for (qsizetype i = 1; i < d.frames.size(); ++i) {
        if (!(d.frames.at(i).time > d.frames.at(i - 1).time))
            return false;
    }
    return true;
}

Loaded invalid()
{
    // A broken rule reports only the domain text, as kind Service.
    return Failure::service(QString::fromLatin1(SuperpowerDefinition::kInvalidDomain));
}

void writePose(JsonWriter &w, const RigPose &p)
{
    w.beginObject();
    // The keys are written in the same order and under the same names that readPose reads.
    for (const auto &[name, angle] : {
             std::pair { "leftShoulder"_L1, p.leftShoulder },
             std::pair { "leftElbow"_L1, p.leftElbow },
             std::pair { "leftWrist"_L1, p.leftWrist },
             std::pair { "rightShoulder"_L1, p.rightShoulder },
             std::pair { "rightElbow"_L1, p.rightElbow },
             std::pair { "rightWrist"_L1, p.rightWrist },
             std::pair { "head"_L1, p.head },
         }) {
        w.key(name);
        w.number(angle);
    }
    w.endObject();
}

} // namespace

RigPose SuperpowerDefinition::pose(double time, bool reduced) const
{
    if (frames.isEmpty())
        return {};
    double t = 0;
    if (!reduced) {
        const double start = std::isnan(time) || time < 0 ? 0 : time;
        // fmod wraps the time into one loop, e.g. 5.5 s with duration 2 gives 1.5. An infinite
        // start gives NaN, which is then reset to 0.
        t = duration > 0 ? std::fmod(start, duration) : 0;
        if (std::isnan(t))
            t = 0;
    }
    qsizetype next = 0;
    // Finds the first keyframe later than t. With frames at 0, 1 and 2 and t 1.5, next is 2.
    while (next < frames.size() && !(frames.at(next).time > t))
        ++next;
    // Reached when t is at or past the last time (next equals the size) or before the first frame
    // (next is 0). Both return the last pose.
    if (next == frames.size() || next == 0)
        return frames.last().pose;
    const RigKeyframe &from = frames.at(next - 1);
    const RigKeyframe &to = frames.at(next);
    const double u = (t - from.time) / (to.time - from.time);
    // Smoothstep 3u² − 2u³; e.g. u 0.25 gives s 0.15625, and u 0.5 gives 0.5.
    const double s = u * u * (3 - 2 * u);
    return from.pose.blend(to.pose, s);
}

Loaded SuperpowerDefinition::load(const QByteArray &json)
{
    // A decoding failure is returned as it stands, before any rule is checked.
    Loaded read = JsonReader::decodeList<SuperpowerDefinition>(json, readDefinition);
    if (!read.ok())
        return read;
    const QList<SuperpowerDefinition> &definitions = read.value();

    QSet<QString> ids;
    for (const SuperpowerDefinition &d : std::as_const(definitions))
        ids.insert(d.id);
    // A set smaller than the list means two definitions share an id, and the whole list is
    // refused.
    if (ids.size() != definitions.size())
        return invalid();
    for (const SuperpowerDefinition &d : std::as_const(definitions)) {
        if (!isValid(d))
            return invalid();
    }
    // The decoded result is returned itself once every rule holds.
    return read;
}

Loaded SuperpowerDefinition::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure::fileSystem(file.errorString());
    return load(file.readAll());
}

QByteArray SuperpowerDefinition::toJson() const
{
    QByteArray out;
    JsonWriter w(out);
    w.beginObject();
    for (const auto &[name, value] : {
             // Pairs hold pointers to the members, so the strings are not copied into the list.
             std::pair { "id"_L1, &id },
             std::pair { "title"_L1, &title },
             std::pair { "subtitle"_L1, &subtitle },
             std::pair { "symbol"_L1, &symbol },
             std::pair { "message"_L1, &message },
             std::pair { "trigger"_L1, &trigger },
             std::pair { "cue"_L1, &cue },
         }) {
        w.key(name);
        w.text(*value);
    }
    w.key("duration"_L1);
    w.number(duration);
    w.key("frames"_L1);
    w.beginArray();
    for (const RigKeyframe &frame : frames) {
        w.beginObject();
        w.key("time"_L1);
        w.number(frame.time);
        w.key("pose"_L1);
        writePose(w, frame.pose);
        w.endObject();
    }
    w.endArray();
    w.endObject();
    w.finish();
    return out;
}
