#include "platform/user_defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/owner_only.h"

QString UserDefaults::defaultPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("Quorvel/Kelvo.ini"));
}

UserDefaults::UserDefaults(const QString &file)
    : m_file(file)
    , m_settings(std::make_unique<QSettings>(file, QSettings::IniFormat))
{
    // It holds calendar ids, delivered meetings and addresses: the user's alone, also
    // when an older run left it open to others (a rewrite keeps a file's mode).
    OwnerOnly::narrow(QFileInfo(file).absolutePath());
    OwnerOnly::narrow(file);
}

QVariant UserDefaults::value(const QString &key, const QVariant &fallback) const
{
    return m_settings->value(key, fallback);
}

bool UserDefaults::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    if (m_failure) {
        // QSettings keeps an error for good once it had one: a new one, holding every
        // value of the old, tells whether this write works.
        auto fresh = std::make_unique<QSettings>(m_file, QSettings::IniFormat);
        for (const QString &name : m_settings->allKeys())
            fresh->setValue(name, m_settings->value(name));
        m_settings = std::move(fresh);
    }
    m_settings->setValue(key, value);
    {
        // QSettings makes a missing folder and file under the umask.
        const OwnerOnly::CreationScope ownerOnly;
        m_settings->sync();
    }
    const QSettings::Status status = m_settings->status();
    if (status == QSettings::NoError) {
        m_failure.reset();
    } else {
        const QString file = QDir::toNativeSeparators(m_file);
        m_failure = status == QSettings::FormatError
            ? QStringLiteral("The settings file “%1” is damaged and couldn’t be updated.").arg(file)
            : QStringLiteral("The settings file “%1” couldn’t be written.").arg(file);
    }
    if (onWrite)
        onWrite(m_failure);
}
