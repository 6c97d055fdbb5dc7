// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "app/pages/page.h"
#include "app/store/store.h"
#include "app/store_fixture.h"
#include "calendar/core/calendar_heads_up_adapter.h"
#include "mainwindow/main_view.h"
#include "mainwindow/page_table.h"
#include "mainwindow/sidebar.h"
#include "platform/frame_ticker.h"
#include "platform/reduce_motion.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "support/fake_audio_player.h"
#include "support/fake_browser_opener.h"
#include "support/fake_clock.h"
#include "support/fake_event_store.h"
#include "support/fake_idle_time.h"
#include "support/fake_reduce_motion.h"
#include "support/find_named.h"
#include "support/page_tabs.h"
#include "support/test_calendars.h"
#include "today/core/today_rules.h"
#include "today/today_page.h"
#include "ui/widgets/card.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/page_context.h"
#include "window_controls.h"

// The window open on a page while nothing changes: the store still publishes every
// second, and each of those ticks must leave the screen alone — no layout pass and no
// repaint, except the animated companions' own frames.
namespace
{

QString describe(const QObject *object)
{
    QStringList chain;
    for (const QObject *o = object; o && chain.size() < 6; o = o->parent()) {
        QString part = QString::fromLatin1(o->metaObject()->className());
        if (const auto *widget = qobject_cast<const QWidget *>(o);
            widget && !widget->accessibleName().isEmpty())
            part += QStringLiteral(" “") + widget->accessibleName().left(40) + QStringLiteral("”");
        chain << part;
    }
    return chain.join(QStringLiteral(" in "));
}

// Records every layout request and every repaint outside the animated companions.
class ScreenWork : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            work << QStringLiteral("layout of ") + describe(watched);
        if (event->type() == QEvent::Paint && !insideCompanion(watched, event))
            work << QStringLiteral("repaint of ") + describe(watched);
        return false;
    }
    QStringList work;

private:
    // A frame step repaints its own rectangle: the companion itself, or its parent
    // under it when the companion lets the background show through.
    static bool insideCompanion(QObject *watched, QEvent *event)
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (watched->inherits("MidBodyCompanion"))
            return true;
        const QRegion painted = static_cast<QPaintEvent *>(event)->region();
        for (const QWidget *companion : widget->findChildren<QWidget *>()) {
            if (!companion->inherits("MidBodyCompanion") || !companion->isVisible())
                continue;
            const QRect box(companion->mapTo(widget, QPoint(0, 0)), companion->size());
            if (painted.subtracted(box).isEmpty())
                return true;
        }
        return false;
    }
};

Instant atSecond(Instant minute, int second)
{
    return minute + second;
}

} // namespace

class QuietTickTest : public testing::TestWithParam<Page>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Ten seconds into a minute, so a few ticks never cross into the next one.
        m_minute = *m_calendar.date(2025, 6, 10, 10, 0);
        m_clock->set(atSecond(m_minute, 10));

        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.ini")));
        m_defaults->write(Settings::calendarConnected, true);
        m_events.calendarList = { { QStringLiteral("work"), QStringLiteral("Work"),
            QStringLiteral("Local"), true, 0xff3366cc } };
        m_events.occurrenceList
            = { { QStringLiteral("work"), QStringLiteral("standup"), QStringLiteral("Stand-up"),
                m_minute + 3600, m_minute + 5400, false, QString(), false, false } };
        m_holder = std::make_unique<CalendarEngineHolder>([this] {
            CalendarCompanion::Services services(m_events, m_clock, *m_defaults, m_calendar);
            return std::make_unique<CalendarCompanion>(std::move(services));
        });
        m_headsUp = std::make_unique<CalendarHeadsUpAdapter>(*m_holder);

        SavedState state = SavedState::fresh(m_clock->now(), m_calendar);
        state.onboardingComplete = true;
        DailyPriority task;
        task.title = QStringLiteral("Write the quarterly letter");
        task.detail = QStringLiteral("Two pages at most");
        task.day = *m_calendar.startOfDay(m_clock->now());
        state.dailyPriorities = QList<DailyPriority> { task };
        const QString file = m_dir.filePath(QStringLiteral("Quorvel/state.json"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*state.encode());
        out.close();

        Store::Services services(m_clock, fixedZone(m_calendar));
        services.idle = m_idle;
        services.audio = std::make_shared<FakeAudioPlayer>();
        services.meetings = m_headsUp.get();
        services.focus = &m_focus;
        services.startTimer = false;
        m_store = std::make_unique<Store>(std::move(services), file);
        m_window = m_store.get();
        m_services.calendar = m_holder.get();
    }

    void tick()
    {
        m_clock->set(m_clock->now() + 1);
        m_store->tick();
        // What a tick leaves for the event loop: layout requests and repaints, all of
        // them posted events. Timers stay out, so a companion's own frames do not count.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }

    QTemporaryDir m_dir;
    Calendar m_calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    Instant m_minute;
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeIdleTime> m_idle = std::make_shared<FakeIdleTime>();
    FakeFocusBridge m_focus;
    std::unique_ptr<UserDefaults> m_defaults;
    FakeEventStore m_events;
    std::unique_ptr<CalendarEngineHolder> m_holder;
    std::unique_ptr<CalendarHeadsUpAdapter> m_headsUp;
    std::unique_ptr<Store> m_store;
    Store *m_window = nullptr;
    FakeReduceMotion m_motion;
    FakeBrowserOpener m_browser;
    TimerFrameTickers m_frames;
    PageServices m_services { *m_clock, m_motion, m_browser, m_frames };
};

