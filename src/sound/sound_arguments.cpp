// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sound_arguments.h"

#include <algorithm>
#include <cmath>

#include "platform/sound_helper.h"

std::optional<SoundArguments> SoundArguments::parse(const QStringList &arguments)
{
    // The program's own name, the volume option and its value, the end of options.
    if (arguments.size() < 5 || arguments.size() > 6
        || arguments.at(1) != QLatin1String(SoundHelper::kVolumeOption)
        || arguments.at(3) != QLatin1String(SoundHelper::kEndOfOptions))
        return std::nullopt;
    bool isNumber = false;
    const double volume = arguments.at(2).toDouble(&isNumber);
    // NaN and infinity are rejected; a finite value out of range is clamped instead, so 1.7 plays
    // at 1.0.
    if (!isNumber || !std::isfinite(volume))
        return std::nullopt;
    SoundArguments sound;
    sound.volume = std::clamp(volume, 0.0, 1.0);
    for (const QString &file : arguments.mid(4)) {
        if (file.isEmpty())
            return std::nullopt;
        if (!sound.files.contains(file))
            sound.files.append(file);
    }
    return sound;
}
