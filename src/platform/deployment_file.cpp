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
    for (const QString &path : searchPaths(name)) {
        QFile file(path);
        if (!file.exists())
            continue;
        if (file.size() > kMaximumSize || !file.open(QIODevice::ReadOnly))
            continue;
        return file.read(kMaximumSize);
    }
    return std::nullopt;
}

} // namespace DeploymentFile
