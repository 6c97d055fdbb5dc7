// SPDX-License-Identifier: GPL-3.0-or-later
// What the Character page's animated cards cost against one animated companion at the
// notch: CPU time of the process per hour of wall time, with the store's real one-second
// tick and nothing due, in four phases: the window open on the page at the top and
// scrolled to the middle of its 35 cards, the window hidden with one companion visit
// animating at the notch, and the window hidden with nothing shown.
// Run by hand: tools/characters_cost.sh
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "app/store/store.h"
#include "characters/character_dashboard.h"
#include "characters/core/character_library.h"
#include "companion/companion_view.h"
#include "companion/notch_layout.h"
#include "mainwindow/root_view.h"
#include "model/character/character_reaction.h"
#include "model/reminders/moment_factory.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/idle_time.h"
#include "platform/linux/qt_image_decoder.h"
#include "platform/linux/system_zone.h"
#include "platform/reduce_motion.h"
#include "platform/user_defaults.h"
#include "support/edit_document.h"
#include "support/fake_browser_opener.h"
#include "support/fake_idle_time.h"
#include "support/fake_reduce_motion.h"
#include "tool_setup.h"
#include "ui/theme/theme.h"
#include "ui/window/page_context.h"

using ToolSetup::measure;

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    const int seconds = argc > 1 ? std::max(5, QString::fromLocal8Bit(argv[1]).toInt()) : 60;
    QTemporaryDir folder;
    auto clock = std::make_shared<SystemClock>();
    Store::Services services(clock, std::make_shared<SystemZone>());
    services.idle = std::make_shared<FakeIdleTime>();
    Store store(services, folder.filePath(QStringLiteral("state.json")));
    store.finishOnboarding();
    editDocument(store, [](SavedState &state) {
        // Nothing due while measured.
        for (Reminder &reminder : state.reminders)
            reminder.enabled = false;
    });

    const FakeReduceMotion motionAllowed;
    const QtImageDecoder decoder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    CharacterLibrary library(
        { std::nullopt, folder.filePath(QStringLiteral("data")), &decoder }, defaults);
    FakeBrowserOpener browser;
    const TimerFrameTickers frames {};
    PageServices pageServices { *clock, motionAllowed, browser, frames };
    pageServices.characters = &library;
    RootView root(store.pageStore(), pageServices);
    root.resize(1280, 860);
    root.show();
    store.setPage(Page::character);
    measure(3); // settle
    auto *page = root.findChild<CharacterDashboard *>();
    if (!page)
        qFatal("the Character page did not open");
    qint64 painted = page->framesPainted();
    const double top = measure(seconds) * 3600;
    const double paintedTop = double(page->framesPainted() - painted) / seconds;

    for (QScrollArea *area : root.findChildren<QScrollArea *>())
        if (area->widget() && area->widget()->findChild<CharacterDashboard *>())
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
    measure(3);
    painted = page->framesPainted();
    const double middle = measure(seconds) * 3600;
    const double paintedMiddle = double(page->framesPainted() - painted) / seconds;
    root.hide();

    // One visit at the notch, laid out as the shell places it on a screen without a
    // housing, animating by the real clock.
    NotchLayout layout;
    CompanionView notch(store, layout, motionAllowed, *clock, frames);
    const CharacterReaction *water = CharacterReaction::find(QStringLiteral("water"));
    store.deliver(MomentFactory::characterPreview(*water, clock->now()), Store::Delivery::preview);
    layout.setStageHeight(242);
    layout.setWidth(water->notchWidth());
    layout.setSafeTop(28);
    layout.setBubbleWidth(300);
    layout.setReveal(1);
    notch.setProperty("stageWidth", layout.width());
    notch.resize(int(layout.width()) + 316, 320);
    notch.show();
    measure(3);
    const double companion = measure(seconds) * 3600;
    notch.hide();
    store.dismiss(Outcome::acknowledged());
    measure(3);
    const double idle = measure(seconds) * 3600;

    qInfo("CPU seconds per hour, %d s per phase:", seconds);
    qInfo("  window open on the Character page, top:     %7.1f  (%.1f card repaints a second)", top,
        paintedTop);
    qInfo("  window open on the Character page, middle:  %7.1f  (%.1f card repaints a second)",
        middle, paintedMiddle);
    qInfo("  window hidden, one companion at the notch:  %7.1f", companion);
    qInfo("  window hidden, nothing shown:               %7.1f", idle);
    return 0;
}
