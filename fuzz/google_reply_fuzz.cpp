// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in the place of a reply from Google: the reply rules give an object or a
// failure, and the token, calendar list and event readers take what they can from it.
// A token that is read must survive its trip through the keyring's JSON.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz_main_support.h"
#include "google/core/google_http.h"
#include "google/core/google_sync_rules.h"
#include "google/core/google_token.h"
#include "google/core/google_token_exchange.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

namespace
{

const Calendar &berlin()
{
    static const Calendar calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    return calendar;
}

const Instant kNow = Instant::fromUnixSeconds(1781517600); // 2026-06-15 10:00:00 UTC

void storeAndReload(const GoogleToken &token)
{
    const std::optional<GoogleToken> reloaded = GoogleToken::fromJson(token.toJson());
    FUZZ_CHECK(reloaded.has_value());
    FUZZ_CHECK(*reloaded == token);
}

void readToken(const QJsonObject &reply)
{
    const GoogleToken previous { QStringLiteral("old-a"), QStringLiteral("old-r"), kNow };
    for (const std::optional<GoogleToken> &before :
        { std::optional<GoogleToken>(), std::optional<GoogleToken>(previous) }) {
        const Result<GoogleToken> read = GoogleTokenExchange::read(reply, before, kNow);
        if (read.ok()) {
            const GoogleToken &token = read.value();
            FUZZ_CHECK(!token.access.isEmpty() && !token.refresh.isEmpty());
            storeAndReload(token);
        }
    }
}

void readItems(const QJsonObject &page)
{
    const GoogleCalendarChoice fallbackChoice { QStringLiteral("cal@x"), QStringLiteral("Team"),
        GoogleSyncRules::kSystemBlue, QStringLiteral("America/New_York") };
    for (const QJsonValue &item : page.value(QLatin1String("items")).toArray()) {
        if (!item.isObject())
            continue;
        const std::optional<GoogleCalendarChoice> choice
            = GoogleSyncRules::choice(item.toObject(), QStringLiteral("Europe/Berlin"));
        if (choice) {
            FUZZ_CHECK(choice->color == GoogleSyncRules::kSystemBlue);
            GoogleSyncRules::eventsPath(choice->id);
        }
        const GoogleCalendarChoice &calendar = choice ? *choice : fallbackChoice;
        if (const std::optional<CalendarMeeting> meeting
            = GoogleSyncRules::meeting(item, calendar, kNow, berlin()))
            FUZZ_CHECK(meeting->end > kNow);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // The keyring's copy of the sign-in, damaged or hand-edited.
    if (const std::optional<GoogleToken> stored = GoogleToken::fromJson(bytes))
        storeAndReload(*stored);

    const Result<QJsonObject> checked = GoogleHttp::check(200, bytes);
    if (checked.ok()) {
        readToken(checked.value());
        readItems(checked.value());
    }
    return 0;
}
