/*
 * Loads superpower animation definitions from a JSON array, checks them, samples a pose at a point
 * in the loop, and writes one definition back as JSON. load parses the bytes and runs Decoder over
 * each element until the first failure. It then refuses the whole list if any id appears twice or
 * any definition breaks the timing rules. Each failure comes back as a LoadFailure with a domain
 * and a code: "JSON" with 2, "File" with 3, or the invalid domain with 1. pose wraps the time into
 * one loop and eases between the two keyframes around it.
 */
#include "model/superpower_definition.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace
{

using Loaded = SuperpowerDefinition::Loaded;
using LoadFailure = SuperpowerDefinition::LoadFailure;

// Strict decoding: every key is required and must have its JSON type; the first failure
// is kept with the path of the value that caused it.
class Decoder
{
public:
    bool failed() const { return m_failure.has_value(); }
    const std::optional<QString> &failure() const { return m_failure; }

    void fail(const QString &path, const QString &why)
    {
        // Only the first failure is kept, so the message names where decoding first went wrong
        // even though later reads may fail as well.
        if (!m_failure)
            m_failure = path + u": "_s + why;
    }

    QString text(const QJsonObject &object, const QString &key, const QString &path)
    {
        const QJsonValue value = object.value(key);
        if (!value.isString()) {
            fail(path + u'.' + key, missingOr(value, u"a string"_s));
            // After a failure this returns an empty value so decoding can carry on; callers check
            // failed() instead of testing each result.
            return {};
        }
        return value.toString();
    }

    double number(const QJsonObject &object, const QString &key, const QString &path)
    {
        const QJsonValue value = object.value(key);
        // A QJsonValue is a double for every JSON number, integers included, so "time": 1 passes
        // this check.
        if (!value.isDouble()) {
            fail(path + u'.' + key, missingOr(value, u"a number"_s));
            return 0;
        }
        return value.toDouble();
    }

    RigPose pose(const QJsonValue &value, const QString &path)
    {
        if (!value.isObject()) {
            fail(path, missingOr(value, u"an object"_s));
            return {};
        }
        const QJsonObject o = value.toObject();
        // The joints share the pose path, so a missing joint reads e.g. "[0].frames[2].pose.head:
        // missing".
        return RigPose {
            .leftShoulder = number(o, u"leftShoulder"_s, path),
            .leftElbow = number(o, u"leftElbow"_s, path),
            .leftWrist = number(o, u"leftWrist"_s, path),
            .rightShoulder = number(o, u"rightShoulder"_s, path),
            .rightElbow = number(o, u"rightElbow"_s, path),
            .rightWrist = number(o, u"rightWrist"_s, path),
            .head = number(o, u"head"_s, path),
        };
    }

    SuperpowerDefinition definition(const QJsonValue &value, const QString &path)
    {
        SuperpowerDefinition d;
        if (!value.isObject()) {
            fail(path, missingOr(value, u"an object"_s));
            return d;
        }
        const QJsonObject o = value.toObject();
        d.id = text(o, u"id"_s, path);
        d.title = text(o, u"title"_s, path);
        d.subtitle = text(o, u"subtitle"_s, path);
        d.symbol = text(o, u"symbol"_s, path);
        d.message = text(o, u"message"_s, path);
        d.trigger = text(o, u"trigger"_s, path);
        d.cue = text(o, u"cue"_s, path);
        d.duration = number(o, u"duration"_s, path);
        const QJsonValue frames = o.value(u"frames"_s);
        // Without an array the definition is returned with no frames, and the failure already
        // recorded stops load.
        if (!frames.isArray()) {
            fail(path + u".frames"_s, missingOr(frames, u"an array"_s));
            return d;
        }
        const QJsonArray list = frames.toArray();
        // The loop stops at the first failure. A frame with a bad field is still appended, but
        // load throws away every definition once failed() is true.
        for (qsizetype i = 0; i < list.size() && !failed(); ++i) {
            const QString framePath = path + u".frames["_s + QString::number(i) + u']';
            if (!list.at(i).isObject()) {
                fail(framePath, missingOr(list.at(i), u"an object"_s));
                break;
            }
            const QJsonObject frame = list.at(i).toObject();
            RigKeyframe keyframe;
            keyframe.time = number(frame, u"time"_s, framePath);
            keyframe.pose = pose(frame.value(u"pose"_s), framePath + u".pose"_s);
            d.frames.append(keyframe);
        }
        return d;
    }

private:
    static QString missingOr(const QJsonValue &value, const QString &expected)
    {
        // An undefined value means the key was absent. A present value of the wrong type reads
        // e.g. "expected a string".
        return value.isUndefined() ? u"missing"_s : u"expected "_s + expected;
    }

    std::optional<QString> m_failure;
};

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
    // Code 1 of the invalid domain, with an empty description.
    return Loaded { {},
        LoadFailure { QString::fromLatin1(SuperpowerDefinition::kInvalidDomain), 1, {} } };
}

