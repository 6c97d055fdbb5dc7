// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_delegate.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cmath>

#include "app/do_not_disturb/focus_bridge.h"
#include "app/document/document_texts.h"
#include "app/updates/app_updates.h"
#include "companion/companion_view.h"
#include "companion/notch_layout.h"
#include "mainwindow/root_view.h"
#include "model/character/character_reaction.h"
#include "model/document/document_reads.h"
#include "model/outside_text.h"
#include "model/reminders/schedule.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "platform/power_events.h"
#include "platform/reduce_motion.h"
#include "platform/screen_info.h"
#include "platform/tray_host.h"
#include "platform/user_defaults.h"
#include "shell/artwork_caches.h"
#include "shell/calendar_services.h"
#include "shell/companion_panel.h"
#include "shell/dashboard_window.h"
#include "shell/panel_reveal.h"
#include "shell/placeholder_root_view.h"
#include "shell/shell_dialogs.h"
#include "ui/input/app_wide_shortcuts.h"
#include "ui/input/button_keeps_focus.h"
#include "ui/input/focus_scroller.h"
#include "ui/input/mnemonic_text.h"
#include "ui/input/return_presses_button.h"
#include "ui/input/wheel_guard.h"
#include "ui/theme/png_file.h"
#include "ui/window/page_context.h"

AppDelegate::AppDelegate(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    m_store = std::make_unique<Store>(m_env.store, m_env.documentPath);
    if (m_env.defaults) {
        // Settings written before the store existed may have failed already.
        if (!m_env.defaults->lastWrite().ok())
            m_store->reportSettingsWrite(m_env.defaults->lastWrite());
        else if (const auto &aside = m_env.defaults->setAside(); aside && !m_store->error())
            m_store->setError(aside->said);
        // One that may not be read is said at start, not at the first change.
        else if (const auto &unread = m_env.defaults->unread(); unread && !m_store->error())
            m_store->setError(*unread);
        m_env.defaults->onWrite = [store = m_store.get()](const Result<void> &written) {
            store->reportSettingsWrite(written);
        };
    }
    m_notchLayout = std::make_unique<NotchLayout>();
    // Before any window: the wheel guard settles each control's focus rule as it is
    // first polished.
    new WheelGuard(this);
    new FocusScroller(this);
    new ReturnPressesButton(this);
    new ButtonKeepsFocus(this);
}

AppDelegate::~AppDelegate()
{
    // The store's signals reach the panel until the store goes, after it.
    disconnect(m_store.get(), nullptr, this, nullptr);
    if (m_env.defaults)
        m_env.defaults->onWrite = nullptr;
    delete m_panel;
    delete m_window;
}

