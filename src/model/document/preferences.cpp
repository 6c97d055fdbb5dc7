// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/document/preferences.h"

#include <algorithm>
#include <cmath>

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

bool Preferences::isVolume(double volume)
{
    // NaN compares false both ways, so it fails this test. Infinities fall outside the range and
    // fail too: 1.2 fails, 0 and 1 pass.
    return volume >= 0 && volume <= 1;
}

double Preferences::volume() const
{
    const double value = soundVolume.value_or(0.5);
    // `std::clamp` would hand NaN straight back, so NaN is caught first. Other values are clamped:
    // 1.7 gives 1.0, -0.2 gives 0.0, and infinity gives 1.0.
    return std::isnan(value) ? 0.5 : std::clamp(value, 0.0, 1.0);
}

bool Preferences::limitVolume()
{
    // An unset volume or one already in range is left alone and reports no change.
    if (!soundVolume || isVolume(*soundVolume))
        return false;
    // NaN is dropped rather than stored, so readers fall back to 0.5. Any other out-of-range
    // value, infinities included, is replaced by its clamped value.
    if (std::isnan(*soundVolume))
        soundVolume.reset();
    else
        soundVolume = volume();
    return true;
}

Preferences Preferences::read(JsonReader &r)
{
    // Optional members go through the optional readers, so an absent one stays absent here instead
    // of taking a default.
    return Preferences {
        .name = r.text("name"_L1),
        .language = r.optionalEnumeration<AppLanguage>("language"_L1, AppLanguages::fromRawValue),
        .emotion = r.enumeration<Emotion>("emotion"_L1, Emotions::fromRawValue),
        .quietEnabled = r.boolean("quietEnabled"_L1),
        .quietStart = r.integer("quietStart"_L1),
        .quietEnd = r.integer("quietEnd"_L1),
        .sound = r.boolean("sound"_L1),
        .soundName = r.optionalText("soundName"_L1),
        .vixSoundName = r.optionalText("vixSoundName"_L1),
        .audioMode = r.optionalText("audioMode"_L1),
        .soundVolume = r.optionalNumber("soundVolume"_L1),
        .companionEnabled = r.boolean("companionEnabled"_L1),
        .animateCharacter = r.optionalBoolean("animateCharacter"_L1),
        .reactionID = r.optionalText("reactionID"_L1),
    };
}

void Preferences::write(JsonWriter &w) const
{
    // Members this program does not know are handed over in `extras`, so they go back out with the
    // object.
    w.beginObject(extras);
    w.key("name"_L1);
    w.text(name);
    w.optionalEnumeration("language"_L1, language);
    w.key("emotion"_L1);
    w.text(rawValue(emotion));
    w.key("quietEnabled"_L1);
    w.boolean(quietEnabled);
    w.key("quietStart"_L1);
    w.integer(quietStart);
    w.key("quietEnd"_L1);
    w.integer(quietEnd);
    w.key("sound"_L1);
    w.boolean(sound);
    w.optionalText("soundName"_L1, soundName);
    w.optionalText("vixSoundName"_L1, vixSoundName);
    w.optionalText("audioMode"_L1, audioMode);
    w.optionalNumber("soundVolume"_L1, soundVolume);
    w.key("companionEnabled"_L1);
    w.boolean(companionEnabled);
    w.optionalBoolean("animateCharacter"_L1, animateCharacter);
    w.optionalText("reactionID"_L1, reactionID);
    w.endObject();
}
