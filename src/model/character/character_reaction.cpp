// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/character/character_reaction.h"

#include <QSet>

#include <algorithm>

#include "model/catalogue_check.h"
#include "model/reminders/reminder.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// One row of the older table; kind is empty for reactions tied to no built-in message.
struct LegacyEntry {
    QString id;
    QString title;
    QString detail;
    Emotion emotion;
    std::optional<KelvoMessage> kind;
};

// The legacy entries after the eight built from the emotions.
// Raw rows, read once while the table is built.
QList<LegacyEntry> fixedLegacyEntries()
{
    // These rows follow the emotion-built rows in legacyReactions, so an id here equal to an
    // emotion's id stops the program at the uniqueness check.
    return {
        { u"water"_s, u"A little water"_s, u"A coconut offered just for you"_s, Emotion::caring,
            KelvoMessage::water },
        { u"stretch"_s, u"Stretch & reset"_s, u"A refreshing shoulder stretch"_s, Emotion::scolding,
            KelvoMessage::stretch },
        { u"eyes"_s, u"Rest your eyes"_s, u"Tired eyes and a gentle head scratch"_s,
            Emotion::sleepy, KelvoMessage::eyes },
        { u"lunch"_s, u"Lunch check-in"_s, u"Checking his phone to order lunch"_s, Emotion::caring,
            KelvoMessage::lunch },
        { u"dinner"_s, u"Dinner check-in"_s, u"A hungry smile and tummy rub"_s, Emotion::caring,
            KelvoMessage::dinner },
        { u"evening"_s, u"Enough for today"_s, u"Resting his tired head in his hand"_s,
            Emotion::sleepy, KelvoMessage::evening },
        { u"morning"_s, u"A morning hello"_s, u"A bright smile and cheerful wave"_s,
            Emotion::affectionate, KelvoMessage::morning },
        { u"focus"_s, u"Focus complete"_s, u"A worried attempt to stop the toy gun firing"_s,
            Emotion::approving, KelvoMessage::focus },
        { u"dancing"_s, u"Dancing"_s, u"OG dance-inspired arm swings, clap and crossed-arm beats"_s,
            Emotion::amused, std::nullopt },
    };
}

// One curated row. Category and both dialogues are carried into the reaction, while
// curatedReactions finds its detail and emotion.
struct CuratedEntry {
    QString id;
    QString title;
    QString category;
    std::optional<KelvoMessage> kind;
    QString malayalamDialogue;
    QString englishDialogue;
};

