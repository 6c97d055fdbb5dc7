#include "platform/user_defaults.h"

#include <QDir>
#include <QStandardPaths>

QString UserDefaults::defaultPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("Quorvel/Kelvo.ini"));
}

UserDefaults::UserDefaults(const QString &file)
    : m_settings(file, QSettings::IniFormat)
{
}

QVariant UserDefaults::value(const QString &key, const QVariant &fallback) const
{
    return m_settings.value(key, fallback);
}

bool UserDefaults::contains(const QString &key) const
{
    return m_settings.contains(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
}
