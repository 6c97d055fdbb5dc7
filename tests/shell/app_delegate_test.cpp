// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QRawFont>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <memory>

#include "app/do_not_disturb/focus_bridge.h"
#include "app/store/store.h"
#include "companion/notch_layout.h"
#include "journal/journal_editor.h"
#include "journal/journal_panel.h"
#include "journal/journal_writing_card.h"
#include "mainwindow/main_view.h"
#include "mainwindow/page_table.h"
#include "mainwindow/root_view.h"
#include "mainwindow/sidebar.h"
#include "model/character/character_reaction.h"
#include "model/time/date_text.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "settings/onboarding_view.h"
#include "shell/app_delegate.h"
#include "shell/calendar_services.h"
#include "shell/companion_panel.h"
#include "shell/dashboard_window.h"
#include "shell/shell_dialogs.h"
#include "support/edit_document.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_compositing.h"
#include "support/fake_event_store.h"
#include "support/fake_focus_bridge.h"
#include "support/fake_idle_time.h"
#include "support/fake_power_events.h"
#include "support/fake_reduce_motion.h"
#include "support/fake_screen_source.h"
#include "support/fake_tray_host.h"
#include "support/find_named.h"
#include "support/image_plugins.h"
#include "support/page_tabs.h"
#include "support/test_calendars.h"
#include "ui/theme/focus_shown_style.h"
#include "ui/theme/scaled_pixmap.h"
#include "ui/theme/theme.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/shape_button.h"

namespace
{

// The pause menu, by what it reads: what it does now.
MenuButton *pauseMenu(const QWidget *view)
{
    if (auto *pause = findNamed<MenuButton>(view, QStringLiteral("Pause reminders")))
        return pause;
    return findNamed<MenuButton>(view, QStringLiteral("Resume reminders"));
}

// A delegate over fake platform layers, a fake clock and a document in a temporary
// folder; onboarding is complete so the store's rules apply.
struct Shell {
    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(Instant { 800000000.0 });
    std::shared_ptr<FakeIdleTime> idle = std::make_shared<FakeIdleTime>();
    std::shared_ptr<ZoneSource> zone = fixedZone(::zone(QStringLiteral("UTC")));
    FakeScreenSource *screens = nullptr;
    FakePowerEvents *power = nullptr;
    FakeCompositing *compositing = nullptr;
    FakeFocusBridge focus;
    bool terminated = false;
    int status = -1; // the run's exit status, once terminated
    int registrations = 0;
    int confirmations = 0;
    // The user's answer to the quit question.
    std::function<ShellDialogs::QuitAnswer()> answer
        = [] { return ShellDialogs::QuitAnswer::cancel; };
    std::shared_ptr<CalendarServices> calendar;
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<AppDelegate> delegate;

    QString document() const { return QDir(dir.path()).filePath("Quorvel/state.json"); }
    QString settingsFile() const { return QDir(dir.path()).filePath("defaults.ini"); }

    // `withCalendar`: a calendar service over a fake store; `pages`: the window holds the
    // real pages, as the application's does.
    // `configure` changes the environment last, as the composition root would.
    explicit Shell(const std::function<void(SavedState &)> &prepare = {}, bool withCalendar = false,
        bool pages = false, const std::function<void(AppDelegate::Environment &)> &configure = {},
        AppDelegate::Launch launch = AppDelegate::Launch::inFront)
    {
        SavedState state = SavedState::fresh(clock->now(), zone->calendar());
        state.onboardingComplete = true;
        if (prepare)
            prepare(state);
        QDir().mkpath(QFileInfo(document()).absolutePath());
        QFile file(document());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*state.encode());
        file.close();

        defaults = std::make_shared<UserDefaults>(settingsFile());
        AppDelegate::Environment env(clock, defaults, zone);
        env.store.startTimer = false;
        env.store.idle = idle;
        env.store.focus = &focus;
        env.documentPath = document();
        auto fakeScreens = std::make_unique<FakeScreenSource>();
        ScreenInfo screen;
        screen.frame = QRectF(0, 0, 1440, 900);
        screen.primary = true;
        fakeScreens->setScreens({ screen });
        screens = fakeScreens.get();
        env.screens = std::move(fakeScreens);
        auto fakePower = std::make_unique<FakePowerEvents>();
        power = fakePower.get();
        env.power = std::move(fakePower);
        env.reduceMotion = std::make_unique<FakeReduceMotion>();
        env.frames = std::make_unique<TimerFrameTickers>();
        auto fakeCompositing = std::make_unique<FakeCompositing>(true);
        compositing = fakeCompositing.get();
        env.compositing = std::move(fakeCompositing);
        env.tray = std::make_unique<FakeTrayHost>(false);
        env.focus = &focus;
        env.confirmQuitUnsaved = [this](const QString &) {
            ++confirmations;
            return answer();
        };
        env.terminate = [this](int code) {
            terminated = true;
            status = code;
        };
        if (withCalendar) {
            calendar = std::make_shared<CalendarServices>(
                std::make_unique<FakeEventStore>(), clock, *env.defaults, zone);
            env.calendar = calendar;
        }
        env.browser = std::make_shared<FakeBrowserOpener>();
        if (pages)
            env.rootView = [](Store &store, const PageServices &services) {
                return static_cast<QWidget *>(new RootView(store.pageStore(), services));
            };
        env.registerWithLauncher = [this] {
            ++registrations;
            return Result<void>();
        };
        if (configure)
            configure(env);
        delegate = std::make_unique<AppDelegate>(std::move(env));
        delegate->applicationDidFinishLaunching(launch);
    }
    Store &store() { return delegate->store(); }
};

IdleBreak span(double from, double to)
{
    IdleBreak entry;
    entry.started = Instant { from };
    entry.ended = Instant { to };
    return entry;
}

// The page after a click on its row of the sidebar.
QWidget *openPage(MainView *main, Page page)
{
    if (SidebarRow *row = pageTab(main, page))
        QTest::mouseClick(row, Qt::LeftButton);
    QCoreApplication::processEvents();
    return main->currentPage();
}

// The scroll area around the page shown.
QScrollArea *pageScrollOf(MainView *main)
{
    for (QWidget *up = main->currentPage(); up; up = up->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(up->parentWidget()))
            return area;
    return nullptr;
}

} // namespace

TEST(AppDelegate, LaunchingWithoutASessionSwitchesFocusOffAndKeepsThePanelHidden)
{
    Shell shell;
    EXPECT_EQ(shell.focus.stops, 1);
    EXPECT_TRUE(shell.delegate->window()->isVisible());
    EXPECT_FALSE(shell.delegate->panel()->isVisible());
}

