// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUuid>

#include <optional>

#include "model/character/emotion.h"
#include "model/character/kelvo_message.h"
#include "model/json/json_extras.h"
#include "model/time/instant.h"

class JsonReader;
class JsonWriter;

// One visit of the companion: on screen, in the history and inside a snooze.
// `date` is the caller's `now` when it makes one.
struct Moment {
    // A year holds some 20,000 of these, so the one-byte members come last, together,
    // where they share one word instead of padding three.
    QUuid id = QUuid::createUuid();
    QString title;
    QString message;
    QString outcome = QStringLiteral("Delivered");
    std::optional<QString> superpowerID;
    std::optional<QString> reactionID;
    std::optional<QString> soundID;
    JsonExtras extras {}; // members of a newer version or another tool, kept
    Instant date;
    std::optional<Instant> outcomeDate;
    Emotion emotion = Emotion::curious;
    std::optional<KelvoMessage> messageKey;
    std::optional<KelvoMessage> reminderKind;

    bool isWaterReminder() const;
    bool operator==(const Moment &) const = default;

    static Moment read(JsonReader &reader);
    void write(JsonWriter &writer) const;
};

// The outcomes the system writes and compares.
namespace Outcome
{
inline const QString delivered()
{
    return QStringLiteral("Delivered");
}
inline const QString acknowledged()
{
    return QStringLiteral("Acknowledged");
}
inline const QString dismissed()
{
    return QStringLiteral("Dismissed");
}
inline const QString snoozed()
{
    return QStringLiteral("Snoozed 10 minutes");
}
inline const QString completedQuietly()
{
    return QStringLiteral("Completed quietly");
}
} // namespace Outcome
