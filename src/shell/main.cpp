// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/document/state_preload.h"
#include "app/store/store.h"
#include "model/diagnostics.h"
#include "platform/heap_policy.h"
#include "platform/installation.h"
#include "platform/linux/quit_signals.h"
#include "platform/linux/single_instance.h"
#include "platform/login_item.h"
#include "platform/session_bus.h"
#include "shell/app_delegate.h"
#include "shell/composition_root.h"
#include "ui/theme/font_notes.h"
#include "ui/theme/theme.h"

namespace
{

// Kelvo takes no arguments of its own beyond these; Qt's own (-platform, -display, ...)
// are taken out by QApplication before the final check.
void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Kelvo, a reminder companion that lives in the tray.\n"
                       "Launching it again while it runs opens its window."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(LoginItem::backgroundOption(),
        QStringLiteral("Start with the window closed, in the tray (the launch at login does); "
                       "while Kelvo runs, leave its window as it is.")));
    // Qt's options are single-dash words ("-platform xcb").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}

// The options QApplication takes for itself, which it removes before the final check.
bool isQtOption(const QString &name)
{
    using namespace Qt::StringLiterals;
    static const QStringList names { u"platform"_s, u"platformpluginpath"_s, u"platformtheme"_s,
        u"plugin"_s, u"qwindowgeometry"_s, u"qwindowicon"_s, u"qwindowtitle"_s, u"reverse"_s,
        u"session"_s, u"display"_s, u"geometry"_s, u"name"_s, u"title"_s, u"visual"_s, u"ncols"_s,
        u"cmap"_s, u"nograb"_s, u"dograb"_s, u"style"_s, u"stylesheet"_s, u"widgetcount"_s,
        u"qmljsdebugger"_s, u"dialogs"_s };
    return names.contains(name.section(QLatin1Char('='), 0, 0));
}

const char *signalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

