// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/store/journal_book.h"
#include "journal/core/journal_draft.h"
#include "model/journal/journal_entry.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

// What the journal sheet shows: the list of all entries, or one entry.
struct JournalPresentation {
    bool allEntries = true;
    JournalEntry entry; // when not `allEntries`

    static JournalPresentation list() { return {}; }
    static JournalPresentation of(const JournalEntry &entry) { return { false, entry }; }
    // Equal identities show the same sheet: "all-entries", or the entry's id.
    QString identity() const;
};

// The Journal page without its widgets: the draft, the sheet, and the page's operations
// (saving, deleting, prompts, day navigation). Lives as long as the page is shown; its
// unsaved texts outlive it in the book: it starts with the book's drafts and, once
// shown, hands the book every change of them.
class JournalPanelState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRecentCount = 4;

    JournalPanelState(
        JournalBook &book, Instant today, const Calendar &calendar, QObject *parent = nullptr);

    static const QStringList &prompts();
    static QString promptInsertion(const QString &text, const QString &prompt);
    static QString deletionFailureText();

    JournalDraft &draft() { return m_draft; }
    const JournalDraft &draft() const { return m_draft; }
    // Newest day first, worked out again only when the store's document changed.
    const QList<JournalEntry> &entries() const { return m_entries; }
    QList<JournalEntry> recentEntries() const { return m_entries.mid(0, kRecentCount); }
    const std::optional<JournalPresentation> &presentation() const { return m_presentation; }
    const std::optional<QString> &deletionError() const { return m_deletionError; }
    QMap<Instant, QString> unsavedDrafts() const;
    // The shown day's text differs from its saved entry (none counting as empty).
    bool shownDayUnsaved() const;

    // The page became visible: loads the shown day.
    void shown();
    // The store published a new document.
    void documentChanged();

    void save();
    // Deletes `entry`; a failed write keeps everything as it was and sets the deletion
    // error.
    void deleteEntry(const JournalEntry &entry);

    void usePrompt();
    void choosePrompt(int index);
    void nextPrompt();

    void stepDay(int days);
    void chooseDate(Instant date);
    void toggleDatePicker();
    void closeDatePicker();

    void openEntry(const JournalEntry &entry);
    void showAllEntries();
    void closeSheet();

signals:
    void entriesChanged();
    void presentationChanged();
    // Using a prompt hands the keyboard to the editor.
    void focusEditor();

private:
    void present(std::optional<JournalPresentation> presentation);
    void keepDrafts();

    JournalBook &m_book;
    JournalDraft m_draft;
    QList<JournalEntry> m_stored;
    QList<JournalEntry> m_entries;
    std::optional<JournalPresentation> m_presentation;
    std::optional<QString> m_deletionError;
    // Before the first showing the editor holds nothing of the user's: nothing is handed on.
    bool m_shown = false;
};
