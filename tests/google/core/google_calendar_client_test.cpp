// SPDX-License-Identifier: GPL-3.0-or-later
#include "client_fixture.h"
#include "platform/platform_texts.h"
#include "platform/settings.h"

TEST_F(GoogleClientTest, SignInExchangesTheCodeWithPkceStoresTheTokenAndSyncs)
{
    // Lists three calendars, the third marked deleted, and gives work and home one event each.
    google.calendars = { calendar(QStringLiteral("work")),
        calendar(QStringLiteral("home"), QStringLiteral("Home")),
        QJsonObject { { QStringLiteral("id"), QStringLiteral("old") },
            { QStringLiteral("deleted"), true } } };
    google.events.insert(QStringLiteral("work"), { timed(QStringLiteral("standup"), 600) });
    google.events.insert(QStringLiteral("home"), { timed(QStringLiteral("dentist"), 300) });
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    EXPECT_FALSE(client->connected());

    bool finished = false;
    // The callback is the only signal that sign-in has ended. The wait covers the browser
    // redirect, the code exchange and the first sync.
    client->connectAccount([&] { finished = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 15000));

    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_TRUE(client->connected());
    EXPECT_FALSE(client->busy());
    EXPECT_EQ(client->error(), std::nullopt);
    EXPECT_EQ(google.issuedTokens, 1);
    // The expiry is exactly kNow plus expiresIn because the fake clock never moves during the
    // test.
    EXPECT_EQ(storedToken(),
        (GoogleToken { google.accessToken, google.refreshToken, kNow + google.expiresIn }));
    // dentist at +300 s comes before standup at +600 s, although work is listed first, so events
    // come out ordered by start.
    EXPECT_EQ(ids(client->events()),
        (QStringList { QStringLiteral("dentist"), QStringLiteral("standup") }));
    // The id is "google:", then the calendar id, then the event id, then the start in Unix seconds
    // with a trailing ".0", all joined by '|'.
    EXPECT_EQ(client->events().first().id,
        QStringLiteral("google:home|dentist|") + QString::number(qint64(kNow.unixSeconds() + 300))
            + QStringLiteral(".0"));
    // The first sync chooses every listed calendar but the deleted one, and remembers it.
    EXPECT_EQ(
        client->selected(), (QSet<QString> { QStringLiteral("work"), QStringLiteral("home") }));
    // Sorted before comparing, because the stored order is not fixed.
    QStringList stored = defaults->readRaw(Settings::googleSelected).toStringList();
    stored.sort();
    EXPECT_EQ(stored, (QStringList { QStringLiteral("home"), QStringLiteral("work") }));
}

TEST_F(GoogleClientTest, SignInFailuresLeaveNoTokenAndSayWhy)
{
    struct Case {
        const char *name;
        std::function<void(GoogleClientTest &)> arrange;
        std::optional<QString> error;
    };
    // The fixture object is shared by every case, so the loop below first undoes each knob an
    // earlier case may have turned.
    const std::vector<Case> cases = {
        { "refused in the browser", [](GoogleClientTest &t) { t.browser.deny = true; },
            GoogleFailure::denied().reason },
        { "no browser", [](GoogleClientTest &t) { t.browser.works = false; },
            QStringLiteral("Couldn’t open your default browser.") },
        { "code grant without refresh token",
            [](GoogleClientTest &t) { t.google.sendRefreshToken = false; },
            GoogleFailure::reconnect().reason },
        { "only one scope granted",
            [](GoogleClientTest &t) {
                // Grants only the events scope, so the client asks for both calendar list and
                // event access.
                t.google.scope
                    = QStringLiteral("https://www.googleapis.com/auth/calendar.events.readonly");
            },
            QStringLiteral("Please allow calendar list and event access when connecting Google.") },
        { "keyring locked",
            [](GoogleClientTest &t) {
                // The keyring fails while saving the token after a successful exchange, so sign-in
                // fails and nothing is stored.
                t.secrets.fault = SecretStore::locked(QStringLiteral("No unlock"));
            },
            QStringLiteral("Couldn’t save Google sign-in in your keyring. Your keyring is locked: "
                           "unlock it, then try again. The keyring said: “No unlock”.") },
        { "keyring away",
            [](GoogleClientTest &t) { t.secrets.fault = SecretStore::unreachable({}); },
            QStringLiteral("Couldn’t save Google sign-in in your keyring. Kelvo couldn’t reach "
                           "your keyring: check that a Secret Service (such as GNOME Keyring or "
                           "KWallet) is running.") },
        { "no configuration", [](GoogleClientTest &t) { t.config.reset(); },
            QStringLiteral("Google Calendar sign-in is being set up for Kelvo. Calendars on this "
                           "computer are available now.") },
    };
    for (const Case &c : cases) {
        // Reassigning the browser clears `opened` and restores works, follow and deny.
        browser = FakeBrowser(&google);
        google.sendRefreshToken = true;
        google.scope.reset();
        secrets.fault.reset();
        config = google.config();
        c.arrange(*this);
        auto client = makeClient();
        ASSERT_TRUE(settle(*client));
        bool finished = false;
        client->connectAccount([&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 15000)) << c.name;
        EXPECT_FALSE(client->connected()) << c.name;
        EXPECT_FALSE(client->busy()) << c.name;
        EXPECT_EQ(client->error(), c.error) << c.name;
        EXPECT_FALSE(storedToken()) << c.name;
        // No error sentence may ever contain the access token.
        EXPECT_FALSE(client->error().value_or(QString()).contains(google.accessToken)) << c.name;
    }
}

