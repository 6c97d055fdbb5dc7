// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/journal/journal_drafts.h"

#include <cmath>

#include "model/json/json_reader.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

namespace JournalDrafts
{

namespace
{
// One element of the "drafts" array as read, before its day is checked.
struct Draft {
    Instant day;
    QString text;
};
} // namespace

QByteArray encode(const QMap<Instant, QString> &drafts)
{
    QByteArray out;
    JsonWriter w(out);
    w.beginObject();
    w.key("drafts"_L1);
    w.beginArray();
    // Written in the map's key order.
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it) {
        w.beginObject();
        w.key("day"_L1);
        w.instant(it.key());
        w.key("text"_L1);
        w.text(it.value());
        w.endObject();
    }
    w.endArray();
    w.endObject();
    w.finish();
    return out;
}

Result<QMap<Instant, QString>> decode(const QByteArray &bytes)
{
    const auto readDraft = [](JsonReader &r) {
        // Both members are required; a missing or mistyped one fails the whole decode.
        return Draft { r.instant("day"_L1), r.text("text"_L1) };
    };
    const auto drafts = JsonReader::decode<QList<Draft>>(
        bytes, [&](JsonReader &r) { return r.list<Draft>("drafts"_L1, readDraft); });
    if (!drafts.ok())
        return drafts.failure();
    QMap<Instant, QString> result;
    for (const Draft &draft : *drafts) {
        // Days outside the document's range could not be written back.
        if (std::abs(draft.day.seconds) > Instant::kFarFutureSeconds)
            return Failure::decoding(u"a draft whose day is out of range"_s);
        // A day given twice keeps the later text, as insert replaces.
        result.insert(draft.day, draft.text);
    }
    return result;
}

} // namespace JournalDrafts
