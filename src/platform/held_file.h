// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "model/result.h"
#include "platform/file_stamp.h"

// A file kept open after it was read or written. Renamed over or removed, it still reads
// what it held; written in place, its stamp shows the change.
class HeldFile
{
public:
    // The most any of the application's own files may hold, far above any real one: a
    // read stops there rather than fill the memory.
    static constexpr qint64 kLongest = qint64(1) << 30;

    HeldFile() = default;
    // Takes over `descriptor`.
    explicit HeldFile(int descriptor);
    ~HeldFile();
    HeldFile(HeldFile &&other) noexcept;
    HeldFile &operator=(HeldFile &&other) noexcept;
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    // What stands at a path that is not a regular file.
    enum class Refused { none, folder, other };
    // Not open when `path` cannot be opened for reading (`errno` says why) or is not a
    // regular file (`refused` says what it is). Opening never waits: a named pipe or a
    // device is looked at, never read.
    static HeldFile open(const QString &path, Refused *refused = nullptr);

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    std::optional<FileStamp> stamp() const;
    // Everything it holds from the start; a file longer than `kLongest` is a failure
    // (`tooLarge` set).
    Result<QByteArray> readAll(bool *tooLarge = nullptr) const;

private:
    int m_descriptor = -1;
};
