// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/store/store.h"
#include "calendar/core/calendar_heads_up_adapter.h"
#include "client_fixture.h"
#include "platform/audio_player.h"
#include "platform/idle_time.h"
#include "support/fake_audio_player.h"
#include "support/fake_event_store.h"
#include "support/fake_idle_time.h"
#include "support/test_calendars.h"

// The store's one-second tick over the real calendar engine, whose only source is the
// Google client talking to the fake Google: the calendar store is never connected.
class GoogleHeadsUpTest : public GoogleClientTest
{
public:
    Store &start()
    {
        m_disk.granted = false;
        // The engine shares the fixture's clock; the fixture outlives it.
        const std::shared_ptr<Clock> shared(&clock, [](Clock *) {});
        m_holder = std::make_unique<CalendarEngineHolder>([this, shared] {
            CalendarCompanion::Services services(
                m_disk, shared, *defaults, *Calendar::forTimeZone(QStringLiteral("Europe/Berlin")));
            services.google = [this]() -> std::unique_ptr<GoogleCalendarCompanion> {
                auto client = makeClient();
                m_client = client.get();
                return client;
            };
            return std::make_unique<CalendarCompanion>(std::move(services));
        });
        m_adapter = std::make_unique<CalendarHeadsUpAdapter>(*m_holder);
        Store::Services services(
            shared, fixedZone(*Calendar::forTimeZone(QStringLiteral("Europe/Berlin"))));
        services.idle = std::make_shared<FakeIdleTime>();
        services.audio = std::make_shared<FakeAudioPlayer>();
        services.meetings = m_adapter.get();
        services.startTimer = false;
        m_store = std::make_unique<Store>(
            std::move(services), folder.filePath(QStringLiteral("Quorvel/state.json")));
        QObject::connect(m_store.get(), &ShellStore::delivered,
            [this](const Visit &visit) { m_shown.append(visit); });
        SavedState state = m_store->data();
        state.onboardingComplete = true;
        state.reminders.clear();
        state.preferences.quietEnabled = false;
        m_store->setData(state);
        return *m_store;
    }

    // Ends the store and the engine (and with it the client) before the fake Google.
    void TearDown() override
    {
        m_store.reset();
        m_adapter.reset();
        m_holder.reset();
        GoogleClientTest::TearDown();
    }

    FakeEventStore m_disk;
    std::unique_ptr<CalendarEngineHolder> m_holder;
    std::unique_ptr<CalendarHeadsUpAdapter> m_adapter;
    std::unique_ptr<Store> m_store;
    GoogleCalendarClient *m_client = nullptr;
    QList<Moment> m_shown;
};

TEST_F(GoogleHeadsUpTest, AGoogleMeetingIsAnnouncedFiveMinutesAheadWithOnlyGoogleConnected)
{
    storeToken();
    google.events.insert(QStringLiteral("work"),
        { timed(QStringLiteral("Planning"), 330), timed(QStringLiteral("Later"), 3600) });
    Store &store = start();

    // The first tick builds the engine and the client, which signs in from the keyring and
    // syncs in the background.
    store.tick();
    ASSERT_TRUE(m_client);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_client->events().size() == 2; }, 30000));
    EXPECT_FALSE(m_holder->engine().connected());
    EXPECT_TRUE(m_holder->engine().events().isEmpty());

    store.tick(); // five and a half minutes ahead: not yet
    EXPECT_TRUE(m_shown.isEmpty());

    clock.advance(30);
    store.tick();
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_EQ(m_shown[0].title, QStringLiteral("Planning"));
    EXPECT_EQ(m_shown[0].reactionID, QStringLiteral("work-meeting"));

    store.dismiss();
    clock.advance(30);
    store.tick(); // announced once
    EXPECT_EQ(m_shown.size(), 1);
    EXPECT_EQ(google.count("/token"), 0); // the stored access token was still fresh
}
