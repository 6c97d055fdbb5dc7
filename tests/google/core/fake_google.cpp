// SPDX-License-Identifier: GPL-3.0-or-later
#include "fake_google.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include "google/core/google_oauth_rules.h"
#include "platform/crypto/crypto.h"

using TestTls::Reply;
using TestTls::Request;

namespace
{

// Serialises the object as compact JSON and sends it with the given status as application/json.
Reply json(int status, const QJsonObject &object)
{
    return Reply::withStatus(
        status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json");
}

// Splits on '&' and skips any pair without '='. Both sides are percent-decoded, and a '+' is left
// as it is rather than read as a space. For a repeated key, the last value wins, because
// QHash::insert replaces the earlier one.
QHash<QString, QString> decodedQuery(const QByteArray &encoded)
{
    QHash<QString, QString> values;
    for (const QByteArray &pair : encoded.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            continue;
        values.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
            QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
    }
    return values;
}

} // namespace

FakeGoogle::FakeGoogle()
{
    // The intercept sees each request first and can replace any reply. Otherwise /token and
    // /calendar/v3/ paths go to their handlers, and anything else is recorded as a problem and
    // answered with 404.
    server.setHandler([this](const Request &request) -> Reply {
        if (intercept)
            if (std::optional<Reply> reply = intercept(request))
                return *reply;
        if (request.path == "/token")
            return token(request);
        if (request.path.startsWith("/calendar/v3/"))
            return api(request);
        problems << QStringLiteral("unexpected path ") + QString::fromUtf8(request.path);
        return Reply::withStatus(404);
    });
}

bool FakeGoogle::start()
{
    return server.start();
}

// The first endpoint is a host name this fake never serves. The other two point at this server's
// port, so this is meaningful only after start().
GoogleOAuthConfig FakeGoogle::config() const
{
    GoogleOAuthConfig config;
    config.clientID = QStringLiteral("kelvo-test.apps.googleusercontent.com");
    const QString host = QStringLiteral("127.0.0.1:") + QString::number(server.port());
    config.endpoints = { QStringLiteral("accounts.example.test"), host, host };
    return config;
}

// Remembers the challenge and redirect for the code. token() takes the entry out, so each code can
// be exchanged once.
void FakeGoogle::issue(const QString &code, const QString &challenge, const QString &redirect)
{
    m_codes.insert(code, { challenge, redirect });
}

// Request paths include their query string, so a prefix match counts every page of the same
// listing.
int FakeGoogle::count(const QByteArray &pathPrefix) const
{
    int found = 0;
    for (const Request &request : server.requests())
        found += request.path.startsWith(pathPrefix) ? 1 : 0;
    return found;
}

// Wrong shapes are recorded but still answered, so a test sees both the problem and the client's
// reaction. With invalidGrant set, any grant gets a 400 after the form checks run.
Reply FakeGoogle::token(const Request &request)
{
    if (request.method != "POST"
        || request.header("content-type") != "application/x-www-form-urlencoded")
        problems << QStringLiteral("token request is not a form POST");
    const QHash<QString, QString> form = decodedQuery(request.body);
    if (form.value(QStringLiteral("client_id")) != config().clientID)
        problems << QStringLiteral("wrong client_id");
    if (form.contains(QStringLiteral("client_secret")))
        problems << QStringLiteral("a client secret was sent");
    if (invalidGrant)
        return json(400, { { QStringLiteral("error"), QStringLiteral("invalid_grant") } });

    const QString grant = form.value(QStringLiteral("grant_type"));
    if (grant == QLatin1String("authorization_code")) {
        const QString code = form.value(QStringLiteral("code"));
        if (!m_codes.contains(code)) {
            problems << QStringLiteral("unknown code");
            return json(400, { { QStringLiteral("error"), QStringLiteral("invalid_grant") } });
        }
        // Taking the entry removes it, so exchanging the same code again reports "unknown code".
        const Issued issued = m_codes.take(code);
        const QString verifier = form.value(QStringLiteral("code_verifier"));
        // The PKCE check: the challenge must equal base64url(SHA-256(verifier)) of the verifier
        // sent now.
        if (GoogleOAuthRules::base64URL(Crypto::sha256(verifier.toUtf8())) != issued.challenge)
            problems << QStringLiteral("PKCE verifier does not match the challenge");
        if (form.value(QStringLiteral("redirect_uri")) != issued.redirect)
            problems << QStringLiteral("redirect_uri differs from the sign-in's");
    } else if (grant == QLatin1String("refresh_token")) {
        if (form.value(QStringLiteral("refresh_token")) != refreshToken)
            problems << QStringLiteral("wrong refresh token");
    } else {
        problems << QStringLiteral("unknown grant");
    }
    // Counts every reply that hands out a token, including replies to an unknown grant. Replies
    // that answer with invalid_grant are not counted.
    ++issuedTokens;
    QJsonObject reply { { QStringLiteral("access_token"), accessToken },
        { QStringLiteral("expires_in"), expiresIn },
        { QStringLiteral("token_type"), QStringLiteral("Bearer") } };
    // Clearing sendRefreshToken models a reply without a new refresh token. The scope field is
    // sent only when set.
    if (sendRefreshToken)
        reply.insert(QStringLiteral("refresh_token"), refreshToken);
    if (scope)
        reply.insert(QStringLiteral("scope"), *scope);
    return json(200, reply);
}

Reply FakeGoogle::api(const Request &request)
{
    if (request.method != "GET")
        problems << QStringLiteral("API request is not a GET");
    // A missing or different bearer token gets a 401 before any query checks, so such requests
    // record no further problems.
    if (request.header("authorization") != "Bearer " + accessToken.toUtf8())
        return json(401, { { QStringLiteral("error"), QStringLiteral("unauthorized") } });
    // With no '?', indexOf gives -1 and left(-1) keeps the whole path.
    const qsizetype question = request.path.indexOf('?');
    const QByteArray path = request.path.left(question);
    const QHash<QString, QString> query
        = decodedQuery(question < 0 ? QByteArray() : request.path.mid(question + 1));
    // Both listings must ask for exactly 250 results per page.
    if (query.value(QStringLiteral("maxResults")) != QLatin1String("250"))
        problems << QStringLiteral("maxResults is not 250");
    const QString pageToken = query.value(QStringLiteral("pageToken"));
    if (path == "/calendar/v3/users/me/calendarList")
        return page(calendars, pageToken, false);
    if (path.startsWith("/calendar/v3/calendars/") && path.endsWith("/events")) {
        // Strips the 23 bytes of "/calendar/v3/calendars/" and the 7 bytes of "/events". For
        // example, "/calendar/v3/calendars/work/events" yields "work".
        const QByteArray encoded = path.mid(23, path.size() - 23 - 7);
        const QString id = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
        // The decoded id must re-encode to exactly the bytes that arrived, so the client has to
        // send GoogleOAuthRules::percentEncoded of the id.
        if (GoogleOAuthRules::percentEncoded(id) != encoded)
            problems << QStringLiteral("calendar id not fully escaped: ")
                    + QString::fromUtf8(encoded);
        // Only the presence of these parameters is checked, not their values.
        for (const char *name : { "timeMin", "timeMax", "singleEvents", "orderBy" })
            if (!query.contains(QLatin1String(name)))
                problems << QStringLiteral("missing ") + QLatin1String(name);
        // An id with no events gives a single empty page. An endless calendar keeps announcing
        // pages regardless.
        return page(events.value(id), pageToken, endlessCalendars.contains(id));
    }
    problems << QStringLiteral("unknown API path");
    return Reply::withStatus(404);
}

// A token reads "p+/" followed by the start index, and toInt gives 0 for an unreadable index. With
// pageSize 2 and 5 items: index 0 sends items 0–1 and the token "p+/2"; index 2 sends items 2–3
// and "p+/4"; index 4 sends item 4 and no token, since 6 is not below 5. When endless is set, a
// token is added even past the end, so later pages come back empty.
Reply FakeGoogle::page(const QList<QJsonObject> &items, const QString &pageToken, bool endless)
{
    // Page tokens carry "+" and "/" so a client that does not escape them breaks here.
    int index = 0;
    if (!pageToken.isEmpty()) {
        if (!pageToken.startsWith(QLatin1String("p+/")))
            problems << QStringLiteral("page token mangled: ") + pageToken;
        index = pageToken.mid(3).toInt();
    }
    QJsonArray slice;
    for (int i = index; i < std::min<int>(int(items.size()), index + pageSize); ++i)
        slice.append(items[i]);
    QJsonObject reply { { QStringLiteral("items"), slice } };
    if (endless || index + pageSize < items.size())
        reply.insert(QStringLiteral("nextPageToken"),
            QStringLiteral("p+/") + QString::number(index + pageSize));
    return json(200, reply);
}

// The URL is recorded before anything else, so `opened` counts failed and unfollowed opens too.
// When follow is false, the sign-in is left waiting for a redirect that never comes.
Result<void> FakeBrowser::open(const QUrl &url)
{
    opened << url;
    if (!works)
        return Failure::service(QStringLiteral("No browser here."));
    if (!follow)
        return {};
    const QUrlQuery query(url);
    const QString redirect
        = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // Without a FakeGoogle, no code is issued, and the later exchange is answered as an unknown
    // code.
    if (m_google)
        m_google->issue(code,
            query.queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded), redirect);
    const QUrl target(redirect);
    // Builds the redirect a browser would send. It echoes the state and adds either
    // error=access_denied or the code. Both values are percent-encoded, so the '+' and '/' in the
    // default code arrive escaped.
    QByteArray requestLine = "GET /?state=" + state.toUtf8().toPercentEncoding();
    requestLine
        += deny ? QByteArray("&error=access_denied") : "&code=" + code.toUtf8().toPercentEncoding();
    const QByteArray request = requestLine + " HTTP/1.1\r\nHost: 127.0.0.1:"
        + QByteArray::number(target.port()) + "\r\nUser-Agent: fake\r\n\r\n";
    // The socket has no parent; deleteLater on disconnect or error frees it. The request is
    // written only once the connection is made. open() returns before the listener answers, so the
    // sign-in continues asynchronously.
    auto *socket = new QTcpSocket;
    QObject::connect(
        socket, &QTcpSocket::connected, socket, [socket, request] { socket->write(request); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->connectToHost(QHostAddress::LocalHost, quint16(target.port()));
    return {};
}