TEST(AppDelegate, TheDeferredLaunchStepsRunOnceFromTheEventLoop)
{
    Shell shell;
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.registrations, 1);
    ASSERT_NE(shell.delegate->status(), nullptr);
    EXPECT_FALSE(shell.delegate->status()->icon().isNull());
    shell.delegate->finishLaunching();
    EXPECT_EQ(shell.registrations, 1);
}

// At login the panel with its tray may start after Kelvo, or restart: the icon comes
// with the tray each time, and without one it waits. (tests/shell/x11 docks it in a real
// XEmbed tray.)
TEST(AppDelegate, TheTrayIconComesWhenATrayHostDoes)
{
    FakeTrayHost *host = nullptr;
    Shell shell(
        {}, false, false,
        [&](AppDelegate::Environment &env) {
            auto fake = std::make_unique<FakeTrayHost>(false);
            host = fake.get();
            env.tray = std::move(fake);
        },
        AppDelegate::Launch::inBackground);
    QCoreApplication::processEvents();
    ASSERT_NE(host, nullptr);
    QSystemTrayIcon *icon = shell.delegate->status();
    EXPECT_FALSE(icon->isVisible());

    host->setAvailable(true);
    EXPECT_TRUE(icon->isVisible());
    host->setAvailable(false);
    host->setAvailable(true);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FALSE(icon->icon().isNull());
}

// Every window carries the icon into its X property at each size the icon holds: the
// sizes desktops show, not the artwork's 512 pixels (a megabyte per window).
TEST(AppDelegate, TheWindowIconHoldsTheSizesADesktopShows)
{
    Shell shell;
    QCoreApplication::processEvents();
    const QIcon icon = QApplication::windowIcon();
    QList<int> sides;
    for (const QSize size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sides.append(size.width());
    }
    EXPECT_EQ(sides, (QList<int> { 16, 24, 32, 48, 64, 128 }));
    // The picture itself, not an empty square.
    const QImage large = icon.pixmap(128).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_GT(qAlpha(large.pixel(64, 64)), 0);
}

// A launch at login reads its icons as the PNGs they are: a reader left to detect the
// format would load every image format plugin, and its libraries, for the whole run.
TEST(AppDelegate, NeitherALaunchInTheBackgroundNorAnyPageLoadsAnImageFormatPlugin)
{
    if (imageFormatPluginsLoaded())
        GTEST_SKIP() << "an image format plugin was loaded before this test; run it alone";
    // The application's style, as Theme::install sets it.
    const QString before = QApplication::style()->name();
    QApplication::setStyle(new FocusShownStyle);
    const auto restore = qScopeGuard([&] { QApplication::setStyle(before); });
    Shell shell({}, false, true, {}, AppDelegate::Launch::inBackground);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.delegate->status()->icon().pixmap(22).isNull());
    EXPECT_FALSE(QApplication::windowIcon().pixmap(48).isNull());
    EXPECT_FALSE(imageFormatPluginsLoaded());
    // Nor does the window, its menu bar (whose overflow button still shows its arrow) and
    // the Today page, once opened.
    shell.delegate->openWindow();
    EXPECT_FALSE(shell.delegate->window()->grab().isNull());
    for (const QStyle::StandardPixmap arrow :
        { QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton })
        EXPECT_FALSE(QApplication::style()->standardIcon(arrow).pixmap(16).isNull());
    EXPECT_FALSE(imageFormatPluginsLoaded());
    // Nor any other page, each opened as a user does and drawn.
    auto *main = shell.delegate->window()->findChild<MainView *>();
    ASSERT_NE(main, nullptr);
    for (const Page page : Pages::allCases()) {
        if (Pages::navigation().contains(page))
            openPage(main, page);
        else
            shell.store().setPage(page);
        QCoreApplication::processEvents();
        ASSERT_EQ(shell.store().page(), page);
        EXPECT_FALSE(main->currentPage()->grab().isNull());
        ASSERT_FALSE(imageFormatPluginsLoaded()) << Pages::title(page).toStdString();
    }
}

// A tray does not say whether its panel is light or dark: at every size a panel asks for,
// a good share of the icon must stand out (3:1, as a control must) against either.
TEST(AppDelegate, TheTrayIconStandsOutOnLightAndDarkPanels)
{
    Shell shell;
    QCoreApplication::processEvents();
    const QIcon icon = shell.delegate->status()->icon();
    auto luminance = [](QColor c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    for (const int size : { 16, 22, 24, 32 }) {
        for (const QColor panel : { QColor(0xf6, 0xf5, 0xf4), QColor(0x24, 0x24, 0x24),
                 QColor(0x00, 0x00, 0x00), QColor(0xff, 0xff, 0xff) }) {
            QImage onPanel(size, size, QImage::Format_RGB32);
            onPanel.fill(panel);
            {
                QPainter p(&onPanel);
                icon.paint(&p, onPanel.rect());
            }
            const double background = luminance(panel);
            int standingOut = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const double l = luminance(onPanel.pixelColor(x, y));
                    const double ratio
                        = (std::max(l, background) + 0.05) / (std::min(l, background) + 0.05);
                    standingOut += ratio >= 3.0;
                }
            EXPECT_GE(standingOut, size * size / 5)
                << size << " px on " << panel.name().toStdString();
        }
    }
}

TEST(AppDelegate, ASessionFromAnEarlierRunShowsItsTimerAtOnce)
{
    const double now = 800000000.0;
    Shell shell([now](SavedState &state) { state.focusEnd = Instant { now + 600 }; });
    EXPECT_EQ(shell.focus.stops, 0);
    ASSERT_TRUE(shell.delegate->panel()->isVisible());
    EXPECT_EQ(shell.delegate->panel()->geometry(), QRect(720 - 160, 0, 320, 280 + 32));
}

// On a small screen the focus timer, on top for the whole session, takes a corner of it
// rather than most of it; on a large screen it has its full size again.
TEST(AppDelegate, TheFocusTimerShrinksOnASmallScreen)
{
    const double now = 800000000.0;
    Shell shell([now](SavedState &state) { state.focusEnd = Instant { now + 600 }; });
    CompanionPanel *panel = shell.delegate->panel();
    ASSERT_TRUE(panel->isVisible());
    ScreenInfo small;
    small.frame = QRectF(0, 0, 640, 480);
    small.primary = true;
    shell.screens->setScreens({ small });
    QCoreApplication::processEvents();
    EXPECT_LE(panel->width(), 640 / 3);
    EXPECT_LE(panel->height(), 480 * 0.45);
    EXPECT_GE(panel->width(), 200);
    EXPECT_TRUE(QRect(0, 0, 640, 480).contains(panel->geometry()));

    ScreenInfo large;
    large.frame = QRectF(0, 0, 1440, 900);
    large.primary = true;
    shell.screens->setScreens({ large });
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->geometry(), QRect(720 - 160, 0, 320, 280 + 32));
}

