// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reminders/moment_factory.h"

#include <QUuid>

#include "model/character/character_reaction.h"
#include "model/outside_text.h"
#include "model/reminders/reminder.h"

using namespace Qt::Literals::StringLiterals;

namespace MomentFactory
{

Moment reminderVisit(const Reminder &reminder, Instant now)
{
    Moment visit;
    visit.id = QUuid::createUuid();
    visit.date = now;
    // Every visit is copied into the history: a title or message written elsewhere, longer
    // than the editor holds, is copied to that length, so the document grows by no more.
    visit.title = OutsideText::kept(reminder.title, OutsideText::kTitleMaximum);
    visit.emotion = reminder.emotion;
    visit.reactionID = reminder.reactionID;
    visit.soundID = reminder.soundID;
    visit.message = OutsideText::kept(reminder.message, OutsideText::kMessageMaximum);
    visit.messageKey = reminder.builtInMessage();
    if (!visit.messageKey && reminder.message.trimmed().isEmpty())
        visit.messageKey = KelvoMessage::custom;
    const auto builtIn
        = reminder.builtInID ? KelvoMessages::fromRawValue(*reminder.builtInID) : std::nullopt;
    visit.reminderKind = builtIn ? builtIn : reminder.builtInMessage();
    return visit;
}

Moment snoozeReturn(const Moment &snoozed, Instant now)
{
    // What the visit was, not what became of it, under an id of its own to record.
    Moment visit;
    visit.id = QUuid::createUuid();
    visit.title = OutsideText::kept(snoozed.title, OutsideText::kTitleMaximum);
    visit.message = OutsideText::kept(snoozed.message, OutsideText::kMessageMaximum);
    visit.date = now;
    visit.emotion = snoozed.emotion;
    visit.superpowerID = snoozed.superpowerID;
    visit.messageKey = snoozed.messageKey;
    visit.reminderKind = snoozed.reminderKind;
    visit.reactionID = snoozed.reactionID;
    visit.soundID = snoozed.soundID;
    return visit;
}

Moment characterPreview(const CharacterReaction &reaction, Instant now)
{
    Moment moment;
    moment.id = QUuid::createUuid();
    moment.title = reaction.title;
    moment.date = now;
    moment.emotion = reaction.emotion;
    moment.outcome = Outcome::delivered();
    moment.messageKey = KelvoMessage::preview;
    moment.reactionID = reaction.id;
    moment.soundID = reaction.voiceID();
    return moment;
}

Moment focusCompletion(Instant now)
{
    Moment moment;
    moment.id = QUuid::createUuid();
    moment.title = u"Focus complete"_s;
    moment.date = now;
    moment.emotion = Emotion::approving;
    moment.outcome = Outcome::delivered();
    moment.messageKey = KelvoMessage::focus;
    moment.reactionID = u"focus"_s;
    moment.soundID = u"VoiceFocus"_s;
    return moment;
}

} // namespace MomentFactory
