#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "platform/file_stamp.h"

// A file kept open after it was read or written. Renamed over or removed, it still reads
// what it held; written in place, its stamp shows the change.
class HeldFile
{
public:
    HeldFile() = default;
    // Takes over `descriptor`.
    explicit HeldFile(int descriptor);
    ~HeldFile();
    HeldFile(HeldFile &&other) noexcept;
    HeldFile &operator=(HeldFile &&other) noexcept;
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    // Not open when `path` cannot be opened for reading.
    static HeldFile open(const QString &path);

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    std::optional<FileStamp> stamp() const;
    // Everything it holds from the start, or the failure's description.
    std::optional<QByteArray> readAll(QString *failure = nullptr) const;

private:
    int m_descriptor = -1;
};
