// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "model/app_language.h"

struct Moment;
struct Reminder;

// What the companion says for a reminder about to be delivered and for a visit record.
namespace SpokenText
{

// The reminder's own message, or its reaction's dialogue, or the built-in text of its key,
// or the custom sentence around its title.
QString response(const Reminder &reminder, AppLanguage language);

// The visit's text; a visit with a message key re-renders in the language asked for.
QString response(const Moment &moment, AppLanguage language);

// The text of `visit`, made from `reminder` as the tick makes it (its message key, kind
// and resolved reaction id set, its message the reminder's own): the visit's text where
// its rules rewrite the message, else the reminder's. The same as the visit's text over a
// message already made from the reminder, built once.
QString response(const Reminder &reminder, const Moment &visit, AppLanguage language);

// The custom sentence of the language with `title` in place of its placeholder. The title
// is inserted as it stands: nothing in it is read as a format directive.
QString customSentence(AppLanguage language, const QString &title);

} // namespace SpokenText
