// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>
#include <type_traits>
#include <vector>

#include "model/document/unread_records.h"
#include "model/json/json_extras.h"
#include "model/json/json_tree.h"
#include "model/json/large_memory.h"
#include "model/result.h"
#include "model/time/instant.h"

// Shared state of one strict decoding: the first failure and where it happened. After
// a failure every read returns a default value and the caller's result is discarded.
class JsonDecoding
{
public:
    bool failed() const { return m_failed; }
    const QString &error() const { return m_error; }
    void fail(const QString &why);
    // Ends a failure that stays within one record, giving its description.
    QString recover();

    // Path of the value being read, for the failure message.
    void push(QLatin1String key) { m_path.push_back({ key, -1 }); }
    void push(qsizetype index) { m_path.push_back({ {}, index }); }
    void pop() { m_path.pop_back(); }

private:
    struct Step {
        QLatin1String key;
        qsizetype index;
    };
    std::vector<Step> m_path;
    bool m_failed = false;
    QString m_error;
};

// Reads the members of one JSON object strictly. Required reads fail on a missing key,
// a null or a wrong type; optional reads give none for a missing key or a null and still
// fail on a wrong type. Integers must be whole numbers within 64 bits; UUIDs must have
// the 36-character hyphenated form (either case); enumerations must match a raw value.
// Members the reader does not ask for are kept as the record's `extras`, when it has
// them (JsonExtras).
class JsonReader
{
public:
    JsonReader(JsonDecoding &decoding, JsonValue object);

    // Parses `json` and reads its top-level object with `read(JsonReader &)`; any
    // failure anywhere fails the whole with a one-line description.
    template <class T, class Read> static Result<T> decode(const QByteArray &json, Read read)
    {
        const Result<JsonTree> tree = JsonTree::parse(json);
        if (!tree.ok())
            return tree.failure();
        if (tree.value().root().type() != JsonValue::Type::Object)
            return Failure::decoding(QStringLiteral("the document is not a JSON object"));
        JsonDecoding decoding;
        JsonReader reader(decoding, tree.value().root());
        T result = readRecord<T>(reader, read);
        if (decoding.failed())
            return Failure::decoding(decoding.error());
        return result;
    }

    // The same for a document whose top level is an array of objects.
    template <class T, class Read>
    static Result<QList<T>> decodeList(const QByteArray &json, Read read)
    {
        const Result<JsonTree> tree = JsonTree::parse(json);
        if (!tree.ok())
            return tree.failure();
        if (tree.value().root().type() != JsonValue::Type::Array)
            return Failure::decoding(QStringLiteral("the document is not a JSON array"));
        JsonDecoding decoding;
        QList<T> result = readElements<T>(decoding, tree.value().root(), read);
        if (decoding.failed())
            return Failure::decoding(decoding.error());
        return result;
    }

    // Reads one record with `read(JsonReader &)` and keeps the members it did not ask
    // for in the record's `extras`, if it has them.
    // A name it reads given twice fails the record (see `unreadMembers`).
    template <class T, class Read> static T readRecord(JsonReader &reader, Read read)
    {
        T result = read(reader);
        if (reader.failed())
            return result;
        if constexpr (requires(T & record) { record.extras = JsonExtras(); }) {
            JsonExtras extras = reader.unreadMembers();
            if (!reader.failed())
                result.extras = std::move(extras);
        } else {
            reader.refuseRepeats();
        }
        return result;
    }
    // The members not asked for so far, each with the name of the first member after it
    // that was. A repeat of a name asked for fails the reading instead: which of the two
    // to keep would be a guess, and the other would be lost to the next save; failed,
    // the record is kept whole as it came (`records`), or the file is.
    JsonExtras unreadMembers() const;
    // The same check, for a record that keeps no unknown members.
    void refuseRepeats() const;

    bool failed() const { return m_decoding.failed(); }

    // Whether the object has a member `key`, null included: for a record where a null
    // is not the same as leaving the member out.
    bool contains(QLatin1String key);

    QString text(QLatin1String key);
    std::optional<QString> optionalText(QLatin1String key);
    qint64 integer(QLatin1String key);
    std::optional<qint64> optionalInteger(QLatin1String key);
    double number(QLatin1String key);
    std::optional<double> optionalNumber(QLatin1String key);
    bool boolean(QLatin1String key);
    std::optional<bool> optionalBoolean(QLatin1String key);
    Instant instant(QLatin1String key);
    std::optional<Instant> optionalInstant(QLatin1String key);
    QUuid uuid(QLatin1String key);
    std::optional<QUuid> optionalUuid(QLatin1String key);
    std::optional<QList<qint64>> optionalIntegerList(QLatin1String key);
    QList<QString> textList(QLatin1String key);
    QMap<QString, QString> textMap(QLatin1String key);

