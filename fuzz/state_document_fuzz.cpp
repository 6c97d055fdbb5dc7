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
    QString error;
    std::optional<SavedState> decoded = SavedState::decode(bytes, &error);
    if (!decoded) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }

    // The load path: built-in reminders brought up to date, then saved.
    decoded->addMissingDefaults(Instant { 757382400.0 }, berlin());
    const std::optional<QByteArray> saved = decoded->encode(&error);
    FUZZ_CHECK(saved.has_value());

    const std::optional<SavedState> reloaded = SavedState::decode(*saved, &error);
    FUZZ_CHECK(reloaded.has_value());
    const std::optional<QByteArray> savedAgain = reloaded->encode();
    FUZZ_CHECK(savedAgain.has_value());
    FUZZ_CHECK(*savedAgain == *saved);
    return 0;
}
