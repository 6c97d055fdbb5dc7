// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "calendar/core/google_calendar_companion.h"
#include "google/core/google_http.h"
#include "google/core/google_loopback.h"
#include "google/core/google_oauth_config.h"
#include "google/core/google_sync_rules.h"
#include "google/core/google_token.h"
#include "model/time/calendar.h"
#include "platform/secret_store.h"

class BrowserOpener;
class Clock;
class UserDefaults;
class ZoneSource;

struct GoogleCalendarServices {
    GoogleCalendarServices(const Clock &clock, UserDefaults &defaults, ZoneSource &zone)
        : clock(&clock)
        , defaults(&defaults)
        , zone(&zone)
    {
    }
    const Clock *clock; // not owned
    UserDefaults *defaults; // not owned; holds "google.calendar.selected"
    ZoneSource *zone; // not owned; the zone of "today" for the fetch window
    SecretStore *secrets = nullptr; // not owned
    BrowserOpener *browser = nullptr; // not owned
    // Read anew at every use, so a changed deployment file counts at once.
    std::function<std::optional<GoogleOAuthConfig>()> config = &GoogleOAuthConfig::current;
    GoogleHttp::Options http;
    GoogleLoopbackLimits loopback;
    // Brings the application to the front after the browser had the focus.
    std::function<void()> activate;
};

// The Google Calendar client: holds the sign-in (kept in the keyring), the user's
// Google calendars and choice among them, and the chosen calendars' meetings of the next
// seven days for the meeting heads-up. Everything runs on the main thread; waits are
// network replies, the keyring and the browser. `busy` keeps a second sync or sign-in
// from starting, and a sign-out bumps the generation so work started before it
// publishes nothing.
class GoogleCalendarClient final : public QObject, public GoogleCalendarCompanion
{
    Q_OBJECT

public:
    static constexpr double kSyncInterval = 120;

    // Reads the stored choice now and, when configured, the stored sign-in from the
    // keyring; once a sign-in loads, the client is connected and syncs at once. Without a
    // configuration the keyring is never asked.
    explicit GoogleCalendarClient(GoogleCalendarServices services, QObject *parent = nullptr);
    ~GoogleCalendarClient() override;

    // GoogleCalendarCompanion
    void tick(Instant now) override;
    bool connected() const override { return m_token.has_value(); }
    QList<CalendarMeeting> events() const override { return m_events; }

    bool busy() const { return m_busy; }
    std::optional<QString> error() const { return m_error; }
    QList<GoogleCalendarChoice> calendars() const { return m_calendars; }
    QSet<QString> selected() const { return m_selected; }
    std::optional<Instant> refreshed() const { return m_refreshed; }
    bool configured() const { return m_services.config().has_value(); }
    // True once the stored sign-in has been looked up.
    bool loaded() const { return m_loaded; }

    // The whole browser sign-in, then a sync. `finished` runs when it has ended.
    void connectAccount(std::function<void()> finished = {});
    void cancelSignIn();
    void disconnectAccount();
    void toggle(const QString &calendarId, bool on);
    // `finished` runs when this sync has ended, or at once when its guards refuse it.
    void sync(std::function<void()> finished = {});

    // The keyring item of the current configuration.
    SecretStore::Key tokenKey() const;

signals:
    void changed();

private:
    struct SyncRun;
    using PagesDone = std::function<void(Result<QList<QJsonObject>>)>;

    Instant now() const;
    Calendar calendar() const;
    void setBusy(bool busy);
    void saveToken(const GoogleToken &token, std::function<void(Result<void>)> done);
    void storeSelected();
    void exchange(const GoogleOAuthConfig &config, const QList<QPair<QString, QString>> &pairs,
        const std::optional<GoogleToken> &previous, std::function<void(Result<GoogleToken>)> done);
    void pages(const GoogleOAuthConfig &config, const QByteArray &path,
        const QList<QPair<QString, QString>> &query, const QString &access, PagesDone done);
    void readPage(std::shared_ptr<struct GooglePageRun> run);

    void afterSignIn(quint64 generation, Result<GoogleLoopback::SignIn> signIn,
        const GoogleOAuthConfig &config, const QString &verifier, std::function<void()> finished);
    void endSignIn(std::function<void()> finished);

    void syncWithToken(std::shared_ptr<SyncRun> run);
    void readCalendarList(std::shared_ptr<SyncRun> run);
    void readNextCalendar(std::shared_ptr<SyncRun> run);
    void publish(std::shared_ptr<SyncRun> run);
    void fail(std::shared_ptr<SyncRun> run, const Failure &error);
    void endSync(std::shared_ptr<SyncRun> run);
    bool outdated(const std::shared_ptr<SyncRun> &run) const;

    GoogleCalendarServices m_services;
    GoogleHttp *m_http;

    bool m_busy = false;
    std::optional<QString> m_error;
    QList<GoogleCalendarChoice> m_calendars;
    QList<CalendarMeeting> m_events;
    QSet<QString> m_selected;
    std::optional<Instant> m_refreshed;
    std::optional<GoogleToken> m_token;
    // A refreshed token the keyring refused: kept for this run and offered again.
    bool m_tokenUnsaved = false;
    QPointer<GoogleLoopback> m_flow;
    quint64 m_generation = 0;
    std::optional<Instant> m_lastAttempt; // none: the distant past
    bool m_selectedConfigured = false;
    bool m_loaded = false;
};
