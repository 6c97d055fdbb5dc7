// SPDX-License-Identifier: GPL-3.0-or-later
// The sync of the Google client: refresh when due, the calendar list, then each chosen
// calendar's events of the window, one request after another.
#include <QJsonArray>

#include <algorithm>

#include "google/core/google_calendar_client.h"
#include "google/core/google_oauth_rules.h"
#include "google/core/google_token_exchange.h"

namespace
{
// A listing that still offers a next page after 100 pages ends in kTooManyEvents. At 250 items a
// page, that caps a listing at 25,000 items.
constexpr int kMaximumPages = 100;
// This is sent as maxResults on every page request. It is kept as a string because it goes
// straight into the query.
const QString kPageSize = QStringLiteral("250");
} // namespace

// Holds the state of one sync. It is shared by the chain of callbacks, so it lives as long as the
// last of them. `generation` records m_generation at the start, so later steps can tell whether
// the run was overtaken.
struct GoogleCalendarClient::SyncRun {
    quint64 generation = 0;
    GoogleOAuthConfig config;
    std::function<void()> finished;
    QString access;
    // Shown after a successful sync instead of no error: the keyring refused the token.
    std::optional<QString> notice;
    // The calendars offered by the list, in list order. `next` indexes the one to read next, and
    // `collected` gathers meetings from all of them until publish sorts them.
    QList<GoogleCalendarChoice> calendars;
    qsizetype next = 0;
    // Taken once, when the list arrives. The same instant derives the window and judges every
    // meeting.
    Instant now;
    GoogleSyncRules::Window window;
    QList<CalendarMeeting> collected;
};

// Holds the state of one paginated listing. `query` never carries pageToken; `items` grows across
// pages; `done` gets either every item or the first failure.
struct GooglePageRun {
    QUrl base;
    QList<QPair<QString, QString>> query;
    QString access;
    QList<QJsonObject> items;
    std::optional<QString> pageToken;
    int pagesRead = 0;
    std::function<void(Result<QList<QJsonObject>>)> done;
};

// A run counts as outdated once m_generation has moved on from the value it captured. Its results
// and errors are then not applied.
bool GoogleCalendarClient::outdated(const std::shared_ptr<SyncRun> &run) const
{
    return run->generation != m_generation;
}

void GoogleCalendarClient::sync(std::function<void()> finished)
{
    const std::optional<GoogleOAuthConfig> config = m_services.config();
    // With no token, a sync already running or no configuration, the only thing that happens is
    // that `finished` is called.
    if (!m_token || m_busy || !config) {
        if (finished)
            finished();
        return;
    }
    // This is stamped before anything can fail, so a failed attempt also counts as an attempt.
    m_lastAttempt = now();
    setBusy(true);
    auto run = std::make_shared<SyncRun>();
    run->generation = m_generation;
    run->config = *config;
    run->finished = std::move(finished);
    const GoogleToken held = *m_token;
    run->access = held.access;

    // When no refresh is due, the exchange is skipped. syncWithToken may still retry a save left
    // pending by an earlier refused keyring write.
    if (!GoogleTokenExchange::needsRefresh(held, now())) {
        syncWithToken(run);
        return;
    }
    exchange(*config,
        {
            { QStringLiteral("client_id"), config->clientID },
            { QStringLiteral("refresh_token"), held.refresh },
            { QStringLiteral("grant_type"), QStringLiteral("refresh_token") },
        },
        held, [this, run](Result<GoogleToken> exchanged) {
            // An overtaken run stops here without taking the new token.
            if (outdated(run)) {
                endSync(run);
                return;
            }
            if (!exchanged.ok()) {
                fail(run, exchanged.failure());
                return;
            }
            // The new token is used even if the keyring refuses it: a rotated refresh
            // token is the only way back in, so it stays held and is offered again.
            m_token = exchanged.value();
            m_tokenUnsaved = true;
            run->access = m_token->access;
            syncWithToken(run);
        });
}

void GoogleCalendarClient::syncWithToken(std::shared_ptr<SyncRun> run)
{
    if (!m_tokenUnsaved) {
        readCalendarList(run);
        return;
    }
    // `saved` is the token being written. The unsaved flag clears only if m_token still equals it
    // when the write answers, so a token replaced meanwhile stays marked. A refused write does not
    // stop the sync; it only records the notice.
    saveToken(*m_token, [this, run, saved = *m_token](const Result<void> &written) {
        if (outdated(run)) {
            endSync(run);
            return;
        }
        if (written.ok() && m_token == saved)
            m_tokenUnsaved = false;
        if (!written.ok())
            run->notice = GoogleTexts::keyringSaveFailed(written.failure());
        readCalendarList(run);
    });
}

void GoogleCalendarClient::readCalendarList(std::shared_ptr<SyncRun> run)
{
    pages(run->config, "/users/me/calendarList", {}, run->access,
        [this, run](Result<QList<QJsonObject>> listed) {
            if (!listed.ok()) {
                fail(run, listed.failure());
                return;
            }
            // Each entry is judged against the local zone. Entries that `choice` rejects are left
            // out of the run.
            const QString zone = calendar().timeZoneId();
            for (const QJsonObject &entry : listed.value())
                if (auto choice = GoogleSyncRules::choice(entry, zone))
                    run->calendars << *choice;
            // The outdated check comes after parsing but before m_selected is touched, so an
            // overtaken run changes no selection.
            if (outdated(run)) {
                endSync(run);
                return;
            }
            // On the first sync with no stored choice, every listed calendar is selected and
            // stored. After that, the existing selection is kept.
            if (!m_selectedConfigured) {
                for (const GoogleCalendarChoice &choice : run->calendars)
                    m_selected.insert(choice.id);
                storeSelected();
            }
            run->now = now();
            const std::optional<GoogleSyncRules::Window> window
                = GoogleSyncRules::window(run->now, calendar());
            // Without a window nothing can be requested, so the sync fails with kSyncFailed.
            if (!window) {
                fail(run, Failure::service(GoogleTexts::kSyncFailed));
                return;
            }
            run->window = *window;
            readNextCalendar(run);
        });
}

