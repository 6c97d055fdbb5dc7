// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/durable_file.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace DurableFile
{

namespace
{

Failure folderFailure(const QString &folder, int error)
{
    return Failure::fileSystem(QStringLiteral("The folder “%1” couldn’t be synced to disk: %2")
                                   .arg(QDir::toNativeSeparators(folder), reason(error)));
}

Failure failureOf(int error)
{
    return Failure::fileSystem(reason(error));
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = { { QFileDevice::ReadOwner, 0400 },
        { QFileDevice::WriteOwner, 0200 }, { QFileDevice::ExeOwner, 0100 },
        { QFileDevice::ReadGroup, 0040 }, { QFileDevice::WriteGroup, 0020 },
        { QFileDevice::ExeGroup, 0010 }, { QFileDevice::ReadOther, 0004 },
        { QFileDevice::WriteOther, 0002 }, { QFileDevice::ExeOther, 0001 } };
    for (const auto &[permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    return mode;
}

bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// The temporary file, removed unless it went into place. Under a name of Kelvo's own
// (`savingPrefix`) and locked while it is written, so that a later run tells one a killed
// write left from one being written now.
class Temporary
{
public:
    explicit Temporary(const QString &target)
        : Temporary(QFile::encodeName(savingPrefix(target)) + "XXXXXX")
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX | LOCK_NB);
    }
    // `pattern` ends in "XXXXXX".
    explicit Temporary(QByteArray pattern)
        : m_name(std::move(pattern))
        , m_fd(::mkostemp(m_name.data(), O_CLOEXEC))
    {
    }
    ~Temporary()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_placed && m_fd >= 0)
            ::unlink(m_name.constData());
    }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    int fd() const { return m_fd; }
    const char *name() const { return m_name.constData(); }
    void placed() { m_placed = true; }
    void unplaced() { m_placed = false; }

private:
    QByteArray m_name;
    int m_fd = -1;
    bool m_placed = false;
};

// Whether what stands at `name` is a regular file that is not a link, opened into `held`.
bool openRegular(const char *name, HeldFile &held)
{
    HeldFile::Refused refused = HeldFile::Refused::none;
    held = HeldFile::open(QFile::decodeName(name), &refused);
    struct stat link {
    };
    const bool isLink = ::lstat(name, &link) == 0 && S_ISLNK(link.st_mode);
    return refused == HeldFile::Refused::none && !isLink;
}

// A name for a displaced file to be kept under (see `Options::keptDisplaced`).
std::unique_ptr<Temporary> keptName(const QByteArray &target)
{
    return std::make_unique<Temporary>(
        QFile::encodeName(keptDisplacedPrefix(QFile::decodeName(target))) + "XXXXXX");
}