TEST_F(GoogleClientTest, CancelledSignInEndsSilently)
{
    // The browser opens but never redirects, so the client stays busy until cancelSignIn.
    // Cancelling ends with the callback called and no error.
    browser.follow = false;
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    bool finished = false;
    client->connectAccount([&] { finished = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser.opened.isEmpty(); }, 5000));
    EXPECT_TRUE(client->busy());
    client->cancelSignIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 5000));
    EXPECT_FALSE(client->busy());
    EXPECT_EQ(client->error(), std::nullopt);
    EXPECT_FALSE(client->connected());
}

TEST_F(GoogleClientTest, StoredSignInSyncsOnceAtCreationEvenWithATickInTheSameMoment)
{
    storeToken();
    google.events.insert(QStringLiteral("work"), { timed(QStringLiteral("review"), 1800) });
    auto client = makeClient();
    // The tick lands in the same moment the client was created. Only one calendar-list request may
    // result from it and the later tick.
    client->tick(kNow);
    ASSERT_TRUE(settle(*client));
    client->tick(kNow);
    ASSERT_TRUE(settle(*client));
    EXPECT_TRUE(client->connected());
    EXPECT_EQ(google.count("/calendar/v3/users/me/calendarList"), 1);
    EXPECT_EQ(ids(client->events()), QStringList { QStringLiteral("review") });
    // refreshed() is kNow because the fake clock stands still.
    EXPECT_EQ(client->refreshed(), kNow);
}

TEST_F(GoogleClientTest, WithoutStoredSignInNothingIsFetched)
{
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    // Without a stored token, even a tick well after creation sends no request.
    client->tick(kNow + 1000);
    ASSERT_TRUE(settle(*client));
    EXPECT_FALSE(client->connected());
    EXPECT_EQ(google.server.requestCount(), 0);

    // A new client id addresses a new item: the old sign-in is no longer read.
    config = google.config();
    config->clientID = QStringLiteral("other.apps.googleusercontent.com");
    auto other = makeClient();
    ASSERT_TRUE(settle(*other));
    EXPECT_FALSE(other->connected());
}

TEST_F(GoogleClientTest, TickSyncsAgainOnlyAfter120Seconds)
{
    storeToken();
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    ASSERT_EQ(google.count("/calendar/v3/users/me/calendarList"), 1);
    // At 119.9 s no new listing is made, and at exactly 120 s one is, so the interval is
    // inclusive.
    client->tick(kNow + 119.9);
    ASSERT_TRUE(settle(*client));
    EXPECT_EQ(google.count("/calendar/v3/users/me/calendarList"), 1);
    client->tick(kNow + 120);
    ASSERT_TRUE(settle(*client));
    EXPECT_EQ(google.count("/calendar/v3/users/me/calendarList"), 2);
}

