// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

#include "model/app_language.h"
#include "model/character/emotion.h"
#include "model/character/kelvo_message.h"

struct Reminder;

// One animated scene of the companion with its spoken line. Reminders, preferences and
// visit records name a reaction by `id`; sheet names, stage width and voice clip follow
// from the id.
struct CharacterReaction {
    QString id;
    QString title;
    QString detail;
    Emotion emotion = Emotion::affectionate;
    std::optional<KelvoMessage> kind;
    std::optional<QString> category;
    std::optional<QString> malayalamDialogue;
    std::optional<QString> englishDialogue;

    // The 35 curated reactions, in browsing order. `all` and `displayOrder` are the same list.
    static const QList<CharacterReaction> &curatedReactions();
    static const QList<CharacterReaction> &all();
    static const QList<CharacterReaction> &displayOrder();
    // One reaction per emotion, then the nine reactions that older data still names.
    static const QList<CharacterReaction> &legacyReactions();
    // "Caring", "Motivational", "Playful", "Supportive", "Productive", "Special Occasions".
    static const QStringList &categories();
    // Reaction id → voice clip id, for the 35 curated reactions.
    static const QHash<QString, QString> &updatedVoices();
    // Builds a reaction → voice table; nothing when a reaction id occurs twice.
    static std::optional<QHash<QString, QString>> buildVoiceTable(
        const QList<std::pair<QString, QString>> &pairs);

    // The first curated, else the first legacy reaction with exactly this id. The pointer
    // refers to the catalogue, which lives for the whole run; null when nothing matches.
    static const CharacterReaction *find(const std::optional<QString> &id);
    // The reaction a visit shows: by id, else by the kind's name, else by the emotion's
    // name (which always exists).
    static const CharacterReaction &resolve(
        std::optional<KelvoMessage> kind, Emotion emotion, const std::optional<QString> &id);
    // The curated reactions the reminders use most, at most 8; ties keep display order.
    static QList<CharacterReaction> popular(const QList<Reminder> &reminders);

    QString browsingCategory() const;
    // Malayalam dialogue in Malayalam, English dialogue in every other language.
    std::optional<QString> dialogue(AppLanguage language) const;
    // Width of the notch stage, in device-independent pixels, while this reaction shows.
    double notchWidth() const;
    // Image name of the reaction's keyframe sprite sheet.
    QString keyframeSheet() const;
    // Image name of the reaction's 4 × 2 scene sheet.
    QString sheet() const;
    // Voice clip of the reaction; nothing for ids without one (all legacy-only ids).
    std::optional<QString> voiceID() const;
};
