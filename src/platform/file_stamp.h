// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Which file a path named and what it held, as far as the file system tells without
// reading it: its device and inode, size and modification time. A file replaced by a
// rename or written again in place has another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp &) const = default;

    // None when nothing is at `path` (or it cannot be looked at).
    static std::optional<FileStamp> of(const QString &path);
    // The open file `descriptor`.
    static std::optional<FileStamp> ofDescriptor(int descriptor);
};
