// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in the place of the journal's drafts file: decoding fails cleanly with a
// reason, or gives drafts whose encoding decodes and encodes again to the same bytes (a
// lone surrogate the input escaped is written as the replacement character once).
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz_main_support.h"
#include "model/journal/journal_drafts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto decoded = JournalDrafts::decode(bytes);
    if (!decoded.ok()) {
        FUZZ_CHECK(!decoded.failure().reason.isEmpty());
        return 0;
    }
    const QByteArray encoded = JournalDrafts::encode(*decoded);
    const auto again = JournalDrafts::decode(encoded);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again->size() == decoded->size());
    FUZZ_CHECK(JournalDrafts::encode(*again) == encoded);
    return 0;
}
