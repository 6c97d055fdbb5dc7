// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/core/journal_draft.h"

#include <algorithm>

#include "journal/core/graphemes.h"
#include "model/journal/journal_entries.h"

// Keeps the Journal page's working text one day at a time. User edits arrive through setText. The
// draft's own rewrites go through assign, which raises m_restoring so that textChanged records
// nothing for them. Both paths update the text and its grapheme count through replaceText. Leaving
// a day stores its text in m_drafts under the day's start; load prefers that kept text over the
// saved entry, and unsaved returns only the texts that differ from what is stored.
JournalDraft::JournalDraft(Instant today, const Calendar &calendar, QObject *parent)
    : QObject(parent)
    , m_calendar(calendar)
    , m_day(calendar.startOfDay(today).value_or(today))
{
}

void JournalDraft::setText(const QString &text)
{
    // Returning here keeps a repeated report of the same text from adding an undo step or clearing
    // redo.
    if (text == m_text)
        return;
    const QString previous = m_text;
    replaceText(text);
    // Runs after replaceText, so the limit check below reads the new length.
    textChanged(previous);
    emit changed();
}

void JournalDraft::textChanged(const QString &previous)
{
    // An assignment by the draft itself: it makes no undo step and no cut, and the redo list and
    // saved flag stay as the caller leaves them.
    if (m_restoring) {
        m_restoring = false;
        return;
    }
    // Example: with limit 2000, a paste that brings the text to 2010 characters keeps the first
    // 2000. The nested assign calls this method again, and that call only lowers the flag.
    if (m_length > m_limit)
        assign(Graphemes::prefix(m_text, m_limit));
    // Recorded also when the cut left the text as it was: the edit still happened.
    m_undoTexts.append(previous);
    if (m_undoTexts.size() > kHistoryDepth)
        m_undoTexts.removeFirst();
    m_redoTexts.clear();
    m_saved = false;
}

void JournalDraft::assign(const QString &text)
{
    // An assignment that changes nothing causes no notification, so raising the flag
    // then would leave it up for the user's next edit.
    if (text == m_text)
        return;
    m_restoring = true;
    const QString previous = m_text;
    replaceText(text);
    textChanged(previous);
}

void JournalDraft::replaceText(const QString &text)
{
    // A keystroke in a long entry counts again only the characters around it.
    m_length = Graphemes::recount(m_text, m_length, text);
    m_text = text;
}

void JournalDraft::undo()
{
    if (m_undoTexts.isEmpty())
        return;
    // The current text goes to redo before assign replaces it; assign's notification records
    // nothing, so the undo list only shrinks.
    const QString restored = m_undoTexts.takeLast();
    m_redoTexts.append(m_text);
    assign(restored);
    m_saved = false;
    emit changed();
}

void JournalDraft::redo()
{
    if (m_redoTexts.isEmpty())
        return;
    const QString restored = m_redoTexts.takeLast();
    m_undoTexts.append(m_text);
    assign(restored);
    m_saved = false;
    emit changed();
}

void JournalDraft::switchDay(Instant date, const QList<JournalEntry> &stored)
{
    const std::optional<Instant> start = m_calendar.startOfDay(date);
    if (!start)
        return;
    // Stored even when it equals the saved entry; unsaved filters such texts out.
    m_drafts.insert(m_day, m_text);
    m_day = *start;
    load(stored);
}

void JournalDraft::stepDay(int days, const QList<JournalEntry> &stored)
{
    if (const std::optional<Instant> next = m_calendar.addingDays(m_day, days))
        switchDay(*next, stored);
}

void JournalDraft::load(const QList<JournalEntry> &stored)
{
    QString chosen;
    if (const auto kept = m_drafts.constFind(m_day); kept != m_drafts.constEnd())
        chosen = *kept;
    else if (const auto entry = JournalEntries::forDay(stored, m_day, m_calendar))
        chosen = entry->text;
    assign(chosen);
    // The limit grows to fit a longer loaded text. An entry of 2500 characters gets limit 2500, so
    // it is not cut on loading, but typing past 2500 is cut.
    m_limit = std::max(kMinimumLimit, m_length);
    // Each day starts with empty histories, so undo never brings back another day's text.
    m_undoTexts.clear();
    m_redoTexts.clear();
    m_saved = false;
    emit changed();
}

void JournalDraft::keep(const QMap<Instant, QString> &drafts)
{
    m_drafts.insert(drafts);
}

QMap<Instant, QString> JournalDraft::unsaved(const QList<JournalEntry> &stored) const
{
    QMap<Instant, QString> all = m_drafts;
    all.insert(m_day, m_text);
    for (auto it = all.begin(); it != all.end();) {
        const auto entry = JournalEntries::forDay(stored, it.key(), m_calendar);
        // A day with no stored entry counts as saved only while its text is empty.
        if (*it == (entry ? entry->text : QString()))
            it = all.erase(it);
        else
            ++it;
    }
    return all;
}

void JournalDraft::setSaved(bool saved)
{
    if (saved == m_saved)
        return;
    m_saved = saved;
    emit changed();
}

void JournalDraft::setPromptIndex(int index)
{
    if (index == m_promptIndex)
        return;
    m_promptIndex = index;
    emit changed();
}

void JournalDraft::setPickingDate(bool picking)
{
    if (picking == m_pickingDate)
        return;
    m_pickingDate = picking;
    emit changed();
}

void JournalDraft::tidyAfterDeletion(const JournalEntry &entry)
{
    if (const std::optional<Instant> start = m_calendar.startOfDay(entry.day)) {
        const auto kept = m_drafts.constFind(*start);
        if (kept != m_drafts.constEnd() && *kept == entry.text)
            m_drafts.remove(*start);
    }
    // Compared by calendar day because entry.day need not be a day start, while the kept drafts
    // above are looked up by the day's start.
    if (m_calendar.isSameDay(m_day, entry.day) && m_text == entry.text) {
        assign(QString());
        m_undoTexts.clear();
        m_redoTexts.clear();
        m_saved = false;
    }
    emit changed();
}