TEST(AppDelegate, ClosingTheWindowHidesItAndOpenBringsTheSameOneBack)
{
    Shell shell;
    DashboardWindow *window = shell.delegate->window();
    EXPECT_EQ(window->windowTitle(), "Kelvo — Your everyday companion");
    QWidget *content = window->centralWidget();
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(shell.terminated);
    // Closed, it holds no native window (nor the image of its pixels behind it).
    EXPECT_EQ(window->windowHandle(), nullptr);
    shell.delegate->statusMenu()->actions().at(0)->trigger(); // "Open Kelvo"
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shell.delegate->window(), window);
    EXPECT_EQ(window->centralWidget(), content);
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
}

// A launch at login makes no window at all (nor its pages) until the user opens one;
// then it opens on the first page as a launch in front does.
TEST(AppDelegate, ABackgroundLaunchMakesTheWindowWhenItIsFirstOpened)
{
    Shell shell({}, false, true, {}, AppDelegate::Launch::inBackground);
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.delegate->window(), nullptr);
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(),
        [](QWidget *widget) { return qobject_cast<DashboardWindow *>(widget); }));

    shell.delegate->statusMenu()->actions().at(0)->trigger(); // "Open Kelvo"
    DashboardWindow *window = shell.delegate->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *main = window->findChild<MainView *>();
    ASSERT_NE(main, nullptr);
    QWidget *first = main->currentPage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(openPage(main, Page::today), first);
    EXPECT_FALSE(window->menuBar()->actions().isEmpty());
    // Opened again, it is the same window.
    window->close();
    shell.delegate->statusMenu()->actions().at(0)->trigger();
    EXPECT_EQ(shell.delegate->window(), window);
}

// The pictures and font engines a page drew with are let go when the window closes (a
// companion frame scaled for the page is made again after reopening, the window's font
// gets another engine), and kept while it stays open or is only minimised. Made again from
// what closing let go (caches, formats, fonts), the window is the same picture.
TEST(AppDelegate, ClosingTheWindowLetsGoOfThePicturesAndFontsItsPagesDrewAndMinimisingKeepsThem)
{
    const struct {
        const char *name;
        void (*leave)(DashboardWindow *);
        bool drawnAgain;
    } cases[] = {
        { "closed", [](DashboardWindow *window) { window->close(); }, true },
        // As the window manager reports its minimise button.
        { "minimised", [](DashboardWindow *window) { window->windowHandle()->showMinimized(); },
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Shell shell({}, false, true);
        DashboardWindow *window = shell.delegate->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QImage picture;
        const auto drawn = [&] {
            picture = window->grab().toImage();
            return ScaledPixmap::scalings();
        };
        const int first = drawn();
        EXPECT_EQ(drawn(), first); // kept while open
        const QImage before = picture;
        // Held, the engine the window's font drew with cannot be reused for another.
        const QRawFont engine = QRawFont::fromFont(window->font());
        ASSERT_TRUE(engine.isValid());
        EXPECT_EQ(QRawFont::fromFont(window->font()), engine);
        QSignalSpy shown(window, &DashboardWindow::shownChanged);

        c.leave(window);
        // Told out of sight, as the pages are.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !shown.isEmpty() && !shown.last().at(0).toBool(); }, 5000));
        shell.delegate->statusMenu()->actions().at(0)->trigger(); // "Open Kelvo"
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(drawn() > first, c.drawnAgain);
        EXPECT_EQ(QRawFont::fromFont(window->font()) != engine, c.drawnAgain);
        EXPECT_EQ(picture, before);
    }
}

TEST(AppDelegate, AfterABrowserSignInTheWindowComesBackToTheFront)
{
    Shell shell({}, true);
    DashboardWindow *window = shell.delegate->window();
    window->close();
    ASSERT_FALSE(window->isVisible());
    // What the Google client calls once the browser handed the sign-in back.
    shell.calendar->bringToFront();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST(AppDelegate, PreviewShowsTheVisitWithoutAddingHistory)
{
    Shell shell;
    const qsizetype history = shell.store().data().activityHistory.value_or(VisitHistory {}).size();
    shell.delegate->preview();
    ASSERT_TRUE(shell.store().active());
    EXPECT_EQ(shell.store().active()->title, "A moment for yourself");
    EXPECT_TRUE(shell.store().previewing());
    EXPECT_TRUE(shell.delegate->panel()->isVisible());
    EXPECT_EQ(shell.store().data().activityHistory.value_or(VisitHistory {}).size(), history);
}

TEST(AppDelegate, AVisitIsAnsweredFromTheWindowsKeysAndTheTrayMenu)
{
    Shell shell;
    DashboardWindow *window = shell.delegate->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto trayAction = [&](const QString &text) -> QAction * {
        for (QAction *action : shell.delegate->statusMenu()->actions())
            if (action->text() == text && action->isVisible())
                return action;
        return nullptr;
    };
    auto visitMenu = [&]() -> QMenu * {
        for (QAction *entry : window->menuBar()->actions())
            if (entry->text() == "&Visit")
                return entry->menu();
        return nullptr;
    };
    auto deliver = [&] {
        Moment visit;
        visit.title = "Water";
        visit.message = "Time for a glass of water.";
        visit.date = shell.store().now();
        visit.reminderKind = KelvoMessage::water;
        shell.store().deliver(visit);
        // The offscreen platform activates every window it shows; on a desktop the
        // panel shows without activating (the X11 test holds that).
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return visit.id;
    };
    auto outcome = [&](const QUuid &id) {
        for (const Moment &m : shell.store().data().moments)
            if (m.id == id)
                return m.outcome;
        return QString();
    };

    // No visit: nothing to answer, in either menu.
    EXPECT_FALSE(trayAction("Okay, Kelvo"));
    ASSERT_TRUE(visitMenu());
    for (QAction *action : visitMenu()->actions())
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();

    // The keys of the window the user is in answer the visit.
    const QUuid first = deliver();
    ASSERT_TRUE(shell.delegate->panel()->isVisible());
    ASSERT_TRUE(trayAction("Okay, Kelvo"));
    ASSERT_TRUE(trayAction("Later"));
    ASSERT_TRUE(trayAction("Dismiss reminder"));
    QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.store().active());
    EXPECT_EQ(outcome(first), Outcome::snoozed());
    EXPECT_EQ(shell.store().data().snoozes.size(), 1);
    EXPECT_FALSE(shell.delegate->panel()->isVisible());
    EXPECT_FALSE(trayAction("Okay, Kelvo"));

    const QUuid second = deliver();
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(outcome(second), Outcome::acknowledged());

    // From the tray menu.
    const QUuid third = deliver();
    ASSERT_TRUE(trayAction("Dismiss reminder"));
    QMenu *tray = shell.delegate->statusMenu();
    tray->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tray));
    QTest::mouseClick(
        tray, Qt::LeftButton, {}, tray->actionGeometry(trayAction("Dismiss reminder")).center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(tray->isVisible());
    EXPECT_EQ(outcome(third), Outcome::dismissed());
    EXPECT_FALSE(shell.delegate->panel()->isVisible());

    // From the window's Visit menu, by its entry's mnemonic.
    const QUuid fourth = deliver();
    QMenu *answers = visitMenu();
    answers->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(answers));
    QTest::keyClick(answers, Qt::Key_L);
    QCoreApplication::processEvents();
    EXPECT_FALSE(answers->isVisible());
    EXPECT_EQ(outcome(fourth), Outcome::snoozed());

    // A preview has no "Later", as its bubble has none.
    shell.delegate->preview();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(trayAction("Okay, Kelvo"));
    EXPECT_FALSE(trayAction("Later"));
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.store().active());
}

