// SPDX-License-Identifier: GPL-3.0-or-later
#include <QUuid>

#include "app/audio/reminder_audio.h"
#include "app/store/store.h"
#include "model/character/character_reaction.h"
#include "model/character/reminder_sound_access.h"
#include "model/character/spoken_text.h"
#include "model/outside_text.h"
#include "model/reminders/moment_factory.h"
#include "model/reminders/snooze.h"
#include "platform/clock.h"

namespace
{

// The most entries `record` keeps in `moments`, newest first. The 101st prepend pushes out the
// oldest, at the end. `activityHistory` is not trimmed here.
constexpr qsizetype kRecentVisits = 100;

} // namespace

// Previews stop after `present`, so they save nothing. A live visit is saved before `announce`
// plays its sound and emits `delivered`, so the recorded visit is already in the save when the
// visit is heard.
void Store::deliver(const Moment &moment, Delivery delivery)
{
    const Announcement announcement = present(moment, nullptr, delivery);
    if (delivery == Delivery::live)
        save();
    announce(announcement);
}

// Builds one visit from `moment`. `source` is non-null only for `previewReminder`, and then the
// reminder's own response is spoken. A live visit updates `m_lastDelivery` and the history. A
// preview changes only what is shown.
Store::Announcement Store::present(const Moment &moment, const Reminder *source, Delivery delivery)
{
    const bool preview = delivery != Delivery::live;
    Visit visit { moment, nullptr };
    // Looks up the reaction by `reminderKind` if set, else by `messageKey`, using the moment's
    // emotion and reaction id. The visit then takes the reaction's id and emotion, so the history
    // records what was actually shown.
    const CharacterReaction &reaction
        = CharacterReaction::resolve(visit.reminderKind ? visit.reminderKind : visit.messageKey,
            visit.emotion, visit.reactionID);
    visit.reaction = &reaction;
    visit.reactionID = reaction.id;
    visit.emotion = reaction.emotion;
    visit.superpowerID.reset();
    // This must run before `message` is replaced below, because `legacy` reads the moment's
    // original text.
    if (!visit.messageKey)
        visit.messageKey = KelvoMessages::legacy(visit.message);
    // Spoken once, here, for the display language; kept to what the editor holds, as the
    // visit is copied into the history.
    visit.message = OutsideText::kept(source ? SpokenText::response(*source, visit, language())
                                             : SpokenText::response(visit, language()),
        OutsideText::kMessageMaximum);

    const Preferences &preferences = m_data.preferences;
    // A visit the companion will not show is recorded and heard, but it does not stay
    // on screen where nothing shows it and block every later delivery.
    const bool shown = preferences.companionEnabled || preview;
    // For a preview, `m_previewing` is set, so `dismiss` and `snooze` later leave the history and
    // the snoozes alone.
    if (shown) {
        setActive(visit);
        setPreviewing(preview);
    }
    if (!preview) {
        m_lastDelivery = m_now;
        record(visit, Outcome::delivered());
    }

    // A live visit follows the sound preference. A preview ignores that preference and has sound
    // only for `Delivery::previewWithSound`. `Delivery::preview` is always silent.
    const bool sound = preview ? delivery == Delivery::previewWithSound : preferences.sound;
    Announcement announcement { visit, shown, sound };
    // `soundID` is changed only on this copy, which is what gets played. The active visit and the
    // history keep the visit's own sound id.
    Visit &played = announcement.played;
    // With the Malayalam voice, a reaction without a voice of its own falls back to `"VoiceFocus"`
    // for the `"focus"` reaction. Any other reaction gets no id, and `announce` then asks for
    // `"automatic"`.
    if (ReminderSoundAccess::usesMalayalamVoice(preferences)) {
        if (const auto voice = reaction.voiceID())
            played.soundID = voice;
        else if (reaction.id == QLatin1String("focus"))
            played.soundID = QStringLiteral("VoiceFocus");
        else
            played.soundID.reset();
    }
    return announcement;
}

