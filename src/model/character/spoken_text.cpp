// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/character/spoken_text.h"

#include "model/character/character_reaction.h"
#include "model/reminders/moment.h"
#include "model/reminders/reminder.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

std::optional<QString> dialogueOf(const CharacterReaction *reaction, AppLanguage language)
{
    if (!reaction)
        return std::nullopt;
    return reaction->dialogue(language);
}

const CharacterReaction *reactionOf(const Moment &moment)
{
    if (moment.reactionID)
        return CharacterReaction::find(moment.reactionID);
    if (moment.reminderKind)
        return CharacterReaction::find(QString(rawValue(*moment.reminderKind)));
    if (moment.messageKey)
        return CharacterReaction::find(QString(rawValue(*moment.messageKey)));
    return nullptr;
}

// The custom key keeps a visit's message when its reaction speaks Malayalam.
bool keepsCustomMessage(const Moment &moment, const CharacterReaction *reaction)
{
    return moment.messageKey == KelvoMessage::custom && reaction && reaction->malayalamDialogue;
}

// What a visit says by its key: a preview its reaction's dialogue, the custom key the
// sentence around its title, any other key its text.
QString keyed(
    const Moment &moment, KelvoMessage key, const CharacterReaction *reaction, AppLanguage language)
{
    if (moment.messageKey == KelvoMessage::preview) {
        if (auto dialogue = dialogueOf(reaction, language))
            return *dialogue;
    }
    if (key == KelvoMessage::custom)
        return SpokenText::customSentence(language, moment.title);
    return text(language, key);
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
    return sentence.left(at) + title + sentence.mid(at + 2);
}

QString response(const Reminder &reminder, AppLanguage language)
{
    const bool blank = reminder.message.trimmed().isEmpty();
    if (blank) {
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
    const CharacterReaction *reaction = reactionOf(moment);
    if (keepsCustomMessage(moment, reaction) && !moment.message.isEmpty())
        return moment.message;
    if (moment.message.isEmpty()) {
        if (auto dialogue = dialogueOf(reaction, language))
            return *dialogue;
    }
    const std::optional<KelvoMessage> key
        = moment.messageKey ? moment.messageKey : KelvoMessages::legacy(moment.message);
    if (!key)
        return moment.message;
    return keyed(moment, *key, reaction, language);
}

QString response(const Reminder &reminder, const Moment &visit, AppLanguage language)
{
    // The reminder's text is never empty, so the visit's rules for an empty message never
    // apply; where they keep the message, it is the reminder's text.
    const CharacterReaction *reaction = reactionOf(visit);
    if (!visit.messageKey || keepsCustomMessage(visit, reaction))
        return response(reminder, language);
    return keyed(visit, *visit.messageKey, reaction, language);
}

} // namespace SpokenText
