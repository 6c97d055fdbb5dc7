// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_defaults.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cerrno>

#include "platform/durable_file.h"
#include "platform/file_stamp.h"
#include "platform/held_file.h"
#include "platform/owner_only.h"

QString UserDefaults::defaultPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("Quorvel/Kelvo.ini"));
}

QString UserDefaults::refusalText(const QString &file, bool folder, bool tooLarge)
{
    const QString name = QDir::toNativeSeparators(file);
    const QString what = folder ? QStringLiteral("“%1” is a folder, not a file").arg(name)
        : tooLarge
        ? QStringLiteral("“%1” is larger than %2 MB, far more than any settings file holds")
              .arg(name)
              .arg(kLongest >> 20)
        : QStringLiteral("“%1” is not a regular file").arg(name);
    return what
        + QStringLiteral("; Kelvo leaves it as it is and keeps its settings only while it runs.");
}

namespace
{
// Renamed, not copied: a file of any length goes in an instant, and nothing of it is read.
// It is found beside the settings under a name no run writes, the first one free.
std::optional<QString> moveAside(
    const QString &file, const FileStamp &measured, const QString &suffix)
{
    constexpr int kAttempts = 100;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        const QString target
            = file + suffix + (attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt));
        if (QFileInfo::exists(target))
            continue;
        // QFile::rename never replaces an existing file.
        if (!QFile::rename(file, target))
            return std::nullopt;
        OwnerOnly::narrow(target);
        // Another program may have put a file in place since it was measured: that one
        // goes back, to be read or refused as what it is.
        const std::optional<FileStamp> moved = FileStamp::of(target);
        if (!moved || moved->device != measured.device || moved->inode != measured.inode) {
            QFile::rename(target, file);
            return std::nullopt;
        }
        return target;
    }
    return std::nullopt;
}

// Whether `bytes` read as a settings file: UTF-8 text without control characters but tabs
// and line ends, each line blank, a comment, a [section] or a key=value. QSettings reads
// anything, keeping what it makes out of it, and its next write would drop the rest.
bool readsAsSettings(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#')
            || (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) || trimmed.contains(u'='))
            continue;
        return false;
    }
    return true;
}

// At most what the INI form makes of `key` and `value`: six characters for an escaped
// one, four bytes for each byte of a value written in binary.
qint64 writtenAtMost(const QString &key, const QVariant &value)
{
    QByteArray streamed;
    QDataStream out(&streamed, QIODevice::WriteOnly);
    out << value;
    return 6 * qint64(key.size()) + 4 * qint64(streamed.size()) + 64;
}

} // namespace

