/*
 * Builds the Moments for visits that come from the catalogue or from a focus session rather than
 * from a reminder. Each call creates a new random id, so two previews of the same reaction are
 * still separate visits.
 */
#include "model/moment_factory.h"

#include <QUuid>

#include "model/character_reaction.h"

using namespace Qt::Literals::StringLiterals;

namespace MomentFactory
{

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
    // The title comes from the reaction, and no message text is set here.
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
    // This id and sound id are fixed names, the same on every call.
    moment.reactionID = u"focus"_s;
    moment.soundID = u"VoiceFocus"_s;
    return moment;
}

} // namespace MomentFactory
