/*
 * Wires the calendar side of the app: an event store over vdir folders configured from the INI
 * settings file, and a CalendarCompanion built only when first needed from that store, the clock,
 * the settings file and a Google calendar factory, which hears when the application becomes
 * active.
 */
#include "app/shell/calendar_services.h"

#include "app/shell/desktop_google_calendar.h"

#include <QGuiApplication>
#include <QSettings>

#include "platform/clock.h"

std::shared_ptr<CalendarServices> CalendarServices::system(
    std::shared_ptr<Clock> clock, const QString &settingsFile)
{
    VdirEventStore::Config config
        = VdirEventStore::configFrom(QSettings(settingsFile, QSettings::IniFormat));
    // The clock is set after the settings are read, so the store and the companion share one
    // clock.
    config.clock = clock;
    return std::make_shared<CalendarServices>(std::make_unique<VdirEventStore>(std::move(config)),
        std::move(clock), settingsFile, desktopGoogleCalendarFactory());
}

CalendarServices::CalendarServices(std::unique_ptr<EventStore> store, std::shared_ptr<Clock> clock,
    const QString &settingsFile, GoogleCalendarFactory google)
    : m_store(std::move(store))
    , m_engine([this, clock, settingsFile, google] {
        CalendarCompanion::Services services;
        // The companion gets a raw pointer while m_store keeps ownership, so the store must
        // outlive the engine.
        services.store = m_store.get();
        services.clock = clock;
        services.settingsFile = settingsFile;
        services.google = google;
        return std::make_unique<CalendarCompanion>(std::move(services));
    })
    , m_headsUp(m_engine)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Only a companion already built is told; activation alone never builds it.
                if (state == Qt::ApplicationActive && m_engine.built())
                    m_engine.engine().applicationBecameActive();
            });
    }
}
