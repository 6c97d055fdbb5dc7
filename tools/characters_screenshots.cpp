// SPDX-License-Identifier: GPL-3.0-or-later
// Writes screenshots of the Character page at 1280 × 860, or the size given as
// "WIDTHxHEIGHT" after the folder (top, scrolled, a failed library refresh with a long
// server sentence), and of the library picker. Run by tools/screenshots.sh characters.
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

#include "app/store/store.h"
#include "characters/character_dashboard.h"
#include "characters/character_library_picker.h"
#include "characters/core/character_library.h"
#include "mainwindow/root_view.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/linux/qt_image_decoder.h"
#include "platform/linux/system_zone.h"
#include "platform/reduce_motion.h"
#include "platform/user_defaults.h"
#include "screenshot_window.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"
#include "tool_setup.h"
#include "ui/theme/theme.h"
#include "ui/window/page_context.h"

namespace
{

// Pending events are processed six times so that layout and repaints queued by the last change
// reach the widget before it is grabbed. The outcome is logged and returned.
bool shoot(QWidget &widget, const QString &path)
{
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
    const bool ok = widget.grab().save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    ToolSetup::Application app(argc, argv);
    const QString out = ToolSetup::outputFolder(argc, argv);
    QTemporaryDir scratch;

    auto clock = std::make_shared<FakeClock>(Instant::fromUnixSeconds(1797250200)); // 14:10
    Store::Services services = ToolSetup::stillStore(clock);
    Store store(services, scratch.filePath(QStringLiteral("state.json")));
    const FakeReduceMotion motionAllowed;
    const QtImageDecoder decoder;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    CharacterLibrary library(
        { std::nullopt, scratch.filePath(QStringLiteral("data")), &decoder }, defaults);
    FakeBrowserOpener browser;
    const TimerFrameTickers frames {};
    PageServices pageServices { *clock, motionAllowed, browser, frames };
    pageServices.characters = &library;
    RootView root(store.pageStore(), pageServices);
    root.resize(Shots::windowSize(argc, argv));
    root.show();
    store.finishOnboarding();
    store.setPage(Page::character);

    bool ok = shoot(root, QDir(out).filePath(QStringLiteral("character.png")));
    QScrollArea *scroll = nullptr;
    // This picks the scroll area whose content holds the dashboard; if several match, the last one
    // found wins. If none matches, the scrolled shots are skipped without failing.
    for (QScrollArea *area : root.findChildren<QScrollArea *>())
        if (area->widget() && area->widget()->findChild<CharacterDashboard *>())
            scroll = area;
    if (scroll) {
        QScrollBar *bar = scroll->verticalScrollBar();
        // The area goes to the middle, then the bottom, then back to 0, so the failed-refresh shot
        // shows the top of the page.
        bar->setValue(bar->maximum() / 2);
        ok = shoot(root, QDir(out).filePath(QStringLiteral("character-scrolled.png"))) && ok;
        bar->setValue(bar->maximum());
        ok = shoot(root, QDir(out).filePath(QStringLiteral("character-bottom.png"))) && ok;
        bar->setValue(0);
    }
    // The text holds twelve sentences with b tags and four copies of a 42-letter word, giving 168
    // characters without a space.
    const QString failure = QStringLiteral("Couldn’t refresh characters: ")
        + QStringLiteral("The service said <b>no</b> ").repeated(12)
        + QStringLiteral("Averyveryverylongunbrokenwordfromtheserver").repeated(4);
    library.setStatus(failure);
    ok = shoot(root, QDir(out).filePath(QStringLiteral("character-failed-refresh.png"))) && ok;

    CharacterLibraryPicker picker(library);
    // The height comes from sizeHint while the failure text is set. The later shot after the
    // status reset keeps that size.
    picker.resize(640, picker.sizeHint().height());
    picker.show();
    ok = shoot(picker, QDir(out).filePath(QStringLiteral("character-picker-failed.png"))) && ok;
    library.setStatus(CharacterLibrary::kInitialStatus);
    ok = shoot(picker, QDir(out).filePath(QStringLiteral("character-picker.png"))) && ok;
    return ok ? 0 : 1;
}
