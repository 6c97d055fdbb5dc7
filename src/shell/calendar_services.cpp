#include "shell/calendar_services.h"

#include <QGuiApplication>

#include "platform/clock.h"
#include "platform/zone_source.h"

const QString CalendarServices::kStoreKey = QStringLiteral("calendar.store");

void CalendarServices::setActivation(std::function<void()> activate)
{
    *m_front = std::move(activate);
}

void CalendarServices::bringToFront()
{
    if (*m_front)
        (*m_front)();
}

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

CalendarServices::CalendarServices(std::unique_ptr<EventStore> store, std::shared_ptr<Clock> clock,
    UserDefaults &defaults, std::shared_ptr<ZoneSource> zone, GoogleClientFactory google)
    : m_store(std::move(store))
    , m_engine([this, clock, &defaults, zone, google] {
        CalendarCompanion::Services services(*m_store, clock, defaults, zone->calendar());
        if (google) {
            services.google = [google, front = m_front] {
                return google([front] {
                    if (*front)
                        (*front)();
                });
            };
        }
        return std::make_unique<CalendarCompanion>(std::move(services));
    })
    , m_headsUp(m_engine)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && m_engine.built())
                    m_engine.engine().applicationBecameActive();
            });
    }
}
