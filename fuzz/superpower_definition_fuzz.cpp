// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in the place of the superpower definitions: the list loads whole or not at
// all, every loaded animation gives a pose at any time, and what loads writes back to
// JSON that loads to the same definitions.
#include <QByteArray>
#include <QByteArrayList>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "fuzz_main_support.h"
#include "model/superpowers/superpower_definition.h"
#include "superpowers/core/superpowers_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const Result<QList<SuperpowerDefinition>> loaded = SuperpowerDefinition::load(bytes);
    if (!loaded.ok()) {
        FUZZ_CHECK(Superpowers::catalogue(bytes).isEmpty());
        return 0;
    }
    FUZZ_CHECK(Superpowers::catalogue(bytes) == loaded.value());

    QByteArrayList written;
    for (const SuperpowerDefinition &definition : loaded.value()) {
        FUZZ_CHECK(definition.duration > 0 && definition.duration <= 60);
        for (const double time : { 0.0, -1.0, definition.duration / 3, definition.duration, 1e300,
                 std::numeric_limits<double>::quiet_NaN() }) {
            definition.pose(time, false);
            definition.pose(time, true);
        }
        written.append(definition.toJson());
    }
    const Result<QList<SuperpowerDefinition>> reloaded
        = SuperpowerDefinition::load('[' + written.join(',') + ']');
    FUZZ_CHECK(reloaded.ok());
    FUZZ_CHECK(reloaded.value() == loaded.value());
    return 0;
}
