// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/event_store.h"

// An in-memory store for tests: calendars and occurrences are set by hand, access and
// save failures are switches.
class FakeEventStore final : public EventStore
{
public:
    bool granted = true;
    bool grantOnRequest = true;
    // A failure here fails every request for access, or every save.
    Result<void> requestAnswer;
    Result<void> saveAnswer;
    QList<StoreCalendar> calendarList;
    QList<StoreOccurrence> occurrenceList;
    QList<NewStoreEvent> saved;
    std::function<void(const NewStoreEvent &)> whileSaving; // runs inside save()
    PlatformTexts::CalendarWording storeWording = PlatformTexts::CalendarWording::folder;
    QString storeFolder; // the calendar folder, none when empty
    int reopenCount = 0;
    int queryCount = 0;

    bool accessGranted() const override { return granted; }
    void requestAccess(std::function<void(AccessAnswer)> done) override;
    void reopen() override { ++reopenCount; }
    QList<StoreCalendar> calendars() override
    {
        return granted ? calendarList : QList<StoreCalendar> {};
    }
    QList<StoreOccurrence> occurrences(
        Instant from, Instant to, const QStringList &calendarIds) override;
    Result<void> save(const NewStoreEvent &event) override;
    PlatformTexts::CalendarWording wording() const override { return storeWording; }
    QString location() const override { return storeFolder; }
    void setChangedHandler(std::function<void()> handler) override
    {
        m_changed = std::move(handler);
    }

    // As if another program changed the store.
    void announceChange()
    {
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};
