/*
 * The reminders' door over a fake store's document. Saving, deleting and enabling each log their
 * name, run the DocumentEdits function on the shared state and mark the store saved. Deleting and
 * enabling mark it saved only when the edit returns true, and otherwise report false. Previewing
 * only logs and appends a Moment to the store's `previewed` list.
 */
#pragma once

#include "app/reminder_book.h"
#include "model/document/document_edits.h"
#include "support/fake_store_view.h"

// The reminders' door over a fake store's document, with the store's own edits.
class FakeReminderBook final : public ReminderBook, private FakeStoreDoor
{
public:
    using FakeStoreDoor::FakeStoreDoor;

    void saveReminder(const Reminder &reminder) override
    {
        m_store.calls << QStringLiteral("saveReminder");
        DocumentEdits::saveReminder(m_store.state, reminder, m_store.nowValue, m_store.calendar());
        m_store.saved();
    }
    bool deleteReminder(const QUuid &id) override
    {
        m_store.calls << QStringLiteral("deleteReminder");
        return DocumentEdits::deleteReminder(m_store.state, id) && m_store.saved();
    }
    bool setReminderEnabled(const QUuid &id, bool enabled) override
    {
        m_store.calls << QStringLiteral("setReminderEnabled");
        return DocumentEdits::setReminderEnabled(
                   m_store.state, id, enabled, m_store.nowValue, m_store.calendar())
            && m_store.saved();
    }
    void previewReminder(const Reminder &reminder) override
    {
        m_store.calls << QStringLiteral("previewReminder");
        // The Moment carries only the reminder's title.
        Moment visit;
        visit.title = reminder.title;
        m_store.previewed.append(visit);
    }
};