TEST_F(GoogleClientTest, RefreshesOnlyWhenLessThanAMinuteIsLeft)
{
    // A token with 59 s left and an already expired one (−10 s) are refreshed; one with 61 s left
    // is not.
    for (const double left : { 59.0, 61.0, -10.0 }) {
        // Clearing requests and secrets makes the counts and the first request reflect only this
        // round.
        google.server.clearRequests();
        secrets.secrets.clear();
        storeToken(left);
        const bool refreshes = left < 60;
        // When a refresh is expected, the API accepts only the new token, so a sync with the old
        // one would fail.
        google.accessToken
            = refreshes ? QStringLiteral("access-token-new") : QStringLiteral("access-token-1");
        if (!refreshes)
            storeToken(left); // the stored token is the one the API accepts
        auto client = makeClient();
        ASSERT_TRUE(settle(*client));
        EXPECT_EQ(google.count("/token"), refreshes ? 1 : 0) << left;
        EXPECT_EQ(client->error(), std::nullopt) << left;
        // The token request comes before the calendar list.
        ASSERT_FALSE(google.server.requests().isEmpty());
        EXPECT_EQ(google.server.requests().first().path == "/token", refreshes) << left;
        if (refreshes) {
            EXPECT_EQ(storedToken(),
                (GoogleToken { QStringLiteral("access-token-new"), google.refreshToken,
                    kNow + google.expiresIn }))
                << left;
        }
        // Restores the fake's token for the next round, since storeToken reads it.
        google.accessToken = QStringLiteral("access-token-1");
    }
}

TEST_F(GoogleClientTest, RefreshWithoutANewRefreshTokenKeepsTheOldOne)
{
    // Ten seconds left forces a refresh, and the refresh reply carries no refresh_token.
    storeToken(10);
    google.sendRefreshToken = false;
    google.accessToken = QStringLiteral("access-token-2");
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    EXPECT_EQ(client->error(), std::nullopt);
    // The new access token is stored alongside the old refresh token.
    EXPECT_EQ(storedToken()->refresh, google.refreshToken);
    EXPECT_EQ(storedToken()->access, QStringLiteral("access-token-2"));
}

TEST_F(GoogleClientTest, RejectedSignInAsksToReconnectButNeverSignsOut)
{
    storeToken();
    google.events.insert(QStringLiteral("work"), { timed(QStringLiteral("review"), 1800) });
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    ASSERT_EQ(client->events().size(), 1);

    // A rejected refresh, then an API answering 401: both empty the meetings.
    for (int round = 0; round < 2; ++round) {
        secrets.secrets.clear();
        storeToken(round == 0 ? 10 : 3600);
        google.invalidGrant = round == 0;
        auto again = makeClient();
        // Changing the fake's token after the client is created makes the API reject the stored
        // one.
        if (round == 1)
            google.accessToken = QStringLiteral("revoked");
        ASSERT_TRUE(settle(*again));
        EXPECT_EQ(again->error(), GoogleFailure::reconnect().reason) << round;
        EXPECT_TRUE(again->events().isEmpty()) << round;
        // In both rounds the client stays connected and the token stays stored: a rejection asks
        // to reconnect but does not sign out.
        EXPECT_TRUE(again->connected()) << round;
        EXPECT_TRUE(storedToken()) << round;
        google.accessToken = QStringLiteral("access-token-1");
        google.invalidGrant = false;
    }
}

TEST_F(GoogleClientTest, ReconnectFailureKeepsCalendarsAndEmptiesMeetings)
{
    storeToken();
    google.events.insert(QStringLiteral("work"), { timed(QStringLiteral("review"), 1800) });
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    ASSERT_EQ(client->calendars().size(), 1);
    // Every request now gets a 401 with a body that is not JSON; the status alone must lead to the
    // reconnect sentence.
    google.intercept = [](const TestTls::Request &) {
        return std::optional(TestTls::Reply::withStatus(401, "not json at all"));
    };
    client->sync();
    ASSERT_TRUE(settle(*client));
    EXPECT_EQ(client->error(), GoogleFailure::reconnect().reason);
    EXPECT_TRUE(client->events().isEmpty());
    // The calendars from the earlier sync are kept while the meetings are emptied.
    EXPECT_EQ(client->calendars().size(), 1);
    EXPECT_TRUE(client->connected());
}