// Raw rows, read once while the table is built.
QList<CuratedEntry> curatedEntries()
{
    // This order is the display order used by popular and by all and displayOrder, and no id may
    // repeat.
    return {
        { u"water"_s, u"Water reminder"_s, u"Caring"_s, KelvoMessage::water,
            u"ഇങ്ങനെ പട്ടി പണി എടുക്കല്ലേ അണ്ണാ, കുറച്ച് വെള്ളം കുടി."_s,
            u"Don’t work yourself so hard, Vodo. Have a little water."_s },
        { u"work-break"_s, u"Stand & walk"_s, u"Caring"_s, std::nullopt,
            u"എണീക്കണ്ണാ, ഒന്ന് പോയി നടന്നിട്ട് വന്നാലോ?"_s, u"Get up, Vodo. How about a little walk?"_s },
        { u"stretch"_s, u"Stretch reminder"_s, u"Caring"_s, KelvoMessage::stretch,
            u"എണീറ്റൊന്ന് സ്ട്രെച്ച് ചെയ്യ് അണ്ണാ. എത്ര നേരമായി ഇങ്ങനെ ഇരിക്കുന്നു!"_s,
            u"Stand up and stretch, Vodo. You’ve been sitting for a while!"_s },
        { u"eyes"_s, u"Screen break"_s, u"Caring"_s, KelvoMessage::eyes,
            u"എത്ര നേരമായി അണ്ണാ, ആ കണ്ണിന് കുറച്ച് റെസ്റ്റ് കൊടുക്ക്."_s,
            u"It’s been a while, Vodo. Give your eyes a little rest."_s },
        { u"calm-tea"_s, u"Tea break"_s, u"Caring"_s, std::nullopt,
            u"അണ്ണാ, പോയി ഒരു ചായ കുടിച്ചാലോ?"_s, u"Vodo, how about a cup of tea?"_s },
        { u"lunch"_s, u"Lunch"_s, u"Caring"_s, KelvoMessage::lunch,
            u"എന്തേലും കഴിക്ക് അണ്ണാ. ഒരു ചിക്കൻ ബിരിയാണി ഓർഡർ ചെയ്താലോ?"_s,
            u"Have something to eat, Vodo. Shall we order chicken biriyani?"_s },
        { u"evening"_s, u"End of workday"_s, u"Caring"_s, KelvoMessage::evening,
            u"മതി അണ്ണാ, അതൊന്ന് ഓഫാക്ക്. എത്ര നേരമായി!"_s,
            u"Enough for today, Vodo. Switch it off. It’s been a long day!"_s },
        { u"morning"_s, u"Morning greeting"_s, u"Motivational"_s, KelvoMessage::morning,
            u"ഗുഡ് മോർണിംഗ് അണ്ണാ. ഇന്ന് മുതൽ ലൈഫ് ഒക്കെ ഒന്ന് സെറ്റ് ആക്കണം!"_s,
            u"Good morning, Vodo. Let’s start getting life sorted today!"_s },
        { u"motivation-checklist"_s, u"Task completed"_s, u"Motivational"_s, std::nullopt,
            u"ബ്രില്ലിയൻറ് അണ്ണാ, അങ്ങനെ ആ പണി കഴിഞ്ഞല്ലോ."_s,
            u"That’s one thing done. Brilliant, Vodo!"_s },
        { u"motivation-trophy"_s, u"Big achievement"_s, u"Motivational"_s, std::nullopt,
            u"അടിപൊളി അണ്ണാ, അണ്ണന്റെ പേരിലൊരു ഫ്ലക്സ് അടിക്കണം. കവലയിൽ തന്നെ വെക്കാം."_s,
            u"You’re amazing, Vodo. What a win!"_s },
        { u"motivation-flag"_s, u"Encouragement"_s, u"Motivational"_s, std::nullopt,
            u"അണ്ണൻ ധൈര്യമായിട്ട് തുടങ്ങിക്കോ. പാളിയാൽ നമുക്ക് വേറെ വഴി നോക്കാം!"_s,
            u"Keep your spirits up, Vodo. Everything will work out!"_s },
        { u"motivation-rocket"_s, u"Confidence boost"_s, u"Motivational"_s, std::nullopt,
            u"അണ്ണൻ ധൈര്യമായിട്ട് ഇറങ്ങിക്കോ. ബാക്കി എന്തുവേണമെന്ന് നമുക്ക് വഴിയേ ആലോചിക്കാം!"_s,
            u"Let’s soar in life, Vodo!"_s },
        { u"approving"_s, u"Good luck"_s, u"Motivational"_s, std::nullopt, u"ഓൾ ദി ബെസ്റ്റ് അണ്ണാ!"_s,
            u"All the best, Vodo!"_s },
        { u"fun-paperplane"_s, u"Random thought"_s, u"Playful"_s, std::nullopt,
            u"അണ്ണാ, നമുക്കൊരു ട്രിപ്പ് പോയാലോ? ഇരുന്ന് മടുത്തു."_s,
            u"Vodo, shall we go on a trip? I’m tired of sitting around."_s },
        { u"fun-camera"_s, u"Weekend"_s, u"Playful"_s, std::nullopt,
            u"അണ്ണാ, ഈ വീക്കെൻഡ് എന്താ പ്ലാൻ?"_s, u"Vodo, what’s the plan this weekend?"_s },
        { u"calm-headphones"_s, u"Music mood"_s, u"Playful"_s, std::nullopt,
            u"ആ ഇല്ലുമിനാറ്റി പാട്ട് ഇട് അണ്ണാ, മൈൻഡ് ഒക്കെ ഒന്ന് സെറ്റ് ആവട്ടെ."_s,
            u"Put on that Illuminati song, Vodo. Let’s get into a good mood."_s },
        { u"dinner"_s, u"Dinner suggestion"_s, u"Playful"_s, KelvoMessage::dinner,
            u"അണ്ണാ, പൊറാട്ടയും ബീഫും പോയി കഴിച്ചാലോ?"_s,
            u"Vodo, shall we go out for porotta and beef?"_s },
        { u"fun-popcorn"_s, u"Movie night"_s, u"Playful"_s, std::nullopt,
            u"അണ്ണാ, നമുക്കൊരു പടം കാണാൻ പോയാലോ?"_s, u"Vodo, shall we go watch a movie?"_s },
        { u"grateful"_s, u"Random appreciation"_s, u"Playful"_s, std::nullopt,
            u"അണ്ണാ, ഈ ഷർട്ട് കൊള്ളാം. അണ്ണന് നല്ല ചേർച്ചയുണ്ട്"_s,
            u"Vodo, that shirt looks great. It really suits you."_s },
        { u"caring"_s, u"Reassurance"_s, u"Supportive"_s, std::nullopt,
            u"അണ്ണൻ ഒന്നുകൊണ്ടും പേടിക്കണ്ട. ഈ കെൽവോ ഉണ്ട്."_s,
            u"Don’t worry about a thing, Vodo. Kelvo is here."_s },
        { u"curious"_s, u"Checking in"_s, u"Supportive"_s, std::nullopt, u"എല്ലാം ഓക്കെ അല്ലേ അണ്ണാ?"_s,
            u"Everything okay, Vodo?"_s },
        { u"support-tissue"_s, u"Comfort"_s, u"Supportive"_s, std::nullopt,
            u"പോട്ടെ അണ്ണാ, എല്ലാം സെറ്റ് ആവും."_s, u"Let it go, Vodo. Everything will work out."_s },
        { u"affectionate"_s, u"Affection"_s, u"Supportive"_s, std::nullopt, u"ഐ ലവ് യൂ അണ്ണാ!"_s,
            u"I love you, Vodo!"_s },
        { u"scolding"_s, u"Gentle support"_s, u"Supportive"_s, std::nullopt,
            u"അണ്ണാ, എന്താ ഇത്ര ടെൻഷൻ? അണ്ണൻ ഒന്ന് സമാധാനമായിരിക്ക്. ബാക്കി നമുക്ക് നോക്കാം."_s,
            u"Don’t feel down, Vodo. Everything will be alright."_s },
        { u"support-lifebuoy"_s, u"Encouragement"_s, u"Supportive"_s, std::nullopt,
            u"ഞാൻ ഉണ്ട് അണ്ണാ. നമുക്കെല്ലാം റെഡിയാക്കാം."_s,
            u"I’m here, Vodo. We’ll sort everything out together."_s },
        { u"work-meeting"_s, u"Meeting alert"_s, u"Productive"_s, std::nullopt,
            u"അണ്ണാ, മറ്റേ മീറ്റിംഗ് തുടങ്ങാൻ സമയമായേ. അഞ്ച് മിനിറ്റേയുള്ളൂ!"_s,
            u"Vodo, your meeting is about to start. Just five minutes to go!"_s },
        { u"work-notes"_s, u"Personal reminder"_s, u"Productive"_s, std::nullopt,
            u"അണ്ണാ, നമ്മടെ മറ്റേ കാര്യം ഓർമ്മയുണ്ടല്ലോ അല്ലേ?"_s,
            u"Vodo, you remember that thing we planned, right?"_s },
        { u"work-laptop"_s, u"Work check-in"_s, u"Productive"_s, std::nullopt,
            u"പണി എങ്ങനെ പോകുന്നു അണ്ണാ?"_s, u"How’s work going, Vodo?"_s },
        { u"calm-book"_s, u"Journal reminder"_s, u"Productive"_s, std::nullopt,
            u"അണ്ണാ, ജേർണൽ എഴുതാൻ മറക്കല്ലേ."_s, u"Vodo, don’t forget to write in your journal."_s },
        { u"work-deadline"_s, u"Long work session"_s, u"Productive"_s, std::nullopt,
            u"ഇങ്ങനെ ചത്ത് പണിയെടുക്കല്ലേ അണ്ണാ. അതൊന്ന് ഓഫാക്ക്."_s,
            u"Don’t work yourself to exhaustion, Vodo. Switch it off."_s },
        { u"work-presentation"_s, u"Workday motivation"_s, u"Productive"_s, std::nullopt,
            u"ഈ കൊല്ലം നമുക്ക് പിടിക്കണം അണ്ണാ!"_s, u"Let’s make this our year, Vodo!"_s },
        { u"fun-onam"_s, u"Onam"_s, u"Special Occasions"_s, std::nullopt,
            u"ഹാപ്പി ഓണം അണ്ണാ! പോയി ഒരു സദ്യ കഴിച്ചാലോ?"_s,
            u"Happy Onam, Vodo! Shall we go enjoy a sadya?"_s },
        { u"special-vishu"_s, u"Vishu"_s, u"Special Occasions"_s, std::nullopt,
            u"അണ്ണാ, ഇന്ന് വിഷു അല്ലേ? ഇങ്ങനെ പട്ടി പണി എടുക്കണോ?"_s,
            u"Vodo, it’s Vishu today! Do you really need to work this hard?"_s },
        { u"fun-maracas"_s, u"Friday"_s, u"Special Occasions"_s, std::nullopt,
            u"അണ്ണാ, ഇന്ന് ഫ്രൈഡേ അല്ലേ? എന്താ പ്ലാൻ?"_s, u"Vodo, it’s Friday! What’s the plan?"_s },
        { u"fun-holi"_s, u"Holi"_s, u"Special Occasions"_s, std::nullopt, u"ഹാപ്പി ഹോളി അണ്ണാ!"_s,
            u"Happy Holi, Vodo!"_s },
    };
}

