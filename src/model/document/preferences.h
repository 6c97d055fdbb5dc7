// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

#include "model/app_language.h"
#include "model/character/emotion.h"
#include "model/json/json_extras.h"

class JsonReader;
class JsonWriter;

// The user's settings. Absent optional values are kept absent; readers substitute
// (language English, volume 0.5, animation on) at the point of use.
struct Preferences {
    QString name = QStringLiteral("Friend");
    std::optional<AppLanguage> language;
    Emotion emotion = Emotion::affectionate;
    bool quietEnabled = true;
    qint64 quietStart = 22;
    qint64 quietEnd = 8;
    bool sound = false;
    std::optional<QString> soundName;
    std::optional<QString> vixSoundName;
    std::optional<QString> audioMode; // "malayalam" or "notification"
    std::optional<double> soundVolume;
    bool companionEnabled = true;
    std::optional<bool> animateCharacter;
    std::optional<QString> reactionID;

    JsonExtras extras {}; // members of a newer version or another tool, kept

    bool operator==(const Preferences &) const = default;

    // The volume a setter stores: within 0...1 (not a number is outside).
    static bool isVolume(double volume);
    // The volume sounds play at: 0.5 when unset or not a number, else limited to 0...1,
    // however a hand-edited document set it.
    double volume() const;
    // Brings a stored volume a setter would refuse to what playback uses (unset when it
    // is not a number), since one that is not finite could not be written; true when it
    // changed.
    bool limitVolume();

    static Preferences read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};
