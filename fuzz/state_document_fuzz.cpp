// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in the place of the state document: decoding fails cleanly or gives a
// document that saves, and what it saves decodes again to the same bytes.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz_main_support.h"
#include "model/document/saved_state.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

namespace
{

const Calendar &berlin()
{
    static const Calendar calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    return calendar;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Result<SavedState> decoded = SavedState::decode(bytes);
    if (!decoded.ok()) {
        FUZZ_CHECK(!decoded.failure().reason.isEmpty());
        return 0;
    }

    // The load path: built-in reminders brought up to date, then saved.
    decoded->addMissingDefaults(Instant { 757382400.0 }, berlin());
    const Result<QByteArray> saved = decoded->encode();
    FUZZ_CHECK(saved.ok());

    const Result<SavedState> reloaded = SavedState::decode(*saved);
    FUZZ_CHECK(reloaded.ok());
    const Result<QByteArray> savedAgain = reloaded->encode();
    FUZZ_CHECK(savedAgain.ok());
    FUZZ_CHECK(*savedAgain == *saved);
    return 0;
}
