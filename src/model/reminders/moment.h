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
    QUuid id = QUuid::createUuid();
    QString title;
    QString message;
    Instant date;
    Emotion emotion = Emotion::curious;
    QString outcome = QStringLiteral("Delivered");
    std::optional<Instant> outcomeDate;
    std::optional<QString> superpowerID;
    std::optional<KelvoMessage> messageKey;
    std::optional<KelvoMessage> reminderKind;
    std::optional<QString> reactionID;
    std::optional<QString> soundID;

    bool isWaterReminder() const;
    bool operator==(const Moment &) const = default;

    JsonExtras extras {}; // members of a newer version or another tool, kept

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
