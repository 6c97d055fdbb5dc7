// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/app_language.h"
#include "model/character/character_reaction.h"
#include "model/document/preferences.h"
#include "model/reminders/reminder.h"
#include "model/time/instant.h"

struct LibraryCharacter;

// The Character page's decisions, as values: which reactions a chip shows, which card is
// selected, each card's tint and line, and the reminder "Use" starts.
namespace CharacterPageRules
{

inline const QString kAll = QStringLiteral("All");
inline const QString kPopular = QStringLiteral("Popular");

// "All", "Popular", then the six categories.
QStringList filters();

// The reactions the grid shows under `filter`.
QList<CharacterReaction> reactions(const QString &filter, const QList<Reminder> &reminders);

// The note under the grid: only for "Popular", depending on whether it has reactions.
std::optional<QString> popularNote(const QString &filter, bool empty);

// The page's explicit choice, else the stored reaction, else the stored emotion's name.
QString selectedId(const std::optional<QString> &pageSelection, const Preferences &preferences);

enum class Tint { blue, green, orange, purple, yellow };
Tint tint(const QString &reactionId);

// The line under the title: the dialogue in the language, else the reaction's detail.
QString dialogueLine(const CharacterReaction &reaction, AppLanguage language);

// Only a failed refresh is shown on the page.
bool showsLibraryStatus(const QString &status);

// The page's companion picker: "Kelvo" (value "bundled"), then each installed character.
QList<QPair<QString, QString>> companionOptions(const QList<LibraryCharacter> &characters);

// The new, unsaved reminder "Use" opens in the editor: the defaults of a new reminder
// at 13:00 every day, with the reaction's emotion and id.
Reminder reminderUsing(const CharacterReaction &reaction, Instant now);

} // namespace CharacterPageRules