    // `parse` maps a raw value to a case, e.g. Emotions::fromRawValue.
    template <class E, class Parse> E enumeration(QLatin1String key, Parse parse)
    {
        return enumerationFrom<E>(key, required(key, JsonValue::Type::String), parse);
    }
    template <class E, class Parse>
    std::optional<E> optionalEnumeration(QLatin1String key, Parse parse)
    {
        const JsonValue value = optional(key, JsonValue::Type::String);
        if (!value.isValid())
            return std::nullopt;
        return enumerationFrom<E>(key, value, parse);
    }

    // A nested object read by `read(JsonReader &)`.
    template <class T, class Read> T object(QLatin1String key, Read read)
    {
        return objectFrom<T>(key, required(key, JsonValue::Type::Object), read);
    }

    template <class T, class Read> std::optional<T> optionalObject(QLatin1String key, Read read)
    {
        const JsonValue value = optional(key, JsonValue::Type::Object);
        if (!value.isValid())
            return std::nullopt;
        return objectFrom<T>(key, value, read);
    }

    // An array of objects, each read by `read(JsonReader &)`.
    template <class T, class Read> QList<T> list(QLatin1String key, Read read)
    {
        return listFrom<T>(key, required(key, JsonValue::Type::Array), read);
    }

    // An array of records read one by one: a record that does not decode is left out of
    // the list and kept in `unread` under `key`, as it was, with why; the rest still load.
    // A second list under the same name (another program's fault, a hand edit) adds its
    // records after the first's: none is lost, and the next save writes them as one list.
    template <class T, class Read>
    QList<T> records(QLatin1String key, Read read, UnreadRecords &unread)
    {
        QList<T> result = recordsFrom<T>(key, required(key, JsonValue::Type::Array), read, unread);
        addRepeats<T>(result, key, read, unread);
        return result;
    }
    // `List` holds the records: a QList, or any list of `T` with `append`.
    template <class T, class Read, class List = QList<T>>
    std::optional<List> optionalRecords(QLatin1String key, Read read, UnreadRecords &unread)
    {
        const JsonValue value = optional(key, JsonValue::Type::Array);
        std::optional<List> result;
        if (value.isValid())
            result = recordsFrom<T, Read, List>(key, value, read, unread);
        const qsizetype unreadBefore = unread.count();
        List added;
        addRepeats<T>(added, key, read, unread);
        if (!added.isEmpty() || unread.count() > unreadBefore) {
            if (!result)
                result.emplace();
            result->append(added);
        }
        return result;
    }

    // One member read by `read(JsonReader &)` that costs only itself: given more than
    // once (but for a list, whose repeats `records` merges), of another type than `read`
    // asks, or beyond what it can hold, every value under `key` is kept in `unread` as it
    // came, with why, and `standIn` takes its place. A missing member is `read`'s to judge
    // (a required one still fails the reading: there is nothing of it to keep).
    template <class T, class Read>
    T member(QLatin1String key, UnreadRecords &unread, T standIn, Read read)
    {
        if (failed())
            return standIn;
        const JsonValue value = find(key);
        if (!value.isValid())
            return read(*this);
        T result = read(*this);
        if (!failed() && !repeatedUnasked(key))
            return result;
        const QString why
            = failed() ? m_decoding.recover() : QStringLiteral("%1: given more than once").arg(key);
        if (!keptRepeated(key, value, unread, why))
            unread.addMember(key, value.toJson(), why);
        return standIn;
    }

    // An object whose members are objects, each read by `read(JsonReader &)`.
    template <class T, class Read> QMap<QString, T> map(QLatin1String key, Read read)
    {
        QMap<QString, T> result;
        const JsonValue members = required(key, JsonValue::Type::Object);
        if (!members.isValid())
            return result;
        m_decoding.push(key);
        JsonValue member = members.firstChild();
        for (qsizetype i = 0; i < members.size() && !failed(); ++i) {
            if (member.type() != JsonValue::Type::Object || member.fault()) {
                m_decoding.fail(QStringLiteral("expected an object for \"%1\"").arg(member.key()));
                break;
            }
            if (result.contains(member.key())) {
                m_decoding.fail(QStringLiteral("\"%1\" is given more than once").arg(member.key()));
                break;
            }
            JsonReader inner(m_decoding, member);
            result.insert(member.key(), readRecord<T>(inner, read));
            member = member.nextSibling();
        }
        m_decoding.pop();
        return result;
    }

    // Shared checks, for readers of other formats.
    static std::optional<QUuid> parseUuid(QStringView text);

private:
    // Invalid after a failure.
    JsonValue required(QLatin1String key, JsonValue::Type type);
    // Invalid when missing, null or after a failure.
    JsonValue optional(QLatin1String key, JsonValue::Type type);
    // `value` when it is of `type` and can be read; else a failure at `key`.
    JsonValue checked(QLatin1String key, const JsonValue &value, JsonValue::Type type);
    void failAt(QLatin1String key, const QString &why);