QJsonObject poseJson(const RigPose &p)
{
    return QJsonObject {
        { u"leftShoulder"_s, p.leftShoulder },
        { u"leftElbow"_s, p.leftElbow },
        { u"leftWrist"_s, p.leftWrist },
        { u"rightShoulder"_s, p.rightShoulder },
        { u"rightElbow"_s, p.rightElbow },
        { u"rightWrist"_s, p.rightWrist },
        { u"head"_s, p.head },
    };
}

} // namespace

RigPose SuperpowerDefinition::pose(double time, bool reduced) const
{
    if (frames.isEmpty())
        return {};
    // Under reduced motion t stays 0.
    double t = 0;
    if (!reduced) {
        const double start = std::isnan(time) || time < 0 ? 0 : time;
        // fmod wraps the time into one loop, e.g. time 5.5 with duration 2 gives 1.5. An infinite
        // start makes fmod return NaN, which the next check turns into 0.
        t = duration > 0 ? std::fmod(start, duration) : 0;
        if (std::isnan(t))
            t = 0;
    }
    qsizetype next = 0;
    // Finds the first keyframe later than t. For example, with frames at 0, 1 and 2 and t 1.5,
    // next is 2 and the blend runs from frame 1 to frame 2.
    while (next < frames.size() && !(frames.at(next).time > t))
        ++next;
    // next is 0 only when the first frame lies after t, and next equals the size when t is at or
    // past the last time. Both cases return the last pose.
    if (next == frames.size() || next == 0)
        return frames.last().pose;
    const RigKeyframe &from = frames.at(next - 1);
    const RigKeyframe &to = frames.at(next);
    // from.time <= t < to.time keeps u in [0, 1); e.g. frames at 0 and 1 with t 0.25 give u 0.25.
    const double u = (t - from.time) / (to.time - from.time);
    // Smoothstep 3u² − 2u³ starts and ends with zero slope; u 0.25 gives s 0.15625.
    const double s = u * u * (3 - 2 * u);
    return from.pose.blend(to.pose, s);
}

SuperpowerDefinition::Loaded SuperpowerDefinition::load(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A syntax error is code 2 with Qt's parse message.
    if (parseError.error != QJsonParseError::NoError)
        return Loaded { {}, LoadFailure { u"JSON"_s, 2, parseError.errorString() } };
    if (!document.isArray())
        return Loaded { {}, LoadFailure { u"JSON"_s, 2, u"expected an array of definitions"_s } };

    Decoder decoder;
    QList<SuperpowerDefinition> definitions;
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size() && !decoder.failed(); ++i)
        definitions.append(decoder.definition(array.at(i), u'[' + QString::number(i) + u']'));
    if (decoder.failed())
        return Loaded { {}, LoadFailure { u"JSON"_s, 2, *decoder.failure() } };

    QSet<QString> ids;
    for (const SuperpowerDefinition &d : std::as_const(definitions))
        ids.insert(d.id);
    // The set drops repeated ids, so a smaller set means at least two definitions share an id.
    if (ids.size() != definitions.size())
        return invalid();
    for (const SuperpowerDefinition &d : std::as_const(definitions)) {
        if (!isValid(d))
            return invalid();
    }
    return Loaded { definitions, std::nullopt };
}

SuperpowerDefinition::Loaded SuperpowerDefinition::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Loaded { {}, LoadFailure { u"File"_s, 3, file.errorString() } };
    return load(file.readAll());
}

QByteArray SuperpowerDefinition::toJson() const
{
    QJsonArray keyframes;
    for (const RigKeyframe &frame : frames)
        keyframes.append(
            QJsonObject { { u"time"_s, frame.time }, { u"pose"_s, poseJson(frame.pose) } });
    const QJsonObject object {
        { u"id"_s, id },
        { u"title"_s, title },
        { u"subtitle"_s, subtitle },
        { u"symbol"_s, symbol },
        { u"message"_s, message },
        { u"trigger"_s, trigger },
        { u"cue"_s, cue },
        { u"duration"_s, duration },
        { u"frames"_s, keyframes },
    };
    // The keys match what Decoder reads, but load expects the object inside an array.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
