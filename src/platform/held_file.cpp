// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/held_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

HeldFile::HeldFile(int descriptor)
    : m_descriptor(descriptor)
{
}

HeldFile::~HeldFile()
{
    // -1 stands for no descriptor (default-built, moved from, or a failed open), so only a real
    // one is ever closed.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

// Other is left at -1, so its destructor closes nothing and the descriptor is closed once, by this
// object.
HeldFile::HeldFile(HeldFile &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

HeldFile &HeldFile::operator=(HeldFile &&other) noexcept
{
    // Moving into itself would otherwise close the descriptor and then take the same, now closed,
    // number back.
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

HeldFile HeldFile::open(const QString &path, Refused *refused)
{
    if (refused)
        *refused = Refused::none;
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking: a named pipe opens at once instead of waiting for a writer.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Zeroed so that, if fstat fails below, st_mode reads as neither folder nor regular file and
    // the result is Refused::other with EINVAL.
    struct stat info {
    };
    if (fd < 0) {
        // Saved because stat may overwrite errno; it is put back so the caller sees why open
        // failed.
        const int error = errno;
        // A socket cannot be opened at all; it is still something other than a file.
        if (error == ENXIO && ::stat(native.constData(), &info) == 0 && refused)
            *refused = S_ISDIR(info.st_mode) ? Refused::folder : Refused::other;
        errno = error;
        return HeldFile();
    }
    // Checked on the descriptor, not the path, so the kind tested is that of the file actually
    // opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        if (refused)
            *refused = folder ? Refused::folder : Refused::other;
        errno = folder ? EISDIR : EINVAL;
        return HeldFile();
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return HeldFile(fd);
}

std::optional<FileStamp> HeldFile::stamp() const
{
    if (m_descriptor < 0)
        return std::nullopt;
    return FileStamp::ofDescriptor(m_descriptor);
}

Result<QByteArray> HeldFile::readAll(bool *tooLarge) const
{
    if (tooLarge)
        *tooLarge = false;
    const auto fail = [](int error) -> Result<QByteArray> {
        return Failure::fileSystem(QString::fromLocal8Bit(std::strerror(error)));
    };
    if (m_descriptor < 0)
        return fail(EBADF);
    const auto tooLong = [&]() -> Result<QByteArray> {
        if (tooLarge)
            *tooLarge = true;
        return fail(EFBIG);
    };
    // Read to the end, whatever size it had when looked at: one piece past it shows it.
    const std::optional<FileStamp> now = stamp();
    if (now && now->size > kLongest)
        return tooLong();
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray bytes;
    // Sized for the stamp's length plus one piece: a 3 MiB file reserves 4 MiB, is read in three
    // full pieces, and the fourth pass resizes to 4 MiB, reads 0 and shrinks back, with no
    // reallocation.
    bytes.reserve(qsizetype(now ? now->size : 0) + kPiece);
    for (;;) {
        const qsizetype filled = bytes.size();
        if (filled > kLongest)
            return tooLong();
        if (bytes.capacity() - filled < kPiece)
            bytes.reserve(filled * 2 + kPiece);
        bytes.resize(filled + kPiece);
        const ssize_t got
            = ::pread(m_descriptor, bytes.data() + filled, size_t(kPiece), off_t(filled));
        const int error = errno;
        // The piece appended for this read is cut back to what arrived; after 0 or an error none
        // of it stays.
        bytes.resize(got > 0 ? filled + qsizetype(got) : filled);
        if (got == 0)
            return bytes;
        if (got < 0 && error != EINTR)
            return fail(error);
    }
}
