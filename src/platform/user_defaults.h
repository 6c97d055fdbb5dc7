#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// The user defaults: one INI file in the XDG config folder, keys named as the system
// names them ("kelvoManagedFocus", "calendar.selected", ...). The composition root opens
// it once and passes it to whatever keeps a setting, so the file has one owner. Every
// change is written at once, as a crash must not lose it.
class UserDefaults
{
public:
    // "$XDG_CONFIG_HOME/Quorvel/Kelvo.ini".
    static QString defaultPath();

    explicit UserDefaults(const QString &file);
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    bool contains(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);

private:
    QSettings m_settings;
};