// As a keyboard user goes: Tab from the sidebar into Today scrolled to its end shows
// "Add tasks", Return presses it, and the visit's keys answer from the sheet it opens over
// the window. The wheel over Settings' volume scrolls the page and leaves the volume.
TEST(AppDelegate, KeysAndTheWheelWorkInEveryWindowAsOnADesktop)
{
    Shell shell({}, false, true);
    DashboardWindow *window = shell.delegate->window();
    auto *main = window->findChild<MainView *>();
    ASSERT_NE(main, nullptr);
    Moment visit;
    visit.title = "Water";
    visit.message = "Time for a glass of water.";
    visit.date = shell.store().now();
    shell.store().deliver(visit);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    openPage(main, Page::today);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pageScrollOf(main)->verticalScrollBar()->maximum() > 0; }));
    QTest::keyClick(pageScrollOf(main)->verticalScrollBar(), Qt::Key_End);
    for (int i = 0; i < 4 && !main->currentPage()->isAncestorOf(QApplication::focusWidget()); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto *addTasks = qobject_cast<ShapeButton *>(QApplication::focusWidget());
    ASSERT_NE(addTasks, nullptr);
    ASSERT_EQ(addTasks->text(), "Add tasks");
    const QWidget *viewport = pageScrollOf(main)->viewport();
    EXPECT_TRUE(viewport->rect().contains(
        QRect(addTasks->mapTo(viewport, QPoint(0, 0)), addTasks->size())));

    QTest::keyClick(addTasks, Qt::Key_Return);
    QCoreApplication::processEvents();
    auto *sheet = findNamed<QDialog>(main->window(), QStringLiteral("Your top 3"), Among::shown);
    ASSERT_NE(sheet, nullptr);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    ASSERT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(
        QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.store().active());
    const QList<Moment> &moments = shell.store().data().moments;
    const auto answered = std::find_if(
        moments.begin(), moments.end(), [&](const Moment &m) { return m.id == visit.id; });
    ASSERT_NE(answered, moments.end());
    EXPECT_EQ(answered->outcome, Outcome::dismissed());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(findNamed<QDialog>(main->window(), QStringLiteral("Your top 3"), Among::shown));

    openPage(main, Page::settings);
    QSlider *volume = findNamed<QSlider>(main->currentPage(), QStringLiteral("Volume"));
    ASSERT_NE(volume, nullptr);
    pageScrollOf(main)->ensureWidgetVisible(volume);
    const int scrolled = pageScrollOf(main)->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const int level = volume->value();
    const QPointF at = QRectF(volume->rect()).center();
    QWheelEvent up(at, volume->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&up);
    QApplication::sendEvent(volume, &up);
    EXPECT_EQ(volume->value(), level);
    EXPECT_FALSE(volume->hasFocus());
    EXPECT_LT(pageScrollOf(main)->verticalScrollBar()->value(), scrolled);
}

// Onboarding by the keyboard alone: Tab to "Get started", Return; Tab to "Next", Enter.
TEST(AppDelegate, ReturnAndEnterPressTheFocusedButtonOfTheFirstRun)
{
    Shell shell([](SavedState &state) { state.onboardingComplete = false; }, false, true);
    DashboardWindow *window = shell.delegate->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto *onboarding = window->findChild<OnboardingView *>();
    ASSERT_NE(onboarding, nullptr);
    const auto tabTo = [&](QWidget *target) {
        for (int i = 0; i < 20 && !target->hasFocus(); ++i)
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        return target->hasFocus();
    };
    ASSERT_TRUE(tabTo(findNamed<ShapeButton>(onboarding, QStringLiteral("Get started"))));
    QTest::keyClick(
        findNamed<ShapeButton>(onboarding, QStringLiteral("Get started")), Qt::Key_Return);
    EXPECT_TRUE(findNamed<QLabel>(onboarding, QStringLiteral("2 of 2"), Among::shown));
    auto *next = findNamed<ShapeButton>(onboarding, QStringLiteral("Next"), Among::shown);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(tabTo(next));
    QTest::keyClick(next, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell.store().data().onboardingComplete);

    // The page shown next holds the focus: its first control, not nothing (where the
    // first Tab would land on the pause menu above it).
    auto *main = window->findChild<MainView *>();
    ASSERT_NE(main, nullptr);
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(main->currentPage()->isAncestorOf(focused)) << focused->metaObject()->className();
    QTest::keyClick(focused, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), static_cast<QWidget *>(pauseMenu(main)));
}

// A visit answered with a click leaves nothing on screen: the panel is unmapped at once,
// so it neither wakes Kelvo nor catches a click on what lies beneath, where the pointer
// still is; the store's next seconds do not bring it back.
TEST(AppDelegate, AVisitAnsweredByAClickTakesThePanelOffTheScreen)
{
    Shell shell;
    Moment visit;
    visit.title = "Water";
    visit.message = "Time for a glass of water.";
    visit.date = shell.store().now();
    visit.reminderKind = KelvoMessage::water;
    shell.store().deliver(visit);
    CompanionPanel *panel = shell.delegate->panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QTRY_COMPARE_WITH_TIMEOUT(shell.delegate->notchLayout().reveal(), 1.0, 3000);
    auto *okay = findNamed<QAbstractButton>(panel, "Okay, Kelvo, Acknowledge reminder");
    ASSERT_NE(okay, nullptr);
    const QPoint where = okay->mapToGlobal(okay->rect().center());

    QTest::mouseClick(okay, Qt::LeftButton);
    EXPECT_FALSE(shell.store().active());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 3000);
    EXPECT_FALSE(panel->windowHandle() && panel->windowHandle()->isVisible());
    const QWidget *under = QApplication::widgetAt(where);
    EXPECT_TRUE(!under || under->window() != panel) << "the hidden panel still takes the click";

    shell.clock->advance(2);
    shell.store().tick();
    shell.store().tick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->isVisible());
    for (const QTimer *timer : panel->findChildren<QTimer *>())
        EXPECT_FALSE(timer->isActive()) << timer->objectName().toStdString();
}

