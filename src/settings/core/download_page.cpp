// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/core/download_page.h"

#include <QRegularExpression>

#include "model/diagnostics.h"
#include "model/json/json_reader.h"
#include "model/outside_text.h"
#include "platform/deployment_file.h"

std::optional<DownloadPage> DownloadPage::fromJson(const QByteArray &json)
{
    const Result<QString> read = JsonReader::decode<QString>(
        json, [](JsonReader &r) { return r.text(QLatin1String("domain")); });
    if (!read.ok())
        return std::nullopt;
    const QString domain = read->toLower();
    // Letters, digits and hyphens in dot-separated labels, at least two of them.
    static const QRegularExpression host(QStringLiteral(
        R"(^(?=.{1,253}\z)([a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?\.)+[a-z]([a-z0-9-]{0,61}[a-z0-9])?\z)"));
    if (!host.match(domain).hasMatch())
        return std::nullopt;
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(domain);
    address.setPath(QStringLiteral("/"));
    address.setFragment(QStringLiteral("download"));
    if (!address.isValid() || address.host() != domain)
        return std::nullopt;
    return DownloadPage { domain, address };
}

std::optional<DownloadPage> DownloadPage::load()
{
    const Result<std::optional<QByteArray>> json
        = DeploymentFile::read(QStringLiteral("ProductWebsite"));
    // Without a readable file Settings offers no download link, as without one; the
    // reason goes to the log.
    if (!json.ok()) {
        qCWarning(lcPlatform).noquote()
            << "no download link:" << OutsideText::logged(json.failure().reason);
        return std::nullopt;
    }
    return json.value() ? fromJson(*json.value()) : std::nullopt;
}