// The displaced file is another program's, or the user's: narrowed to its owner unless it
// has names elsewhere too.
void narrow(const HeldFile &held)
{
    struct stat info {
    };
    if (::fstat(held.descriptor(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1)
        ::fchmod(held.descriptor(), 0600);
}

// Moves what stands at `target` to a name of its own (`asides` keeps it until the write
// ends) in one step and holds it: whatever stood there at that moment comes back. Returns
// the error, or 0 (also when nothing was there).
int moveOut(const QByteArray &target, std::vector<std::unique_ptr<Temporary>> &asides,
    std::vector<HeldFile> &displaced, bool kept)
{
    auto aside = kept ? keptName(target) : std::make_unique<Temporary>(QFile::decodeName(target));
    if (aside->fd() < 0)
        return errno;
    if (::rename(target.constData(), aside->name()) != 0)
        return errno == ENOENT ? 0 : errno;
    HeldFile old;
    if (!openRegular(aside->name(), old)) {
        // Not a file of ours to remove: put it back where it stood.
        ::renameat2(AT_FDCWD, aside->name(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        aside->placed();
        return EISDIR;
    }
    displaced.push_back(std::move(old));
    asides.push_back(std::move(aside));
    return 0;
}

// Puts `from` where nothing stands; EEXIST when something was put there meanwhile.
int placeNew(const char *from, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!unsupported(errno))
        return errno;
    // A link is made only where no name is, as the rename above.
    if (::link(from, target.constData()) != 0)
        return errno;
    ::unlink(from);
    return 0;
}

// The files moved out to kept names stay there, named in `Options::keptDisplaced`.
void keepAsides(std::vector<std::unique_ptr<Temporary>> &asides,
    const std::vector<HeldFile> &displaced, const Options &options)
{
    if (!options.keptDisplaced)
        return;
    for (size_t i = 0; i < asides.size(); ++i) {
        asides[i]->placed();
        narrow(displaced[i]);
        options.keptDisplaced->push_back(QFile::decodeName(asides[i]->name()));
    }
    options.keptDisplaced->resize(displaced.size());
}

// Puts `temporary` in place of `target`; `displaced` receives what it replaced. Returns
// the error, or 0.
int replace(Temporary &temporary, const QByteArray &target, const Options &options)
{
    const char *from = temporary.name();
    if (!options.displaced) {
        if (options.mustNotExist) {
            if (::renameat2(AT_FDCWD, from, AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
                return 0;
            if (!unsupported(errno))
                return errno;
        }
        return ::rename(from, target.constData()) == 0 ? 0 : errno;
    }
    std::vector<HeldFile> &displaced = *options.displaced;
    displaced.clear();
    if (options.keptDisplaced)
        options.keptDisplaced->clear();
    constexpr int kAttempts = 8;
    if (!options.withoutExchange) {
        // The new file, whole and synced, first takes the hidden name a displaced file is
        // kept under: what the exchange pushes out has that name from the first instant,
        // so a kill right after it leaves it where the next start looks (a kill just
        // before leaves this whole new file there, taken in by the next start too).
        std::unique_ptr<Temporary> kept;
        if (options.keptDisplaced) {
            kept = keptName(target);
            if (kept->fd() < 0)
                return errno;
            if (::rename(from, kept->name()) != 0)
                return errno;
            temporary.placed();
            from = kept->name();
        }
        Temporary &exchanged = kept ? *kept : temporary;
        // A new file that appears between two tries is exchanged on the next one.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (::renameat2(AT_FDCWD, from, AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
                // The temporary name now holds what stood in place.
                HeldFile old;
                if (!openRegular(from, old)) {
                    ::renameat2(AT_FDCWD, from, AT_FDCWD, target.constData(), RENAME_EXCHANGE);
                    return EISDIR;
                }
                if (options.keptDisplaced) {
                    narrow(old);
                    options.keptDisplaced->push_back(QFile::decodeName(from));
                } else {
                    ::unlink(from);
                }
                displaced.push_back(std::move(old));
                exchanged.placed();
                return 0;
            }
            if (errno == ENOENT) {
                if (::renameat2(AT_FDCWD, from, AT_FDCWD, target.constData(), RENAME_NOREPLACE)
                    == 0) {
                    exchanged.placed();
                    return 0;
                }
                if (errno == EEXIST)
                    continue;
            }
            if (!unsupported(errno))
                return errno;
            break;
        }
        if (kept) {
            // Back under its own name for the ways below.
            if (::rename(from, temporary.name()) != 0)
                return errno;
            from = temporary.name();
            temporary.unplaced();
        }
    }
    std::vector<std::unique_ptr<Temporary>> asides;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (const int error = moveOut(target, asides, displaced, options.keptDisplaced))
            return error;
        const int placed = placeNew(from, target);
        if (placed == 0) {
            temporary.placed();
            keepAsides(asides, displaced, options);
            return 0;
        }
        if (placed == EEXIST)
            continue;
        if (!unsupported(placed) && placed != EPERM) {
            // The file moved out goes back rather than leave nothing in place.
            if (!asides.empty()
                && ::renameat2(AT_FDCWD, asides.back()->name(), AT_FDCWD, target.constData(),
                       RENAME_NOREPLACE)
                    == 0)
                asides.back()->placed();
            return placed;
        }
        break;
    }
    // Neither: only the file there just before the rename can be told.
    HeldFile last = HeldFile::open(QFile::decodeName(target));
    if (last.isOpen())
        displaced.push_back(std::move(last));
    if (::rename(from, target.constData()) != 0)
        return errno;
    keepAsides(asides, displaced, options);
    return 0;
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= done;
    }
    return true;
}

} // namespace

