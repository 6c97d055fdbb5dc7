// Any bytes as the document another program left in place of Kelvo's: the merge with
// Kelvo's own never fails on them, merges every JSON object and nothing else, and with
// nothing changed on Kelvo's side gives the other program's document unchanged.
#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "fuzz_main_support.h"
#include "model/calendar.h"
#include "model/document_merge.h"
#include "model/instant.h"
#include "model/saved_state.h"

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
    const QJsonDocument parsed = QJsonDocument::fromJson(theirs);
    const auto merged = DocumentMerge::merge(sides().base, sides().ours, theirs);
    FUZZ_CHECK(merged.has_value() == parsed.isObject());
    if (!merged)
        return 0;
    FUZZ_CHECK(QJsonDocument::fromJson(merged->document).isObject());
    const auto untouched = DocumentMerge::merge(sides().base, sides().base, theirs);
    FUZZ_CHECK(untouched.has_value());
    FUZZ_CHECK(!untouched->conflicts);
    FUZZ_CHECK(QJsonDocument::fromJson(untouched->document) == parsed);
    return 0;
}
