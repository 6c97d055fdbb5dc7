/*
 * Turns a reminder or a moment into the sentence to speak in a given language. The source is a
 * character reaction's dialogue when one applies, otherwise the user's own message, otherwise a
 * built-in message text. The custom built-in sentence has the title filled in. Both response
 * overloads try these sources in a fixed order, and dialogueOf lets a missing reaction fall
 * through to the next source.
 */
#include "model/spoken_text.h"

#include "model/character_reaction.h"
#include "model/moment.h"
#include "model/reminder.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// A null reaction gives none, so callers go on to their next source instead of needing their own
// null check.
std::optional<QString> dialogueOf(const CharacterReaction *reaction, AppLanguage language)
{
    if (!reaction)
        return std::nullopt;
    return reaction->dialogue(language);
}

} // namespace

namespace SpokenText
{

QString customSentence(AppLanguage language, const QString &title)
{
    // The one placeholder is replaced once and literally, so a title holding "%@", "%1"
    // or "%s" comes out as typed.
    const QString sentence = text(language, KelvoMessage::custom);
    const qsizetype at = sentence.indexOf(u"%@");
    if (at < 0)
        return sentence;
    // Skips the two characters of "%@" and keeps the rest; e.g. "Time for %@!" with title "Tea"
    // gives "Time for Tea!".
    return sentence.left(at) + title + sentence.mid(at + 2);
}

QString response(const Reminder &reminder, AppLanguage language)
{
    const bool blank = reminder.message.trimmed().isEmpty();
    if (blank) {
        // A reaction id wins over the built-in id. A dialogue is looked for only when the typed
        // message is blank.
        const std::optional<QString> &id
            = reminder.reactionID ? reminder.reactionID : reminder.builtInID;
        if (auto dialogue = dialogueOf(CharacterReaction::find(id), language))
            return *dialogue;
    }
    const std::optional<KelvoMessage> key = reminder.builtInMessage();
    if (!key)
        return blank ? customSentence(language, reminder.title) : reminder.message;
    return text(language, *key);
}

QString response(const Moment &moment, AppLanguage language)
{
    const CharacterReaction *reaction = nullptr;
    if (moment.reactionID)
        reaction = CharacterReaction::find(moment.reactionID);
    else if (moment.reminderKind)
        reaction = CharacterReaction::find(QString(rawValue(*moment.reminderKind)));
    else if (moment.messageKey)
        reaction = CharacterReaction::find(QString(rawValue(*moment.messageKey)));

    // A custom moment whose reaction has a malayalamDialogue and which carries a stored message
    // returns that message unchanged, before any dialogue is tried.
    if (moment.messageKey == KelvoMessage::custom && reaction && reaction->malayalamDialogue
        && !moment.message.isEmpty())
        return moment.message;
    if (moment.messageKey == KelvoMessage::preview) {
        if (auto dialogue = dialogueOf(reaction, language))
            return *dialogue;
    }
    if (moment.message.isEmpty()) {
        if (auto dialogue = dialogueOf(reaction, language))
            return *dialogue;
    }
    // A moment without a key gets one from its message text through KelvoMessages::legacy. If no
    // key is found, the message itself is spoken.
    const std::optional<KelvoMessage> key
        = moment.messageKey ? moment.messageKey : KelvoMessages::legacy(moment.message);
    if (!key)
        return moment.message;
    if (*key == KelvoMessage::custom)
        return customSentence(language, moment.title);
    return text(language, *key);
}

} // namespace SpokenText