QString reason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("no space left on the disk");
    case EDQUOT:
        return QStringLiteral("the disk quota is used up");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM:
        return QStringLiteral("no permission");
    case EIO:
        return QStringLiteral("the disk reported an error");
    case EISDIR:
        return QStringLiteral("something other than a file is in its place");
    default:
        break;
    }
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QString hiddenPrefix(const QString &target, QStringView tag)
{
    const QFileInfo info(target);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + tag.toString());
}

QString keptDisplacedPrefix(const QString &target)
{
    return hiddenPrefix(target, u".displaced-");
}

QString savingPrefix(const QString &target)
{
    return hiddenPrefix(target, u".saving-");
}

int removeStaleTemporaries(const QString &path)
{
    const QString prefix = savingPrefix(replacedFile(path));
    const QFileInfo pattern(prefix);
    const QDir folder = pattern.dir();
    int removed = 0;
    const QStringList names = folder.entryList({ pattern.fileName() + QStringLiteral("??????") },
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &fileName : names) {
        const QByteArray name = QFile::encodeName(folder.filePath(fileName));
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {
        };
        struct stat there {
        };
        // Only a file of this user's with no other name, that no write holds locked, and
        // that is still the one at that name.
        const bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
            && opened.st_uid == ::geteuid() && opened.st_nlink == 1
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &there) == 0
            && there.st_dev == opened.st_dev && there.st_ino == opened.st_ino;
        if (stale && ::unlink(name.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

QString replacedFile(const QString &path)
{
    QString file = QFileInfo(path).absoluteFilePath();
    // A chain of links, each followed; a loop ends at the last one looked at.
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(file);
        if (!info.isSymLink())
            break;
        file = info.symLinkTarget();
    }
    return file;
}

Result<void> syncFolder(const QString &folder)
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
    return {};
}

Result<void> write(const QString &path, const QByteArray &bytes, const Options &options)
{
    return write(
        path,
        [&bytes](const Sink &sink) -> Result<void> {
            sink(QByteArrayView(bytes));
            return {};
        },
        options);
}

Result<void> write(const QString &path, const Producer &produce, const Options &options)
{
    // The rename happens in the folder of the file a link names; that folder is synced.
    const QString target = replacedFile(path);
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return Failure::fileSystem(QStringLiteral("The folder “%1” couldn’t be created.")
                                           .arg(QDir::toNativeSeparators(folder)));
        if (options.newFolderPermissions)
            QFile::setPermissions(folder, *options.newFolderPermissions);
    }
    if (options.mustNotExist && QFileInfo(path).exists())
        return Failure::fileSystem(
            QStringLiteral("The file “%1” already exists.").arg(QDir::toNativeSeparators(path)));
    Temporary out(target);
    if (out.fd() < 0)
        return failureOf(errno);
    if (::fchmod(out.fd(), modeOf(options.permissions)) != 0)
        return failureOf(errno);
    std::optional<Failure> writeFailure;
    qint64 written = 0;
    const Sink sink = [&](QByteArrayView piece) {
        if (writeFailure)
            return false;
        if (!writeAll(out.fd(), piece.data(), piece.size())) {
            writeFailure = failureOf(errno);
            return false;
        }
#ifdef SYNC_FILE_RANGE_WRITE
        // Starts the piece's way to the disk without waiting for it; the sync before the
        // rename then finds most of the file written. Only a hint: its failure changes
        // nothing.
        ::sync_file_range(out.fd(), written, piece.size(), SYNC_FILE_RANGE_WRITE);
#endif
        written += piece.size();
        return true;
    };
    const Result<void> produced = produce(sink);
    if (writeFailure)
        return *writeFailure;
    if (!produced.ok())
        return produced;
    int synced;
    do {
        synced = ::fdatasync(out.fd());
    } while (synced != 0 && errno == EINTR);
    if (synced != 0)
        return failureOf(errno);
    if (options.written) {
        const std::optional<FileStamp> stamp = FileStamp::ofDescriptor(out.fd());
        if (!stamp)
            return Failure::fileSystem(QStringLiteral("The written file couldn’t be looked at."));
        *options.written = *stamp;
    }
    if (options.beforeReplace)
        options.beforeReplace();
    if (const int error = replace(out, QFile::encodeName(target), options))
        return failureOf(error);
    out.placed();
    return options.folderSync ? options.folderSync(folder) : syncFolder(folder);
}

} // namespace DurableFile
