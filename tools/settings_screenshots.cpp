// SPDX-License-Identifier: GPL-3.0-or-later
// Writes screenshots of the window on the Settings page at 1280 × 860, top to bottom as a user
// scrolls it, from a store over a temporary document and a clock that stands still:
// settings-N.png for a fresh document, settings-long-N.png with a 300-character name
// and the Malayalam voice, settings-small.png on a 640 × 480 screen.
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>

#include <memory>

#include "app/do_not_disturb/mac_focus.h"
#include "app/store/store.h"
#include "app/updates/app_updates.h"
#include "mainwindow/root_view.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/linux/system_zone.h"
#include "platform/login_item.h"
#include "platform/user_defaults.h"
#include "screenshot_window.h"
#include "settings/core/download_page.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_login_item.h"
#include "support/fake_reduce_motion.h"
#include "tool_setup.h"
#include "ui/theme/theme.h"
#include "ui/window/page_context.h"

namespace
{

using Shots::save;
using Shots::settle;

// The window on the Settings page at `size`.
struct Frame {
    RootView window;
    QScrollArea *scroll = nullptr;

    Frame(Store &store, const PageServices &services, QSize size)
        : window(store.pageStore(), services)
    {
        window.resize(size);
        window.show();
        settle();
        scroll = Shots::pageArea(window);
    }

    // One picture per screenful, overlapping a little so nothing falls between two.
    int shoot(const QString &base)
    {
        if (!scroll)
            return 1;
        QScrollBar *bar = scroll->verticalScrollBar();
        const int step = std::max(100, scroll->viewport()->height() - 60);
        int index = 0;
        for (int y = 0;; y += step) {
            bar->setValue(std::min(y, bar->maximum()));
            settle();
            if (!save(window.grab(), base + QStringLiteral("-%1.png").arg(++index)))
                return 1;
            if (y >= bar->maximum())
                return 0;
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    const QString out = ToolSetup::outputFolder(argc, argv);

    auto clock = ToolSetup::clockAt(QDate(2026, 12, 14), QTime(14, 10));
    Store store(ToolSetup::stillStore(clock),
        ToolSetup::freshFile(out, QStringLiteral("settings-state.json")));
    store.finishOnboarding();
    store.setPage(Page::settings);

    FakeLoginItem login;
    AppUpdates updates(std::make_unique<NullUpdater>(), [] { return false; });
    FakeBrowserOpener browser;
    const FakeReduceMotion motionAllowed;
    const TimerFrameTickers frames {};
    PageServices pageServices { *clock, motionAllowed, browser, frames };
    pageServices.login = &login;
    pageServices.updates = &updates;
    // Defaults of its own, so the user's settings neither show nor change.
    UserDefaults defaults(ToolSetup::freshFile(out, QStringLiteral("settings-defaults.ini")));
    MacFocus focus(MacFocus::systemConfig(defaults, clock), defaults);
    pageServices.focus = &focus;
    int failures = 0;
    {
        Frame frame(store, pageServices, QSize(1280, 860));
        failures += frame.shoot(QDir(out).filePath(QStringLiteral("settings")));
    }
    {
        store.setName(QString(300, QLatin1Char('W')));
        store.setAudioMode(QStringLiteral("malayalam"));
        login.setReportedEnabled(true);
        const std::optional<DownloadPage> downloads
            = DownloadPage::fromJson(R"({"domain": "kelvo.example"})");
        pageServices.downloads = downloads ? &*downloads : nullptr;
        {
            Frame frame(store, pageServices, QSize(1280, 860));
            failures += frame.shoot(QDir(out).filePath(QStringLiteral("settings-long")));
        }
        Frame frame(store, pageServices, QSize(640, 480));
        failures
            += !save(frame.window.grab(), QDir(out).filePath(QStringLiteral("settings-small.png")));
    }
    return failures ? 1 : 0;
}