// The whole run, from the arguments to the application torn down; its exit status.
int run(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Kelvo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELVO_VERSION));
    const bool withArguments = argc > 1;
    if (withArguments) {
        // "--help", "--version" and a mistyped option answer without a display, a lock or
        // the document.
        QCoreApplication probe(argc, argv);
        QCommandLineParser parser;
        describeOptions(parser);
        parser.parse(QCoreApplication::arguments());
        if (parser.isSet(QStringLiteral("help")))
            parser.showHelp();
        if (parser.isSet(QStringLiteral("version")))
            parser.showVersion();
        const QStringList unknown = parser.unknownOptionNames();
        if (!std::all_of(unknown.begin(), unknown.end(), isQtOption)) {
            std::fprintf(
                stderr, "%s\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
            return 1;
        }
    }

    // Before anything touches D-Bus: with no session bus, the features on it stay off
    // rather than start a bus that outlives Kelvo.
    if (!SessionBus::preventAutolaunch())
        qCWarning(
            lcPlatform, "no session bus; the desktop calendar service and the keyring are off");

    // Wayland does not let a client place its windows; the panel needs XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // One Kelvo per user. The lock comes first: the document is read only once it is
    // held, so a previous run still saving on its way out is never read half-way. The
    // read then runs beside Qt's own start-up instead of after it; with arguments, once
    // they are found good, so a mistyped option neither locks nor reads anything.
    std::unique_ptr<SingleInstance> instance = CompositionRoot::singleInstance();
    std::shared_ptr<StatePreload> preload;
    const auto lockAndPreload = [&] {
        if (instance->takeLock().ok())
            preload = std::make_shared<StatePreload>(CompositionRoot::documentPath());
    };
    if (!withArguments)
        lockAndPreload();

    QApplication app(argc, argv);
    // From here on a logout, Ctrl+C or a closed terminal takes the quit path below, even
    // one that arrives while the window is still being built.
    const std::unique_ptr<QuitSignals> quitSignals = CompositionRoot::quitSignals();
    // Names the window after the menu entry, so the desktop matches the two.
    QApplication::setDesktopFileName(Installation::appId());

    // Anything left that is not an option of Kelvo's is refused with the usage.
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    if (withArguments)
        lockAndPreload();
    // Closing the window keeps Kelvo running in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second launch brings the first one's window back and exits; one at login leaves
    // it closed.
    const bool background = parser.isSet(LoginItem::backgroundOption());
    const SingleInstance::Role role
        = instance->claim(background ? SingleInstance::Ask::presence : SingleInstance::Ask::show);
    if (role == SingleInstance::Role::Secondary) {
        std::fprintf(stderr,
            background ? "Kelvo is already running.\n"
                       : "Kelvo is already running: its window was asked to open.\n");
        return 0;
    }
    if (role == SingleInstance::Role::NotAnswering) {
        std::fprintf(stderr, "%s\n", qPrintable(instance->notAnsweringText()));
        return 1;
    }
    if (role == SingleInstance::Role::Unreachable) {
        std::fprintf(stderr, "%s\n", qPrintable(instance->unreachableText()));
        return 1;
    }
    if (role == SingleInstance::Role::Unlocked)
        std::fprintf(stderr, "Kelvo: %s Starting anyway.\n",
            qPrintable(instance->locked().failure().reason));
    if (const Result<void> &listening = instance->listening(); !listening.ok()) {
        std::fprintf(stderr, "Kelvo: %s A later launch can’t bring this window back.\n",
            qPrintable(listening.failure().reason));
    }

    // The document may take long to read (a very large one, a slow disk). A quit signal
    // meanwhile ends the launch here, the lock released: nothing was loaded, so nothing
    // is left to save, and the worker still reading is not waited for.
    if (preload) {
        while (!preload->ready(std::chrono::milliseconds(50))) {
            if (QuitSignals::requested()) {
                instance.reset();
                std::fflush(nullptr);
                std::_Exit(0);
            }
        }
    }

    FontNotes::quietSkippedFamilies();
    Theme::install(app);
    AppDelegate::Environment environment = AppDelegate::Environment::system();
    environment.store.preload = std::move(preload);
    auto delegate = std::make_unique<AppDelegate>(std::move(environment));
    QObject::connect(instance.get(), &SingleInstance::activationRequested, delegate.get(),
        &AppDelegate::openWindow);
    // A signal quits as the tray's "Quit Kelvo" does, but asks nobody: a logout or a
    // service stop must not hang on a question. What could not be saved is said here.
    QObject::connect(
        quitSignals.get(), &QuitSignals::quitRequested, delegate.get(), [&](int signal) {
            if (const Result<void> saved = delegate->quitWithoutAsking(); !saved.ok()) {
                std::fprintf(stderr,
                    "Kelvo: quit on %s without saving the latest changes to “%s”. %s\n",
                    signalName(signal),
                    qPrintable(QDir::toNativeSeparators(delegate->store().file())),
                    qPrintable(saved.failure().reason));
            }
        });
    // A logout through the session manager: written before the handler returns.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, delegate.get(), &AppDelegate::commitSessionData);
    delegate->applicationDidFinishLaunching(
        background ? AppDelegate::Launch::inBackground : AppDelegate::Launch::inFront);
    // Said as what it is, unless the document's own failure already speaks.
    if (role == SingleInstance::Role::Unlocked)
        delegate->store().reportLockFailure(instance->locked().failure().reason);
    const int status = QApplication::exec();
    // Letting go of the desktop calendar service's objects runs GLib's main context, and so
    // Qt's events, once more while the delegate goes: a second launch's request to open
    // the window, or another quit signal, must not reach it half taken down.
    QObject::disconnect(instance.get(), nullptr, delegate.get(), nullptr);
    QObject::disconnect(quitSignals.get(), nullptr, delegate.get(), nullptr);
    QObject::disconnect(&app, nullptr, delegate.get(), nullptr);
    delegate.reset();
    // Its socket goes while the application object still exists.
    instance.reset();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    HeapPolicy::atStart();
    const int status = run(argc, argv);
    // All of Kelvo's own has ended here: the document saved, the lock and the socket gone,
    // the application torn down. Threads nobody can join may still run: GLib's task
    // threads setting up the desktop calendar service's sources (which load modules as
    // they go) and a calendar folder's reader left inside one file. The libraries'
    // destructors run by exit() would pull their libraries down under them (a module
    // loaded after GObject's own has ended starts GObject again, which aborts), so the
    // process ends without them.
    std::fflush(nullptr);
    std::_Exit(status);
}
