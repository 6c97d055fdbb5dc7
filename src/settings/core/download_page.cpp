#include "settings/core/download_page.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "platform/deployment_file.h"

std::optional<DownloadPage> DownloadPage::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonValue value = document.object().value(QStringLiteral("domain"));
    if (!document.isObject() || !value.isString())
        return std::nullopt;
    const QString domain = value.toString().toLower();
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
    const auto json = DeploymentFile::read(QStringLiteral("ProductWebsite"));
    return json ? fromJson(*json) : std::nullopt;
}