TEST(AppDelegate, WithoutACompositorThePanelSlidesDownWhole)
{
    Shell shell;
    shell.compositing->setActive(false);
    shell.delegate->preview();
    CompanionPanel *panel = shell.delegate->panel();
    ASSERT_TRUE(panel->isVisible());
    // Shown out of sight above its place, the content already at rest, then moved down.
    EXPECT_EQ(panel->geometry().bottom(), -1);
    EXPECT_EQ(shell.delegate->notchLayout().reveal(), 1.0);
    QTRY_COMPARE_WITH_TIMEOUT(panel->geometry().top(), 0, 3000);
    EXPECT_FALSE(panel->mask().isEmpty());
}

TEST(AppDelegate, QuitSavesFirst)
{
    Shell shell;
    QFile::remove(shell.document());
    EXPECT_TRUE(shell.delegate->quit());
    EXPECT_TRUE(QFile::exists(shell.document()));
    EXPECT_TRUE(shell.terminated);
    EXPECT_EQ(shell.confirmations, 0);
}

// Text typed on the Journal page and not saved survives a quit by the tray's menu or the
// window's "Quit Kelvo" (Ctrl+Q where the platform has the key): the next run puts it
// back into the editor for its day, marked unsaved.
TEST(AppDelegate, UnsavedJournalTextOutlivesAQuit)
{
    enum class Quit { trayMenu, windowMenu };
    for (const Quit way : { Quit::trayMenu, Quit::windowMenu }) {
        SCOPED_TRACE(way == Quit::trayMenu ? "the tray's menu" : "the window's menu");
        Shell shell({}, false, true);
        DashboardWindow *window = shell.delegate->window();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        auto *main = window->findChild<MainView *>();
        ASSERT_NE(main, nullptr);
        auto *journal = qobject_cast<JournalPanel *>(openPage(main, Page::journal));
        ASSERT_NE(journal, nullptr);
        JournalEditor *editor
            = findNamed<JournalEditor>(journal, QStringLiteral("Your journal thoughts"));
        editor->setFocus();
        QTest::keyClicks(editor, "Half a thought");

        QAction *quit = nullptr;
        const QList<QAction *> actions = way == Quit::trayMenu
            ? shell.delegate->statusMenu()->actions()
            : window->menuBar()->actions().first()->menu()->actions();
        for (QAction *action : actions)
            if ((action->text() == "Quit Kelvo" || action->text() == "&Quit Kelvo"))
                quit = action;
        ASSERT_NE(quit, nullptr);
        // The offscreen platform's key scheme has no Quit key; the desktop's has Ctrl+Q.
        if (way == Quit::windowMenu && !quit->shortcut().isEmpty())
            QTest::keySequence(editor, quit->shortcut());
        else
            quit->trigger();
        ASSERT_TRUE(shell.terminated);
        const Instant today = shell.clock->now();
        shell.delegate.reset();

        Store::Services services(shell.clock, shell.zone);
        services.startTimer = false;
        Store next(std::move(services), shell.document());
        EXPECT_FALSE(next.error());
        JournalPanel restored(next, today, next.calendar());
        restored.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(findNamed<JournalEditor>(restored, QStringLiteral("Your journal thoughts"))
                      ->currentText(),
            "Half a thought");
        EXPECT_TRUE(findNamed<QLabel>(restored, JournalWritingCard::unsavedText(), Among::shown));
        EXPECT_TRUE(next.journalEntries().isEmpty());
    }
}

// The window's Edit menu offers Redo beside Undo, and both reach the journal's own
// history, as its keys do.
TEST(AppDelegate, TheEditMenuUndoesAndRedoesTheJournal)
{
    Shell shell({}, false, true);
    DashboardWindow *window = shell.delegate->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QMenu *edit = nullptr;
    for (QAction *entry : window->menuBar()->actions())
        if (entry->text() == "&Edit")
            edit = entry->menu();
    ASSERT_NE(edit, nullptr);
    QStringList titles;
    QHash<QString, QAction *> commands;
    for (QAction *action : edit->actions()) {
        titles << action->text();
        commands.insert(action->text(), action);
    }
    EXPECT_EQ(titles, QStringList({ "&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Select &All" }));
    EXPECT_EQ(commands["&Redo"]->shortcut(), QKeySequence(QKeySequence::Redo));

    auto *journal
        = qobject_cast<JournalPanel *>(openPage(window->findChild<MainView *>(), Page::journal));
    ASSERT_NE(journal, nullptr);
    JournalEditor *editor
        = findNamed<JournalEditor>(journal, QStringLiteral("Your journal thoughts"));
    editor->setFocus();
    QTest::keyClicks(editor, "Hi");
    commands["&Undo"]->trigger();
    EXPECT_EQ(editor->currentText(), "H");
    commands["&Redo"]->trigger();
    EXPECT_EQ(editor->currentText(), "Hi");
}

// Every answer to the question asked when the save fails on the way out, with the fault
// still there or gone (space freed) by the time the user answers.
TEST(AppDelegate, QuitAfterAFailedSaveAsksAndTriesTheSaveAgain)
{
    using Answer = ShellDialogs::QuitAnswer;
    struct Case {
        const char *name;
        QList<Answer> answers;
        bool faultPassesWhileAsked;
        bool quits;
        bool saved;
    };
    for (const Case &c : {
             Case { "cancel", { Answer::cancel }, false, false, false },
             Case { "quit anyway, still failing", { Answer::quitAnyway }, false, true, false },
             Case { "quit anyway, fault gone", { Answer::quitAnyway }, true, true, true },
             Case { "try again, fault gone", { Answer::tryAgain }, true, true, true },
             Case { "try again, still failing, then cancel", { Answer::tryAgain, Answer::cancel },
                 false, false, false },
         }) {
        SCOPED_TRACE(c.name);
        Shell shell;
        // A folder where the document should be makes every save fail.
        QFile::remove(shell.document());
        ASSERT_TRUE(QDir().mkpath(shell.document() + "/blocked"));
        QList<Answer> answers = c.answers;
        shell.answer = [&] {
            if (c.faultPassesWhileAsked)
                QDir(shell.document()).removeRecursively();
            return answers.takeFirst();
        };

        EXPECT_EQ(shell.delegate->quit(), c.quits);
        EXPECT_EQ(shell.confirmations, c.answers.size());
        EXPECT_EQ(shell.terminated, c.quits);
        if (c.quits) {
            EXPECT_EQ(shell.status, 0);
        }
        EXPECT_EQ(QFileInfo(shell.document()).isFile(), c.saved);
        if (!c.quits) {
            EXPECT_TRUE(shell.store().error()); // the banner keeps the save sentence
        }
    }
}