UserDefaults::UserDefaults(const QString &path)
    : m_file(path)
    , m_target(DurableFile::replacedFile(path))
{
    // It holds calendar ids, delivered meetings and addresses: the user's alone, also
    // when an older run left it open to others (a rewrite keeps a file's mode).
    OwnerOnly::narrow(QFileInfo(path).absolutePath());
    // A link is followed as the state document's is, also to a file not there yet: the
    // file it names is read and written, and the link stays.
    const QString &file = m_target;
    // Looked at before QSettings reads it, which would wait for good on a named pipe.
    HeldFile::Refused refused = HeldFile::Refused::none;
    const HeldFile held = HeldFile::open(file, &refused);
    m_denied = !held.isOpen() && (errno == EACCES || errno == EPERM);
    if (m_denied) {
        m_unread = QStringLiteral("The settings file “%1” couldn’t be read; Kelvo starts with its "
                                  "default settings and leaves the file as it is.")
                       .arg(QDir::toNativeSeparators(path));
    }
    const std::optional<FileStamp> stamp = held.stamp();
    const bool tooLarge = stamp && stamp->size > kLongest;
    if (tooLarge) {
        if (const std::optional<QString> kept
            = moveAside(file, *stamp, QStringLiteral(".too-large"))) {
            const QString name = QDir::toNativeSeparators(path);
            m_setAside = SetAside { *kept,
                QStringLiteral("The settings file “%1” is larger than %2 MB, far more than any "
                               "settings file holds; Kelvo moved it to “%3” unread and starts "
                               "with its default settings.")
                    .arg(name)
                    .arg(kLongest >> 20)
                    .arg(QDir::toNativeSeparators(*kept)) };
        }
    }
    if (refused != HeldFile::Refused::none || (tooLarge && !m_setAside)) {
        m_lastWrite = Failure::fileSystem(
            refusalText(path, refused == HeldFile::Refused::folder, tooLarge));
        return;
    }
    if (!tooLarge && held.isOpen()) {
        // Kept aside as the document is, since a write would drop what QSettings could
        // not make out of it. A file that could not be read at all is QSettings' to judge.
        const Result<QByteArray> bytes = held.readAll();
        if (bytes.ok() && !readsAsSettings(bytes.value())) {
            const QString name = QDir::toNativeSeparators(path);
            const std::optional<QString> kept
                = moveAside(file, *stamp, QStringLiteral(".unreadable"));
            if (!kept) {
                m_lastWrite = Failure::fileSystem(
                    QStringLiteral("The settings file “%1” is damaged and couldn’t be moved "
                                   "aside; Kelvo leaves it as it is and keeps its settings only "
                                   "while it runs.")
                        .arg(name));
                return;
            }
            m_setAside = SetAside { *kept,
                QStringLiteral("The settings file “%1” is damaged; Kelvo moved it to “%2” and "
                               "starts with its default settings.")
                    .arg(name, QDir::toNativeSeparators(*kept)) };
        } else if (stamp) {
            m_written = stamp->size;
        }
    }
    OwnerOnly::narrow(file);
    m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QVariant UserDefaults::value(const QString &key) const
{
    if (!m_settings)
        return m_kept.value(key);
    return m_settings->value(key);
}

bool UserDefaults::contains(const QString &key) const
{
    return m_settings ? m_settings->contains(key) : m_kept.contains(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    if (!m_settings) {
        m_kept.insert(key, value);
        if (onWrite)
            onWrite(m_lastWrite);
        return;
    }
    // Read whole at every start, the file stays far below the length refused there.
    const qint64 entry = writtenAtMost(key, value);
    if (entry > kLongestValue || m_written + entry > kLongest) {
        m_lastWrite = Failure::fileSystem(
            QStringLiteral("The setting “%1” wasn’t saved: it would make the settings file “%2” "
                           "larger than any settings file Kelvo reads.")
                .arg(key, QDir::toNativeSeparators(m_file)));
        if (onWrite)
            onWrite(m_lastWrite);
        return;
    }
    if (!m_lastWrite.ok()) {
        // QSettings keeps an error for good once it had one: a new one, holding every
        // value of the old, tells whether this write works.
        auto fresh = std::make_unique<QSettings>(m_target, QSettings::IniFormat);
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
        m_lastWrite = {};
        m_written = QFileInfo(m_target).size();
        m_denied = false;
    } else {
        const QString file = QDir::toNativeSeparators(m_file);
        // QSettings reads the file again before it writes it, and writes nothing when that
        // fails: a file that may not be read is never written over.
        if (status == QSettings::AccessError && !m_denied) {
            const HeldFile held = HeldFile::open(m_target);
            m_denied = !held.isOpen() && (errno == EACCES || errno == EPERM);
        }
        m_lastWrite = Failure::fileSystem(status == QSettings::FormatError
                ? QStringLiteral("The settings file “%1” is damaged and couldn’t be updated.")
                      .arg(file)
                : m_denied
                ? QStringLiteral("The settings file “%1” couldn’t be read.").arg(file)
                : QStringLiteral("The settings file “%1” couldn’t be written.").arg(file));
    }
    if (onWrite)
        onWrite(m_lastWrite);
}
