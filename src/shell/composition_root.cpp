// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/composition_root.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "app/do_not_disturb/mac_focus.h"
#include "app/document/state_file.h"
#include "app/updates/app_updates.h"
#include "calendar/core/calendar_companion.h"
#include "characters/core/character_library.h"
#include "characters/core/service_config.h"
#include "google/core/google_calendar_client.h"
#include "mainwindow/root_view.h"
#include "platform/clock.h"
#include "platform/desktop_services/calendar_service_bus.h"
#include "platform/desktop_services/desktop_services.h"
#include "platform/desktop_services/module_event_store.h"
#include "platform/desktop_services/module_secret_store.h"
#include "platform/frame_ticker.h"
#include "platform/glib_event_loop.h"
#include "platform/ical/vdir_event_store.h"
#include "platform/installation.h"
#include "platform/launcher_entry.h"
#include "platform/linux/autostart_entry.h"
#include "platform/linux/desktop_browser_opener.h"
#include "platform/linux/helper_audio_player.h"
#include "platform/linux/logind_power_events.h"
#include "platform/linux/portal_reduce_motion.h"
#include "platform/linux/qt_image_decoder.h"
#include "platform/linux/qt_screen_source.h"
#include "platform/linux/qt_tray_host.h"
#include "platform/linux/quit_signals.h"
#include "platform/linux/single_instance.h"
#include "platform/linux/system_idle_time.h"
#include "platform/linux/system_zone.h"
#include "platform/linux/window_pinning.h"
#include "platform/linux/x11_compositing.h"
#include "platform/settings.h"
#include "platform/updater.h"
#include "platform/user_defaults.h"
#include "settings/core/download_page.h"
#include "shell/app_delegate.h"
#include "shell/calendar_services.h"
#include "shell/shell_dialogs.h"

namespace
{

// The Google Calendar client over the desktop keyring and the default browser. Google
// stays signed out until a deployment supplies a "GoogleOAuth" file and a sign-in is
// stored. The factory keeps what the client borrows, so it outlives the client.
CalendarServices::GoogleClientFactory desktopGoogleCalendar(std::shared_ptr<const Clock> clock,
    std::shared_ptr<UserDefaults> defaults, std::shared_ptr<ZoneSource> zone,
    std::shared_ptr<BrowserOpener> browser, std::shared_ptr<DesktopServices> desktop)
{
    // The client asks the keyring only for a sign-in, so a run without one loads none of it.
    auto secrets = std::make_shared<ModuleSecretStore>(std::move(desktop));
    return [secrets, browser, clock, defaults, zone](
               std::function<void()> activate) -> std::unique_ptr<GoogleCalendarCompanion> {
        GoogleCalendarServices services(*clock, *defaults, *zone);
        services.secrets = secrets.get();
        services.browser = browser.get();
        services.activate = std::move(activate);
        return std::make_unique<GoogleCalendarClient>(std::move(services));
    };
}

} // namespace

std::unique_ptr<SingleInstance> CompositionRoot::singleInstance()
{
    return std::make_unique<SingleInstance>(
        SingleInstance::defaultLockPath(), SingleInstance::defaultSocketPath());
}

std::unique_ptr<QuitSignals> CompositionRoot::quitSignals()
{
    return std::make_unique<QuitSignals>();
}

QString CompositionRoot::documentPath()
{
    return StateFile::defaultLocation();
}

std::shared_ptr<DesktopServices> CompositionRoot::desktopServices()
{
    return std::make_shared<DesktopServices>(Installation::module(
        QCoreApplication::applicationFilePath(), QStringLiteral("kelvo-desktop-services.so")));
}

std::unique_ptr<EventStore> CompositionRoot::calendarStore(const UserDefaults &defaults,
    std::shared_ptr<Clock> clock, const Calendar &local, std::shared_ptr<DesktopServices> desktop)
{
    const QString setting = defaults.read(Settings::calendarStore);
    auto folder = std::make_unique<VdirEventStore>(
        VdirEventStore::configFrom(defaults, std::move(clock), local));
    auto depends = [&](bool folderHasCalendars) {
        return CalendarServices::chooseStore(setting, folderHasCalendars, true)
            != CalendarServices::chooseStore(setting, folderHasCalendars, false);
    };
    const bool folderHasCalendars = depends(false) && folder->holdsCalendar();
    const bool reachable
        = depends(folderHasCalendars) && eventLoopRunsGlib() && desktopCalendarServiceAvailable();
    if (CalendarServices::chooseStore(setting, folderHasCalendars, reachable)
        == CalendarServices::StoreKind::desktop) {
        // Started at once only for a user who connected it: the service is several
        // processes that nothing else on the desktop may be using. Until then neither it
        // nor its libraries are loaded.
        return std::make_unique<ModuleEventStore>(std::move(desktop),
            DesktopCalendarSetup {
                local.timeZoneId(), CalendarCompanion::connectedBefore(defaults) });
    }
    return folder;
}