TEST_F(GoogleClientTest, OtherFailuresKeepTheLastMeetings)
{
    storeToken();
    google.events.insert(QStringLiteral("work"), { timed(QStringLiteral("review"), 1800) });
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    ASSERT_EQ(client->events().size(), 1);

    // Only the event requests fail with a 500, so the calendar list still succeeds.
    google.intercept = [](const TestTls::Request &request) -> std::optional<TestTls::Reply> {
        if (request.path.contains("/events"))
            return TestTls::Reply::withStatus(500, "{}", "application/json");
        return std::nullopt;
    };
    client->sync();
    ASSERT_TRUE(settle(*client));
    EXPECT_EQ(client->error(), GoogleTexts::kSyncFailed);
    EXPECT_EQ(client->events().size(), 1);

    // The hundredth page still announcing another is too many.
    google.intercept = nullptr;
    // The events listing for "work" now announces another page forever.
    google.endlessCalendars.insert(QStringLiteral("work"));
    google.server.clearRequests();
    client->sync();
    ASSERT_TRUE(settle(*client, 120000)); // a hundred requests, slow under sanitizers
    // Only event requests match this prefix; the calendar list lives under users/me. The client
    // stops after the hundredth page and keeps the meetings from before.
    EXPECT_EQ(google.count("/calendar/v3/calendars/"), 100);
    EXPECT_EQ(client->error(), GoogleTexts::kTooManyEvents);
    EXPECT_EQ(ids(client->events()), QStringList { QStringLiteral("review") });
}

TEST_F(GoogleClientTest, PagesAreFollowedWithTheirTokensEscaped)
{
    storeToken();
    // With two items per page, three calendars need two list requests, and five events need three
    // pages.
    google.pageSize = 2;
    // The id carries '@', '#', a space and a non-ASCII letter; the fake records any that arrive
    // unescaped, and TearDown then fails the test.
    const QString id = QStringLiteral("team@group.calendar.google.com#1 ü");
    google.calendars
        = { calendar(QStringLiteral("a")), calendar(QStringLiteral("b")), calendar(id) };
    QList<QJsonObject> many;
    for (int i = 0; i < 5; ++i)
        many << timed(QStringLiteral("m%1").arg(i), 600 + i * 60);
    google.events.insert(id, many);
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    EXPECT_EQ(client->error(), std::nullopt);
    EXPECT_EQ(client->calendars().size(), 3);
    EXPECT_EQ(client->events().size(), 5);
    EXPECT_EQ(google.count("/calendar/v3/users/me/calendarList"), 2);
}

TEST_F(GoogleClientTest, StoredChoiceIsKeptAndAnEmptyChoiceSelectsNothing)
{
    storeToken();
    google.calendars = { calendar(QStringLiteral("work")), calendar(QStringLiteral("home")) };
    google.events.insert(QStringLiteral("work"), { timed(QStringLiteral("standup"), 600) });
    google.events.insert(QStringLiteral("home"), { timed(QStringLiteral("dentist"), 300) });

    // The stored choice names one listed calendar and one, "gone", that the account no longer
    // lists.
    defaults->write(
        Settings::googleSelected, QStringList { QStringLiteral("home"), QStringLiteral("gone") });
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    EXPECT_EQ(ids(client->events()), QStringList { QStringLiteral("dentist") });
    // The unlisted id stays in the selection even though it yields nothing.
    EXPECT_EQ(
        client->selected(), (QSet<QString> { QStringLiteral("home"), QStringLiteral("gone") }));

    // An empty stored list selects nothing. This differs from having no stored value, where the
    // first sync chooses every calendar.
    defaults->write(Settings::googleSelected, QStringList {});
    auto none = makeClient();
    ASSERT_TRUE(settle(*none));
    EXPECT_TRUE(none->selected().isEmpty());
    EXPECT_TRUE(none->events().isEmpty());
    EXPECT_EQ(none->calendars().size(), 2);
    // The single event request is the first client's request for "home"; the second client fetches
    // no events.
    EXPECT_EQ(google.count("/calendar/v3/calendars/"), 1);
}