    template <class E, class Parse>
    E enumerationFrom(QLatin1String key, const JsonValue &value, Parse parse)
    {
        if (!value.isValid())
            return E {};
        const QString raw = value.toString();
        if (std::optional<E> parsed = parse(QStringView(raw)))
            return *parsed;
        failAt(key, QStringLiteral("unknown value \"%1\"").arg(raw));
        return E {};
    }
    template <class T, class Read>
    T objectFrom(QLatin1String key, const JsonValue &value, Read read)
    {
        if (!value.isValid())
            return T {};
        m_decoding.push(key);
        JsonReader inner(m_decoding, value);
        T result = readRecord<T>(inner, read);
        m_decoding.pop();
        return result;
    }
    template <class T, class Read>
    QList<T> listFrom(QLatin1String key, const JsonValue &value, Read read)
    {
        return elementsFrom<T>(key, value, read, nullptr);
    }
    // None when it did not decode; it is then in `unread`.
    template <class T, class Read>
    std::optional<T> recordAt(
        QLatin1String key, const JsonValue &value, Read read, UnreadRecords &unread)
    {
        m_decoding.push(key);
        JsonReader inner(m_decoding, value);
        T record = readRecord<T>(inner, read);
        std::optional<T> result;
        if (m_decoding.failed())
            unread.addMember(key, value.toJson(), m_decoding.recover());
        else
            result = std::move(record);
        m_decoding.pop();
        return result;
    }
    template <class T, class Read, class List = QList<T>>
    List recordsFrom(QLatin1String key, const JsonValue &value, Read read, UnreadRecords &unread)
    {
        return elementsFrom<T, Read, List>(key, value, read, &unread);
    }
    // The records of every later member named `key`; one that is no list is kept whole.
    template <class T, class Read, class List>
    void addRepeats(List &list, QLatin1String key, Read read, UnreadRecords &unread)
    {
        if (failed())
            return;
        for (const JsonValue &repeat : takeRepeats(key)) {
            if (repeat.type() == JsonValue::Type::Array && !repeat.fault())
                list.append(elementsFrom<T, Read, List>(key, repeat, read, &unread));
            else if (!repeat.isNull())
                unread.add(key, repeat.toJson(),
                    QStringLiteral("%1: given again, not as a list").arg(key));
        }
    }
    // The members named `key` after the first, counted as asked for.
    QList<JsonValue> takeRepeats(QLatin1String key);
    // Whether `key` is given again after `first`: then all of them are in `unread`.
    bool keptRepeated(
        QLatin1String key, const JsonValue &first, UnreadRecords &unread, const QString &why);
    // Whether a member named `key` is given after the first and not asked for yet.
    bool repeatedUnasked(QLatin1String key) const;
    // The first name asked for that is given again among the members not asked for.
    std::optional<QString> repeatedName() const;
    template <class T, class Read, class List = QList<T>>
    List elementsFrom(QLatin1String key, const JsonValue &value, Read read, UnreadRecords *unread)
    {
        if (!value.isValid())
            return {};
        m_decoding.push(key);
        List result = readElements<T, Read, List>(m_decoding, value, read, key, unread);
        m_decoding.pop();
        return result;
    }
    // The records of the array `list`, each read by `read(JsonReader &)` at its position.
    // Without `unread` the first that fails ends the reading, failed; with it each one
    // that fails is left out and kept there under `key`, and the rest still load.
    template <class T, class Read, class List = QList<T>>
    static List readElements(JsonDecoding &decoding, const JsonValue &list, Read read,
        QLatin1String key = {}, UnreadRecords *unread = nullptr)
    {
        List result;
        result.reserve(list.size());
        // A long history is much of a document: its records go to pages made ready at once.
        if constexpr (std::is_same_v<List, QList<T>>)
            LargeMemory::prepare(result.data(), size_t(list.size()) * sizeof(T));
        JsonValue element = list.firstChild();
        for (qsizetype i = 0; i < list.size() && (unread || !decoding.failed()); ++i) {
            decoding.push(i);
            if (element.type() != JsonValue::Type::Object) {
                decoding.fail(QStringLiteral("expected an object"));
            } else if (const char *fault = element.fault()) {
                decoding.fail(QLatin1String(fault));
            } else {
                JsonReader inner(decoding, element);
                T record = readRecord<T>(inner, read);
                if (!unread || !decoding.failed())
                    result.append(std::move(record));
            }
            if (unread && decoding.failed())
                unread->add(key, element.toJson(), decoding.recover());
            decoding.pop();
            element = element.nextSibling();
        }
        return result;
    }

    // The member `key`, as JsonValue::member finds it.
    JsonValue find(QLatin1String key);

    JsonDecoding &m_decoding;
    JsonValue m_object;
    // The member after the last one found while all were found in order, its position,
    // and the names asked for until then.
    JsonValue m_next;
    qsizetype m_nextOrdinal = 0;
    quint64 m_askedNames = 0;
    bool m_inOrder = true;
    // Positions of the members found out of order, all after m_nextOrdinal (which stays
    // put once the order is lost): with the run before m_nextOrdinal, the members asked
    // for. A set of bits for the first 64, where records have all theirs; no allocation.
    void foundLate(qsizetype ordinal);
    bool wasFoundLate(qsizetype ordinal) const;
    quint64 m_lateBits = 0;
    std::vector<quint32> m_lateBeyond; // sorted
    qsizetype m_lateCount = 0;
};
