// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "model/result.h"
#include "platform/setting.h"

// The user defaults: one INI file in the XDG config folder, its keys and their types listed
// once, in `Settings` (settings.h). The composition root opens it once and passes it to
// whatever keeps a setting, so the file has one owner. Every change is written at once, as
// a crash must not lose it.
class UserDefaults
{
public:
    // "$XDG_CONFIG_HOME/Quorvel/Kelvo.ini".
    static QString defaultPath();

    // A symbolic link at `path` is followed (see `DurableFile::replacedFile`).
    explicit UserDefaults(const QString &path);
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // The setting's value: its `absent` while the file holds none, its `bad` for a value of
    // another type.
    template <typename T> T read(const Setting<T> &setting) const
    {
        const QVariant stored = value(setting.key);
        if (!stored.isValid())
            return setting.absent;
        return SettingCodec<T>::read(stored).value_or(setting.bad);
    }
    // Whether the file holds a value for the setting, of whatever type.
    template <typename T> bool holds(const Setting<T> &setting) const
    {
        return contains(setting.key);
    }
    // A value of the setting's own type only. One that could not be written stays here and
    // goes with the next write.
    template <typename T, typename V>
    requires std::same_as<std::remove_cvref_t<V>, T>
    void write(const Setting<T> &setting, V &&value)
    {
        setValue(setting.key, SettingCodec<T>::write(value));
    }

    // The value as the file holds it, and a value of any type written in its place, as an
    // older version or a hand leaves one.
    template <typename T> QVariant readRaw(const Setting<T> &setting) const
    {
        return value(setting.key);
    }
    template <typename T> void writeRaw(const Setting<T> &setting, const QVariant &raw)
    {
        setValue(setting.key, raw);
    }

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
    // The sentence saying that the settings file in place could not be read at start (its
    // mode, another user's file): the values start from their defaults, and the file is
    // never written over. None when it was read, or was not there.
    const std::optional<QString> &unread() const { return m_unread; }

private:
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    // A value that could not be written stays here and goes with the next write. One
    // that would take the file past `kLongest`, or is itself longer than `kLongestValue`,
    // is refused: the file is never made too long to be read at the next start.
    void setValue(const QString &key, const QVariant &value);

    QString m_file;
    // The file read and written: the one a link at `m_file` names.
    QString m_target;
    // The file is there but may not be read: a write says so rather than that it failed.
    bool m_denied = false;
    std::optional<SetAside> m_setAside;
    std::optional<QString> m_unread;
    // None when the file in place is not one to read (a folder, a named pipe, a device,
    // one too large that could not be moved aside): it is left as it is and the values
    // live in `m_kept` for the run.
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_kept;
    Result<void> m_lastWrite;
    // The file's length as last read or written.
    qint64 m_written = 0;
};