std::unique_ptr<EventStore> CompositionRoot::calendarStore(CalendarServices::StoreKind kind,
    const UserDefaults &defaults, std::shared_ptr<Clock> clock, const Calendar &local,
    std::shared_ptr<DesktopServices> desktop)
{
    if (kind == CalendarServices::StoreKind::desktop) {
        // A switch asks it for access when the user had connected, which starts it.
        return std::make_unique<ModuleEventStore>(
            std::move(desktop), DesktopCalendarSetup { local.timeZoneId(), false });
    }
    return std::make_unique<VdirEventStore>(
        VdirEventStore::configFrom(defaults, std::move(clock), local));
}

AppDelegate::Environment AppDelegate::Environment::system()
{
    // The one zone of the run: the system's, followed when it changes.
    const auto zone = std::make_shared<SystemZone>();
    Environment env(std::make_shared<SystemClock>(),
        std::make_shared<UserDefaults>(UserDefaults::defaultPath()), zone);
    env.documentPath = CompositionRoot::documentPath();
    const std::shared_ptr<Clock> clock = env.store.clock;
    UserDefaults &defaults = *env.defaults;
    env.store.idle = createSystemIdleTime();
    env.store.audio = createReminderAudioPlayer();
    env.systemFocus = std::make_shared<MacFocus>(MacFocus::systemConfig(defaults, clock), defaults);
    const Result<std::optional<ServiceConfig>> serviceFile = ServiceConfig::load();
    // A broken file is said where the updates are (Settings); the library stays off.
    const std::optional<ServiceConfig> service
        = serviceFile.ok() ? serviceFile.value() : std::nullopt;
    env.systemUpdates = std::make_shared<AppUpdates>(
        std::make_unique<NullUpdater>(), [serviceFile]() -> Result<bool> {
            if (!serviceFile.ok())
                return serviceFile.failure();
            return serviceFile.value().has_value();
        });
    const QString program = QCoreApplication::applicationFilePath();
    const auto autostart = std::make_shared<AutostartEntry>(
        Installation::launchCommand(program, qEnvironmentVariable("PATH")));
    env.login = autostart;
    env.downloads = DownloadPage::load();
    env.store.focus = env.systemFocus.get();
    env.browser = std::make_shared<DesktopBrowserOpener>();
    const std::shared_ptr<DesktopServices> desktop = CompositionRoot::desktopServices();
    // The other store, for a switch on the Manage calendars sheet, in the zone of then.
    auto otherStore = [clock, defaults = env.defaults, zone, desktop](
                          CalendarServices::StoreKind kind) {
        return CompositionRoot::calendarStore(kind, *defaults, clock, zone->calendar(), desktop);
    };
    env.calendar = std::make_shared<CalendarServices>(
        CompositionRoot::calendarStore(defaults, clock, zone->calendar(), desktop), clock, defaults,
        zone, desktopGoogleCalendar(clock, env.defaults, zone, env.browser, desktop),
        std::move(otherStore));
    env.store.meetings = &env.calendar->headsUp();
    // Its installed list starts empty: only a sync from the library picker fills it.
    env.imageDecoder = std::make_unique<QtImageDecoder>();
    env.characters = std::make_shared<CharacterLibrary>(
        CharacterLibrary::Setup { service,
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            env.imageDecoder.get() },
        defaults);
    env.screens = std::make_unique<QtScreenSource>();
    env.power = std::make_unique<LogindPowerEvents>();
    env.reduceMotion = std::make_unique<PortalReduceMotion>();
    env.frames = std::make_unique<TimerFrameTickers>();
    env.tray = std::make_unique<QtTrayHost>();
    env.compositing = std::make_unique<X11Compositing>();
    env.focus = env.systemFocus.get();
    env.updates = env.systemUpdates.get();
    env.pinToAllWorkspaces = &WindowPinning::pinToAllWorkspaces;
    // An installed Kelvo has its menu entry from the package; a run from a build folder
    // writes its own under another id, or none when Kelvo is installed too. An autostart
    // entry an earlier version wrote gets today's text; the installed one takes over the
    // entry of a build folder's run.
    env.registerWithLauncher = [program, autostart] {
        const bool installed = Installation::isInstalled(program);
        autostart->renew(
            installed ? AutostartEntry::Run::installed : AutostartEntry::Run::buildFolder);
        if (!installed)
            return LauncherEntry::registerApplication(program);
        LauncherEntry::withdrawRegistration();
        return Result<void>();
    };
    env.confirmQuitUnsaved = &ShellDialogs::confirmQuitUnsaved;
    // exit(), not quit(): Qt 6 lets any open window refuse a quit(), and the main window
    // (closing only hides it) and the panel of a visit on screen would.
    env.terminate = [](int status) { QCoreApplication::exit(status); };
    env.rootView = [](Store &store, const PageServices &services) -> QWidget * {
        return new RootView(store.pageStore(), services);
    };
    return env;
}
