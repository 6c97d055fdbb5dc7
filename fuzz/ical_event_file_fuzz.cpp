// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in the place of an iCalendar file from a calendar folder: parsing fails
// cleanly or gives events whose occurrences stay inside the window and the limits, with
// recurrences that never end expanded under their bounds.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz_main_support.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"
#include "platform/ical/ical_event_file.h"

namespace
{

const IcalReadContext &context()
{
    static const IcalReadContext context {
        *Calendar::forTimeZone(QStringLiteral("Europe/Berlin")),
        { QStringLiteral("me@example.org") },
    };
    return context;
}

void expand(const IcalEventFile &file, Instant from, Instant to)
{
    // Smaller than the application's: the same bounds are walked, at a pace that lets a
    // run reach millions of inputs.
    const ExpansionLimits limits { 200, 50, 1000, 10 };
    ExpansionBudget budget = ExpansionBudget::of(limits);
    const QList<StoreOccurrence> found = file.occurrences(
        from, to, QStringLiteral("cal"), QStringLiteral("fallback"), limits, budget);
    FUZZ_CHECK(budget.stepsLeft >= 0);
    for (const StoreOccurrence &occurrence : found) {
        FUZZ_CHECK(occurrence.start < to);
        FUZZ_CHECK(!occurrence.eventId.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<IcalEventFile> file = IcalEventFile::parse(bytes, context());
    if (!file)
        return 0;
    // The week the fixtures live in, and one far ahead of every start: recurrences jump.
    const Instant week = Instant::fromUnixSeconds(1773360000); // 2026-03-13 00:00 UTC
    expand(*file, week - 3 * 86400.0, week + 4 * 86400.0);
    const Instant later = Instant::fromUnixSeconds(4102444800); // 2100-01-01 00:00 UTC
    expand(*file, later, later + 7 * 86400.0);
    return 0;
}