// Raw rows, read once while the table is built.
QList<std::pair<QString, QString>> voicePairs()
{
    // Maps a reaction id to a voice id. Each reaction id may appear once, while two reactions may
    // share a voice.
    return {
        { u"water"_s, u"VoiceWater"_s },
        { u"work-break"_s, u"VoiceStandWalk"_s },
        { u"stretch"_s, u"VoiceStretch"_s },
        { u"eyes"_s, u"VoiceEyes"_s },
        { u"calm-tea"_s, u"VoiceTea"_s },
        { u"lunch"_s, u"VoiceLunch"_s },
        { u"evening"_s, u"VoiceEvening"_s },
        { u"morning"_s, u"VoiceMorning"_s },
        { u"motivation-checklist"_s, u"VoiceTaskCompleted"_s },
        { u"motivation-trophy"_s, u"VoiceAchievement"_s },
        { u"motivation-flag"_s, u"VoiceMotivationEncouragement"_s },
        { u"motivation-rocket"_s, u"VoiceConfidenceBoost"_s },
        { u"approving"_s, u"VoiceGoodLuck"_s },
        { u"fun-paperplane"_s, u"VoiceRandomThought"_s },
        { u"fun-camera"_s, u"VoiceWeekend"_s },
        { u"calm-headphones"_s, u"VoiceMusic"_s },
        { u"dinner"_s, u"VoiceDinner"_s },
        { u"fun-popcorn"_s, u"VoiceMovie"_s },
        { u"grateful"_s, u"VoiceRandomAppreciation"_s },
        { u"caring"_s, u"VoiceAppreciation"_s },
        { u"curious"_s, u"VoiceCheckingIn"_s },
        { u"support-tissue"_s, u"VoiceComfort"_s },
        { u"affectionate"_s, u"VoiceAffection"_s },
        { u"scolding"_s, u"VoiceGentleSupport"_s },
        { u"support-lifebuoy"_s, u"VoiceSupportEncouragement"_s },
        { u"work-meeting"_s, u"VoiceMeeting"_s },
        { u"work-notes"_s, u"VoicePersonalReminder"_s },
        { u"work-laptop"_s, u"VoiceWorkCheckIn"_s },
        { u"calm-book"_s, u"VoiceJournal"_s },
        { u"work-deadline"_s, u"VoiceLongWorkSession"_s },
        { u"work-presentation"_s, u"VoiceWorkdayMotivation"_s },
        { u"fun-onam"_s, u"VoiceOnam"_s },
        { u"special-vishu"_s, u"VoiceVishu"_s },
        { u"fun-maracas"_s, u"VoiceFriday"_s },
        { u"fun-holi"_s, u"VoiceHoli"_s },
    };
}

