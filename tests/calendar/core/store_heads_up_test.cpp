#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/store/store.h"
#include "calendar/core/calendar_heads_up_adapter.h"
#include "engine_fixture.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/idle_time.h"
#include "platform/user_defaults.h"
#include "printers.h"
#include "support/fake_audio_player.h"
#include "support/fake_clock.h"
#include "support/fake_idle_time.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

// The store's one-second tick over the real engine and a real calendar store.
class StoreHeadsUp : public testing::TestWithParam<StoreKind>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(u"defaults.ini"_s));
        m_document = m_dir.filePath(u"Quorvel/state.json"_s);
        m_defaults->setValue(u"calendar.connected"_s, true);
        m_clock->set(*m_local.date(2026, 3, 10, 14, 0)); // outside quiet hours
        m_folder = makeStoreFixture(GetParam(), m_local);
    }

    // A new engine and store, as after a restart.
    Store &start()
    {
        m_store.reset();
        m_holder = std::make_unique<CalendarEngineHolder>([this] {
            CalendarCompanion::Services services(m_folder->store(), m_clock, *m_defaults, m_local);
            return std::make_unique<CalendarCompanion>(std::move(services));
        });
        m_adapter = std::make_unique<CalendarHeadsUpAdapter>(*m_holder);
        Store::Services services(m_clock, fixedZone(m_local));
        services.idle = std::make_shared<FakeIdleTime>();
        services.audio = m_audio;
        services.meetings = m_adapter.get();
        services.startTimer = false;
        m_store = std::make_unique<Store>(std::move(services), m_document);
        QObject::connect(m_store.get(), &ShellStore::delivered,
            [this](const Visit &visit) { m_shown.append(visit); });
        return *m_store;
    }

    Calendar m_local = *Calendar::forTimeZone(u"Europe/Berlin"_s);
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    QString m_document;
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeAudioPlayer> m_audio = std::make_shared<FakeAudioPlayer>();
    std::unique_ptr<StoreFixture> m_folder;
    std::unique_ptr<CalendarEngineHolder> m_holder;
    std::unique_ptr<CalendarHeadsUpAdapter> m_adapter;
    std::unique_ptr<Store> m_store;
    QList<Moment> m_shown;
};

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreHeadsUp, testing::Values(StoreKind::vdir, StoreKind::desktop), storeKindName);

TEST_P(StoreHeadsUp, AMeetingFiveMinutesAheadComesOutOnceAcrossARestart)
{
    const QString cal = m_folder->addCalendar(u"work"_s, u"Work"_s);
    EventSpec event;
    event.uid = u"review"_s;
    event.title = u"Design review"_s;
    event.start = m_clock->now() + 300;
    event.end = event.start + 1800;
    m_folder->addEvent(cal, event);

    Store &store = start();
    SavedState state = store.data();
    state.onboardingComplete = true;
    state.reminders.clear();
    state.preferences.quietEnabled = false;
    state.preferences.sound = true;
    store.setData(state);
    store.save();

    store.tick();
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_EQ(m_shown[0].title, u"Design review"_s);
    EXPECT_EQ(m_shown[0].reactionID, u"work-meeting"_s);
    EXPECT_EQ(m_shown[0].soundID, u"Glass"_s);
    ASSERT_FALSE(store.data().moments.isEmpty());
    EXPECT_EQ(store.data().moments.first().title, u"Design review"_s);
    EXPECT_FALSE(m_audio->played().isEmpty());

    store.dismiss();
    m_clock->advance(30);
    start().tick();
    m_clock->advance(30);
    m_store->tick();
    EXPECT_EQ(m_shown.size(), 1);
}
