/*
 * Locates, reads and writes the state document. Reads report missing, read or unreadable, with the
 * platform's error text. Writes go through DurableFile with owner-only permissions. Two helpers
 * keep an existing document under a new name: one renames it with a UTC stamp, the other copies it
 * once per tag.
 */
#include "app/state_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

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
    // A file that does not exist yields status missing, empty bytes and no failure text.
    if (!QFileInfo::exists(file))
        return result;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        result.status = ReadResult::Status::unreadable;
        result.failure = in.errorString();
        return result;
    }
    result.bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        result.status = ReadResult::Status::unreadable;
        result.failure = in.errorString();
        // Bytes from a partial read are dropped, so callers never decode half a document.
        result.bytes.clear();
        return result;
    }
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

std::optional<QString> write(const QString &file, const QByteArray &bytes)
{
    return DurableFile::write(file, bytes, documentOptions());
}

std::optional<QString> write(const QString &file, const DurableFile::Producer &produce)
{
    return DurableFile::write(file, produce, documentOptions());
}

std::optional<QString> moveAside(const QString &file, Instant now)
{
    const double unixSeconds = std::isfinite(now.seconds) ? now.unixSeconds() : 0.0;
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(
        static_cast<qint64>(std::clamp(unixSeconds, 0.0, 253402300799.0)), Qt::UTC);
    const QString base = file + QStringLiteral(".unreadable-")
        + utc.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString target
            = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        if (QFileInfo::exists(target))
            continue;
        // QFile::rename never replaces an existing file.
        if (QFile::rename(file, target))
            return target;
        // If both paths exist, another process took this name meanwhile and the next number is
        // tried. Otherwise the source is gone or the rename failed for another reason, which other
        // names would not change.
        if (!QFileInfo::exists(file) || !QFileInfo::exists(target))
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> copyAside(const QString &file, const QString &tag)
{
    const QString target = file + QStringLiteral(".original-") + tag;
    // An existing copy for this tag is reused, so each tag is written only once.
    if (QFileInfo::exists(target))
        return target;
    const ReadResult original = read(file);
    if (original.status != ReadResult::Status::read)
        return std::nullopt;
    DurableFile::Options options = documentOptions();
    options.mustNotExist = true;
    // write returns a failure description, so a value here means no copy was made.
    if (DurableFile::write(target, original.bytes, options))
        return std::nullopt;
    return target;
}

} // namespace StateFile
