#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "model/motion/rig_pose.h"

// One superpower: its texts, the trigger that raises it ("battery", "meal", "work"; any
// other value never fires), the portrait caption cue and a looping keyframed animation.
struct SuperpowerDefinition {
    QString id;
    QString title;
    QString subtitle;
    QString symbol;
    QString message;
    QString trigger;
    QString cue;
    double duration = 0; // seconds of one loop, 0 < duration <= 60
    QList<RigKeyframe> frames; // strictly increasing, first at 0, last at duration

    // The pose to show `time` seconds into the animation; always the first keyframe's
    // pose under reduced motion.
    RigPose pose(double time, bool reduced) const;

    bool operator==(const SuperpowerDefinition &) const = default;

    // Why a list of definitions was refused: the decoding failure, or the rule domain
    // "Invalid animation definitions" with code 1.
    struct LoadFailure {
        QString domain;
        int code = 0;
        QString description;
    };
    struct Loaded {
        QList<SuperpowerDefinition> definitions;
        std::optional<LoadFailure> failure;
    };

    static inline const char *const kInvalidDomain = "Invalid animation definitions";

    // Decodes a JSON array of definitions and checks the list as a whole: one faulty
    // definition refuses all of them.
    static Loaded load(const QByteArray &json);
    // The same for a file; an unreadable file is the failure.
    static Loaded loadFile(const QString &path);

    // The JSON object of one definition, with the keys `load` reads.
    QByteArray toJson() const;
};
