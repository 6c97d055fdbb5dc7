#include "shell/calendar_services.h"

#include "shell/desktop_google_calendar.h"

#include <QGuiApplication>
#include <QSettings>

#include "platform/clock.h"
#include "platform/eds/eds_event_store.h"
#include "platform/ical/vdir_event_store.h"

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

std::shared_ptr<CalendarServices> CalendarServices::system(
    std::shared_ptr<Clock> clock, const QString &settingsFile)
{
    const QSettings settings(settingsFile, QSettings::IniFormat);
    const QString setting = settings.value(kStoreKey).toString();
    VdirEventStore::Config folderConfig = VdirEventStore::configFrom(settings);
    folderConfig.clock = clock;
    auto folder = std::make_unique<VdirEventStore>(folderConfig);
    auto depends = [&](bool folderHasCalendars) {
        return chooseStore(setting, folderHasCalendars, true)
            != chooseStore(setting, folderHasCalendars, false);
    };
    // The folder is listed, and the bus asked, only when the choice depends on them.
    const bool folderHasCalendars = depends(false) && !folder->calendars().isEmpty();
    const bool reachable = depends(folderHasCalendars) && EdsEventStore::eventLoopRunsGlib()
        && EdsEventStore::serviceAvailable();
    std::unique_ptr<EventStore> store;
    if (chooseStore(setting, folderHasCalendars, reachable) == StoreKind::desktop)
        store = std::make_unique<EdsEventStore>(EdsEventStore::Config {});
    else
        store = std::move(folder);
    // The client is built later, on the engine's first tick: it reaches the activation
    // the shell sets by then through the shared holder.
    auto front = std::make_shared<std::function<void()>>();
    auto services = std::make_shared<CalendarServices>(
        std::move(store), std::move(clock), settingsFile, desktopGoogleCalendarFactory([front] {
            if (*front)
                (*front)();
        }));
    services->m_front = std::move(front);
    return services;
}

CalendarServices::CalendarServices(std::unique_ptr<EventStore> store, std::shared_ptr<Clock> clock,
    const QString &settingsFile, GoogleCalendarFactory google)
    : m_store(std::move(store))
    , m_engine([this, clock, settingsFile, google] {
        CalendarCompanion::Services services;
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
                if (state == Qt::ApplicationActive && m_engine.built())
                    m_engine.engine().applicationBecameActive();
            });
    }
}
