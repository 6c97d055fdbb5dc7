// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document/state_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/durable_file.h"

namespace StateFile
{

namespace
{
// Read and write for the owner alone (0600); the folder adds execute so it can be entered (0700).
constexpr QFileDevice::Permissions kOwnerOnlyFile
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
} // namespace

QString defaultLocation()
{
    // When Qt reports no writable data location, "~/.local/share" under the home folder is used
    // instead.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("Quorvel/state.json"));
}

Result<ReadFile> read(const QString &file, Unread *unread)
{
    // With no `unread` given, the flags go to a local one, so the code below sets them without
    // checking. They are cleared first, so a success leaves them all false.
    Unread why;
    if (!unread)
        unread = &why;
    *unread = Unread();
    HeldFile held = HeldFile::open(file, &unread->refused);
    if (!held.isOpen()) {
        // errno is read at once, as the failed open left it. `missing` holds only when the file
        // was not refused for its kind and the path has no such entry (ENOENT) or a part of it is
        // not a folder (ENOTDIR).
        const int error = errno;
        unread->missing
            = unread->refused == HeldFile::Refused::none && (error == ENOENT || error == ENOTDIR);
        unread->denied = error == EACCES || error == EPERM;
        return Failure::fileSystem(QString::fromLocal8Bit(std::strerror(error)));
    }
    ReadFile read;
    // Taken before the read: a change while reading then shows as a change later.
    read.stamp = held.stamp();
    // The held file reports through `tooLarge` when it would not read a file that long; any
    // failure is returned as it is.
    Result<QByteArray> bytes = held.readAll(&unread->tooLarge);
    if (!bytes.ok())
        return bytes.failure();
    read.bytes = std::move(bytes.value());
    // The held file moves into the result, staying open for the caller.
    read.held = std::move(held);
    return read;
}

namespace
{
// The permissions every document write and copy here uses.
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

// The caller's options are kept, except the permissions and the stamp target, which are always the
// document's, so no caller widens the mode.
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

// Example: "/d/state.json", "unreadable", attempt 1 →
// "/d/state.json.unreadable-<yyyyMMdd>T<HHmmss>Z"; attempt 2 appends "-2". A non-finite time gives
// second 0, and the seconds are clamped so none is negative.
QString asideName(const QString &file, const char *why, Instant now, int attempt)
{
    const double unixSeconds = std::isfinite(now.seconds) ? now.unixSeconds() : 0.0;
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(
        static_cast<qint64>(std::clamp(unixSeconds, 0.0, 253402300799.0)), Qt::UTC);
    const QString base = file + QLatin1Char('.') + QLatin1String(why) + QLatin1Char('-')
        + utc.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    return attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
}

// The loops run from attempt 1 up to 999.
constexpr int kAsideAttempts = 1000;

// "“<file>” couldn’t be <done> to “<target>”: <reason>.", the system's reason read on
// as part of the sentence.
Failure asideFailure(
    const char *done, const QString &file, const QString &target, const QString &reason)
{
    // Trimmed and stripped of trailing periods, so the sentence's own period is the only one.
    QString said = reason.trimmed();
    while (said.endsWith(u'.'))
        said.chop(1);
    // "Permission denied" reads on as "permission denied"; "I/O error" stays as it is.
    if (said.size() > 1 && said.at(0).isUpper() && said.at(1).isLower())
        said[0] = said.at(0).toLower();
    return Failure::fileSystem(QStringLiteral("“%1” couldn’t be %2 to “%3”: %4.")
                                   .arg(QDir::toNativeSeparators(file), QLatin1String(done),
                                       QDir::toNativeSeparators(target), said));
}

// A file moved aside keeps its mode, which another program or an older umask may have
// left open to others; the copy of the user's data is narrowed to its owner. Opened
// without following a link or waiting, so only the file just moved is changed.
void ownerOnly(const QString &moved)
{
    // O_NOFOLLOW makes a link put at the name fail rather than change its target, and O_NONBLOCK
    // keeps a named pipe from stalling the open. Any failure is ignored, as the move is already
    // done.
    const int fd = ::open(QFile::encodeName(moved).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {
    };
    // fchmod acts on the very file fstat checked, and only a regular file is narrowed.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        ::fchmod(fd, 0600);
    ::close(fd);
}

} // namespace

Result<QString> moveAside(const QString &file, Instant now)
{
    // A failed rename is judged by what exists afterwards: a file gone, or a name still free, is a
    // real failure.
    for (int attempt = 1; attempt < kAsideAttempts; ++attempt) {
        const QString target = asideName(file, "unreadable", now, attempt);
        if (QFileInfo::exists(target))
            continue;
        // QFile::rename never replaces an existing file.
        QFile moving(file);
        if (moving.rename(target)) {
            ownerOnly(target);
            return target;
        }
        if (!QFileInfo::exists(file))
            return asideFailure("moved", file, target, QStringLiteral("it is no longer there"));
        if (!QFileInfo::exists(target))
            return asideFailure("moved", file, target, moving.errorString());
        // Else another file took the name meanwhile: the next one is tried.
    }
    return Failure::fileSystem(QStringLiteral("“%1” couldn’t be moved aside: no free name was "
                                              "left beside it.")
                                   .arg(QDir::toNativeSeparators(file)));
}

Result<QString> keepAside(const QString &file, const QByteArray &bytes, Instant now)
{
    DurableFile::Options options = documentOptions();
    // `mustNotExist` makes the write fail, not replace, when a file takes the name between the
    // check and the write; that failure is returned, not retried.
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

qsizetype trimKept(const QString &file, const QString &newest,
    const std::function<bool(const QByteArray &)> &repeats)
{
    const QFileInfo document(file);
    const QString prefix = document.fileName() + QStringLiteral(".outside-");
    struct Copy {
        QString stamp;
        int attempt = 1;
        QFileInfo info;
    };
    std::vector<Copy> copies;
    const QString kept = QFileInfo(newest).absoluteFilePath();
    // Links are left out, so none is counted or removed.
    const QFileInfoList found = document.dir().entryInfoList(
        { prefix + QLatin1Char('*') }, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    // `newest` counts toward both bounds from the start but is never put in `copies`, so it is
    // never removed, even when it alone exceeds them.
    qsizetype count = 1;
    qint64 bytes = QFileInfo(newest).size();
    for (const QFileInfo &info : found) {
        if (info.absoluteFilePath() == kept)
            continue;
        const QString rest = info.fileName().mid(prefix.size());
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        // The part after the prefix is "<time>-<number>", or the time alone for a first attempt.
        // Example: "state.json.outside-<time>-3" → attempt 3. The time's fixed-width digits make
        // string order time order.
        copies.push_back({ rest.left(dash), dash < 0 ? 1 : rest.mid(dash + 1).toInt(), info });
        ++count;
        bytes += info.size();
    }
    // Oldest first: by the time in the name, then by its number.
    std::sort(copies.begin(), copies.end(), [](const Copy &a, const Copy &b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.attempt < b.attempt;
    });
    const auto over = [&] { return count > kKeptCopies || bytes > kKeptBytes; };
    // The count and size drop only when the removal succeeds, but the copy leaves the list either
    // way, so each is tried once and the loops end.
    const auto remove = [&](std::vector<Copy>::iterator copy) {
        if (QFile::remove(copy->info.absoluteFilePath())) {
            --count;
            bytes -= copy->info.size();
        }
        return copies.erase(copy);
    };
    // Those the document holds all of go first, oldest first: the only trace of another
    // program's change stays over a copy that repeats what the document holds.
    if (repeats && over()) {
        for (auto copy = copies.begin(); copy != copies.end() && over();) {
            QFile opened(copy->info.absoluteFilePath());
            // A copy that can't be opened is kept in this pass and may still go in the next.
            if (opened.open(QIODevice::ReadOnly) && repeats(opened.readAll()))
                copy = remove(copy);
            else
                ++copy;
        }
    }
    while (over() && !copies.empty())
        remove(copies.begin());
    return count;
}

// The document's own temporaries go first, then those of each kept copy found. The outside and
// original copies' names start with the file name, so their temporaries begin with one dot; the
// taken-in and base copies' names are hidden already, so theirs begin with two.
int removeStaleTemporaries(const QString &file)
{
    int removed = DurableFile::removeStaleTemporaries(file);
    const QFileInfo document(file);
    const QDir folder = document.dir();
    const QString saving = QStringLiteral(".saving-");
    const QStringList names = folder.entryList(
        { QLatin1Char('.') + document.fileName() + QStringLiteral(".outside-*.saving-??????"),
            QLatin1Char('.') + document.fileName() + QStringLiteral(".original-*.saving-??????"),
            QStringLiteral("..") + document.fileName()
                + QStringLiteral(".taken-in-*.saving-??????"),
            QStringLiteral("..") + document.fileName() + QStringLiteral(".base-*.saving-??????") },
        QDir::Files | QDir::Hidden | QDir::System);
    QStringList copies;
    // The leading dot and ".saving-" with its six characters are cut off. Example:
    // ".state.json.outside-X.saving-abc123" → "state.json.outside-X".
    for (const QString &name : names) {
        // ".<copy>.saving-XXXXXX": each copy's own temporaries, as its write names them.
        const QString copy = name.mid(1, name.size() - 1 - saving.size() - 6);
        // Several temporaries of one copy lead to one call.
        if (!copies.contains(copy))
            copies.append(copy);
    }
    for (const QString &copy : copies)
        removed += DurableFile::removeStaleTemporaries(folder.filePath(copy));
    return removed;
}

Result<QString> copyAside(const QString &file, const QString &tag)
{
    const QString target = file + QStringLiteral(".original-") + tag;
    // An existing copy under the tag is kept as it is, so a tag is copied once.
    if (QFileInfo::exists(target))
        return target;
    // This reads through `read`, so a file refused for its kind or length fails here too; each
    // failure names the target.
    const Result<ReadFile> original = read(file);
    if (!original.ok())
        return asideFailure("copied", file, target, original.failure().reason);
    DurableFile::Options options = documentOptions();
    options.mustNotExist = true;
    if (const Result<void> written = DurableFile::write(target, original->bytes, options);
        !written.ok())
        return asideFailure("copied", file, target, written.failure().reason);
    return target;
}

} // namespace StateFile
