// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>

// A digest of a file's bytes, taken as they are written piece by piece or as read whole,
// to tell whether a file whose stamp did not change still holds them. Not cryptographic:
// it tells Kelvo's own bytes from another program's edit, not from an attacker's.
class ContentDigest
{
public:
    void add(QByteArrayView bytes);
    std::size_t result() const;

    static std::size_t of(QByteArrayView bytes);

private:
    // Folded a block at a time, so the pieces of a write and one read give the same value.
    static constexpr qsizetype kBlock = 64 * 1024;
    void fold(QByteArrayView block);

    QByteArray m_pending;
    std::size_t m_value = 0;
    qint64 m_size = 0;
};
