// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/deployment_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace DeploymentFile
{

QStringList searchPaths(const QString &name)
{
    QStringList paths;
    // For example, "GoogleOAuth" gives "kelvo/GoogleOAuth.json" under each folder.
    const QString relative = QStringLiteral("kelvo/") + name + QStringLiteral(".json");
    for (const QString &folder :
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        paths << folder + QLatin1Char('/') + relative;
    // The built-in resource copy is searched last.
    paths << QStringLiteral(":/") + relative;
    return paths;
}

Result<std::optional<QByteArray>> read(const QString &name)
{
    // The first file found decides, readable or not: a broken copy in front never lets
    // one further down the search order take effect unnoticed.
    for (const QString &path : searchPaths(name)) {
        QFile file(path);
        // A path with no file is skipped, and the search goes on to the next.
        if (!file.exists())
            continue;
        const QString shown = QDir::toNativeSeparators(path);
        // The size is checked before opening, so an oversized file is never read.
        if (file.size() > kMaximumSize)
            return Failure::fileSystem(
                QStringLiteral("The deployment file “%1” is larger than %2 MB; Kelvo ignores it.")
                    .arg(shown)
                    .arg(kMaximumSize >> 20));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(kMaximumSize + 1);
        // A failed open and a read error both end the search with a failure naming the file.
        if (!file.isOpen() || file.error() != QFileDevice::NoError)
            return Failure::fileSystem(
                QStringLiteral("The deployment file “%1” couldn’t be read: %2.")
                    .arg(shown, file.errorString()));
        if (bytes.size() > kMaximumSize)
            return Failure::fileSystem(
                QStringLiteral("The deployment file “%1” is larger than %2 MB; Kelvo ignores it.")
                    .arg(shown)
                    .arg(kMaximumSize >> 20));
        return std::optional(bytes);
    }
    // Found nowhere: success with no bytes, which callers can tell apart from a failure.
    return std::optional<QByteArray>();
}

} // namespace DeploymentFile
