#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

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
    // A value that could not be written stays here and goes with the next write. One
    // that would take the file past `kLongest`, or is itself longer than `kLongestValue`,
    // is refused: the file is never made too long to be read at the next start.
    void setValue(const QString &key, const QVariant &value);

    // How the last write went: why it failed, as one sentence, until a write succeeds.
    const Result<void> &lastWrite() const { return m_lastWrite; }
    // Told after every write, with `lastWrite`.
    std::function<void(const Result<void> &written)> onWrite;

    // The longest settings file read: the real one holds well under a kilobyte, and
    // QSettings reads the whole file on the thread that opens it, deaf to a quit signal.
    static constexpr qint64 kLongest = qint64(1) << 20;
    // The most one value may take in the file (a window's geometry takes under 200 bytes).
    static constexpr qint64 kLongestValue = qint64(64) << 10;

    // "“file” is a folder, not a file" and the like, for a path that holds no regular
    // file to read.
    static QString refusalText(const QString &file, bool folder, bool tooLarge);

    // Where a settings file longer than kLongest, or one that is not a settings file
    // (`.unreadable`), was moved, and the sentence telling the user so; none when the file
    // in place was read. The values start from
    // their defaults, and are written to a new file at the first change.
    struct SetAside {
        QString path;
        QString said;
    };
    const std::optional<SetAside> &setAside() const { return m_setAside; }

private:
    QString m_file;
    std::optional<SetAside> m_setAside;
    // None when the file in place is not one to read (a folder, a named pipe, a device,
    // one too large that could not be moved aside): it is left as it is and the values
    // live in `m_kept` for the run.
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_kept;
    Result<void> m_lastWrite;
    // The file's length as last read or written.
    qint64 m_written = 0;
};