TEST_F(GoogleClientTest, ToggleOffDropsMeetingsAtOnce)
{
    storeToken();
    google.calendars = { calendar(QStringLiteral("work")), calendar(QStringLiteral("home")) };
    google.events.insert(QStringLiteral("work"), { timed(QStringLiteral("standup"), 600) });
    google.events.insert(QStringLiteral("home"), { timed(QStringLiteral("dentist"), 300) });
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    ASSERT_EQ(client->events().size(), 2);
    // Toggling off must work from what is already held, with no new request, and must write the
    // new choice at once.
    const int before = google.server.requestCount();
    client->toggle(QStringLiteral("home"), false);
    EXPECT_EQ(ids(client->events()), QStringList { QStringLiteral("standup") });
    EXPECT_EQ(google.server.requestCount(), before);
    EXPECT_EQ(defaults->readRaw(Settings::googleSelected).toStringList(),
        QStringList { QStringLiteral("work") });
}

TEST_F(GoogleClientTest, SignOutDuringASyncPublishesNothing)
{
    storeToken();
    google.events.insert(QStringLiteral("work"), { timed(QStringLiteral("review"), 1800) });
    std::unique_ptr<GoogleCalendarClient> client;
    // Signs out from inside the first events request, while the sync is still running. The lambda
    // captures `client` by reference, so it sees the client assigned below.
    google.intercept = [&](const TestTls::Request &request) -> std::optional<TestTls::Reply> {
        if (request.path.contains("/events"))
            client->disconnectAccount();
        return std::nullopt;
    };
    client = makeClient();
    ASSERT_TRUE(settle(*client));
    EXPECT_FALSE(client->connected());
    EXPECT_TRUE(client->events().isEmpty());
    // Everything the interrupted sync fetched is dropped, and the stored token is removed.
    EXPECT_TRUE(client->calendars().isEmpty());
    EXPECT_EQ(client->refreshed(), std::nullopt);
    EXPECT_EQ(client->error(), std::nullopt);
    EXPECT_FALSE(storedToken());
}

TEST_F(GoogleClientTest, RefreshedTokenTheKeyringRefusesIsKeptAndSavedLater)
{
    // Ten seconds left forces a refresh to access-token-2.
    storeToken(10);
    google.accessToken = QStringLiteral("access-token-2");
    google.events.insert(QStringLiteral("work"), { timed(QStringLiteral("review"), 1800) });
    auto client = makeClient(); // reads the stored token before the keyring goes away
    // The keyring refuses only after the client has read the old token, so only saving the
    // refreshed one fails.
    secrets.fault = SecretStore::refused(QStringLiteral("Not allowed"));
    ASSERT_TRUE(settle(*client));
    // The sync still completes with the refreshed token held in memory, while the keyring keeps
    // the old one.
    EXPECT_EQ(client->error(), GoogleTexts::keyringSaveFailed(*secrets.fault));
    EXPECT_EQ(ids(client->events()), QStringList { QStringLiteral("review") });
    EXPECT_TRUE(client->connected());
    EXPECT_EQ(storedToken()->access, QStringLiteral("access-token-1"));

    secrets.fault.reset();
    // Advancing 120 s makes the next tick sync again, and that sync now saves the held token.
    clock.advance(120);
    client->tick(clock.now());
    ASSERT_TRUE(settle(*client));
    EXPECT_EQ(client->error(), std::nullopt);
    EXPECT_EQ(storedToken()->access, QStringLiteral("access-token-2"));
    // Still only one token request: the held token is saved, not fetched again.
    EXPECT_EQ(google.count("/token"), 1);
}

TEST_F(GoogleClientTest, WithoutConfigurationNothingSyncsAndTheOldItemIsNotRead)
{
    storeToken();
    // A token is stored under the fake's client id, but no configuration is given.
    config.reset();
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    // The token of a configured client id is not the "unconfigured" item.
    EXPECT_FALSE(client->connected());
    EXPECT_EQ(client->tokenKey().service, QStringLiteral("Kelvo.GoogleCalendar.unconfigured"));
    EXPECT_EQ(google.server.requestCount(), 0);

    // A new client id addresses a new item: the old sign-in is no longer read.
    config = google.config();
    config->clientID = QStringLiteral("other.apps.googleusercontent.com");
    auto other = makeClient();
    ASSERT_TRUE(settle(*other));
    EXPECT_FALSE(other->connected());
}