void AppDelegate::applicationDidFinishLaunching(Launch launch)
{
    // The start-up's steps, numbered as in this folder's README.md (Start-up); 10 to 13 wait
    // for the event loop (finishLaunching).
    // 1. A Do Not Disturb left on by an earlier run that quit mid-session goes off.
    if (!m_store->data().focusEnd && m_env.focus)
        m_env.focus->stop();
    // 2. The main window is made when it is first opened: a launch at login may never
    // show it, and its pages cost memory and start-up time (makeWindow).
    // 3. Companion panel, hidden until a visit or a focus session.
    m_panel = new CompanionPanel(m_env.pinToAllWorkspaces);
    m_panel->setWindowTitle(QStringLiteral("Kelvo notch companion"));
    m_panel->resize(500, 185);
    auto *companion = new CompanionView(
        *m_store, *m_notchLayout, *m_env.reduceMotion, *m_env.store.clock, *m_env.frames);
    m_panel->setContent(companion);
    m_panel->setCompositing(m_env.compositing.get());
    if (const Compositing *compositing = m_env.compositing.get()) {
        companion->setTranslucent(compositing->active());
        connect(compositing, &Compositing::changed, companion, &CompanionView::setTranslucent);
    }
    m_panel->setShape(companion->drawnShape());
    connect(companion, &CompanionView::shapeChanged, m_panel, &CompanionPanel::setShape);
    m_reveal = new PanelReveal(*m_notchLayout,
        { [this]() -> std::optional<QUuid> {
             if (const auto &active = m_store->active())
                 return active->id;
             return std::nullopt;
         },
            [this] { return m_panel->isVisible(); },
            [this] { return !m_env.compositing || m_env.compositing->active(); },
            [this](double progress) {
                const QRect rest = m_panelFrame;
                m_panel->move(
                    rest.x(), rest.y() - int(std::lround(rest.height() * (1 - progress))));
            } },
        this);
    // 4. The store's visits and focus sessions.
    connect(m_store.get(), &ShellStore::delivered, this, &AppDelegate::showVisit);
    connect(m_store.get(), &ShellStore::visitEnded, this, &AppDelegate::syncFocusPanel);
    connect(m_store.get(), &ShellStore::focusShownChanged, this, &AppDelegate::syncFocusPanel);
    QPointer<AppDelegate> self(this);
    // 5. The visit's keys and the tray menu; the main menu comes with the window
    // (makeWindow), the tray icon from finishLaunching.
    buildVisitActions();
    buildStatusItem();
    // 6. Screens, sleep, power-off and wake.
    connect(m_env.screens.get(), &ScreenSource::changed, this, &AppDelegate::screenChanged);
    connect(m_env.power.get(), &PowerEvents::willSleep, this, &AppDelegate::suspendActivity);
    connect(m_env.power.get(), &PowerEvents::willPowerOff, this, &AppDelegate::suspendActivity);
    connect(m_env.power.get(), &PowerEvents::didWake, this, &AppDelegate::resumeActivity);
    // 7. After the browser had the focus for a Google sign-in, the window comes back.
    if (m_env.calendar) {
        m_env.calendar->setActivation([self] {
            if (self)
                self->openWindow();
        });
    }
    // 8. The window in front, unless Kelvo starts at login.
    if (launch == Launch::inFront)
        openWindow();
    // 9. A session recorded by an earlier run shows its timer at once.
    syncFocusPanel();
    // What the first frame does not need (decoding the large icon, rendering the tray
    // symbol, asking the desktop for a tray, writing the launcher entry, the update
    // check) runs from the event loop once the window is on its way, so it appears sooner.
    QTimer::singleShot(0, this, &AppDelegate::finishLaunching);
}

void AppDelegate::finishLaunching()
{
    if (m_finishedLaunching)
        return;
    m_finishedLaunching = true;
    // 10. Known to the desktop's launcher.
    if (m_env.registerWithLauncher) {
        // Without it Kelvo runs as well, only missing from the menu; every launch tries
        // again, so there is nothing to tell.
        (void)m_env.registerWithLauncher();
    }
    // 11. Icon; a missing or unreadable one is skipped.
    if (const QIcon icon = windowIcon(); !icon.isNull())
        QApplication::setWindowIcon(icon);
    // 12. Tray icon, whenever a tray host runs: at login the panel with its tray may
    // start after Kelvo, or restart. Without one Kelvo stays reachable by launching it again.
    m_status->setIcon(trayIcon());
    if (m_env.tray) {
        connect(m_env.tray.get(), &TrayHost::changed, this, &AppDelegate::followTrayHost);
        followTrayHost();
    }
    // 13. Updates.
    if (m_env.updates)
        m_env.updates->start();
}

void AppDelegate::followTrayHost()
{
    // A host that went keeps the icon shown: Qt puts it in the next XEmbed tray itself.
    if (!m_env.tray->available())
        return;
    // A new host knows no icon yet, whichever kind it is: the icon goes in again.
    if (m_status->isVisible())
        m_status->hide();
    m_status->show();
}

