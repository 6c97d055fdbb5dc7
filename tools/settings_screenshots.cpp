// Writes screenshots of the Settings page at 1280 × 860, top to bottom as a user
// scrolls it, from a store over a temporary document and a clock that stands still:
// settings-N.png for a fresh document, settings-long-N.png with a 300-character name
// and the Malayalam voice, settings-small.png on a 640 × 480 screen.
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QVBoxLayout>

#include <memory>

#include "app/app_updates.h"
#include "app/mac_focus.h"
#include "app/store.h"
#include "mainwindow/sidebar.h"
#include "platform/clock.h"
#include "platform/linux/system_zone.h"
#include "platform/login_item.h"
#include "platform/user_defaults.h"
#include "settings/settings_page.h"
#include "support/fake_clock.h"
#include "support/fake_login_item.h"
#include "ui/theme.h"
#include "ui/view_state.h"

namespace
{

void settle()
{
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
}

bool save(const QPixmap &pixmap, const QString &path)
{
    const bool ok = pixmap.save(path);
    qInfo("%s %s", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// The window as the shell lays it out: sidebar, then the page in a scroll area.
struct Frame {
    QWidget window;
    QScrollArea *scroll = nullptr;

    Frame(StoreView &store, QWidget *page, QSize size)
    {
        window.resize(size);
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Theme::canvas());
        window.setPalette(palette);
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new Sidebar(store));
        scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        auto *content = new QWidget;
        content->setAutoFillBackground(false);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(32, 38, 32, 30);
        column->addWidget(page);
        scroll->setWidget(content);
        row->addWidget(scroll, 1);
        window.show();
        settle();
    }

    // One picture per screenful, overlapping a little so nothing falls between two.
    int shoot(const QString &base)
    {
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
    QApplication app(argc, argv);
    Theme::install(app);
    const QString out
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    QDir().mkpath(out);

    const QDateTime afternoon(QDate(2026, 12, 14), QTime(14, 10), QTimeZone::systemTimeZone());
    auto clock = std::make_shared<FakeClock>(Instant::fromDateTime(afternoon));
    Store::Services services(clock, std::make_shared<SystemZone>());
    services.startTimer = false;
    const QString file = QDir(out).filePath(QStringLiteral("settings-state.json"));
    QFile::remove(file);
    Store store(services, file);
    store.finishOnboarding();
    store.setPage(Page::settings);

    ViewState ui;
    FakeLoginItem login;
    AppUpdates updates(std::make_unique<NullUpdater>(), [] { return false; });
    SettingsPage::Services pageServices;
    pageServices.login = &login;
    pageServices.updates = &updates;
    // Defaults of its own, so the user's settings neither show nor change.
    const QString defaultsFile = QDir(out).filePath(QStringLiteral("settings-defaults.ini"));
    QFile::remove(defaultsFile);
    UserDefaults defaults(defaultsFile);
    MacFocus focus(MacFocus::systemConfig(defaults, clock), defaults);
    pageServices.focus = &focus;
    int failures = 0;
    {
        auto *page = new SettingsPage(store, store, ui, pageServices);
        QObject::connect(&store, &StoreView::changed, page, &SettingsPage::refresh);
        Frame frame(store, page, QSize(1280, 860));
        failures += frame.shoot(QDir(out).filePath(QStringLiteral("settings")));
    }
    {
        store.setName(QString(300, QLatin1Char('W')));
        store.setAudioMode(QStringLiteral("malayalam"));
        ui.loginEnabled = true;
        pageServices.downloads = DownloadPage::fromJson(R"({"domain": "kelvo.example"})");
        auto *page = new SettingsPage(store, store, ui, pageServices);
        Frame frame(store, page, QSize(1280, 860));
        failures += frame.shoot(QDir(out).filePath(QStringLiteral("settings-long")));
    }
    {
        auto *page = new SettingsPage(store, store, ui, pageServices);
        Frame frame(store, page, QSize(640, 480));
        failures
            += !save(frame.window.grab(), QDir(out).filePath(QStringLiteral("settings-small.png")));
    }
    return failures ? 1 : 0;
}
