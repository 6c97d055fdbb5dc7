// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/document/document_reads.h"

#include "model/document/saved_state.h"
#include "model/reminders/schedule.h"
#include "model/time/date_text.h"

namespace DocumentReads
{

AppLanguage language(const SavedState &state)
{
    // An absent language reads as English, and any stored language also passes through `supported`
    // before it is returned.
    return supported(state.preferences.language.value_or(AppLanguage::english));
}

QList<JournalEntry> journalEntries(const SavedState &state)
{
    return state.journalEntries.value_or(QList<JournalEntry> {});
}

SuperpowerSetting powerSetting(const SavedState &state, const QString &id)
{
    return state.superpowers.value_or(SuperpowerState {}).setting(id);
}

QString focusText(const SavedState &state, Instant now)
{
    return Schedule::countdown(state.focusEnd, now);
}

QString status(const SavedState &state, Instant now, const Calendar &calendar)
{
    // The checks run in a fixed order: presenting outranks a pause, and a pause outranks quiet
    // hours, so only the first one that holds is shown.
    if (state.presenting.value_or(false))
        return QStringLiteral("Presenting · reminders paused");
    // A pause whose end is at or before `now` has run out, so it no longer counts even while it is
    // still stored.
    if (state.pauseUntil && *state.pauseUntil > now)
        return QStringLiteral("Paused until ") + DateText::shortTime(*state.pauseUntil, calendar);
    if (Schedule::isQuiet(now, state.preferences, calendar))
        return QStringLiteral("Quiet hours · reminders resting");
    return QStringLiteral("Ready when you need a nudge");
}

QString trayToolTip(const SavedState &state, Instant now, const Calendar &calendar)
{
    // Quiet hours alone do not count as paused here. This repeats the first two checks of
    // `status`, so the text after the name is always the presenting line or the paused line.
    const bool paused
        = state.presenting.value_or(false) || (state.pauseUntil && *state.pauseUntil > now);
    return paused ? QStringLiteral("Kelvo · ") + status(state, now, calendar)
                  : QStringLiteral("Kelvo");
}

} // namespace DocumentReads
