// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

// The companion's mood. Stored by case name; the order is significant (index, sheets).
// One byte, as every visit holds one.
enum class Emotion : std::uint8_t {
    curious,
    caring,
    sleepy,
    annoyed,
    scolding,
    amused,
    approving,
    affectionate
};

namespace Emotions
{
inline constexpr std::array<Emotion, 8> allCases { Emotion::curious, Emotion::caring,
    Emotion::sleepy, Emotion::annoyed, Emotion::scolding, Emotion::amused, Emotion::approving,
    Emotion::affectionate };
// Exact, case-sensitive match of the case names.
std::optional<Emotion> fromRawValue(QStringView raw);
} // namespace Emotions

QLatin1String rawValue(Emotion emotion);
inline QString id(Emotion emotion)
{
    return rawValue(emotion);
}
QString title(Emotion emotion);
QString gestureDescription(Emotion emotion);
int index(Emotion emotion);
