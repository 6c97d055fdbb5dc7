// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "model/motion/rig_pose.h"
#include "model/result.h"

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

    // A list refused for a broken rule fails as this, with nothing more: kind `Service`
    // (code 1 of this domain). A decoding failure is of kind `Decoding` with the reader's
    // description, a file that could not be read of kind `FileSystem`.
    static inline const char *const kInvalidDomain = "Invalid animation definitions";

    // Decodes a JSON array of definitions and checks the list as a whole: one faulty
    // definition refuses all of them.
    static Result<QList<SuperpowerDefinition>> load(const QByteArray &json);
    // The same for a file; an unreadable file is the failure.
    static Result<QList<SuperpowerDefinition>> loadFile(const QString &path);

    // The JSON object of one definition, with the keys `load` reads.
    QByteArray toJson() const;
};
