// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace
{

FileStamp fromStat(const struct stat &info)
{
    FileStamp stamp;
    stamp.device = std::uint64_t(info.st_dev);
    stamp.inode = std::uint64_t(info.st_ino);
    stamp.size = std::int64_t(info.st_size);
    // Seconds and nanoseconds are merged into one count, so a modification 1.5 s after the epoch
    // is 1,500,000,000.
    stamp.modifiedNanoseconds
        = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + std::int64_t(info.st_mtim.tv_nsec);
    return stamp;
}

} // namespace

std::optional<FileStamp> FileStamp::of(const QString &path)
{
    struct stat info {
    };
    // stat follows symbolic links, so the stamp is the target's; a dangling link gives none.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return fromStat(info);
}

std::optional<FileStamp> FileStamp::ofDescriptor(int descriptor)
{
    struct stat info {
    };
    // The stamp is of the file that was opened, even if its path has been renamed or replaced
    // since.
    if (::fstat(descriptor, &info) != 0)
        return std::nullopt;
    return fromStat(info);
}
