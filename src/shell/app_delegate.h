// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

#include "app/store/store.h"
#include "platform/compositing.h"
#include "platform/frame_ticker.h"
#include "platform/image_decoder.h"
#include "platform/power_events.h"
#include "platform/reduce_motion.h"
#include "platform/screen_info.h"
#include "platform/tray_host.h"
#include "settings/core/download_page.h"
#include "shell/panel_placement.h"
#include "shell/shell_dialogs.h"

class AppUpdates;
class BrowserOpener;
class CalendarServices;
class CharacterLibrary;
class Clock;
class CompanionPanel;
class LoginItem;
class DashboardWindow;
class FocusBridge;
class MacFocus;
struct PageServices;
class NotchLayout;
class PanelReveal;
class QAction;
class QMenu;
class QIcon;
class QSystemTrayIcon;
class QWidget;
class UserDefaults;

// The application shell: owns the one Store, the main window, the companion panel with
// its layout and the tray icon for the whole run; builds the menus, connects the
// store's callbacks to the panel, follows screen changes, sleep and wake, and carries
// out the menu commands.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // What the shell runs on; `system()` gives the running desktop's, tests pass fakes.
    // The clock and the user defaults are the run's one instance of each.
    struct Environment {
        Environment(std::shared_ptr<Clock> clock, std::shared_ptr<UserDefaults> defaults,
            std::shared_ptr<ZoneSource> zone)
            : defaults(std::move(defaults))
            , store(std::move(clock), std::move(zone))
        {
        }
        // First, so everything below that keeps a setting goes before it.
        std::shared_ptr<UserDefaults> defaults;
        Store::Services store;
        QString documentPath; // the state document; the root decides where
        std::unique_ptr<ScreenSource> screens;
        std::unique_ptr<PowerEvents> power;
        std::unique_ptr<ReduceMotion> reduceMotion;
        // Wakes the panel's and the pages' animations; required.
        std::unique_ptr<FrameTickers> frames;
        std::unique_ptr<TrayHost> tray;
        // Whether a compositor runs; none: the panel stays translucent.
        std::unique_ptr<Compositing> compositing;
        FocusBridge *focus = nullptr; // not owned; lives for the run
        AppUpdates *updates = nullptr; // not owned
        // The run's one Do Not Disturb bridge and update component, when `system()` made
        // them; `focus`, `store.focus` and `updates` point at these.
        std::shared_ptr<MacFocus> systemFocus;
        std::shared_ptr<AppUpdates> systemUpdates;
        std::shared_ptr<LoginItem> login; // opening at login; none: the switch stays off
        std::optional<DownloadPage> downloads; // the deployment's, if it names one
        // Keeps the panel on every workspace, called as it is shown; nothing when empty.
        std::function<void(QWidget *)> pinToAllWorkspaces;
        std::function<Result<void>()> registerWithLauncher; // nothing when empty
        // The main window's whole content over the store and the services pages use; a
        // placeholder when empty.
        std::function<QWidget *(Store &, const PageServices &)> rootView;
        // Opens addresses and folders for the pages; required with `rootView`.
        std::shared_ptr<BrowserOpener> browser;
        // Asked before quitting without a saved document; none: Kelvo keeps running.
        std::function<ShellDialogs::QuitAnswer(const QString &sentence)> confirmQuitUnsaved;
        std::function<void(int status)> terminate; // ends the event loop, the run's status
        // The calendar folder, its engine and the store's heads-up hook.
        std::shared_ptr<CalendarServices> calendar;
        // Checks the character library's frames; before it, so it goes after it.
        std::unique_ptr<ImageDecoder> imageDecoder;
        // The character service's client; off (no service) when none is deployed.
        std::shared_ptr<CharacterLibrary> characters;

        // The composition root: the one place that builds the Linux implementations.
        static Environment system();
    };

    explicit AppDelegate(Environment environment, QObject *parent = nullptr);
    ~AppDelegate() override;

    // inBackground: the window stays closed (a launch at login); the tray, the panel and
    // the visits start as they always do.
    enum class Launch { inFront, inBackground };
    void applicationDidFinishLaunching(Launch launch = Launch::inFront);
    // The launch steps the first frame does not need; queued by the one above, runs once.
    void finishLaunching();

    // Menu commands and platform notifications. The first open makes the window.
    void openWindow();
    void preview();
    void pause();
    bool quit(); // false when the user kept Kelvo running after a failed save
    // The quit a signal asks for (a logout, a service stop): nobody is there to answer,
    // so the document is tried once and the run ends whatever came of it, with status 1
    // when it was not saved. Fails with why not.
    Result<void> quitWithoutAsking();
    // The session manager's request at logout: everything not on disk yet (the journal's
    // unsaved text included) is written before this returns, whatever ends the process
    // afterwards. A failure is on the banner, as a failed save's always is.
    void commitSessionData();
    void about();
    void screenChanged();
    void suspendActivity();
    void resumeActivity();

    // Panel placement and reveal.
    void showCompanion();
    void positionPanel();
    void syncFocusPanel();

    Store &store() { return *m_store; }
    // None until the window is first opened.
    DashboardWindow *window() const { return m_window; }
    CompanionPanel *panel() const { return m_panel; }
    NotchLayout &notchLayout() { return *m_notchLayout; }
    QSystemTrayIcon *status() const { return m_status; }
    QMenu *statusMenu() const { return m_statusMenu; }

private:
    // What the panel shows now: the visit on screen, the focus session.
    PanelContent panelContent() const;
    PanelContent panelContent(const Visit *visit) const;
    void makeWindow();
    void placePanel(const PanelContent &content);
    void showVisit(const Visit &visit);
    void reveal();
    // Whether the panel has something to show: a visit, or a focus session shown.
    bool panelWanted() const;
    // Unmapped, its slide stopped and the store no longer followed: nothing of it wakes
    // Kelvo, and a click on what lies beneath reaches it.
    void orderOutPanel();
    static QIcon trayIcon();
    // Shows the tray icon when a host runs, again in one that just came.
    void followTrayHost();
    // Kelvo's icon at the sizes title bars, task bars and window switchers ask for.
    static QIcon windowIcon();
    static constexpr int kWindowIconSides[] = { 16, 24, 32, 48, 64, 128 };
    void buildStatusItem();
    void buildMainMenu();
    void buildVisitActions();
    void updateVisitActions();
    void updatePauseToolTip();
    // Saves the document; fails with the sentence the user is shown.
    Result<void> saveBeforeQuitting();
    void endRun(int status);

    Environment m_env;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<PageServices> m_pageServices;
    std::unique_ptr<NotchLayout> m_notchLayout;
    DashboardWindow *m_window = nullptr;
    CompanionPanel *m_panel = nullptr;
    QSystemTrayIcon *m_status = nullptr;
    QMenu *m_statusMenu = nullptr;
    PanelReveal *m_reveal = nullptr;
    QRect m_panelFrame; // where the panel rests once revealed
    // The store's every change (its second included) while the panel is on screen.
    QMetaObject::Connection m_panelFollowsStore;
    // The visit's answers (okay, later, dismiss): the keyboard's and the screen reader's
    // way to the bubble's buttons without the panel taking the focus. The main window's
    // "Visit" menu holds them with their shortcuts, enabled while a visit shows, and the
    // shortcuts answer from every Kelvo window, sheets included; the tray menu shows them
    // only then.
    QList<QAction *> m_visitActions;
    QList<QAction *> m_trayVisitActions;
    bool m_finishedLaunching = false;
};
