// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include "model/journal/journal_entry.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// The Journal page's working copy while the page is shown: the day being written, its
// text, the unsaved texts of days the user left, and one undo and redo history. Nothing
// here is persisted; the page hands its unsaved texts (`unsaved`) to the window when it
// goes, and gets them back (`keep`) when it is built again.
//
// `setText()` is how the editor reports the user's edit. The draft's own assignments
// (a cut to the limit, undo, redo, loading a day, the reset after a deletion) raise
// `restoring` only when they really change the text, and the change they cause is
// handled at once, so the flag never outlives the assignment that raised it and can
// never swallow a later edit.
class JournalDraft : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kMinimumLimit = 2000;
    static constexpr qsizetype kHistoryDepth = 200;

    // `today` is any instant of the first day shown.
    JournalDraft(Instant today, const Calendar &calendar, QObject *parent = nullptr);

    Instant day() const { return m_day; }
    const QString &text() const { return m_text; }
    // In user-perceived characters.
    qsizetype length() const { return m_length; }
    qsizetype limit() const { return m_limit; }
    bool saved() const { return m_saved; }
    int promptIndex() const { return m_promptIndex; }
    bool pickingDate() const { return m_pickingDate; }
    const QList<QString> &undoTexts() const { return m_undoTexts; }
    const QList<QString> &redoTexts() const { return m_redoTexts; }
    // Keyed by the start of the day left, compared exactly.
    const QMap<Instant, QString> &drafts() const { return m_drafts; }
    bool restoring() const { return m_restoring; }
    const Calendar &calendar() const { return m_calendar; }

    // An edit of the user: the editor now holds `text`. Held to the limit (keeping the
    // first `limit` characters) and recorded for undo; nothing happens when the text is
    // unchanged.
    void setText(const QString &text);
    void undo();
    void redo();

    // Keeps the current text as the draft of the day left, then loads the day of `date`.
    void switchDay(Instant date, const QList<JournalEntry> &stored);
    // Steps `days` calendar days; nothing happens when the calendar cannot.
    void stepDay(int days, const QList<JournalEntry> &stored);
    // Fills the editor for `day`: its kept draft, else its saved entry, else nothing.
    void load(const QList<JournalEntry> &stored);

    // Takes texts kept from an earlier page: shown in place of the saved entry of their day.
    void keep(const QMap<Instant, QString> &drafts);
    // Every day's text that differs from what is saved, the day shown included.
    QMap<Instant, QString> unsaved(const QList<JournalEntry> &stored) const;

    void setSaved(bool saved);
    void setPromptIndex(int index);
    void setPickingDate(bool picking);

    // After `entry` was deleted: forgets that day's kept draft when it equals the deleted
    // text, and empties the editor when it shows that text unchanged.
    void tidyAfterDeletion(const JournalEntry &entry);

signals:
    // After every operation that changed anything the page shows.
    void changed();

private:
    // The change notification of `text`: the text-change rule.
    void textChanged(const QString &previous);
    // The draft's own assignment of the text.
    void assign(const QString &text);
    void replaceText(const QString &text);

    Calendar m_calendar;
    Instant m_day;
    QString m_text;
    qsizetype m_length = 0;
    bool m_saved = false;
    int m_promptIndex = 0;
    bool m_pickingDate = false;
    QList<QString> m_undoTexts;
    QList<QString> m_redoTexts;
    QMap<Instant, QString> m_drafts;
    bool m_restoring = false;
    qsizetype m_limit = kMinimumLimit;
};