// A quit asked for by a signal has nobody to answer a question: it tries the save once
// and ends the run, with a failure status and the reason when the save failed.
TEST(AppDelegate, AQuitWithoutAskingTriesTheSaveOnceAndEndsTheRun)
{
    for (const bool failing : { false, true }) {
        SCOPED_TRACE(failing ? "failing save" : "working save");
        Shell shell;
        QFile::remove(shell.document());
        if (failing) {
            ASSERT_TRUE(QDir().mkpath(shell.document() + "/blocked"));
        }

        const Result<void> saved = shell.delegate->quitWithoutAsking();
        EXPECT_EQ(shell.confirmations, 0);
        EXPECT_TRUE(shell.terminated);
        EXPECT_EQ(shell.status, failing ? 1 : 0);
        EXPECT_EQ(saved.ok(), !failing);
        if (!saved.ok()) {
            const QString &reason = saved.failure().reason;
            EXPECT_TRUE(reason.startsWith("Changes couldn’t be saved")) << reason.toStdString();
        }
        EXPECT_EQ(QFileInfo(shell.document()).isFile(), !failing);
    }
}

// A settings file too large to read, or one that is no settings file, is moved aside at
// start, and the banner says where.
TEST(AppDelegate, ASettingsFileSetAsideIsNamedInTheBanner)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        qint64 size;
        const char *suffix;
        QString said;
    };
    const Case cases[] = {
        { "too large", {}, 20 << 20, ".too-large",
            QStringLiteral("The settings file “%1” is larger than 1 MB, far more than any "
                           "settings file holds; Kelvo moved it to “%1.too-large” unread and "
                           "starts with its default settings.") },
        { "garbage", QByteArray::fromHex("00ff13e2") + QByteArray(496, '#'), 500, ".unreadable",
            QStringLiteral("The settings file “%1” is damaged; Kelvo moved it to "
                           "“%1.unreadable” and starts with its default settings.") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("settings.ini"));
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
            ASSERT_TRUE(out.resize(c.size));
        }
        Shell shell({}, false, false, [&](AppDelegate::Environment &env) {
            env.defaults = std::make_shared<UserDefaults>(file);
        });
        EXPECT_EQ(shell.store().error(), c.said.arg(file));
        EXPECT_EQ(QFileInfo(file + QLatin1String(c.suffix)).size(), c.size);
    }
}

// Root reads any file; a user's process may not. For the scope this thread reads and
// writes files as the user's would: root's override is the thread's own to drop, and back.
class WithoutRootOverride
{
public:
    WithoutRootOverride()
    {
        EXPECT_EQ(::syscall(SYS_capget, &m_header, m_was), 0);
        __user_cap_data_struct dropped[2] = { m_was[0], m_was[1] };
        for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH })
            dropped[capability / 32].effective &= ~(1u << (capability % 32));
        EXPECT_EQ(::syscall(SYS_capset, &m_header, dropped), 0);
    }
    ~WithoutRootOverride() { ::syscall(SYS_capset, &m_header, m_was); }
    WithoutRootOverride(const WithoutRootOverride &) = delete;
    WithoutRootOverride &operator=(const WithoutRootOverride &) = delete;

private:
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_was[2] {};
};

// A settings file that may not be read (its mode, another user's file) is said on the
// banner at start, as a document that cannot be read is, not at the first change; the
// run goes on with the default settings and leaves the file as it is.
TEST(AppDelegate, ASettingsFileThatMayNotBeReadIsSaidAtStart)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings.ini"));
    const QByteArray held = "[General]\nselectedCharacter=fox\n";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(held);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);
    {
        const WithoutRootOverride asAUser;
        Shell shell({}, false, false, [&](AppDelegate::Environment &env) {
            env.defaults = std::make_shared<UserDefaults>(file);
        });
        EXPECT_EQ(shell.store().error(),
            QStringLiteral("The settings file “%1” couldn’t be read; Kelvo starts with its default "
                           "settings and leaves the file as it is.")
                .arg(file));
        shell.delegate->window()->close();
    }
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), held);
}

TEST(AppDelegate, ASettingThatCannotBeWrittenShowsInTheBannerUntilOneIs)
{
    Shell shell;
    // A folder where the settings file should be makes every write fail.
    ASSERT_TRUE(QDir().mkpath(shell.settingsFile()));
    shell.defaults->write(Settings::calendarStore, QStringLiteral("folder"));
    EXPECT_EQ(shell.store().error(),
        QStringLiteral("Changes couldn’t be saved: The settings file “%1” couldn’t be written.")
            .arg(shell.settingsFile()));
    EXPECT_EQ(shell.defaults->readRaw(Settings::calendarStore).toString(), "folder");

    // Room again: the next write takes the one that failed with it, and the banner goes.
    ASSERT_TRUE(QDir(shell.settingsFile()).removeRecursively());
    shell.defaults->write(Settings::selectedCharacter, QStringLiteral("fox"));
    EXPECT_FALSE(shell.store().error());
    QFile file(shell.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("calendar.store=folder"));
    EXPECT_TRUE(written.contains("selectedCharacter=fox"));
}

TEST(AppDelegate, SleepAppendsTheBreakInProgressAndWakeRecordsOneInterval)
{
    Shell shell([](SavedState &state) {
        QList<IdleBreak> full;
        for (int i = 0; i < 500; ++i)
            full.append(span(i * 10.0, i * 10.0 + 5));
        state.idleBreaks = full;
    });
    // Ten minutes without input make a break in progress.
    const Instant start = shell.clock->now();
    for (int second = 0; second <= 600; second += 60) {
        shell.clock->set(start + second);
        shell.idle->set(second);
        shell.store().tick();
    }
    ASSERT_TRUE(shell.store().ongoingIdleBreak());
    shell.power->sleep();
    EXPECT_EQ(shell.store().data().idleBreaks->size(), 500);
    EXPECT_EQ(shell.store().data().sleepStarted, shell.clock->now());
    // Asleep, the idle time is not followed: five minutes of it make no break.
    const auto idleFiveMinutes = [&shell] {
        shell.store().tick();
        shell.clock->advance(300);
        shell.idle->set(1200);
        shell.store().tick();
    };
    idleFiveMinutes();
    EXPECT_FALSE(shell.store().ongoingIdleBreak());

    shell.clock->advance(30);
    shell.power->powerOff(); // the later time wins
    const Instant sleptAt { shell.clock->now() };
    shell.clock->advance(3600);
    shell.power->wake();
    ASSERT_TRUE(shell.store().data().sleepIntervals);
    ASSERT_EQ(shell.store().data().sleepIntervals->size(), 1);
    EXPECT_EQ(shell.store().data().sleepIntervals->front().started, sleptAt);
    EXPECT_FALSE(shell.store().data().sleepStarted);
    // Awake, it is followed again.
    idleFiveMinutes();
    EXPECT_TRUE(shell.store().ongoingIdleBreak());

    // Saved: a relaunch reads the same interval.
    QFile file(shell.document());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("sleepIntervals"));
}

