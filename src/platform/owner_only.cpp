// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/owner_only.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OwnerOnly
{

namespace
{

// All the group and other permission bits; any of them set means someone else has access.
constexpr mode_t kOthersAccess = S_IRWXG | S_IRWXO;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

Result<void> makeFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    QStringList missing;
    QString at = clean;
    // The loop climbs from the cleaned path, collecting each level that isn't yet a folder,
    // nearest the root first. For "/a/b/c" with only "/a" present, missing becomes "/a/b",
    // "/a/b/c".
    while (!at.isEmpty() && !QFileInfo(at).isDir()) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        // A path that is its own parent can go no higher.
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString &folder : missing) {
        // A mkdir that fails because the folder already exists by then isn't a failure; only a
        // folder still missing afterwards is reported.
        if (!QDir().mkdir(folder, kFolder) && !QFileInfo(folder).isDir())
            return Failure::fileSystem(
                QStringLiteral("The folder “%1” couldn’t be created.").arg(shown(folder)));
    }
    return {};
}

void narrow(const QString &path)
{
    // Through a descriptor of the thing looked at, so a link put in its place meanwhile
    // changes nothing elsewhere.
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Under O_NOFOLLOW a link fails to open, and O_NONBLOCK keeps a FIFO from blocking; whatever
    // can't be opened is left unchanged.
    if (fd < 0)
        return;
    struct stat info {
    };
    // 07700 keeps the special bits and the owner's bits: 0755 becomes 0700.
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid()
        && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)) && (info.st_mode & kOthersAccess))
        ::fchmod(fd, info.st_mode & 07700);
    ::close(fd);
}

Result<void> makePrivateFolder(const QString &path)
{
    if (Result<void> made = makeFolder(path); !made.ok())
        return made;
    // O_DIRECTORY with O_NOFOLLOW makes the open fail for a link or a non-folder, and every later
    // check looks at this descriptor.
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return Failure::fileSystem(
            QStringLiteral("The folder “%1” is a link or not a folder; private files are kept "
                           "only in a folder of your own.")
                .arg(shown(path)));
    }
    struct stat info {
    };
    QString refused;
    // The checks run in order and the first failure sets the message; when others had access, the
    // mode is set to exactly 0700.
    if (::fstat(fd, &info) != 0) {
        refused = QStringLiteral("The folder “%1” couldn’t be looked at.").arg(shown(path));
    } else if (info.st_uid != ::geteuid()) {
        refused = QStringLiteral("The folder “%1” belongs to another user; private files are "
                                 "kept only in a folder of your own.")
                      .arg(shown(path));
    } else if ((info.st_mode & kOthersAccess) && ::fchmod(fd, 0700) != 0) {
        refused = QStringLiteral("The folder “%1” is open to other users and couldn’t be "
                                 "made private.")
                      .arg(shown(path));
    }
    ::close(fd);
    // The descriptor is already closed here on every path.
    if (!refused.isEmpty())
        return Failure::fileSystem(refused);
    return {};
}

bool isPrivateFolder(const QString &path)
{
    struct stat info {
    };
    // lstat does not follow links, so a link to a folder fails S_ISDIR; an empty path is refused
    // before any system call.
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0
        && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && !(info.st_mode & kOthersAccess);
}

// umask returns the previous mask, which the destructor puts back.
CreationScope::CreationScope()
    : m_previous(::umask(S_IRWXG | S_IRWXO))
{
}

CreationScope::~CreationScope()
{
    ::umask(m_previous);
}

} // namespace OwnerOnly
