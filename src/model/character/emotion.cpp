// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/character/emotion.h"

namespace
{
// One row per case. kEmotions must list the cases in the enum's declaration order, because row()
// indexes the array by the enum's underlying value.
struct EmotionRow {
    Emotion emotion;
    const char *raw;
    const char *title;
    const char *gesture;
};

constexpr EmotionRow kEmotions[] = {
    { Emotion::curious, "curious", "Curious", "A thoughtful hand at the chin" },
    { Emotion::caring, "caring", "Caring", "A warm, open greeting" },
    { Emotion::sleepy, "sleepy", "Sleepy", "A gentle, sleepy pause" },
    { Emotion::annoyed, "annoyed", "Mildly annoyed", "A playful raised eyebrow" },
    { Emotion::scolding, "scolding", "Playful scolding", "A friendly nudge" },
    { Emotion::amused, "amused", "Amused", "A cheerful smile" },
    { Emotion::approving, "approving", "Approving", "A confident thumbs-up" },
    { Emotion::affectionate, "affectionate", "Affectionate", "A little warmth" },
};

// Direct lookup with no search: Emotion::sleepy has value 2 and reads the third row, whose title
// is "Sleepy".
const EmotionRow &row(Emotion emotion)
{
    return kEmotions[static_cast<int>(emotion)];
}
} // namespace

// Linear, case-sensitive scan of the raw names, so "Curious" or any unknown name yields nothing.
std::optional<Emotion> Emotions::fromRawValue(QStringView raw)
{
    for (const EmotionRow &r : kEmotions) {
        if (raw == QLatin1String(r.raw))
            return r.emotion;
    }
    return std::nullopt;
}

QLatin1String rawValue(Emotion emotion)
{
    return QLatin1String(row(emotion).raw);
}

QString title(Emotion emotion)
{
    return QString::fromLatin1(row(emotion).title);
}

QString gestureDescription(Emotion emotion)
{
    return QString::fromLatin1(row(emotion).gesture);
}

// Finds the position in Emotions::allCases by scanning it. A value outside the array falls back to
// 0, the position of curious.
int index(Emotion emotion)
{
    for (size_t i = 0; i < Emotions::allCases.size(); ++i) {
        if (Emotions::allCases[i] == emotion)
            return static_cast<int>(i);
    }
    return 0;
}
