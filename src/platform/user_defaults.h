#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "model/result.h"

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
    // A value that could not be written stays here and goes with the next write.
    void setValue(const QString &key, const QVariant &value);

    // How the last write went: why it failed, as one sentence, until a write succeeds.
    const Result<void> &lastWrite() const { return m_lastWrite; }
    // Told after every write, with `lastWrite`.
    std::function<void(const Result<void> &written)> onWrite;

    // "“file” is a folder, not a file" and the like, for a path that holds no regular
    // file to read.
    static QString refusalText(const QString &file, bool folder, bool tooLarge);

private:
    QString m_file;
    // None when the file in place is not one to read (a folder, a named pipe, a device,
    // one too large): it is left as it is and the values live in `m_kept` for the run.
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_kept;
    Result<void> m_lastWrite;
};
