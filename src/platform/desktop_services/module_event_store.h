// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

#include "platform/desktop_services_table.h"
#include "platform/event_store.h"

class DesktopServices;

// The desktop's calendar service as the calendar engine's store, made through the desktop
// services module when it is first needed: at once for a user who connected it before,
// else when access is asked for. Until then it lists nothing and has no access, as the
// service's own store does before connecting. Without the module, asking for access fails
// saying why.
class ModuleEventStore final : public EventStore
{
public:
    ModuleEventStore(std::shared_ptr<DesktopServices> services, DesktopCalendarSetup setup);
    ~ModuleEventStore() override;

    bool accessGranted() const override;
    void requestAccess(std::function<void(AccessAnswer)> done) override;
    void reopen() override;
    QList<StoreCalendar> calendars() override;
    QList<StoreOccurrence> occurrences(
        Instant from, Instant to, const QStringList &calendarIds) override;
    Result<void> save(const NewStoreEvent &event) override;
    PlatformTexts::CalendarWording wording() const override
    {
        return PlatformTexts::CalendarWording::desktop;
    }
    QString location() const override;
    QHash<QString, QList<SkippedFile>> skippedFiles() const override;
    bool listed() const override;
    void setChangedHandler(std::function<void()> handler) override;

private:
    Result<EventStore *> store();

    std::shared_ptr<DesktopServices> m_services;
    DesktopCalendarSetup m_setup;
    std::unique_ptr<EventStore> m_store;
    std::function<void()> m_changed;
    QObject m_answers; // a failed request's answer comes through the event loop, while this lives
};