// A keyring locked or away at start is no sign-out: the client says why it has no sign-in.
TEST_F(GoogleClientTest, AKeyringThatCannotBeReadAtStartIsSaidWithItsReason)
{
    // A token exists, but the keyring reports itself locked when the client reads it.
    storeToken();
    secrets.fault = SecretStore::locked(QStringLiteral("Collection is locked"));
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    EXPECT_FALSE(client->connected());
    EXPECT_EQ(client->error(),
        QStringLiteral("Couldn’t read Google sign-in from your keyring. Your keyring is locked: "
                       "unlock it, then try again. The keyring said: “Collection is locked”."));

    secrets.fault.reset();
    // Once the fault clears, a new client reads the same item and is signed in.
    auto unlocked = makeClient();
    ASSERT_TRUE(settle(*unlocked));
    EXPECT_TRUE(unlocked->connected());
    EXPECT_EQ(unlocked->error(), std::nullopt);
}

// Asking the keyring starts it, or asks the user to unlock it: a run without a Google
// configuration never does, whatever the user presses; a configured one reads its item.
TEST_F(GoogleClientTest, TheKeyringIsAskedOnlyWhenGoogleIsConfigured)
{
    // Counts keyring loads and removes across creation, a tick, a sign-in and a sign-out.
    // Unconfigured expects none of either; configured expects one of each.
    struct Case {
        bool configured;
        int loads, removes;
    } cases[] = { { false, 0, 0 }, { true, 1, 1 } };
    for (const Case &c : cases) {
        // Resets the counters so each case counts only its own client.
        secrets.loads = secrets.removes = 0;
        if (c.configured)
            config = google.config();
        else
            config.reset();
        auto client = makeClient();
        ASSERT_TRUE(settle(*client));
        client->tick(kNow + 600);
        bool finished = false;
        client->connectAccount([&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 15000));
        EXPECT_EQ(client->connected(), c.configured);
        client->disconnectAccount();
        ASSERT_TRUE(settle(*client));
        EXPECT_EQ(secrets.loads, c.loads) << c.configured;
        EXPECT_EQ(secrets.removes, c.removes) << c.configured;
    }
}

TEST_F(GoogleClientTest, AFailedSecondSignInKeepsTheHeldOneAndSyncsWithIt)
{
    storeToken();
    google.events.insert(QStringLiteral("work"), { timed(QStringLiteral("review"), 1800) });
    auto client = makeClient();
    ASSERT_TRUE(settle(*client));
    ASSERT_TRUE(client->connected());
    const int listed = google.count("/calendar/v3/users/me/calendarList");

    // A second sign-in is refused in the browser while a sign-in is already held.
    browser.deny = true;
    bool finished = false;
    client->connectAccount([&] { finished = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 15000));
    EXPECT_TRUE(client->connected());
    EXPECT_EQ(client->events().size(), 1);
    // The failed attempt is still followed by a sync, which uses the held token.
    EXPECT_EQ(google.count("/calendar/v3/users/me/calendarList"), listed + 1);
    EXPECT_EQ(storedToken()->access, google.accessToken);
    // The sync that followed succeeded, so it cleared the refusal's sentence.
    EXPECT_EQ(client->error(), std::nullopt);
}

TEST_F(GoogleClientTest, SignInWhileASyncRunsDoesNothingAtAll)
{
    storeToken();
    std::unique_ptr<GoogleCalendarClient> client;
    bool refused = false;
    // Tries to sign in from inside the first calendar-list request, while the sync is running. The
    // `refused` flag keeps this from happening on any later listing.
    google.intercept = [&](const TestTls::Request &request) -> std::optional<TestTls::Reply> {
        if (request.path.startsWith("/calendar/v3/users/me/calendarList") && !refused) {
            client->connectAccount([&] { refused = true; });
            // The callback has already run when connectAccount returns, and no error is set.
            EXPECT_TRUE(refused);
            EXPECT_EQ(client->error(), std::nullopt);
        }
        return std::nullopt;
    };
    client = makeClient();
    ASSERT_TRUE(settle(*client));
    EXPECT_TRUE(refused);
    // The refused sign-in never reached the browser.
    EXPECT_TRUE(browser.opened.isEmpty());
}