TEST_P(QuietTickTest, ATickWithNothingChangedLeavesThePageAlone)
{
    MainView view(m_window->pageStore(), m_services);
    view.resize(1280, 860);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // A sidebar page by its row; a page the sidebar does not list (Focus) the way the
    // pages open it, through the store.
    if (Pages::navigation().contains(GetParam())) {
        SidebarRow *row = pageTab(&view, GetParam());
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton);
    } else {
        m_store->setPage(GetParam());
    }
    ASSERT_EQ(m_store->page(), GetParam());
    // Settled: built, laid out, painted and past the first ticks.
    for (int i = 0; i < 3; ++i) {
        tick();
        QApplication::processEvents();
    }
    const QWidget *page = view.currentPage();

    ScreenWork watcher;
    qApp->installEventFilter(&watcher);
    for (int i = 0; i < 5; ++i)
        tick();
    const QStringList work = watcher.work;
    // The watcher does see a repaint when there is one.
    view.update();
    QCoreApplication::sendPostedEvents();
    qApp->removeEventFilter(&watcher);
    ASSERT_GT(watcher.work.size(), work.size());

    EXPECT_EQ(view.currentPage(), page) << "the page was built again";
    EXPECT_TRUE(work.isEmpty()) << qPrintable(work.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Pages, QuietTickTest, testing::ValuesIn(Pages::allCases()),
    [](const testing::TestParamInfo<Page> &page) {
        return Pages::title(page.param).toStdString();
    });

// Today works out its day's values only when something they hang on moved: each of these
// must still reach the screen on the very tick it happens.
class TodayAfterQuietTicks : public QuietTickTest
{
protected:
    TodayPage *open(MainView &view)
    {
        view.resize(1280, 860);
        view.show();
        for (int i = 0; i < 3; ++i) {
            tick();
            QApplication::processEvents();
        }
        return qobject_cast<TodayPage *>(view.currentPage());
    }
    static QString progressLine(TodayPage *today, const QString &goal)
    {
        for (QLabel *label :
            todayCard(today, QStringLiteral("Today’s progress"))->findChildren<QLabel *>())
            if (label->accessibleName().startsWith(goal + QLatin1Char(' ')))
                return label->text();
        return {};
    }
};

TEST_F(TodayAfterQuietTicks, ADocumentChangeTimeAwayAndMidnightStillShow)
{
    MainView view(m_window->pageStore(), m_services);
    TodayPage *today = open(view);
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(progressLine(today, QStringLiteral("Tasks")), QStringLiteral("0/1"));

    // The priority's own Done button: the document changes, the card follows at once.
    ShapeButton *done = findNamed<ShapeButton>(
        today, QStringLiteral("Done, mark Write the quarterly letter complete"));
    ASSERT_NE(done, nullptr);
    QTest::mouseClick(done, Qt::LeftButton);
    EXPECT_EQ(progressLine(today, QStringLiteral("Tasks")), QStringLiteral("1/1"));

    // Away from the keyboard: past five minutes the time counts as movement, and grows
    // with every minute while nothing else changes.
    auto away = [&](int seconds) {
        for (int i = 0; i < seconds; ++i) {
            m_idle->set(m_idle->idleSeconds() + 1);
            tick();
        }
    };
    away(360);
    EXPECT_EQ(progressLine(today, QStringLiteral("Move")), QStringLiteral("6m"));
    away(60);
    EXPECT_EQ(progressLine(today, QStringLiteral("Move")), QStringLiteral("7m"));

    // Midnight: the date line and the day's priorities turn over with the day.
    m_idle->set(0);
    tick();
    const auto shows = [&](const QString &line) {
        return findNamed<QLabel>(today, line, Among::shown) != nullptr;
    };
    const QString tenth
        = TodayRules::dateLine(*m_calendar.date(2025, 6, 10, 12, 0), m_calendar, QLocale().name());
    const QString eleventh
        = TodayRules::dateLine(*m_calendar.date(2025, 6, 11, 12, 0), m_calendar, QLocale().name());
    ASSERT_NE(tenth, eleventh);
    EXPECT_TRUE(shows(tenth));
    m_clock->set(*m_calendar.date(2025, 6, 10, 23, 59, 58));
    tick();
    EXPECT_TRUE(shows(tenth));
    tick();
    EXPECT_TRUE(shows(eleventh));
    EXPECT_FALSE(shows(tenth));
    EXPECT_EQ(progressLine(today, QStringLiteral("Tasks")), QStringLiteral("0/0"));
}
