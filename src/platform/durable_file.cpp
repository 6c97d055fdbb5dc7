#include "platform/durable_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace DurableFile
{

namespace
{

QString folderFailure(const QString &folder, int error)
{
    return QStringLiteral("The folder “%1” couldn’t be synced to disk: %2")
        .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

std::optional<QString> syncFolder(const QString &folder)
{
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
    return write(
        path,
        [&bytes](const Sink &sink) -> std::optional<QString> {
            sink(QByteArrayView(bytes));
            return std::nullopt;
        },
        options);
}

std::optional<QString> write(const QString &path, const Producer &produce, const Options &options)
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
    // Unbuffered: each piece goes to the file as it is handed over.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    out.setPermissions(options.permissions);
    std::optional<QString> writeFailure;
    qint64 written = 0;
    const Sink sink = [&](QByteArrayView piece) {
        if (writeFailure)
            return false;
        if (out.write(piece.data(), piece.size()) != piece.size()) {
            writeFailure = out.errorString();
            return false;
        }
#ifdef SYNC_FILE_RANGE_WRITE
        // Starts the piece's way to the disk without waiting for it; the commit's sync
        // then finds most of the file written. Only a hint: its failure changes nothing.
        ::sync_file_range(out.handle(), written, piece.size(), SYNC_FILE_RANGE_WRITE);
#endif
        written += piece.size();
        return true;
    };
    const std::optional<QString> produceFailure = produce(sink);
    if (writeFailure || produceFailure) {
        out.cancelWriting();
        return writeFailure ? writeFailure : produceFailure;
    }
    if (options.written) {
        const std::optional<FileStamp> stamp = FileStamp::ofDescriptor(out.handle());
        if (!stamp) {
            out.cancelWriting();
            return QStringLiteral("The written file couldn’t be looked at.");
        }
        *options.written = *stamp;
    }
    // commit() flushes and fdatasyncs the temporary file before the rename.
    if (!out.commit())
        return out.errorString();
    return options.folderSync ? options.folderSync(folder) : syncFolder(folder);
}

} // namespace DurableFile