void GoogleCalendarClient::readNextCalendar(std::shared_ptr<SyncRun> run)
{
    // The choice is read at each calendar's turn, so one switched off meanwhile is skipped.
    while (run->next < run->calendars.size() && !m_selected.contains(run->calendars[run->next].id))
        ++run->next;
    // Example: for calendars [A, B, C] with B switched off, A is read, B is skipped, C is read,
    // and then next equals 3. An overtaken run ends here without publishing.
    if (run->next == run->calendars.size()) {
        if (outdated(run))
            endSync(run);
        else
            publish(run);
        return;
    }
    const GoogleCalendarChoice calendarChoice = run->calendars[run->next];
    // The window bounds the request. singleEvents asks for recurring events as separate instances,
    // ordered by start time.
    pages(run->config, GoogleSyncRules::eventsPath(calendarChoice.id),
        {
            { QStringLiteral("timeMin"), GoogleSyncRules::internetDateTime(run->window.start) },
            { QStringLiteral("timeMax"), GoogleSyncRules::internetDateTime(run->window.end) },
            { QStringLiteral("singleEvents"), QStringLiteral("true") },
            { QStringLiteral("orderBy"), QStringLiteral("startTime") },
        },
        run->access, [this, run, calendarChoice](Result<QList<QJsonObject>> listed) {
            // One failing calendar fails the whole sync. Meetings collected so far are dropped,
            // and m_events keeps its old content unless the failure is a Reconnect.
            if (!listed.ok()) {
                fail(run, listed.failure());
                return;
            }
            const Calendar fallback = calendar();
            for (const QJsonObject &event : listed.value())
                if (auto meeting
                    = GoogleSyncRules::meeting(event, calendarChoice, run->now, fallback))
                    run->collected << *meeting;
            ++run->next;
            readNextCalendar(run);
        });
}

void GoogleCalendarClient::publish(std::shared_ptr<SyncRun> run)
{
    // The sort is stable, so meetings with equal starts keep calendar order, and within a calendar
    // the order Google returned them in.
    std::stable_sort(run->collected.begin(), run->collected.end(),
        [](const CalendarMeeting &a, const CalendarMeeting &b) { return a.start < b.start; });
    m_calendars = run->calendars;
    m_events = run->collected;
    m_refreshed = now();
    // A successful sync clears an earlier error. The exception is a refused keyring save, whose
    // notice takes the error's place.
    m_error = run->notice;
    endSync(run);
}

void GoogleCalendarClient::fail(std::shared_ptr<SyncRun> run, const Failure &error)
{
    // A failure from an overtaken run is not shown, but busy is still cleared and `finished` still
    // runs.
    if (!outdated(run)) {
        m_error = error.reason;
        // A Reconnect means the sign-in no longer holds, so the events shown so far are removed as
        // well.
        if (error.kind == Failure::Kind::Reconnect)
            m_events.clear();
    }
    endSync(run);
}

void GoogleCalendarClient::endSync(std::shared_ptr<SyncRun> run)
{
    setBusy(false);
    if (run->finished)
        run->finished();
}

void GoogleCalendarClient::pages(const GoogleOAuthConfig &config, const QByteArray &path,
    const QList<QPair<QString, QString>> &query, const QString &access, PagesDone done)
{
    auto run = std::make_shared<GooglePageRun>();
    run->base = QUrl::fromEncoded(
        "https://" + config.endpoints.apiHost.toLatin1() + "/calendar/v3" + path, QUrl::StrictMode);
    run->query = query;
    run->query << qMakePair(QStringLiteral("maxResults"), kPageSize);
    run->access = access;
    run->done = std::move(done);
    readPage(run);
}

void GoogleCalendarClient::readPage(std::shared_ptr<GooglePageRun> run)
{
    // The base query is copied each time. After the first page, the token of the next page is
    // added.
    QList<QPair<QString, QString>> items = run->query;
    if (run->pageToken)
        items << qMakePair(QStringLiteral("pageToken"), *run->pageToken);
    QUrl url = run->base;
    url.setQuery(QString::fromLatin1(GoogleOAuthRules::query(items)), QUrl::StrictMode);
    // Passing `this` as the context means no callback runs once the client is gone.
    m_http->get(url, run->access, this, [this, run](Result<QJsonObject> reply) {
        if (!reply.ok()) {
            // A failure on any page discards the pages already read.
            run->done(reply.failure());
            return;
        }
        const QJsonObject page = reply.value();
        // A page without "items", or entries that are not objects, adds nothing.
        for (const QJsonValue &item : page.value(QLatin1String("items")).toArray())
            if (item.isObject())
                run->items << item.toObject();
        ++run->pagesRead;
        const QJsonValue next = page.value(QLatin1String("nextPageToken"));
        if (!next.isString()) {
            run->done(run->items);
            return;
        }
        // Example: after page 100 arrives with a next token, the listing fails rather than asking
        // for page 101.
        if (run->pagesRead >= kMaximumPages) {
            run->done(Failure::service(GoogleTexts::kTooManyEvents));
            return;
        }
        run->pageToken = next.toString();
        readPage(run);
    });
}
