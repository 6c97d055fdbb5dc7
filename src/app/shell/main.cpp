#include <QApplication>

#include <cstdio>
#include <memory>

#include "app/shell/app_delegate.h"
#include "app/store.h"
#include "ui/theme.h"
#include "platform/linux/single_instance.h"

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
    const SingleInstance::Role role = instance.claim();
    if (role == SingleInstance::Role::Secondary) {
        std::fprintf(stderr, "Kelvo is already running: its window was asked to open.\n");
        return 0;
    }
    if (role == SingleInstance::Role::Unlocked)
        std::fprintf(stderr, "Kelvo: %s Starting anyway.\n", qPrintable(instance.lockFailure()));

    Theme::install(app);
    auto delegate = std::make_unique<AppDelegate>(AppDelegate::Environment::system());
    QObject::connect(
        &instance, &SingleInstance::activationRequested, delegate.get(), &AppDelegate::openWindow);
    delegate->applicationDidFinishLaunching();
    // A folder that cannot hold the lock cannot hold the document either: say so now,
    // as a failed save would, rather than when the first change is lost.
    if (role == SingleInstance::Role::Unlocked)
        delegate->store().setError(Store::saveFailureText(instance.lockFailure()));
    const int status = QApplication::exec();
    delegate.reset();
    return status;
}