// Keeps table order, so the uniqueness check reports the first repeat as it appears in the table.
QStringList idsOf(const QList<CharacterReaction> &reactions)
{
    QStringList ids;
    ids.reserve(reactions.size());
    for (const CharacterReaction &reaction : reactions)
        ids.append(reaction.id);
    return ids;
}

// Ids come as QString or as the Latin-1 names of enumerations; both compare without copying.
template <typename Id>
const CharacterReaction *findIn(const QList<CharacterReaction> &reactions, const Id &id)
{
    // Linear scan where the first equal id wins; given one of the static tables, the returned
    // pointer stays valid for the program's life.
    for (const CharacterReaction &reaction : reactions) {
        if (reaction.id == id)
            return &reaction;
    }
    return nullptr;
}

template <typename Id> const CharacterReaction *findById(const Id &id)
{
    // Curated first, so an id present in both tables resolves to the curated entry.
    if (const CharacterReaction *curated = findIn(CharacterReaction::curatedReactions(), id))
        return curated;
    return findIn(CharacterReaction::legacyReactions(), id);
}

} // namespace

const QList<CharacterReaction> &CharacterReaction::legacyReactions()
{
    // Built once on first use, like any function-local static. Emotion rows come first, one per
    // emotion in allCases, then the fixed rows; none carries a category or dialogue.
    static const QList<CharacterReaction> reactions = [] {
        QList<CharacterReaction> list;
        for (const Emotion emotion : Emotions::allCases) {
            list.append({ ::id(emotion), ::title(emotion), ::gestureDescription(emotion), emotion,
                std::nullopt, std::nullopt, std::nullopt, std::nullopt });
        }
        for (const LegacyEntry &entry : fixedLegacyEntries()) {
            list.append({ entry.id, entry.title, entry.detail, entry.emotion, entry.kind,
                std::nullopt, std::nullopt, std::nullopt });
        }
        // Runs once during the build, so a repeated id stops the program before any caller sees
        // the list.
        CatalogueCheck::requireUnique("legacy reactions", idsOf(list));
        return list;
    }();
    return reactions;
}