// Going to sleep, powering off and the session manager's request at logout each tell
// another party the data is written: it is on disk when the call returns, even for a
// document saved on a thread of its own (held there here until the file is read).
TEST(AppDelegate, WhatSleepPowerOffAndLogoutAreToldIsOnDiskWhenTheyReturn)
{
    struct Case {
        const char *name;
        std::function<void(Shell &)> act;
        std::function<bool(const SavedState &, Instant)> written;
    };
    const auto sleptNow
        = [](const SavedState &state, Instant now) { return state.sleepStarted == now; };
    for (const Case &c : {
             Case { "sleep", [](Shell &shell) { shell.power->sleep(); }, sleptNow },
             Case { "power off", [](Shell &shell) { shell.power->powerOff(); }, sleptNow },
             Case { "logout",
                 [](Shell &shell) {
                     SavedState changed = shell.store().data();
                     changed.focusEnd = shell.clock->now() + 600;
                     shell.store().setData(std::move(changed));
                     shell.delegate->commitSessionData();
                 },
                 [](const SavedState &state, Instant now) { return state.focusEnd == now + 600; } },
         }) {
        SCOPED_TRACE(c.name);
        auto held = std::make_shared<std::optional<std::shared_future<void>>>();
        QThread *const window = QThread::currentThread();
        Shell shell({}, false, false, [held, window](AppDelegate::Environment &env) {
            env.store.savesInBackgroundFrom = 0;
            env.store.beforeReplace = [held, window] {
                if (*held && QThread::currentThread() != window)
                    (*held)->wait();
            };
        });
        waitForSaves(shell.store());
        std::promise<void> release;
        *held = release.get_future().share();

        c.act(shell);
        QFile file(shell.document());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        release.set_value();
        waitForSaves(shell.store());

        Result<SavedState> onDisk = SavedState::decode(bytes);
        ASSERT_TRUE(onDisk.ok());
        EXPECT_TRUE(c.written(onDisk.value(), shell.clock->now()));
        EXPECT_FALSE(shell.store().error());
    }
}

TEST(AppDelegate, AWakeWithoutASleepStartRecordsNothing)
{
    Shell shell;
    QFile::remove(shell.document());
    shell.power->wake();
    EXPECT_FALSE(shell.store().data().sleepIntervals);
    EXPECT_FALSE(QFile::exists(shell.document())); // nothing saved
}

TEST(AppDelegate, ScreenChangesMoveOnlyAVisiblePanel)
{
    Shell shell;
    ScreenInfo wide;
    wide.frame = QRectF(0, 0, 2560, 1440);
    wide.primary = true;
    shell.screens->setScreens({ wide });
    EXPECT_FALSE(shell.delegate->panel()->isVisible());
    shell.delegate->preview();
    EXPECT_EQ(shell.delegate->panel()->geometry().center().x() > 1000, true);
    const QRect before = shell.delegate->panel()->geometry();
    ScreenInfo small;
    small.frame = QRectF(0, 0, 1280, 800);
    small.primary = true;
    shell.screens->setScreens({ small });
    EXPECT_NE(shell.delegate->panel()->geometry(), before);
}

// Without a mouse: F10 opens the first menu, whose first entry is About; Alt and a menu's
// underlined letter open that menu.
TEST(AppDelegate, TheMenusOpenFromTheKeyboard)
{
    Shell shell;
    DashboardWindow *window = shell.delegate->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QList<QAction *> menus = window->menuBar()->actions();
    QStringList titles;
    for (QAction *menu : menus)
        titles << menu->text();
    EXPECT_EQ(titles, QStringList({ "&Kelvo", "&Visit", "&Edit" }));

    QTest::keyClick(window, Qt::Key_F10);
    QMenu *first = menus.first()->menu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    QTest::keyClick(first, Qt::Key_Down);
    ASSERT_TRUE(first->activeAction());
    EXPECT_EQ(first->activeAction()->text(), "&About Kelvo");
    QTest::keyClick(first, Qt::Key_Return);
    QMessageBox *box = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<QMessageBox *>(widget);
            candidate && candidate->isVisible())
            box = candidate;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "About Kelvo");
    box->close();

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
    QMenu *edit = menus.at(2)->menu();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(edit));
    edit->close();
}

// The tray's pause entry keeps its title; while reminders are paused, the tray icon's
// tooltip says until when.
TEST(AppDelegate, TheTrayToolTipSaysUntilWhenThePauseEnds)
{
    Shell shell;
    QAction *pause = nullptr;
    for (QAction *action : shell.delegate->statusMenu()->actions())
        if (action->text() == "Pause / resume reminders")
            pause = action;
    ASSERT_NE(pause, nullptr);
    QSystemTrayIcon *tray = shell.delegate->status();
    EXPECT_EQ(tray->toolTip(), "Kelvo");
    pause->trigger();
    // 800000000 s is 06:13:20 UTC; the pause runs for an hour.
    const QString until = QLocale().toString(QTime(7, 13), DateText::shortTimeFormat(QLocale()));
    EXPECT_EQ(pause->text(), "Pause / resume reminders");
    EXPECT_EQ(tray->toolTip(), "Kelvo · Paused until " + until);
    pause->trigger();
    EXPECT_EQ(pause->text(), "Pause / resume reminders");
    EXPECT_EQ(tray->toolTip(), "Kelvo");
}

