// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the document another program left in place of Kelvo's: the merge with
// Kelvo's own never fails on them, merges every JSON object and nothing else, and with
// nothing changed on Kelvo's side gives the other program's document.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz_main_support.h"
#include "model/document/document_merge.h"
#include "model/document/saved_state.h"
#include "model/json/json_tree.h"
#include "model/time/calendar.h"
#include "model/time/instant.h"

namespace
{

struct Sides {
    QByteArray base;
    QByteArray ours;
};

const Sides &sides()
{
    static const Sides made = [] {
        const Calendar calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
        SavedState state = SavedState::fresh(Instant { 757382400.0 }, calendar);
        Sides result;
        result.base = *state.encode();
        state.preferences.name = QStringLiteral("Sam");
        state.reminders.removeLast();
        state.reminders.first().enabled = !state.reminders.first().enabled;
        result.ours = *state.encode();
        return result;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray theirs = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const Result<JsonTree> parsed = JsonTree::parse(theirs);
    const bool object = parsed.ok() && parsed->root().type() == JsonValue::Type::Object;
    const auto merged = DocumentMerge::merge(sides().base, sides().ours, theirs);
    FUZZ_CHECK(merged.has_value() == object);
    if (!merged)
        return 0;
    const Result<JsonTree> result = JsonTree::parse(merged->document);
    FUZZ_CHECK(result.ok() && result->root().type() == JsonValue::Type::Object);
    const auto untouched = DocumentMerge::merge(sides().base, sides().base, theirs);
    FUZZ_CHECK(untouched.has_value());
    FUZZ_CHECK(!untouched->conflicts);
    const Result<JsonTree> kept = JsonTree::parse(untouched->document);
    FUZZ_CHECK(kept.ok() && kept->root().sameAs(parsed->root()));
    // Kelvo's side with theirs as the base: ours comes back as it is.
    const auto ours = DocumentMerge::merge(theirs, sides().ours, theirs);
    FUZZ_CHECK(ours && !ours->conflicts && ours->document == sides().ours);
    return 0;
}
