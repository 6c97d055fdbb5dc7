// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

#include "model/time/calendar.h"
#include "platform/event_store.h"

// The desktop's calendar service (Evolution Data Server) as the calendar engine's store.
// Every call to the service is asynchronous and runs on GLib's main context, which Qt's
// event loop drives. Calendars come from the service's source registry; each calendar
// read for the engine gets a live view whose objects are kept in memory, so a read
// expands occurrences from that copy and never waits on the service. When the service
// goes away the store reports no access until it answers again. It needs Qt's event loop
// to run GLib's main context (eventLoopRunsGlib).
class EdsEventStore final : public QObject, public EventStore
{
    Q_OBJECT

public:
    struct Config {
        explicit Config(Calendar local)
            : local(std::move(local))
        {
        }
        Calendar local; // the zone of all-day and floating times
        int settleMilliseconds = 250; // a sync brings many changes at once
        int retryMilliseconds = 10000; // while the service, or one calendar, is away
        int saveTimeoutMilliseconds = 15000;
        int occurrencesPerEvent = 1000;
        // False: the service is left alone (neither started nor watched) until access is
        // asked for, as connecting asks; it starts several processes the user may never use.
        bool connectAtOnce = true;
    };

    explicit EdsEventStore(Config config, QObject *parent = nullptr);
    ~EdsEventStore() override;

    bool accessGranted() const override;
    void requestAccess(std::function<void(AccessAnswer)> done) override;
    // The copy is kept current by the views, so there is nothing stale to forget.
    void reopen() override { }
    QList<StoreCalendar> calendars() override;
    QList<StoreOccurrence> occurrences(
        Instant from, Instant to, const QStringList &calendarIds) override;
    Result<void> save(const NewStoreEvent &event) override;
    void setChangedHandler(std::function<void()> handler) override;
    PlatformTexts::CalendarWording wording() const override
    {
        return PlatformTexts::CalendarWording::desktop;
    }

    // The calendar is open and its events have been read in full.
    bool loaded(const QString &calendarId) const;

    struct Private;

private:
    std::unique_ptr<Private> d;
};
