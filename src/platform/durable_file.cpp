#include "platform/durable_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace DurableFile
{

namespace
{

FolderSync &folderSyncOverride()
{
    static FolderSync sync;
    return sync;
}

QString folderFailure(const QString &folder, int error)
{
    return QStringLiteral("The folder “%1” couldn’t be synced to disk: %2")
        .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

std::optional<QString> syncFolder(const QString &folder)
{
    if (const FolderSync &sync = folderSyncOverride())
        return sync(folder);
    const QByteArray native = QFile::encodeName(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return folderFailure(folder, errno);
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename is then as durable as it gets.
    if (result != 0 && error != EINVAL && error != ENOTSUP)
        return folderFailure(folder, error);
    return std::nullopt;
}

std::optional<QString> write(const QString &path, const QByteArray &bytes, const Options &options)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return QStringLiteral("The folder “%1” couldn’t be created.")
                .arg(QDir::toNativeSeparators(folder));
        if (options.newFolderPermissions)
            QFile::setPermissions(folder, *options.newFolderPermissions);
    }
    if (options.mustNotExist && info.exists())
        return QStringLiteral("The file “%1” already exists.").arg(QDir::toNativeSeparators(path));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    out.setPermissions(options.permissions);
    if (out.write(bytes) != bytes.size()) {
        const QString failure = out.errorString();
        out.cancelWriting();
        return failure;
    }
    // commit() flushes and fdatasyncs the temporary file before the rename.
    if (!out.commit())
        return out.errorString();
    return syncFolder(folder);
}

void setFolderSyncForTesting(FolderSync sync)
{
    folderSyncOverride() = std::move(sync);
}

} // namespace DurableFile
