#include "app/document/state_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/durable_file.h"

namespace StateFile
{

namespace
{
constexpr QFileDevice::Permissions kOwnerOnlyFile
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
} // namespace

QString defaultLocation()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("Quorvel/state.json"));
}

ReadResult read(const QString &file)
{
    ReadResult result;
    HeldFile held = HeldFile::open(file, &result.refused);
    if (!held.isOpen()) {
        const int error = errno;
        if (result.refused == HeldFile::Refused::none && (error == ENOENT || error == ENOTDIR))
            return result;
        result.status = ReadResult::Status::unreadable;
        result.denied = error == EACCES || error == EPERM;
        result.failure = QString::fromLocal8Bit(std::strerror(error));
        return result;
    }
    // Taken before the read: a change while reading then shows as a change later.
    result.stamp = held.stamp();
    Result<QByteArray> bytes = held.readAll(&result.tooLarge);
    if (!bytes.ok()) {
        result.status = ReadResult::Status::unreadable;
        result.failure = bytes.failure().reason;
        return result;
    }
    result.bytes = std::move(bytes.value());
    result.held = std::move(held);
    result.status = ReadResult::Status::read;
    return result;
}

namespace
{
DurableFile::Options documentOptions()
{
    DurableFile::Options options;
    options.permissions = kOwnerOnlyFile;
    options.newFolderPermissions = kOwnerOnlyFolder;
    return options;
}
} // namespace

Result<void> write(const QString &file, const QByteArray &bytes,
    const DurableFile::FolderSync &folderSync, FileStamp *written)
{
    DurableFile::Options options = documentOptions();
    options.folderSync = folderSync;
    options.written = written;
    return DurableFile::write(file, bytes, options);
}

Result<void> write(const QString &file, const DurableFile::Producer &produce,
    DurableFile::Options options, FileStamp *written)
{
    const DurableFile::Options document = documentOptions();
    options.permissions = document.permissions;
    options.newFolderPermissions = document.newFolderPermissions;
    options.written = written;
    return DurableFile::write(file, produce, options);
}

namespace
{

QString asideName(const QString &file, const char *why, Instant now, int attempt)
{
    const double unixSeconds = std::isfinite(now.seconds) ? now.unixSeconds() : 0.0;
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(
        static_cast<qint64>(std::clamp(unixSeconds, 0.0, 253402300799.0)), Qt::UTC);
    const QString base = file + QLatin1Char('.') + QLatin1String(why) + QLatin1Char('-')
        + utc.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    return attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
}

constexpr int kAsideAttempts = 1000;

} // namespace

std::optional<QString> moveAside(const QString &file, Instant now)
{
    for (int attempt = 1; attempt < kAsideAttempts; ++attempt) {
        const QString target = asideName(file, "unreadable", now, attempt);
        if (QFileInfo::exists(target))
            continue;
        // QFile::rename never replaces an existing file.
        if (QFile::rename(file, target))
            return target;
        if (!QFileInfo::exists(file) || !QFileInfo::exists(target))
            return std::nullopt;
    }
    return std::nullopt;
}

Result<QString> keepAside(const QString &file, const QByteArray &bytes, Instant now)
{
    DurableFile::Options options = documentOptions();
    options.mustNotExist = true;
    for (int attempt = 1; attempt < kAsideAttempts; ++attempt) {
        const QString target = asideName(file, "outside", now, attempt);
        if (QFileInfo::exists(target))
            continue;
        if (const Result<void> written = DurableFile::write(target, bytes, options); !written.ok())
            return written.failure();
        return target;
    }
    return Failure::fileSystem(QStringLiteral("No free name was left beside it."));
}

std::optional<QString> copyAside(const QString &file, const QString &tag)
{
    const QString target = file + QStringLiteral(".original-") + tag;
    if (QFileInfo::exists(target))
        return target;
    const ReadResult original = read(file);
    if (original.status != ReadResult::Status::read)
        return std::nullopt;
    DurableFile::Options options = documentOptions();
    options.mustNotExist = true;
    if (!DurableFile::write(target, original.bytes, options).ok())
        return std::nullopt;
    return target;
}

} // namespace StateFile
