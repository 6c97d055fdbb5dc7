#include "platform/deployment_file.h"

#include <QFile>
#include <QStandardPaths>

namespace DeploymentFile
{

QStringList searchPaths(const QString &name)
{
    QStringList paths;
    const QString relative = QStringLiteral("kelvo/") + name + QStringLiteral(".json");
    for (const QString &folder :
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        paths << folder + QLatin1Char('/') + relative;
    paths << QStringLiteral(":/") + relative;
    return paths;
}

std::optional<QByteArray> read(const QString &name)
{
    // The first file found decides, readable or not: a broken copy in front never lets
    // one further down the search order take effect unnoticed.
    for (const QString &path : searchPaths(name)) {
        QFile file(path);
        if (!file.exists())
            continue;
        if (file.size() > kMaximumSize) {
            qWarning("Deployment file %s is larger than %lld bytes: ignored", qPrintable(path),
                static_cast<long long>(kMaximumSize));
            return std::nullopt;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("Deployment file %s cannot be read (%s): ignored", qPrintable(path),
                qPrintable(file.errorString()));
            return std::nullopt;
        }
        QByteArray bytes = file.read(kMaximumSize + 1);
        if (file.error() != QFileDevice::NoError || bytes.size() > kMaximumSize) {
            qWarning("Deployment file %s cannot be read (%s): ignored", qPrintable(path),
                qPrintable(file.errorString()));
            return std::nullopt;
        }
        return bytes;
    }
    return std::nullopt;
}

} // namespace DeploymentFile