const QList<CharacterReaction> &CharacterReaction::curatedReactions()
{
    // Built after the legacy list: entries that share an id with a legacy reaction take
    // its detail and emotion.
    static const QList<CharacterReaction> reactions = [] {
        QList<CharacterReaction> list;
        const QList<CuratedEntry> entries = curatedEntries();
        list.reserve(entries.size());
        for (const CuratedEntry &entry : entries) {
            QString detail;
            Emotion emotion = Emotion::affectionate;
            // A curated id matching a legacy id inherits its detail and emotion; lunch, for
            // instance, takes the legacy lunch detail and the caring emotion.
            if (const CharacterReaction *legacy = findIn(legacyReactions(), entry.id)) {
                detail = legacy->detail;
                emotion = legacy->emotion;
            } else if (entry.id == u"grateful") {
                detail = u"A warm smile and a superb hand gesture"_s;
            } else if (entry.id == u"calm-tea") {
                detail = u"An open palm inviting you to get up for tea"_s;
            } else {
                detail = u"A cheerful Vishu greeting with konna flowers"_s;
            }
            // Field order is id, title, detail, emotion, kind, category, then the Malayalam and
            // English dialogue.
            list.append({ entry.id, entry.title, detail, emotion, entry.kind, entry.category,
                entry.malayalamDialogue, entry.englishDialogue });
        }
        CatalogueCheck::requireUnique("curated reactions", idsOf(list));
        return list;
    }();
    return reactions;
}

// Both return the curated list; legacy-only reactions are reached through lookups by id, not
// through these lists.
const QList<CharacterReaction> &CharacterReaction::all()
{
    return curatedReactions();
}

const QList<CharacterReaction> &CharacterReaction::displayOrder()
{
    return curatedReactions();
}

const QStringList &CharacterReaction::categories()
{
    // Fixed browsing order of the curated categories; each string must equal the one in the
    // curated rows for them to group.
    static const QStringList list = { u"Caring"_s, u"Motivational"_s, u"Playful"_s, u"Supportive"_s,
        u"Productive"_s, u"Special Occasions"_s };
    return list;
}

// Returns nothing on the first repeated reaction id, such as water listed twice; one voice used by
// two reactions is allowed.
std::optional<QHash<QString, QString>> CharacterReaction::buildVoiceTable(
    const QList<std::pair<QString, QString>> &pairs)
{
    QHash<QString, QString> table;
    table.reserve(pairs.size());
    for (const auto &[reactionID, voiceID] : pairs) {
        if (table.contains(reactionID))
            return std::nullopt;
        table.insert(reactionID, voiceID);
    }
    return table;
}

const QHash<QString, QString> &CharacterReaction::updatedVoices()
{
    // Built once; a repeated reaction id ends the program instead of letting one voice silently
    // replace another in the hash.
    static const QHash<QString, QString> table = [] {
        auto built = buildVoiceTable(voicePairs());
        if (!built)
            qFatal("reaction voices: a reaction id occurs twice");
        return *built;
    }();
    return table;
}

const CharacterReaction *CharacterReaction::find(const std::optional<QString> &id)
{
    // No id means no reaction, not a lookup of an empty id.
    if (!id)
        return nullptr;
    return findById(*id);
}

