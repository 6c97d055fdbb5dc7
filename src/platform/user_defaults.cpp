#include "platform/user_defaults.h"

#include <QDir>
#include <QStandardPaths>

namespace UserDefaults
{

QString path()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("Quorvel/Kelvo.ini"));
}

std::unique_ptr<QSettings> open(const QString &file)
{
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

} // namespace UserDefaults
