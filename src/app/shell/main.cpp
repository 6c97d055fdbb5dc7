#include <QApplication>

#include <memory>

#include "app/shell/app_delegate.h"
#include "mainwindow/companion_factory.h"
#include "platform/reduce_motion.h"
#include "mainwindow/theme.h"
#include "platform/single_instance.h"

int main(int argc, char *argv[])
{
    // Wayland does not let a client place its windows; the panel needs XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvo"));
    QApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(KELVO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("kelvo"));
    // Closing the window keeps Kelvo running in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    // One Kelvo per user: a second launch brings the first one's window back and exits.
    SingleInstance instance(SingleInstance::defaultLockPath(), SingleInstance::defaultSocketPath());
    if (instance.claim() == SingleInstance::Role::Secondary)
        return 0;

    Theme::install(app);
    auto environment = AppDelegate::Environment::system();
    // The window's companions animate by the store's clock and the desktop's motion setting.
    CompanionFactory::setServices(environment.store.clock.get(), environment.reduceMotion.get());
    auto delegate = std::make_unique<AppDelegate>(std::move(environment));
    QObject::connect(
        &instance, &SingleInstance::activationRequested, delegate.get(), &AppDelegate::openWindow);
    delegate->applicationDidFinishLaunching();
    const int status = QApplication::exec();
    delegate.reset();
    return status;
}
