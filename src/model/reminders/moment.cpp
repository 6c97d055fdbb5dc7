// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminders/moment.h"

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

bool Moment::isWaterReminder() const
{
    // The first key present decides, in this order: reminderKind, then messageKey, then what
    // legacy() makes of the message. A set kind other than water gives false even if the message
    // would say water.
    std::optional<KelvoMessage> key = reminderKind;
    if (!key)
        key = messageKey;
    if (!key)
        key = KelvoMessages::legacy(message);
    // An empty optional compares unequal to water, so a moment with no key at all gives false.
    return key == KelvoMessage::water;
}

Moment Moment::read(JsonReader &r)
{
    // Read in the file's order, which differs from the members' (see the header).
    QUuid id = r.uuid("id"_L1);
    QString title = r.text("title"_L1);
    QString message = r.text("message"_L1);
    const Instant date = r.instant("date"_L1);
    const Emotion emotion = r.enumeration<Emotion>("emotion"_L1, Emotions::fromRawValue);
    QString outcome = r.text("outcome"_L1);
    const std::optional<Instant> outcomeDate = r.optionalInstant("outcomeDate"_L1);
    std::optional<QString> superpowerID = r.optionalText("superpowerID"_L1);
    const std::optional<KelvoMessage> messageKey
        = r.optionalEnumeration<KelvoMessage>("messageKey"_L1, KelvoMessages::fromRawValue);
    const std::optional<KelvoMessage> reminderKind
        = r.optionalEnumeration<KelvoMessage>("reminderKind"_L1, KelvoMessages::fromRawValue);
    std::optional<QString> reactionID = r.optionalText("reactionID"_L1);
    std::optional<QString> soundID = r.optionalText("soundID"_L1);
    // Designated initializers must follow the order in which the members are declared. That is why
    // the values were first read into locals in the file's order.
    return Moment {
        .id = id,
        .title = std::move(title),
        .message = std::move(message),
        .outcome = std::move(outcome),
        .superpowerID = std::move(superpowerID),
        .reactionID = std::move(reactionID),
        .soundID = std::move(soundID),
        .date = date,
        .outcomeDate = outcomeDate,
        .emotion = emotion,
        .messageKey = messageKey,
        .reminderKind = reminderKind,
    };
}

void Moment::write(JsonWriter &w) const
{
    // The extras are handed to beginObject so that unknown members read earlier are written back
    // out with this object.
    w.beginObject(extras);
    w.key("id"_L1);
    w.uuid(id);
    w.key("title"_L1);
    w.text(title);
    w.key("message"_L1);
    w.text(message);
    w.key("date"_L1);
    w.instant(date);
    w.key("emotion"_L1);
    // The emotion is stored as its raw text, the form read() turns back into a value through
    // Emotions::fromRawValue.
    w.text(rawValue(emotion));
    w.key("outcome"_L1);
    w.text(outcome);
    w.optionalInstant("outcomeDate"_L1, outcomeDate);
    // The order of the optional keys matches the order read() asks for them.
    w.optionalText("superpowerID"_L1, superpowerID);
    w.optionalEnumeration("messageKey"_L1, messageKey);
    w.optionalEnumeration("reminderKind"_L1, reminderKind);
    w.optionalText("reactionID"_L1, reactionID);
    w.optionalText("soundID"_L1, soundID);
    w.endObject();
}
