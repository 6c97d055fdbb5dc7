// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/character_page_rules.h"

#include "characters/core/character_catalog.h"

namespace CharacterPageRules
{

QStringList filters()
{
    // The filters come in this order: "All", then "Popular", then the categories in the order
    // `CharacterReaction::categories` gives them.
    return QStringList { kAll, kPopular } + CharacterReaction::categories();
}

QList<CharacterReaction> reactions(const QString &filter, const QList<Reminder> &reminders)
{
    // Only "Popular" depends on the reminders; "All" and the category filters depend only on the
    // display order.
    if (filter == kPopular)
        return CharacterReaction::popular(reminders);
    if (filter == kAll)
        return CharacterReaction::displayOrder();
    // Any other filter is taken as a category name. A reaction without a category appears only
    // under "All", and an unknown filter gives an empty list.
    QList<CharacterReaction> result;
    for (const CharacterReaction &reaction : CharacterReaction::displayOrder()) {
        if (reaction.category && *reaction.category == filter)
            result.append(reaction);
    }
    return result;
}

std::optional<QString> popularNote(const QString &filter, bool empty)
{
    if (filter != kPopular)
        return std::nullopt;
    // `empty` picks the prompt for when "Popular" has no reactions yet; otherwise the explanation
    // of the list is shown.
    return empty
        ? QStringLiteral("Use Kelvo’s reactions in your reminders to see your favorites here.")
        : QStringLiteral("Your most-used reactions, based on the reminders you’ve created.");
}

// The page's choice comes first, then the stored reaction id, then the stored emotion's raw value.
// For example, with no page choice and a stored reaction id "water", the result is "water".
QString selectedId(const std::optional<QString> &pageSelection, const Preferences &preferences)
{
    if (pageSelection)
        return *pageSelection;
    if (preferences.reactionID)
        return *preferences.reactionID;
    return rawValue(preferences.emotion);
}

// The ids are fixed sets. An id not listed here, including an unknown one, gets yellow.
Tint tint(const QString &id)
{
    if (id == QLatin1String("water") || id == QLatin1String("eyes") || id == QLatin1String("lunch"))
        return Tint::blue;
    if (id == QLatin1String("approving") || id == QLatin1String("caring")
        || id == QLatin1String("grateful") || id == QLatin1String("stretch"))
        return Tint::green;
    if (id == QLatin1String("scolding") || id == QLatin1String("morning"))
        return Tint::orange;
    if (id == QLatin1String("affectionate") || id == QLatin1String("evening"))
        return Tint::purple;
    return Tint::yellow;
}

QString dialogueLine(const CharacterReaction &reaction, AppLanguage language)
{
    // When the reaction has no dialogue for this language, its detail text is shown instead.
    return reaction.dialogue(language).value_or(reaction.detail);
}

bool showsLibraryStatus(const QString &status)
{
    // Only `failSync`'s text begins with this word, and the curly apostrophe must match exactly;
    // "Library up to date · …" and an empty status both return false.
    return status.startsWith(QStringLiteral("Couldn’t"));
}

QList<QPair<QString, QString>> companionOptions(const QList<LibraryCharacter> &characters)
{
    // The built-in companion is always the first option, so the list is never empty.
    QList<QPair<QString, QString>> options { { QStringLiteral("Kelvo"),
        CatalogRules::kBundledId } };
    for (const LibraryCharacter &character : characters)
        options.append({ character.name, character.id });
    return options;
}

Reminder reminderUsing(const CharacterReaction &reaction, Instant now)
{
    Reminder reminder;
    // A new random id on each call, so pressing "Use" twice gives two distinct reminders.
    reminder.id = QUuid::createUuid();
    reminder.nextFire = now;
    reminder.scheduleKind = ScheduleKind::clock;
    reminder.hour = 13;
    reminder.minute = 0;
    // Weekdays 1 through 7 means every day of the week.
    reminder.weekdays = QList<qint64> { 1, 2, 3, 4, 5, 6, 7 };
    reminder.emotion = reaction.emotion;
    reminder.reactionID = reaction.id;
    return reminder;
}

} // namespace CharacterPageRules
