// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/calendar_services.h"

#include <QGuiApplication>

#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "platform/zone_source.h"

// Fills the shared slot the Google client's callback also holds, so an activation set after the
// client is built still takes effect.
void CalendarServices::setActivation(std::function<void()> activate)
{
    *m_front = std::move(activate);
}

void CalendarServices::bringToFront()
{
    // With no activation set, the call does nothing.
    if (*m_front)
        (*m_front)();
}

// The setting is trimmed and lowercased first, so " Desktop " picks the desktop store even when
// the folder holds calendars; "auto", an empty folder and an unreachable desktop give the folder.
CalendarServices::StoreKind CalendarServices::chooseStore(
    const QString &setting, bool folderHasCalendars, bool desktopReachable)
{
    const QString choice = setting.trimmed().toLower();
    if (choice == u"desktop")
        return StoreKind::desktop;
    if (choice == u"folder" || folderHasCalendars)
        return StoreKind::folder;
    return desktopReachable ? StoreKind::desktop : StoreKind::folder;
}

namespace
{

QString storeName(CalendarServices::StoreKind kind)
{
    return kind == CalendarServices::StoreKind::desktop ? QStringLiteral("desktop")
                                                        : QStringLiteral("folder");
}

CalendarServices::StoreKind kindOf(PlatformTexts::CalendarWording store)
{
    return store == PlatformTexts::CalendarWording::desktop ? CalendarServices::StoreKind::desktop
                                                            : CalendarServices::StoreKind::folder;
}

} // namespace

void CalendarServices::keep(PlatformTexts::CalendarWording store, bool chosen)
{
    const QString setting = m_defaults.read(Settings::calendarStore).trimmed().toLower();
    const QString name = storeName(kindOf(store));
    // An explicit choice always overwrites a different setting; an automatic connection writes
    // only over "auto" or an unknown value. With the setting "desktop" and a connected folder, it
    // stays "desktop" unless `chosen`.
    if (setting != name && (chosen || (setting != u"desktop" && setting != u"folder")))
        m_defaults.write(Settings::calendarStore, name);
}

CalendarServices::CalendarServices(std::unique_ptr<EventStore> store, std::shared_ptr<Clock> clock,
    UserDefaults &defaults, std::shared_ptr<ZoneSource> zone, GoogleClientFactory google,
    StoreFactory stores)
    : m_defaults(defaults)
    , m_stores(std::move(stores))
    , m_store(std::move(store))
    , m_engine([this, clock, &defaults, zone, google] {
        CalendarCompanion::Services services(*m_store, clock, defaults, zone->calendar());
        if (google) {
            // Captures the shared `m_front`, not `this`, so the client reaches whatever activation
            // is current when the sign-in ends.
            services.google = [google, front = m_front] {
                return google([front] {
                    if (*front)
                        (*front)();
                });
            };
        }
        if (m_stores) {
            // Records the switch as the user's choice, then replaces `m_store`, destroying the
            // previous store; the engine gets the new one by reference.
            services.switchStore = [this](PlatformTexts::CalendarWording wanted) -> EventStore & {
                keep(wanted, true);
                m_store = m_stores(kindOf(wanted));
                return *m_store;
            };
        }
        auto engine = std::make_unique<CalendarCompanion>(std::move(services));
        // Once connected to a store "auto" picked, later starts read that store.
        CalendarCompanion *raw = engine.get();
        const auto keepConnected = [this, raw] {
            if (raw->connected() && raw->authorized())
                keep(raw->wording(), false);
        };
        connect(raw, &CalendarCompanion::changed, this, keepConnected);
        // Run once at build as well, so an engine already connected and authorized records its
        // store without waiting for a change.
        keepConnected();
        return engine;
    })
    , m_headsUp(m_engine)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Checks `built()` so that becoming active never builds the engine by itself.
                if (state == Qt::ApplicationActive && m_engine.built())
                    m_engine.engine().applicationBecameActive();
            });
    }
}