QIcon AppDelegate::windowIcon()
{
    // Scaled from the artwork once: the 512-pixel original would be held for the whole run
    // and copied, a megabyte each, into every window's icon property on the X server.
    const QImage artwork
        = PngFile::read(Bundle::path(QStringLiteral("KelvoIcon"), QStringLiteral("png")));
    QIcon icon;
    if (artwork.isNull())
        return icon;
    for (const int side : kWindowIconSides)
        icon.addPixmap(QPixmap::fromImage(
            artwork.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

QIcon AppDelegate::trayIcon()
{
    // A dark face in a white halo: panels may be light or dark, and a tray does not say
    // which. Each size is drawn for its pixels rather than scaled.
    QIcon icon;
    for (const int size : { 16, 22, 24, 32, 44, 48 }) {
        const QString path
            = Bundle::path(QStringLiteral("KelvoTray%1").arg(size), QStringLiteral("png"));
        if (const QImage artwork = PngFile::read(path); !artwork.isNull())
            icon.addPixmap(QPixmap::fromImage(artwork));
    }
    return icon;
}

void AppDelegate::buildStatusItem()
{
    m_statusMenu = new QMenu;
    connect(m_statusMenu->addAction(QStringLiteral("Open Kelvo")), &QAction::triggered, this,
        &AppDelegate::openWindow);
    m_statusMenu->addActions(m_trayVisitActions);
    m_statusMenu->addSeparator();
    connect(m_statusMenu->addAction(QStringLiteral("Preview companion")), &QAction::triggered, this,
        &AppDelegate::preview);
    connect(m_statusMenu->addAction(QStringLiteral("Pause / resume reminders")),
        &QAction::triggered, this, &AppDelegate::pause);
    m_statusMenu->addSeparator();
    QAction *quitAction = m_statusMenu->addAction(QStringLiteral("Quit Kelvo"));
    quitAction->setShortcut(QKeySequence::Quit);
    connect(quitAction, &QAction::triggered, this, &AppDelegate::quit);

    m_status = new QSystemTrayIcon(this);
    m_status->setContextMenu(m_statusMenu);
    // The pause ends by itself too: the tooltip is read again whenever the menu opens.
    connect(m_statusMenu, &QMenu::aboutToShow, this, &AppDelegate::updatePauseToolTip);
    connect(m_store.get(), &ShellStore::focusShownChanged, this, &AppDelegate::updatePauseToolTip);
    updatePauseToolTip();
    connect(m_status, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                m_statusMenu->popup(QCursor::pos());
        });
}

void AppDelegate::buildMainMenu()
{
    QMenuBar *bar = m_window->menuBar();
    QMenu *app = bar->addMenu(QStringLiteral("&Kelvo"));
    connect(app->addAction(QStringLiteral("&About Kelvo")), &QAction::triggered, this,
        &AppDelegate::about);
    app->addSeparator();
    QAction *quitAction = app->addAction(QStringLiteral("&Quit Kelvo"));
    quitAction->setShortcut(QKeySequence::Quit);
    connect(quitAction, &QAction::triggered, this, &AppDelegate::quit);

    QMenu *visit = bar->addMenu(QStringLiteral("&Visit"));
    visit->addActions(m_visitActions);

    // Standard editing commands go to whichever widget has the focus.
    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    const struct {
        const char *title;
        const char *slot;
        QKeySequence::StandardKey key;
    } commands[] = {
        { "&Undo", "undo", QKeySequence::Undo },
        { "&Redo", "redo", QKeySequence::Redo },
        { "Cu&t", "cut", QKeySequence::Cut },
        { "&Copy", "copy", QKeySequence::Copy },
        { "&Paste", "paste", QKeySequence::Paste },
        { "Select &All", "selectAll", QKeySequence::SelectAll },
    };
    for (const auto &command : commands) {
        QAction *action = edit->addAction(QString::fromLatin1(command.title));
        action->setShortcut(command.key);
        const QByteArray slot = command.slot;
        connect(action, &QAction::triggered, this, [slot] {
            if (QWidget *target = QApplication::focusWidget())
                QMetaObject::invokeMethod(target, slot.constData());
        });
    }

    // F10 opens the first menu, as on the desktops Kelvo runs on; the arrows go on from it.
    auto *openMenus = new QAction(m_window);
    openMenus->setShortcut(Qt::Key_F10);
    m_window->addAction(openMenus);
    connect(openMenus, &QAction::triggered, bar, [bar, app] {
        bar->setFocus(Qt::ShortcutFocusReason);
        bar->setActiveAction(app->menuAction());
    });
}

void AppDelegate::buildVisitActions()
{
    // Queued: the store hides the panel as it dismisses, which must not happen inside
    // the menu's own event handling.
    const std::function<void()> answers[] = {
        [this] { m_store->dismiss(Outcome::acknowledged()); },
        [this] { m_store->snooze(); },
        [this] { m_store->dismiss(Outcome::dismissed()); },
    };
    const QKeySequence keys[] = { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D) };
    for (int i = 0; i < 3; ++i) {
        auto *action = new QAction(this);
        action->setShortcut(keys[i]);
        auto *tray = new QAction(this);
        for (QAction *each : { action, tray })
            connect(each, &QAction::triggered, this, answers[i], Qt::QueuedConnection);
        m_visitActions.append(action);
        m_trayVisitActions.append(tray);
    }
    // The keys answer from every Kelvo window, a sheet over the main window included.
    new AppWideShortcuts(m_visitActions, this);
    connect(m_store.get(), &ShellStore::activeChanged, this, &AppDelegate::updateVisitActions);
    connect(m_store.get(), &ShellStore::previewingChanged, this, &AppDelegate::updateVisitActions);
    updateVisitActions();
}

void AppDelegate::updateVisitActions()
{
    const std::optional<Visit> &visit = m_store->active();
    const bool showsLater = visit
        && CompanionViewRules::showsLater(m_store->previewing(), CompanionViewRules::kind(*visit));
    // The bubble's own words, so the menus read like the buttons they stand for.
    const QString titles[] = { QStringLiteral("Okay, Kelvo"),
        CompanionViewRules::laterTitle(m_store->language()), QStringLiteral("Dismiss reminder") };
    const bool offered[] = { visit.has_value(), showsLater, visit.has_value() };
    for (int i = 0; i < 3; ++i) {
        // The window's menu underlines each entry's first letter, the letter of its keys.
        m_visitActions[i]->setText(u'&' + Ui::literalAmpersands(titles[i]));
        m_visitActions[i]->setEnabled(offered[i]);
        m_trayVisitActions[i]->setText(titles[i]);
        m_trayVisitActions[i]->setVisible(offered[i]);
    }
}

void AppDelegate::updatePauseToolTip()
{
    m_status->setToolTip(
        DocumentReads::trayToolTip(m_store->data(), m_store->now(), m_store->calendar()));
}

void AppDelegate::makeWindow()
{
    m_window = new DashboardWindow(*m_env.defaults);
    QWidget *content = nullptr;
    if (m_env.rootView) {
        m_pageServices = std::make_unique<PageServices>(PageServices { .clock = *m_env.store.clock,
            .reduceMotion = *m_env.reduceMotion,
            .browser = *m_env.browser,
            .frames = *m_env.frames,
            .focus = m_env.systemFocus.get(),
            .updates = m_env.updates,
            .calendar = m_env.calendar ? &m_env.calendar->engine() : nullptr,
            .login = m_env.login.get(),
            .downloads = m_env.downloads ? &*m_env.downloads : nullptr,
            .characters = m_env.characters.get() });
        content = m_env.rootView(*m_store, *m_pageServices);
    } else {
        content = new PlaceholderRootView(*m_store);
    }
    m_window->setContent(content);
    m_window->placeInitially();
    // The pages follow the store once a second; while the window is hidden nobody sees
    // them, so they are told and wait until it is shown again.
    if (auto *root = qobject_cast<RootView *>(content)) {
        root->setOnScreen(false);
        connect(m_window, &DashboardWindow::shownChanged, root, &RootView::setOnScreen);
    }
    // What the closed pages drew is drawn again when they show; the panel keeps its own.
    // A minimised window keeps it: restored, it shows at once what it showed.
    connect(m_window, &DashboardWindow::closed, this, &ArtworkCaches::release);
    buildMainMenu();
}

void AppDelegate::openWindow()
{
    if (!m_window)
        makeWindow();
    m_window->show();
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
}

void AppDelegate::preview()
{
    Moment visit;
    visit.title = QStringLiteral("A moment for yourself");
    visit.message = QStringLiteral("Drop your shoulders. Take one slow breath. There’s no rush.");
    visit.date = m_store->now();
    visit.emotion = m_store->data().preferences.emotion;
    m_store->previewCompanion(visit);
}

void AppDelegate::pause()
{
    m_store->togglePause();
}

Result<void> AppDelegate::saveBeforeQuitting()
{
    Result<void> saved = m_store->saveBeforeQuitting();
    if (saved.ok())
        return saved;
    Failure failure = saved.failure();
    failure.reason = DocumentTexts::saveFailureText(m_store->file(), failure.reason);
    return failure;
}

bool AppDelegate::quit()
{
    for (Result<void> saved = saveBeforeQuitting(); !saved.ok(); saved = saveBeforeQuitting()) {
        const ShellDialogs::QuitAnswer answer = m_env.confirmQuitUnsaved
            ? m_env.confirmQuitUnsaved(saved.failure().reason)
            : ShellDialogs::QuitAnswer::cancel;
        if (answer == ShellDialogs::QuitAnswer::cancel)
            return false;
        if (answer == ShellDialogs::QuitAnswer::quitAnyway) {
            // The fault may have passed while the question was open: one last try, whose
            // failure the user has already chosen to leave behind.
            (void)saveBeforeQuitting();
            break;
        }
    }
    endRun(0);
    return true;
}

Result<void> AppDelegate::quitWithoutAsking()
{
    Result<void> saved = saveBeforeQuitting();
    endRun(saved.ok() ? 0 : 1);
    return saved;
}

void AppDelegate::commitSessionData()
{
    // Nobody is asked: the session manager may end the session at any moment. The
    // failure's sentence is on the banner, and the save is tried again on the tick.
    (void)m_store->saveNow();
}

void AppDelegate::endRun(int status)
{
    if (m_window)
        m_window->saveFrame();
    if (m_env.terminate)
        m_env.terminate(status);
}

void AppDelegate::about()
{
    ShellDialogs::openAbout(m_window, QCoreApplication::applicationVersion());
}

void AppDelegate::screenChanged()
{
    if (m_panel && m_panel->isVisible())
        positionPanel();
}

void AppDelegate::suspendActivity()
{
    // Written before this returns: the sleep inhibitor is released only afterwards.
    m_store->suspendActivity();
}

void AppDelegate::resumeActivity()
{
    m_store->resumeActivity();
}

PanelContent AppDelegate::panelContent() const
{
    const std::optional<Visit> &visit = m_store->active();
    return panelContent(visit ? &*visit : nullptr);
}

PanelContent AppDelegate::panelContent(const Visit *visit) const
{
    PanelContent content;
    const SavedState &data = m_store->data();
    content.focusSession = data.focusEnd.has_value();
    if (const CharacterReaction *focus = CharacterReaction::find(QStringLiteral("focus")))
        content.focusWidth = focus->notchWidth();
    if (visit) {
        const std::optional<KelvoMessage> kind
            = visit->reminderKind ? visit->reminderKind : visit->messageKey;
        content.hasVisit = true;
        content.focusKind = kind == KelvoMessage::focus;
        content.reactionWidth = visit->reaction->notchWidth();
        // Measured as the bubble shows it.
        content.text = OutsideText::shown(visit->message, OutsideText::kMessageMaximum);
    }
    return content;
}

void AppDelegate::positionPanel()
{
    placePanel(panelContent());
}

void AppDelegate::placePanel(const PanelContent &content)
{
    const auto placement
        = PanelGeometry::place(m_env.screens->screens(), content, PanelGeometry::measureBubbleText);
    if (!placement)
        return;
    m_notchLayout->setWidth(placement->width);
    m_notchLayout->setSafeTop(placement->safeTop);
    m_notchLayout->setStageHeight(placement->stageHeight);
    m_notchLayout->setBubbleWidth(placement->bubbleWidth);
    m_panelFrame = placement->frame.toAlignedRect();
    m_panel->setGeometry(m_panelFrame);
}

void AppDelegate::showVisit(const Visit &visit)
{
    // Placed for the visit as delivered: its reaction's stage and its spoken text.
    placePanel(panelContent(&visit));
    reveal();
}

void AppDelegate::showCompanion()
{
    positionPanel();
    reveal();
}

void AppDelegate::reveal()
{
    const bool reduce = m_env.reduceMotion && m_env.reduceMotion->reduceMotion();
    m_panel->setWindowOpacity(1.0);
    // Before showing: a panel that slides in as a whole is first mapped out of sight.
    m_reveal->begin(reduce);
    if (!m_panel->isVisible())
        m_panel->show();
    m_panel->raise();
    // The answer's own path (`visitEnded`) hides the panel at once; whatever way a visit
    // or a session leaves, the next tick with nothing to show orders it out.
    if (!m_panelFollowsStore)
        m_panelFollowsStore = connect(m_store.get(), &StoreView::changed, this, [this] {
            if (!panelWanted())
                orderOutPanel();
        });
}

bool AppDelegate::panelWanted() const
{
    const SavedState &data = m_store->data();
    return m_store->active() || (data.focusEnd && !Schedule::paused(data, m_store->now()));
}

void AppDelegate::orderOutPanel()
{
    disconnect(m_panelFollowsStore);
    m_panelFollowsStore = {};
    m_reveal->stop();
    if (m_panel->isVisible())
        m_panel->hide();
}

void AppDelegate::syncFocusPanel()
{
    if (m_store->active())
        return;
    if (!panelWanted()) {
        orderOutPanel();
        return;
    }
    if (m_panel->isVisible())
        positionPanel();
    else
        showCompanion();
}