TEST(AppDelegate, AboutAndQuitBoxesShowKelvosIcon)
{
    const QImage kelvo = ShellDialogs::kelvoIcon(64).toImage();
    ASSERT_FALSE(kelvo.isNull());

    Shell shell;
    QAction *about = nullptr;
    for (QAction *action : shell.delegate->window()->menuBar()->actions().at(0)->menu()->actions())
        if (action->text() == "&About Kelvo")
            about = action;
    ASSERT_NE(about, nullptr);
    about->trigger();
    QMessageBox *box = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<QMessageBox *>(widget);
            candidate && candidate->isVisible())
            box = candidate;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "About Kelvo");
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->iconPixmap().toImage(), kelvo);
    box->close();

    QImage shown;
    QString cancelled;
    QTimer::singleShot(0, [&] {
        auto *quitBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(quitBox, nullptr);
        shown = quitBox->iconPixmap().toImage();
        QAbstractButton *cancel = quitBox->button(QMessageBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        cancelled = cancel->text();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_EQ(ShellDialogs::confirmQuitUnsaved("Changes couldn’t be saved: disk full"),
        ShellDialogs::QuitAnswer::cancel);
    EXPECT_EQ(shown, kelvo);
    EXPECT_FALSE(cancelled.isEmpty());
}

// The question asked before quitting with unsaved changes: Return and Escape keep the app
// running, "Quit Anyway" is drawn in the destructive red and quits only when chosen,
// "Try again" asks for another save.
TEST(AppDelegate, TheQuitQuestionAnswersReturnAndEscapeWithCancel)
{
    using Answer = ShellDialogs::QuitAnswer;
    struct Case {
        Qt::Key key; // Qt::Key_unknown: click `button`
        const char *button;
        Answer answer;
    };
    for (const Case &c :
        { Case { Qt::Key_Return, "", Answer::cancel }, Case { Qt::Key_Escape, "", Answer::cancel },
            Case { Qt::Key_unknown, "Quit Anyway", Answer::quitAnyway },
            Case { Qt::Key_unknown, "Try again", Answer::tryAgain } }) {
        SCOPED_TRACE(c.button);
        QColor quitColour;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QAbstractButton *quit = nullptr;
            QAbstractButton *clicked = nullptr;
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == "Quit Anyway")
                    quit = button;
                if (button->text() == c.button)
                    clicked = button;
            }
            ASSERT_NE(quit, nullptr);
            quitColour = quit->palette().color(QPalette::Button);
            if (c.key == Qt::Key_unknown) {
                ASSERT_NE(clicked, nullptr);
                QTest::mouseClick(clicked, Qt::LeftButton);
            } else {
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, c.key);
            }
        });
        EXPECT_EQ(
            ShellDialogs::confirmQuitUnsaved("Changes couldn’t be saved: disk full"), c.answer)
            << c.key;
        EXPECT_EQ(quitColour, Theme::destructive());
    }
}

TEST(AppDelegate, TheWindowOpensInsideASmallScreenARememberedFrameIncluded)
{
    // The offscreen screen is 800 × 800: smaller than the 1280 × 860 window.
    Shell shell;
    DashboardWindow *window = shell.delegate->window();
    QCoreApplication::processEvents(); // the window manager's frame is known once shown
    const QRect available = window->screen()->availableGeometry();
    ASSERT_LT(available.width(), 1280);
    EXPECT_TRUE(available.contains(window->frameGeometry()));
    EXPECT_LE(window->minimumWidth(), available.width());
    EXPECT_LE(window->minimumHeight(), available.height());

    // A frame remembered on a larger screen, partly off this one.
    window->setGeometry(-320, -190, 1280, 860);
    window->saveFrame();
    window->setGeometry(0, 0, 400, 400);
    window->placeInitially();
    EXPECT_TRUE(available.contains(window->frameGeometry())) << window->frameGeometry().x();
    EXPECT_EQ(window->frameGeometry().size(), available.size());
}

// On a screen smaller than the window's least size (offscreen: 800 × 800) the window
// takes what the screen holds: the content is as large as the window, Journal stacks its
// columns, and a long page scrolls beside a sidebar that stays put.
TEST(AppDelegate, OnASmallScreenThePagesFitStackAndScrollBesideTheSidebar)
{
    Shell shell({}, false, true);
    DashboardWindow *window = shell.delegate->window();
    QCoreApplication::processEvents();
    auto *main = window->findChild<MainView *>();
    ASSERT_NE(main, nullptr);
    const QRect available = window->screen()->availableGeometry();
    ASSERT_LT(available.width(), MainView::kMinimumWidth);
    EXPECT_LE(main->width(), window->width());
    EXPECT_LE(main->height(), window->height());

    auto *journal = qobject_cast<JournalPanel *>(openPage(main, Page::journal));
    ASSERT_NE(journal, nullptr);
    EXPECT_FALSE(journal->sideBySide());
    EXPECT_LE(journal->mapTo(window, QPoint(journal->width(), 0)).x(), window->width());

    // Settings is longer than the screen: it scrolls, the sidebar does not.
    QWidget *settings = openPage(main, Page::settings);
    QScrollArea *pageScroll = pageScrollOf(main);
    ASSERT_NE(pageScroll, nullptr);
    const Sidebar *sidebar = main->findChild<Sidebar *>();
    ASSERT_NE(sidebar, nullptr);
    const QPoint sidebarAt = sidebar->mapTo(window, QPoint());
    const QPoint pageAt = settings->mapTo(window, QPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageScroll->verticalScrollBar()->maximum() > 0; }))
        << settings->height() << " in " << pageScroll->height() << ", window "
        << window->isVisible() << " " << window->height();
    QTest::keyClick(pageScroll->verticalScrollBar(), Qt::Key_End);
    EXPECT_EQ(sidebar->mapTo(window, QPoint()), sidebarAt);
    EXPECT_LT(settings->mapTo(window, QPoint()).y(), pageAt.y());
}

TEST(AppDelegate, WithoutACompositorThePanelIsCutToTheStageAndBubble)
{
    Shell shell;
    CompanionPanel *panel = shell.delegate->panel();
    shell.delegate->preview();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->mask().isEmpty()); // composited: one translucent window

    shell.compositing->setActive(false);
    const QRegion mask = panel->mask();
    ASSERT_FALSE(mask.isEmpty());
    const NotchLayout &layout = shell.delegate->notchLayout();
    const int stageWidth = int(layout.width());
    EXPECT_TRUE(mask.contains(QPoint(stageWidth / 2, 5))); // the stage
    EXPECT_TRUE(mask.contains(QPoint(stageWidth + 150, int(layout.safeTop()) + 80))); // bubble
    EXPECT_FALSE(mask.contains(QPoint(stageWidth + 150, int(layout.safeTop()) + 10)));
    EXPECT_FALSE(mask.contains(QPoint(panel->width() - 2, panel->height() - 2)));

    shell.compositing->setActive(true);
    EXPECT_TRUE(panel->mask().isEmpty());
}

TEST(AppDelegate, ThePanelIsSizedForTheReactionTheDeliveredVisitCarries)
{
    struct Case {
        const char *what;
        std::function<void(Shell &)> deliver;
        QString reaction;
    };
    const QList<Case> cases = {
        { "the tray's preview", [](Shell &shell) { shell.delegate->preview(); },
            QStringLiteral("affectionate") },
        { "the focus completion", [](Shell &shell) { shell.store().previewFocusCompletion(); },
            QStringLiteral("focus") },
    };
    for (const Case &c : cases) {
        Shell shell;
        c.deliver(shell);
        ASSERT_TRUE(shell.store().active()) << c.what;
        const CharacterReaction *reaction = shell.store().active()->reaction;
        ASSERT_TRUE(reaction) << c.what;
        EXPECT_EQ(reaction->id, c.reaction) << c.what;
        EXPECT_EQ(shell.delegate->notchLayout().width(), reaction->notchWidth()) << c.what;
        EXPECT_TRUE(shell.delegate->panel()->isVisible()) << c.what;
    }
}
