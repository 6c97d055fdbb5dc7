// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop_services/module_event_store.h"

#include <QTimer>

#include "platform/desktop_services/desktop_services.h"

ModuleEventStore::ModuleEventStore(
    std::shared_ptr<DesktopServices> services, DesktopCalendarSetup setup)
    : m_services(std::move(services))
    , m_setup(std::move(setup))
{
    // Any failure is dropped here and `m_store` stays empty. The failure comes back when access is
    // requested.
    if (m_setup.connectAtOnce)
        (void)store(); // without the module it stays without access, as without the service
}

ModuleEventStore::~ModuleEventStore() = default;

Result<EventStore *> ModuleEventStore::store()
{
    // After the first success the same store is returned. A failure is not stored here; `table()`
    // keeps it, so every later call gives the same failure.
    if (m_store)
        return m_store.get();
    const Result<const DesktopServicesTable *> table = m_services->table();
    if (!table.ok())
        return table.failure();
    m_store.reset((*table)->makeEventStore(m_setup));
    // A handler set before the store existed is passed on now, so the new store reports its
    // changes.
    if (m_changed)
        m_store->setChangedHandler(m_changed);
    return m_store.get();
}

bool ModuleEventStore::accessGranted() const
{
    // False until the store has been made.
    return m_store && m_store->accessGranted();
}

void ModuleEventStore::requestAccess(std::function<void(AccessAnswer)> done)
{
    const Result<EventStore *> made = store();
    if (made.ok()) {
        (*made)->requestAccess(std::move(done));
        return;
    }
    // A zero-delay timer answers through the event loop, never inside this call. Because
    // `m_answers` is its context, the answer is dropped once this object is destroyed.
    QTimer::singleShot(0, &m_answers,
        [done = std::move(done), failure = made.failure()] { done(AccessAnswer(failure)); });
}

void ModuleEventStore::reopen()
{
    if (m_store)
        m_store->reopen();
}

QList<StoreCalendar> ModuleEventStore::calendars()
{
    // Until the store exists these readers answer as an unconnected store does: empty calendars,
    // occurrences, location and skipped files.
    return m_store ? m_store->calendars() : QList<StoreCalendar>();
}

QList<StoreOccurrence> ModuleEventStore::occurrences(
    Instant from, Instant to, const QStringList &calendarIds)
{
    return m_store ? m_store->occurrences(from, to, calendarIds) : QList<StoreOccurrence>();
}

Result<void> ModuleEventStore::save(const NewStoreEvent &event)
{
    // Saving never makes the store. Only the constructor or `requestAccess` does that.
    if (!m_store)
        return Failure::service(QStringLiteral("The calendar isn’t open right now."));
    return m_store->save(event);
}

QString ModuleEventStore::location() const
{
    return m_store ? m_store->location() : QString();
}

QHash<QString, QList<SkippedFile>> ModuleEventStore::skippedFiles() const
{
    return m_store ? m_store->skippedFiles() : QHash<QString, QList<SkippedFile>>();
}

bool ModuleEventStore::listed() const
{
    // With no store yet there is nothing left to list, so it reports true.
    return !m_store || m_store->listed();
}

void ModuleEventStore::setChangedHandler(std::function<void()> handler)
{
    m_changed = std::move(handler);
    if (m_store)
        m_store->setChangedHandler(m_changed);
}
