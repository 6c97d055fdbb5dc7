// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "fake_google.h"
#include "google/core/google_calendar_client.h"
#include "google/core/google_sync_rules.h"
#include "platform/clock.h"
#include "platform/user_defaults.h"
#include "platform/zone_source.h"
#include "support/fake_clock.h"
#include "support/fake_secret_store.h"

// A client wired to the fake Google, an in-memory keyring, a fake clock at a fixed
// moment in Berlin and its own defaults file.
class GoogleClientTest : public testing::Test
{
public:
    // Starts the fake server before reading `config`, because the fake's endpoints carry the port
    // the server got when it started. A failed start ends the test here, since ASSERT returns from
    // SetUp. Each test then begins with one calendar, "work", no events, and the clock held at
    // kNow.
    void SetUp() override
    {
        ASSERT_TRUE(google.start());
        defaults = std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("defaults.ini")));
        config = google.config();
        clock.set(kNow);
        google.calendars = { calendar(QStringLiteral("work")) };
    }

    // Every departure the fake recorded during the test fails it here, so tests check the shape of
    // each request without asserting it themselves.
    void TearDown() override
    {
        EXPECT_TRUE(google.problems.isEmpty()) << google.problems.join(u'\n').toStdString();
        // Let the connections deleted later go now, so their TLS state is freed.
        google.server.closeConnections();
        // qWait lets pending socket events run before the explicit DeferredDelete dispatch, which
        // deletes the objects queued with deleteLater.
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static inline const Instant kNow = Instant::fromUnixSeconds(1781517600); // 2026-06-15 10:00 UTC

    // Each call builds a fresh client over the same clock, defaults file, keyring and browser, so
    // a second client sees what an earlier one stored. The config is passed as a lambda returning
    // the fixture's current `config`, so the client gets whatever value the member holds when it
    // asks.
    std::unique_ptr<GoogleCalendarClient> makeClient()
    {
        GoogleCalendarServices services(clock, *defaults, zone);
        services.secrets = &secrets;
        services.browser = &browser;
        services.config = [this] { return config; };
        services.http.tls = google.tls();
        services.loopback = loopbackLimits;
        return std::make_unique<GoogleCalendarClient>(services);
    }

    // Always uses the fake's client id, not the fixture's `config`, so storedToken keeps looking
    // at the original item even after a test changes config->clientID or resets it.
    SecretStore::Key key() const
    {
        return { QStringLiteral("Kelvo.GoogleCalendar.") + google.config().clientID,
            QStringLiteral("tokens") };
    }

    // Stores the fake's current access and refresh tokens, read at call time, with an expiry
    // secondsLeft after kNow. For example, storeToken(10) leaves ten seconds, which the refresh
    // tests expect to trigger a refresh.
    void storeToken(double secondsLeft = 3600)
    {
        secrets.secrets.insert(key(),
            GoogleToken { google.accessToken, google.refreshToken, kNow + secondsLeft }.toJson());
    }

    // Returns nullopt when the item is absent; otherwise returns whatever GoogleToken::fromJson
    // makes of the stored text.
    std::optional<GoogleToken> storedToken() const
    {
        if (!secrets.secrets.contains(key()))
            return std::nullopt;
        return GoogleToken::fromJson(secrets.secrets.value(key()));
    }

    // Waits until the stored sign-in has been looked up and no work runs.
    static bool settle(GoogleCalendarClient &client, int timeoutMs = 30000)
    {
        // The processEvents call lets queued work start before polling begins. qWaitFor returns
        // false on timeout, which the tests turn into an ASSERT failure.
        QCoreApplication::processEvents();
        return QTest::qWaitFor([&] { return client.loaded() && !client.busy(); }, timeoutMs);
    }

    static QJsonObject calendar(const QString &id, const QString &summary = QStringLiteral("Work"))
    {
        return { { QStringLiteral("id"), id }, { QStringLiteral("summary"), summary },
            { QStringLiteral("timeZone"), QStringLiteral("Europe/Berlin") } };
    }

    // startFromNow is in seconds and minutes is in minutes. For example, timed("standup", 600)
    // starts ten minutes after kNow and ends forty minutes after it. The summary equals the id, so
    // ids() can read titles back as ids.
    static QJsonObject timed(const QString &id, double startFromNow, double minutes = 30)
    {
        const auto time = [](Instant at) {
            return QJsonObject { { QStringLiteral("dateTime"),
                GoogleSyncRules::internetDateTime(at) } };
        };
        return { { QStringLiteral("id"), id }, { QStringLiteral("summary"), id },
            { QStringLiteral("start"), time(kNow + startFromNow) },
            { QStringLiteral("end"), time(kNow + startFromNow + minutes * 60) } };
    }

    // Collects titles, not ids; this gives event ids only because timed() uses the id as the
    // summary.
    static QStringList ids(const QList<CalendarMeeting> &meetings)
    {
        QStringList found;
        for (const CalendarMeeting &meeting : meetings)
            found << meeting.title;
        return found;
    }

    QTemporaryDir folder;
    FakeGoogle google;
    // Takes &google, so `google` must stay declared before `browser`.
    FakeBrowser browser { &google };
    FakeSecretStore secrets;
    FakeClock clock;
    FixedZone zone { *Calendar::forTimeZone(QStringLiteral("Europe/Berlin")) };
    // Created in SetUp because its path depends on `folder`, which exists only once the fixture is
    // built.
    std::unique_ptr<UserDefaults> defaults;
    // Empty stands for a run without any Google configuration.
    std::optional<GoogleOAuthConfig> config;
    GoogleLoopbackLimits loopbackLimits;
};
