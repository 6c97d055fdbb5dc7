#include "shell/app_delegate.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "app/app_updates.h"
#include "app/mac_focus.h"
#include "shell/calendar_services.h"
#include "shell/shell_dialogs.h"
#include "app/store_window.h"
#include "characters/core/character_library.h"
#include "characters/core/service_config.h"
#include "mainwindow/root_view.h"
#include "platform/clock.h"
#include "platform/installation.h"
#include "platform/launcher_entry.h"
#include "platform/linux/autostart_entry.h"
#include "platform/linux/logind_power_events.h"
#include "platform/linux/media_audio_player.h"
#include "platform/linux/portal_reduce_motion.h"
#include "platform/linux/qt_image_decoder.h"
#include "platform/linux/qt_screen_source.h"
#include "platform/linux/qt_tray_host.h"
#include "platform/linux/system_idle_time.h"
#include "platform/linux/x11_compositing.h"
#include "platform/updater.h"
#include "platform/user_defaults.h"
#include "settings/core/download_page.h"

AppDelegate::Environment AppDelegate::Environment::system()
{
    Environment env;
    env.store.clock = std::make_shared<SystemClock>();
    env.store.idle = createSystemIdleTime();
    env.store.audio = createReminderAudioPlayer();
    env.systemFocus = std::make_shared<MacFocus>(MacFocus::systemConfig());
    env.systemUpdates = std::make_shared<AppUpdates>(
        std::make_unique<NullUpdater>(), [] { return ServiceConfig::current().has_value(); });
    const QString program = QCoreApplication::applicationFilePath();
    env.login = std::make_shared<AutostartEntry>(
        Installation::launchCommand(program, qEnvironmentVariable("PATH")));
    if (const auto &downloads = DownloadPage::current())
        env.downloads = &*downloads;
    env.store.focus = env.systemFocus.get();
    env.settingsFile = UserDefaults::path();
    env.calendar = CalendarServices::system(env.store.clock, env.settingsFile);
    env.store.meetings = &env.calendar->headsUp();
    // Its installed list starts empty: only a sync from the library picker fills it.
    static const QtImageDecoder decoder;
    env.characters
        = std::make_shared<CharacterLibrary>(CharacterLibrary::Setup { ServiceConfig::current(),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), env.settingsFile,
            &decoder });
    env.screens = std::make_unique<QtScreenSource>();
    env.power = std::make_unique<LogindPowerEvents>();
    env.reduceMotion = std::make_unique<PortalReduceMotion>();
    env.tray = std::make_unique<QtTrayHost>();
    env.compositing = std::make_unique<X11Compositing>();
    env.focus = env.systemFocus.get();
    env.updates = env.systemUpdates.get();
    // An installed Kelvo has its menu entry from the package; a run from a build folder
    // writes its own.
    env.registerWithLauncher = [program] {
        if (!Installation::isInstalled(program))
            return LauncherEntry::registerApplication(program);
        LauncherEntry::withdrawRegistration();
        return true;
    };
    env.confirmQuitUnsaved = &ShellDialogs::confirmQuitUnsaved;
    // exit(), not quit(): Qt 6 lets any open window refuse a quit(), and the main window
    // (closing only hides it) and the panel of a visit on screen would.
    env.terminate = [] { QCoreApplication::exit(0); };
    env.rootView
        = [clock = env.store.clock](Store &store, const PageServices &services) -> QWidget * {
        auto *windowStore = new StoreWindow(store, clock);
        auto *view = new RootView(*windowStore, services);
        windowStore->setParent(view);
        return view;
    };
    return env;
}
