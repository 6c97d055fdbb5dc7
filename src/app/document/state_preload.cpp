// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document/state_preload.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <memory>

#include "model/json/large_memory.h"

namespace
{

struct Release {
    void operator()(char *memory) const { LargeMemory::release(memory); }
};

// The document in `bytes`; none when they hold no valid one (the load says so).
std::optional<SavedState> preloadedDocument(const QByteArray &bytes)
{
    Result<SavedState> decoded = SavedState::decode(bytes);
    if (!decoded.ok())
        return std::nullopt;
    return std::move(decoded.value());
}

// StateFile::read into memory that is cheap to fill, decoded while it lives. None when
// the file changed size while being read: then it is read the usual way.
std::optional<StatePreload::Loaded> readLarge(const QString &file)
{
    HeldFile in = HeldFile::open(file);
    if (!in.isOpen())
        return std::nullopt;
    // Taken before the read: a change while reading then shows as a change later.
    const std::optional<FileStamp> stamp = in.stamp();
    const qint64 size = stamp ? stamp->size : 0;
    if (size <= 0 || size > HeldFile::kLongest)
        return std::nullopt;
    // One byte more than expected shows a file that grew.
    const qint64 capacity = size + 1;
    const std::unique_ptr<char, Release> memory(
        static_cast<char *>(LargeMemory::allocate(size_t(capacity))));
    if (!memory)
        return std::nullopt;
    qint64 filled = 0;
    while (filled < capacity) {
        const ssize_t got = ::pread(
            in.descriptor(), memory.get() + filled, size_t(capacity - filled), off_t(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    if (filled != size)
        return std::nullopt;
    StatePreload::Loaded result;
    result.stamp = stamp;
    result.held = std::move(in);
    result.decoded = preloadedDocument(QByteArray::fromRawData(memory.get(), qsizetype(size)));
    return result;
}

} // namespace

StatePreload::Loaded StatePreload::readNow(const QString &file)
{
    if (std::optional<Loaded> large = readLarge(file))
        return std::move(*large);
    Loaded result;
    // Why it could not be read is said by the load, from `unread`.
    Result<StateFile::ReadFile> read = StateFile::read(file, &result.unread);
    if (!read.ok())
        return result;
    result.stamp = read->stamp;
    result.held = std::move(read->held);
    result.decoded = preloadedDocument(read->bytes);
    return result;
}

StatePreload::StatePreload(QString file)
    : m_file(std::move(file))
    , m_result(std::async(
          // Without a thread to spare the read runs when taken, as it would without a preload.
          std::launch::async | std::launch::deferred, [file = m_file] { return readNow(file); }))
{
}

StatePreload::~StatePreload()
{
    if (m_result.valid())
        m_result.wait();
}

bool StatePreload::ready(std::chrono::milliseconds wait) const
{
    return !m_result.valid() || m_result.wait_for(wait) != std::future_status::timeout;
}

std::optional<StatePreload::Loaded> StatePreload::take()
{
    if (!m_result.valid())
        return std::nullopt;
    return m_result.get();
}
