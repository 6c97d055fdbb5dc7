// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/document/content_digest.h"

#include <QHashFunctions>

#include <algorithm>

void ContentDigest::add(QByteArrayView bytes)
{
    m_size += bytes.size();
    while (!bytes.isEmpty()) {
        // With nothing pending, whole blocks are folded straight from the input without copying.
        if (m_pending.isEmpty() && bytes.size() >= kBlock) {
            fold(bytes.first(kBlock));
            bytes = bytes.sliced(kBlock);
            continue;
        }
        // Otherwise bytes top up the pending block: 100 KiB in one call folds 64 KiB directly and
        // leaves 36 KiB pending.
        const qsizetype taken = std::min(kBlock - m_pending.size(), bytes.size());
        m_pending.append(bytes.first(taken));
        bytes = bytes.sliced(taken);
        if (m_pending.size() == kBlock) {
            fold(m_pending);
            m_pending.resize(0);
        }
    }
}

void ContentDigest::fold(QByteArrayView block)
{
    m_value = qHashMulti(0, m_value, qHashBits(block.data(), size_t(block.size())));
}

std::size_t ContentDigest::result() const
{
    // The tail and total size are mixed in only here, leaving the state unchanged, so more can
    // still be added after a result.
    return qHashMulti(
        0, m_value, qHashBits(m_pending.constData(), size_t(m_pending.size())), m_size);
}

std::size_t ContentDigest::of(QByteArrayView bytes)
{
    ContentDigest digest;
    digest.add(bytes);
    return digest.result();
}
