// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "calendar/core/calendar_heads_up_adapter.h"
#include "calendar/core/google_calendar_companion.h"
#include "platform/event_store.h"

class Clock;
class UserDefaults;
class ZoneSource;

// The calendar side of the shell: the store the composition root picked, the one engine
// over it (built on first use) and the store's heads-up hook. Lives for the run. The
// store the user connected, or switched to on the Manage calendars sheet, is kept in
// the setting for later starts: a calendar folder filled afterwards never takes over.
class CalendarServices : public QObject
{
    Q_OBJECT

public:
    // The calendar store setting (`Settings::calendarStore`) is "auto" (also when absent or
    // unknown) until the user connects a store or switches to one, then "desktop" or
    // "folder".
    enum class StoreKind { desktop, folder };
    // "auto" takes the calendar folder when it holds a calendar (the user set it up), else
    // the desktop's calendar service when it can be reached, else the folder.
    static StoreKind chooseStore(
        const QString &setting, bool folderHasCalendars, bool desktopReachable);
    // Makes the store of one kind, for a switch on the Manage calendars sheet.
    using StoreFactory = std::function<std::unique_ptr<EventStore>(StoreKind)>;

    // Builds the Google client on the engine's first use; `activate` brings Kelvo to the
    // front once a browser sign-in is done.
    using GoogleClientFactory
        = std::function<std::unique_ptr<GoogleCalendarCompanion>(std::function<void()> activate)>;

    // `defaults` outlives the services; the engine takes the zone's calendar when it is
    // built. Without `google`, no Google client; without `stores`, no switch to the
    // other store.
    CalendarServices(std::unique_ptr<EventStore> store, std::shared_ptr<Clock> clock,
        UserDefaults &defaults, std::shared_ptr<ZoneSource> zone, GoogleClientFactory google = {},
        StoreFactory stores = {});

    CalendarEngineHolder &engine() { return m_engine; }
    CalendarHeadsUp &headsUp() { return m_headsUp; }

    // How Kelvo comes to the front after a browser sign-in (the shell's window); the
    // Google client calls it through bringToFront, so it may be set after the client
    // is built.
    void setActivation(std::function<void()> activate);
    void bringToFront();

private:
    // Writes the store's kind as the setting, unless the setting names one already.
    void keep(PlatformTexts::CalendarWording store, bool chosen);

    UserDefaults &m_defaults;
    StoreFactory m_stores;
    std::shared_ptr<std::function<void()>> m_front = std::make_shared<std::function<void()>>();
    std::unique_ptr<EventStore> m_store;
    CalendarEngineHolder m_engine;
    CalendarHeadsUpAdapter m_headsUp;
};
