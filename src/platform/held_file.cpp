#include "platform/held_file.h"

#include <QFile>

#include <fcntl.h>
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
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

HeldFile::HeldFile(HeldFile &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

HeldFile &HeldFile::operator=(HeldFile &&other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

HeldFile HeldFile::open(const QString &path)
{
    return HeldFile(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
}

std::optional<FileStamp> HeldFile::stamp() const
{
    if (m_descriptor < 0)
        return std::nullopt;
    return FileStamp::ofDescriptor(m_descriptor);
}

std::optional<QByteArray> HeldFile::readAll(QString *failure) const
{
    const auto fail = [failure](int error) -> std::optional<QByteArray> {
        if (failure)
            *failure = QString::fromLocal8Bit(std::strerror(error));
        return std::nullopt;
    };
    if (m_descriptor < 0)
        return fail(EBADF);
    // Read to the end, whatever size it had when looked at: one piece past it shows it.
    const std::optional<FileStamp> now = stamp();
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray bytes;
    bytes.reserve(qsizetype(now ? now->size : 0) + kPiece);
    for (;;) {
        const qsizetype filled = bytes.size();
        if (bytes.capacity() - filled < kPiece)
            bytes.reserve(filled * 2 + kPiece);
        bytes.resize(filled + kPiece);
        const ssize_t got
            = ::pread(m_descriptor, bytes.data() + filled, size_t(kPiece), off_t(filled));
        const int error = errno;
        bytes.resize(got > 0 ? filled + qsizetype(got) : filled);
        if (got == 0)
            return bytes;
        if (got < 0 && error != EINTR)
            return fail(error);
    }
}
