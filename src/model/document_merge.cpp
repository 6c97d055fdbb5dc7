/*
 * Merges three JSON documents, a common base and two edited copies, key by key and record by
 * record. merge parses all three as objects and hands them to one Merger. Its value, object and
 * records methods call one another down the tree and set the shared `conflicts` flag. Where both
 * sides changed the same thing and no merge applies, our side's value is kept.
 */
#include "model/document_merge.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

namespace DocumentMerge
{

namespace
{

// Default for hash lookups, so a missing record reads as Undefined, the same as QJsonObject::value
// gives for a missing key, and value() treats both alike.
const QJsonValue kAbsent(QJsonValue::Undefined);

// The "id" of every element, when each is an object with its own non-empty text id.
std::optional<QList<QString>> recordIds(const QJsonArray &array)
{
    QList<QString> ids;
    ids.reserve(array.size());
    QSet<QString> seen;
    for (const QJsonValue &element : array) {
        const QString id = element.toObject().value(QLatin1String("id")).toString();
        // A non-object element reads as an empty id, so an array holding one is not merged by id.
        if (id.isEmpty() || seen.contains(id))
            return std::nullopt;
        seen.insert(id);
        ids.append(id);
    }
    return ids;
}

class Merger
{
public:
    bool conflicts = false;

    QJsonValue value(const QJsonValue &base, const QJsonValue &ours, const QJsonValue &theirs)
    {
        // Example: a key we removed and they left alone arrives as Undefined ours with theirs
        // equal to base; the Undefined returned makes object() leave the key out.
        if (ours == theirs || theirs == base)
            return ours;
        if (ours == base)
            return theirs;
        // An absent base means both sides added the member; base.toObject() then gives an empty
        // object, so every sub-key merges as added on both sides.
        if (ours.isObject() && theirs.isObject() && (base.isObject() || base.isUndefined()))
            return object(base.toObject(), ours.toObject(), theirs.toObject());
        if (ours.isArray() && theirs.isArray() && (base.isArray() || base.isUndefined())) {
            if (const auto merged = records(base.toArray(), ours.toArray(), theirs.toArray()))
                return *merged;
        }
        conflicts = true;
        return ours;
    }

    QJsonObject object(const QJsonObject &base, const QJsonObject &ours, const QJsonObject &theirs)
    {
        QJsonObject merged;
        const auto take = [&](const QString &key) {
            if (merged.contains(key))
                return;
            const QJsonValue result = value(base.value(key), ours.value(key), theirs.value(key));
            if (!result.isUndefined())
                merged.insert(key, result);
        };
        // Keys are gathered from all three sides, so a key only in base, removed on both sides,
        // still reaches value() and comes out Undefined.
        for (const QJsonObject *side : { &ours, &theirs, &base })
            for (auto it = side->begin(); it != side->end(); ++it)
                take(it.key());
        return merged;
    }

private:
    std::optional<QJsonArray> records(
        const QJsonArray &base, const QJsonArray &ours, const QJsonArray &theirs)
    {
        const auto baseIds = recordIds(base);
        const auto ourIds = recordIds(ours);
        const auto theirIds = recordIds(theirs);
        if (!baseIds || !ourIds || !theirIds)
            return std::nullopt;
        QHash<QString, QJsonValue> baseById;
        for (qsizetype i = 0; i < base.size(); ++i)
            baseById.insert(baseIds->at(i), base.at(i));
        QHash<QString, qsizetype> ourIndex;
        for (qsizetype i = 0; i < ours.size(); ++i)
            ourIndex.insert(ourIds->at(i), i);
        QHash<QString, QJsonValue> theirsById;
        for (qsizetype i = 0; i < theirs.size(); ++i)
            theirsById.insert(theirIds->at(i), theirs.at(i));

        // Records only theirs has, placed after the record of ours they followed there.
        QList<QJsonValue> first;
        QHash<QString, QList<QJsonValue>> after;
        QString previous;
        for (qsizetype i = 0; i < theirs.size(); ++i) {
            const QString &id = theirIds->at(i);
            if (ourIndex.contains(id)) {
                previous = id;
                continue;
            }
            // A record only theirs has: new when base lacks it, otherwise one we removed; if they
            // left it as in base it simply stays out.
            const QJsonValue baseRecord = baseById.value(id, kAbsent);
            if (baseRecord.isUndefined()) {
                (previous.isEmpty() ? first : after[previous]).append(theirs.at(i));
            } else if (baseRecord != theirs.at(i)) {
                conflicts = true; // we removed what they changed
            }
        }

        // Example: base [a,b], ours [a,b,c], theirs [a,d,b]: d is anchored after a, giving
        // [a,d,b,c].
        QJsonArray merged;
        for (const QJsonValue &record : first)
            merged.append(record);
        for (qsizetype i = 0; i < ours.size(); ++i) {
            const QString &id = ourIds->at(i);
            const QJsonValue baseRecord = baseById.value(id, kAbsent);
            const QJsonValue theirRecord = theirsById.value(id, kAbsent);
            // Our records fall into three cases: both sides kept it, we added it, or they removed
            // it. A record they removed and we left as in base matches no branch and is dropped.
            if (!theirRecord.isUndefined()) {
                // The recursive merge may set `conflicts` deeper inside the record.
                merged.append(value(baseRecord, ours.at(i), theirRecord));
            } else if (baseRecord.isUndefined()) {
                merged.append(ours.at(i)); // we added it
            } else if (baseRecord != ours.at(i)) {
                conflicts = true; // they removed what we changed
                merged.append(ours.at(i));
            }
            // Their additions anchored to this record follow its place even when the record itself
            // was dropped above.
            for (const QJsonValue &record : after.value(id))
                merged.append(record);
        }
        return merged;
    }
};

std::optional<QJsonObject> parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A top level that is not an object, such as an array, is refused like unparseable text.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

std::optional<Result> merge(
    const QByteArray &base, const QByteArray &ours, const QByteArray &theirs)
{
    const auto baseObject = parse(base);
    const auto ourObject = parse(ours);
    const auto theirObject = parse(theirs);
    if (!baseObject || !ourObject || !theirObject)
        return std::nullopt;
    Merger merger;
    const QJsonObject merged = merger.object(*baseObject, *ourObject, *theirObject);
    return Result { QJsonDocument(merged).toJson(QJsonDocument::Compact), merger.conflicts };
}

} // namespace DocumentMerge