// Picks by the most specific input first: an explicit id that exists, then the built-in message's
// raw value read as a reaction id, then the emotion's raw value.
const CharacterReaction &CharacterReaction::resolve(
    std::optional<KelvoMessage> kind, Emotion emotion, const std::optional<QString> &id)
{
    if (const CharacterReaction *byId = find(id))
        return *byId;
    if (kind) {
        if (const CharacterReaction *byKind = findById(rawValue(*kind)))
            return *byKind;
    }
    // The legacy list starts with one reaction per emotion, so this always finds one.
    const CharacterReaction *byEmotion = findById(rawValue(emotion));
    // In debug builds the assertion catches a missing emotion row; release builds fall back to the
    // first legacy reaction.
    Q_ASSERT(byEmotion);
    return byEmotion ? *byEmotion : legacyReactions().constFirst();
}

// Ranks curated reactions by how many reminders resolve to them, keeping at most eight.
QList<CharacterReaction> CharacterReaction::popular(const QList<Reminder> &reminders)
{
    constexpr qsizetype kLimit = 8;
    // Each reminder counts once, for the reaction resolve picks from its message, emotion and
    // chosen id.
    QHash<QString, qsizetype> uses;
    for (const Reminder &reminder : reminders)
        ++uses[resolve(reminder.builtInMessage(), reminder.emotion, reminder.reactionID).id];

    struct Ranked {
        qsizetype count;
        qsizetype position;
    };
    QList<Ranked> ranked;
    const QList<CharacterReaction> &order = displayOrder();
    // Only reactions in the display order can rank, so uses of a legacy-only id are counted but
    // never listed, and unused reactions are left out.
    for (qsizetype i = 0; i < order.size(); ++i) {
        const qsizetype count = uses.value(order.at(i).id, 0);
        if (count >= 1)
            ranked.append({ count, i });
    }
    // The stable sort on count alone keeps display order among ties. Example: water 3, eyes 1,
    // lunch 3 gives water, lunch, eyes.
    std::stable_sort(ranked.begin(), ranked.end(),
        [](const Ranked &a, const Ranked &b) { return a.count > b.count; });

    QList<CharacterReaction> result;
    for (const Ranked &entry : ranked) {
        // Stops at kLimit, so a ninth and any later ranked reactions are dropped.
        if (result.size() == kLimit)
            break;
        result.append(order.at(entry.position));
    }
    return result;
}

QString CharacterReaction::browsingCategory() const
{
    // Curated reactions carry their own category; only those without one fall through to the id
    // groups.
    if (category)
        return *category;
    static const QList<std::pair<QStringList, QString>> groups = {
        { { u"curious"_s, u"sleepy"_s, u"eyes"_s, u"evening"_s, u"grateful"_s }, u"Calm"_s },
        { { u"approving"_s, u"morning"_s, u"stretch"_s }, u"Motivational"_s },
        { { u"amused"_s, u"surprised"_s, u"dancing"_s, u"water"_s, u"lunch"_s, u"dinner"_s },
            u"Fun"_s },
        { { u"focus"_s }, u"Work"_s },
    };
    // The first group listing the id wins, so sleepy gives Calm and focus gives Work; ids in no
    // group are Supportive.
    for (const auto &[ids, name] : groups) {
        if (ids.contains(id))
            return name;
    }
    return u"Supportive"_s;
}

std::optional<QString> CharacterReaction::dialogue(AppLanguage language) const
{
    // Malayalam picks the Malayalam line and every other language gets the English one; both are
    // empty for reactions built without dialogue.
    return language == AppLanguage::malayalam ? malayalamDialogue : englishDialogue;
}

double CharacterReaction::notchWidth() const
{
    // Exact ids widen the notch: focus gets 320, stretch 286 and every other id 260.
    if (id == u"focus")
        return 320;
    if (id == u"stretch")
        return 286;
    return 260;
}

QString CharacterReaction::keyframeSheet() const
{
    // Water uses a shared scenes sheet; any other id names its sheet by the prefix plus the id,
    // lunch for example.
    if (id == u"water")
        return u"KelvoWaterScenes"_s;
    return u"KelvoReaction-"_s + id;
}

QString CharacterReaction::sheet() const
{
    // Unlike keyframeSheet, water has no exception here; every reaction names its sheet by id.
    return u"KelvoUnified-"_s + id;
}

std::optional<QString> CharacterReaction::voiceID() const
{
    // Ids missing from the voice table, such as dancing, have no voice.
    const QHash<QString, QString> &voices = updatedVoices();
    const auto found = voices.constFind(id);
    if (found == voices.constEnd())
        return std::nullopt;
    return *found;
}
