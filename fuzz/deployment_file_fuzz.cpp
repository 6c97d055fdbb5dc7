// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in the place of a deployment file: each reader refuses it or gives settings
// that keep every request on https to the host the file names, with no login in the
// address.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

#include "characters/core/service_config.h"
#include "fuzz_main_support.h"
#include "google/core/google_oauth_config.h"
#include "settings/core/download_page.h"

namespace
{

void checkHttps(const QUrl &url)
{
    FUZZ_CHECK(url.isValid());
    FUZZ_CHECK(url.scheme() == QLatin1String("https"));
    FUZZ_CHECK(!url.host().isEmpty());
    FUZZ_CHECK(url.userName().isEmpty() && url.password().isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    if (const std::optional<ServiceConfig> config = ServiceConfig::decode(bytes))
        checkHttps(QUrl(config->serverURL + QStringLiteral("/v1/catalog"), QUrl::StrictMode));

    if (const std::optional<GoogleOAuthConfig> config = GoogleOAuthConfig::parse(bytes)) {
        FUZZ_CHECK(config->clientID.endsWith(GoogleOAuthConfig::kClientIDSuffix));
        // As the client builds its addresses: the host text put in front of a path.
        for (const QString &host : { config->endpoints.authorizationHost,
                 config->endpoints.tokenHost, config->endpoints.apiHost }) {
            FUZZ_CHECK(GoogleOAuthConfig::isValidHost(host));
            checkHttps(QUrl::fromEncoded(
                "https://" + host.toLatin1() + "/calendar/v3/users/me/calendarList",
                QUrl::StrictMode));
        }
    }

    if (const std::optional<DownloadPage> page = DownloadPage::fromJson(bytes)) {
        checkHttps(page->address);
        FUZZ_CHECK(page->address.host() == page->domain);
    }
    return 0;
}
