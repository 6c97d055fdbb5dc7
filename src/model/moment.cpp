/*
 * Converts a Moment to and from one JSON object through JsonReader and JsonWriter, using the same
 * key for each field in both directions. Required fields are always written, while optional ones
 * are written only when they hold a value. Enumerations travel as their raw text values.
 * isWaterReminder() decides what kind of reminder a visit is from whichever of its three sources
 * is present.
 */
#include "model/moment.h"

#include "model/json_reader.h"
#include "model/json_writer.h"

using namespace Qt::Literals::StringLiterals;

bool Moment::isWaterReminder() const
{
    // The explicit reminder kind wins; the message key comes next, and for older records the kind
    // is recovered from the message text itself.
    std::optional<KelvoMessage> key = reminderKind;
    if (!key)
        key = messageKey;
    if (!key)
        key = KelvoMessages::legacy(message);
    return key == KelvoMessage::water;
}

Moment Moment::read(JsonReader &r)
{
    // Designated initialisers run in declaration order, so the fields are read in that order.
    return Moment {
        .id = r.uuid("id"_L1),
        .title = r.text("title"_L1),
        .message = r.text("message"_L1),
        .date = r.instant("date"_L1),
        .emotion = r.enumeration<Emotion>("emotion"_L1, Emotions::fromRawValue),
        .outcome = r.text("outcome"_L1),
        .outcomeDate = r.optionalInstant("outcomeDate"_L1),
        .superpowerID = r.optionalText("superpowerID"_L1),
        .messageKey
        = r.optionalEnumeration<KelvoMessage>("messageKey"_L1, KelvoMessages::fromRawValue),
        .reminderKind
        = r.optionalEnumeration<KelvoMessage>("reminderKind"_L1, KelvoMessages::fromRawValue),
        .reactionID = r.optionalText("reactionID"_L1),
        .soundID = r.optionalText("soundID"_L1),
    };
}

void Moment::write(JsonWriter &w) const
{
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
    w.text(rawValue(emotion));
    w.key("outcome"_L1);
    w.text(outcome);
    // An absent optional field adds no key at all, not even a null.
    if (outcomeDate) {
        w.key("outcomeDate"_L1);
        w.instant(*outcomeDate);
    }
    if (superpowerID) {
        w.key("superpowerID"_L1);
        w.text(*superpowerID);
    }
    if (messageKey) {
        w.key("messageKey"_L1);
        w.text(rawValue(*messageKey));
    }
    if (reminderKind) {
        w.key("reminderKind"_L1);
        w.text(rawValue(*reminderKind));
    }
    if (reactionID) {
        w.key("reactionID"_L1);
        w.text(*reactionID);
    }
    if (soundID) {
        w.key("soundID"_L1);
        w.text(*soundID);
    }
    w.endObject();
}