void Store::announce(const Announcement &announcement)
{
    const Visit &played = announcement.played;
    // The sound is picked by `reminderKind`, else by `messageKey`, the same key that chose the
    // reaction.
    if (announcement.sound) {
        m_audio->play(m_data.preferences,
            played.reminderKind ? played.reminderKind : played.messageKey, language(),
            played.soundID.value_or(QStringLiteral("automatic")));
    }
    if (announcement.shown)
        emit delivered(played);
}

// The first time a history is created, it is seeded with the current `moments` before the prepend,
// so `entry` lands in it once. After that, both lists get every entry.
void Store::record(const Moment &moment, const QString &outcome)
{
    Moment entry = moment;
    entry.outcome = outcome;
    if (!m_data.activityHistory)
        m_data.activityHistory = m_data.moments;
    m_data.activityHistory->prepend(entry);
    m_data.moments.prepend(entry);
    if (m_data.moments.size() > kRecentVisits)
        m_data.moments.resize(kRecentVisits);
    publishData();
}

void Store::dismiss(const QString &outcome)
{
    // Only a live visit on screen gets its outcome stamped. The `moments` copy is matched by id,
    // first match only, and is not found once trimmed out. The full history is matched separately.
    if (m_active && !m_previewing) {
        const QUuid id = m_active->id;
        for (Moment &entry : m_data.moments) {
            if (entry.id == id) {
                entry.outcome = outcome;
                entry.outcomeDate = m_now;
                break;
            }
        }
        if (m_data.activityHistory) {
            if (const qsizetype i = m_data.activityHistory->indexOf(id); i >= 0)
                m_data.activityHistory->setOutcome(i, outcome, m_now);
        }
        publishData();
    }
    // The rest runs even with nothing on screen, so every call stops audio, clears the visit and
    // saves.
    m_audio->stop();
    setActive(std::nullopt);
    setPreviewing(false);
    emit visitEnded();
    save();
}

void Store::snooze()
{
    // The snooze is appended before `dismiss`, so the save inside `dismiss` includes it. A preview
    // is dismissed but never snoozed.
    if (m_active && !m_previewing)
        m_data.snoozes.append(Snooze { QUuid::createUuid(), *m_active, m_now + Snooze::kDelay });
    dismiss(Outcome::snoozed());
}

Moment Store::powerMoment(
    const QString &id, const QString &title, const QString &message, const QString &trigger) const
{
    Moment moment;
    moment.id = QUuid::createUuid();
    moment.title = title;
    moment.message = message;
    // Stamped with the clock's current time, not the last tick's `m_now`.
    moment.date = m_clock->now();
    // Only the `"battery"` trigger gets the annoyed face. Every other trigger gets the caring one.
    moment.emotion = trigger == QLatin1String("battery") ? Emotion::annoyed : Emotion::caring;
    moment.superpowerID = id;
    return moment;
}

void Store::previewPower(
    const QString &id, const QString &title, const QString &message, const QString &trigger)
{
    // A power preview is shown without sound.
    deliver(powerMoment(id, title, message, trigger), Delivery::preview);
}

void Store::previewPower(const SuperpowerDefinition &definition)
{
    previewPower(definition.id, definition.title, definition.message, definition.trigger);
}

void Store::previewCompanion(const Moment &visit)
{
    // Shown without sound, unlike `previewVisit`.
    deliver(visit, Delivery::preview);
}

void Store::previewVisit(const Moment &visit)
{
    deliver(visit, Delivery::previewWithSound);
}

void Store::previewFocusCompletion()
{
    previewVisit(MomentFactory::focusCompletion(m_clock->now()));
}

void Store::previewReminder(const Reminder &reminder)
{
    // This skips `deliver` so that `present` gets the reminder itself as `source`. Being a
    // preview, it is neither recorded nor saved.
    announce(present(MomentFactory::reminderVisit(reminder, m_clock->now()), &reminder,
        Delivery::previewWithSound));
}
