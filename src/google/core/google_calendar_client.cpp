// SPDX-License-Identifier: GPL-3.0-or-later
#include "google/core/google_calendar_client.h"

#include "google/core/google_oauth_rules.h"
#include "google/core/google_token_exchange.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "platform/zone_source.h"

GoogleCalendarClient::GoogleCalendarClient(GoogleCalendarServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_http(new GoogleHttp(m_services.http, this))
{
    // This records whether the setting exists at all, which is a different case from a stored but
    // empty list.
    m_selectedConfigured = m_services.defaults->holds(Settings::googleSelected);
    const QStringList ids = m_services.defaults->read(Settings::googleSelected);
    m_selected = QSet<QString>(ids.begin(), ids.end());
    // Without a configuration there is no sign-in to look up, and asking the keyring
    // would start it, or ask the user to unlock it, for nothing.
    if (!configured()) {
        // Marked loaded at once, so nothing waits for a lookup that never happens.
        m_loaded = true;
        return;
    }
    // The captured generation lets the callback tell whether a sign-out happened while the keyring
    // was answering.
    const quint64 generation = m_generation;
    m_services.secrets->load(
        tokenKey(), this, [this, generation](const SecretStore::Loaded &stored) {
            // Loaded is set before any early return, so even an outdated reply ends the wait.
            m_loaded = true;
            // A sign-in or sign-out that happened meanwhile decides instead.
            if (generation != m_generation || m_token) {
                emit changed();
                return;
            }
            // A keyring locked or away is not a sign-out: the user is told why.
            if (!stored.ok())
                m_error = GoogleTexts::keyringLoadFailed(stored.failure());
            // A failed read keeps m_error and leaves the client signed out. A successful read with
            // no item is a plain signed-out state with no error.
            if (!stored.ok() || !stored.value()) {
                emit changed();
                return;
            }
            // If the stored JSON does not yield a token, listeners still hear changed, but no sync
            // starts.
            m_token = GoogleToken::fromJson(*stored.value());
            emit changed();
            if (m_token)
                sync();
        });
}

GoogleCalendarClient::~GoogleCalendarClient() = default;

SecretStore::Key GoogleCalendarClient::tokenKey() const
{
    // The service name carries the client ID, so each configuration has its own keyring item; with
    // no configuration the name ends in "unconfigured".
    const std::optional<GoogleOAuthConfig> config = m_services.config();
    return { QStringLiteral("Kelvo.GoogleCalendar.")
            + (config ? config->clientID : QStringLiteral("unconfigured")),
        QStringLiteral("tokens") };
}

Instant GoogleCalendarClient::now() const
{
    return m_services.clock->now();
}

Calendar GoogleCalendarClient::calendar() const
{
    return m_services.zone->calendar();
}

void GoogleCalendarClient::setBusy(bool busy)
{
    // Emits changed even when the flag already had this value.
    m_busy = busy;
    emit changed();
}

void GoogleCalendarClient::tick(Instant at)
{
    if (!connected() || m_busy)
        return;
    // Worked case: a last attempt at 1000 and a tick at 1100 differ by 100, less than
    // kSyncInterval (120), so the tick does nothing. A tick at 1120 queues a sync.
    if (m_lastAttempt && at - *m_lastAttempt < kSyncInterval)
        return;
    // Queued, so the sync starts after the tick's caller has returned rather than inside it.
    QMetaObject::invokeMethod(
        this, [this] { sync(); }, Qt::QueuedConnection);
}

void GoogleCalendarClient::saveToken(
    const GoogleToken &token, std::function<void(Result<void>)> done)
{
    m_services.secrets->save(
        tokenKey(), token.toJson(), QStringLiteral("Kelvo Google Calendar"), this, std::move(done));
}

void GoogleCalendarClient::storeSelected()
{
    m_selectedConfigured = true;
    // Sorted because QSet has no fixed order; the same choice is then always written the same way.
    QStringList ids(m_selected.begin(), m_selected.end());
    ids.sort();
    m_services.defaults->write(Settings::googleSelected, ids);
}

void GoogleCalendarClient::exchange(const GoogleOAuthConfig &config,
    const QList<QPair<QString, QString>> &pairs, const std::optional<GoogleToken> &previous,
    std::function<void(Result<GoogleToken>)> done)
{
    const QUrl url(
        QStringLiteral("https://") + config.endpoints.tokenHost + QStringLiteral("/token"));
    m_http->postForm(url, GoogleOAuthRules::form(pairs), this,
        [this, previous, done = std::move(done)](Result<QJsonObject> reply) {
            if (!reply.ok()) {
                // A transport or HTTP failure reaches done unchanged. A reply that arrives is read
                // together with the previous token and the current time.
                done(reply.failure());
                return;
            }
            done(GoogleTokenExchange::read(reply.value(), previous, now()));
        });
}

void GoogleCalendarClient::connectAccount(std::function<void()> finished)
{
    // Wraps an optional finished, so every exit path below can call end unconditionally.
    const auto end = [finished] {
        if (finished)
            finished();
    };
    // A sign-in or sync already running refuses this one, but the caller's finished still runs.
    if (m_busy) {
        end();
        return;
    }
    const std::optional<GoogleOAuthConfig> config = m_services.config();
    if (!config) {
        m_error = GoogleTexts::notSetUp();
        emit changed();
        end();
        return;
    }
    m_error.reset();
    setBusy(true);
    const quint64 generation = m_generation;
    // Any earlier flow is deleted later rather than now, since one of its own calls may still be
    // on the stack.
    if (m_flow)
        m_flow->deleteLater();
    m_flow = new GoogleLoopback(*m_services.browser, config->endpoints.authorizationHost,
        m_services.loopback, LoopbackPeers::owner, this);

    const Result<QString> verifier = GoogleOAuthRules::random();
    const Result<QString> state = GoogleOAuthRules::random();
    // A failure here ends through afterSignIn, so this path gets the same error handling and
    // cleanup as a failed browser sign-in.
    if (!verifier.ok() || !state.ok()) {
        afterSignIn(generation, Failure::service(GoogleTexts::kRandomFailed), *config, {}, end);
        return;
    }
    const QString verifierText = verifier.value();
    m_flow->signIn(config->clientID, verifierText, state.value(),
        [this, generation, config = *config, verifierText, end](
            Result<GoogleLoopback::SignIn> signIn) {
            // Leave the listener's own call before it is replaced or deleted.
            QMetaObject::invokeMethod(
                this, [=, this] { afterSignIn(generation, signIn, config, verifierText, end); },
                Qt::QueuedConnection);
        });
}

void GoogleCalendarClient::afterSignIn(quint64 generation, Result<GoogleLoopback::SignIn> signIn,
    const GoogleOAuthConfig &config, const QString &verifier, std::function<void()> finished)
{
    // A cancellation sets no message, and neither does a failure that arrives after a sign-out.
    // Every path through failed still reaches endSignIn.
    const auto failed = [this, generation, finished](const Failure &error) {
        if (error.kind != Failure::Kind::Cancelled && generation == m_generation)
            m_error = error.reason;
        endSignIn(finished);
    };
    if (!signIn.ok()) {
        failed(signIn.failure());
        return;
    }
    const GoogleLoopback::SignIn received = signIn.value();
    // This trades the browser's code for a token, proving the request with the verifier made
    // above. No previous token exists at this point.
    exchange(config,
        {
            { QStringLiteral("client_id"), config.clientID },
            { QStringLiteral("code"), received.code },
            { QStringLiteral("code_verifier"), verifier },
            { QStringLiteral("redirect_uri"), received.redirect },
            { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
        },
        std::nullopt, [this, generation, failed, finished](Result<GoogleToken> exchanged) {
            // A sign-out during the exchange throws the result away and still ends the sign-in.
            if (generation != m_generation) {
                endSignIn(finished);
                return;
            }
            if (!exchanged.ok()) {
                failed(exchanged.failure());
                return;
            }
            const GoogleToken token = exchanged.value();
            // The token is saved to the keyring before it is adopted, so a save that fails leaves
            // the client signed out and shows an error.
            saveToken(
                token, [this, generation, token, failed, finished](const Result<void> &saved) {
                    if (generation != m_generation) {
                        endSignIn(finished);
                        return;
                    }
                    if (!saved.ok()) {
                        failed(Failure::service(GoogleTexts::keyringSaveFailed(saved.failure())));
                        return;
                    }
                    m_token = token;
                    // The token just saved is in the keyring, so nothing is left to offer again.
                    m_tokenUnsaved = false;
                    if (m_services.activate)
                        m_services.activate();
                    endSignIn(finished);
                });
        });
}

void GoogleCalendarClient::endSignIn(std::function<void()> finished)
{
    const auto clearFlow = [this] {
        if (m_flow)
            m_flow->deleteLater();
        m_flow = nullptr;
    };
    setBusy(false);
    // With no sign-in held, the flow is cleared and finished runs at once.
    if (!connected()) {
        clearFlow();
        emit changed();
        if (finished)
            finished();
        return;
    }
    // A new sign-in, or an earlier one still held after a failed attempt.
    sync([this, clearFlow, finished] {
        setBusy(false);
        clearFlow();
        if (finished)
            finished();
    });
}

void GoogleCalendarClient::cancelSignIn()
{
    // This only forwards to a running flow; with no flow it does nothing.
    if (m_flow)
        m_flow->cancel();
}

void GoogleCalendarClient::disconnectAccount()
{
    // The generation is bumped first, so every reply still in flight finds a mismatch and
    // publishes nothing.
    ++m_generation;
    if (m_flow)
        m_flow->cancel();
    m_token.reset();
    m_tokenUnsaved = false;
    m_events.clear();
    m_calendars.clear();
    m_refreshed.reset();
    m_error.reset();
    // The keyring is touched only when configured, matching the constructor, which never asks it
    // otherwise. The calendar choice in m_selected is kept.
    if (configured())
        m_services.secrets->remove(tokenKey());
    emit changed();
}

void GoogleCalendarClient::toggle(const QString &calendarId, bool on)
{
    if (on)
        m_selected.insert(calendarId);
    else
        m_selected.remove(calendarId);
    storeSelected();
    // Meetings of a calendar switched off disappear at once. A calendar switched on gets its
    // meetings only after the queued sync.
    m_events.removeIf([this](const CalendarMeeting &meeting) {
        return !m_selected.contains(meeting.calendarId);
    });
    emit changed();
    QMetaObject::invokeMethod(
        this, [this] { sync(); }, Qt::QueuedConnection);
}
