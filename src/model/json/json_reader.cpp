// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json/json_reader.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
// Names a JSON type for messages such as "expected a text, found null".
QString typeName(JsonValue::Type type)
{
    switch (type) {
    case JsonValue::Type::Null:
        return QStringLiteral("null");
    case JsonValue::Type::Bool:
        return QStringLiteral("a boolean");
    case JsonValue::Type::Number:
        return QStringLiteral("a number");
    case JsonValue::Type::String:
        return QStringLiteral("a text");
    case JsonValue::Type::Array:
        return QStringLiteral("an array");
    case JsonValue::Type::Object:
        // Object falls through to the return below, which also serves any value outside the listed
        // cases.
        break;
    }
    return QStringLiteral("an object");
}

// A table instead of comparisons: the digits of random ids defeat branch prediction.
constexpr std::array<qint8, 256> kHexDigits = [] {
    std::array<qint8, 256> table {};
    // Every byte that is not a hex digit maps to -1.
    table.fill(-1);
    for (int i = 0; i < 10; ++i)
        table[size_t('0' + i)] = qint8(i);
    for (int i = 0; i < 6; ++i) {
        table[size_t('a' + i)] = qint8(10 + i);
        table[size_t('A' + i)] = qint8(10 + i);
    }
    return table;
}();

int hexDigit(char16_t u)
{
    // Code units beyond 255 cannot be hex digits and would index past the table.
    return u < 256 ? kHexDigits[u] : -1;
}

char16_t unit(QChar c)
{
    return c.unicode();
}

char16_t unit(char c)
{
    // Through uchar, so a byte above 127 stays in 128 to 255 instead of turning negative.
    return uchar(c);
}
} // namespace

void JsonDecoding::fail(const QString &why)
{
    // Only the first failure is recorded; later calls leave its message and path as they are.
    if (m_failed)
        return;
    m_failed = true;
    QString path;
    // Example: steps "reminders", 3, "id" give "reminders[3].id"; an index step adds no dot.
    for (const Step &step : m_path) {
        if (step.index >= 0) {
            path += QLatin1Char('[') + QString::number(step.index) + QLatin1Char(']');
        } else {
            if (!path.isEmpty())
                path += QLatin1Char('.');
            path += step.key;
        }
    }
    m_error = path.isEmpty() ? why : path + QStringLiteral(": ") + why;
}

QString JsonDecoding::recover()
{
    m_failed = false;
    // Clears the failure so decoding can go on, and hands back its message, leaving m_error empty.
    return std::exchange(m_error, QString());
}

JsonReader::JsonReader(JsonDecoding &decoding, JsonValue object)
    : m_decoding(decoding)
    , m_object(object)
    , m_next(object.firstChild())
{
}

void JsonReader::failAt(QLatin1String key, const QString &why)
{
    // The key is pushed only for the message, so the path names the member at fault and the stack
    // is as before afterwards.
    m_decoding.push(key);
    m_decoding.fail(why);
    m_decoding.pop();
}

namespace
{
// A 64-bit set of the names asked for so far.
quint64 nameBit(QLatin1String key)
{
    // Length and first and last byte pick one of 64 bits. Different names can share a bit, so a
    // clear bit proves a name unasked, while a set bit only means perhaps asked. Example: "id"
    // gives 2×7 + 105×3 + 100 = 429, and 429 & 63 = 45.
    const size_t size = size_t(key.size());
    const size_t hash
        = size * 7 + (size ? uchar(key.data()[0]) * 3 + uchar(key.data()[size - 1]) : 0);
    return quint64(1) << (hash & 63);
}
} // namespace

JsonValue JsonReader::find(QLatin1String key)
{
    // Records are read in about the order they were written. While every member found
    // so far was the one after the previous, the members before the next one hold the
    // names asked so far; a name not among them (the set says so) can only be further
    // on, and the first there is the first of the object, as a scan from the start
    // would find it. A name perhaps asked before takes that scan.
    const quint64 bit = nameBit(key);
    if (m_inOrder && !(m_askedNames & bit)) {
        JsonValue candidate = m_next;
        for (qsizetype i = m_nextOrdinal; i < m_object.size(); ++i) {
            if (candidate.hasKey(key)) {
                // Found exactly where expected: the ordered prefix grows by one and remembers the
                // name.
                if (i == m_nextOrdinal) {
                    m_askedNames |= bit;
                    ++m_nextOrdinal;
                    m_next = candidate.nextSibling();
                } else {
                    // Found further on: members were skipped, so the prefix no longer tells where
                    // names lie, and every later lookup takes the full scan.
                    m_inOrder = false;
                    foundLate(i);
                }
                return candidate;
            }
            candidate = candidate.nextSibling();
        }
        return {};
    }
    qsizetype ordinal = 0;
    // member() reports the ordinal it found; one before m_nextOrdinal is already counted in the
    // prefix and is not marked again.
    const JsonValue found = m_object.member(key, ordinal);
    if (found.isValid()) {
        m_inOrder = false;
        if (ordinal >= m_nextOrdinal)
            foundLate(ordinal);
    }
    return found;
}

void JsonReader::foundLate(qsizetype ordinal)
{
    // Callers mark only ordinals at or after m_nextOrdinal, so the prefix and these marks together
    // are the members asked. The first 64 use bits, later ones a list kept sorted by inserting at
    // the lower bound. m_lateCount counts each ordinal once, however often it is found.
    if (ordinal < 64) {
        const quint64 bit = quint64(1) << ordinal;
        if (!(m_lateBits & bit))
            ++m_lateCount;
        m_lateBits |= bit;
        return;
    }
    const auto at = std::lower_bound(m_lateBeyond.begin(), m_lateBeyond.end(), quint32(ordinal));
    if (at == m_lateBeyond.end() || *at != quint32(ordinal)) {
        m_lateBeyond.insert(at, quint32(ordinal));
        ++m_lateCount;
    }
}

bool JsonReader::wasFoundLate(qsizetype ordinal) const
{
    if (ordinal < 64)
        return m_lateBits & (quint64(1) << ordinal);
    return std::binary_search(m_lateBeyond.begin(), m_lateBeyond.end(), quint32(ordinal));
}

JsonExtras JsonReader::unreadMembers() const
{
    // Every member asked for, as in any record the program wrote: nothing to look at.
    if (m_nextOrdinal + m_lateCount >= m_object.size())
        return {};
    QList<JsonExtras::Member> unread;
    QList<QString> unreadNames;
    QList<QString> askedNames;
    qsizetype waiting = 0; // of `unread`, those still without the name that follows them
    JsonValue member = m_object.firstChild();
    for (qsizetype i = 0; i < m_object.size(); ++i) {
        const bool asked = i < m_nextOrdinal || wasFoundLate(i);
        if (asked) {
            const QByteArray name = member.rawKey();
            // Example: members a, x, b, y with a and b asked: x gets before = "b", and y, with no
            // asked member after it, keeps an empty `before`.
            for (; waiting < unread.size(); ++waiting)
                unread[waiting].before = name;
            askedNames.append(member.key());
        } else {
            // Raw key and compact JSON, so the member can be written back as it came.
            unread.append({ member.rawKey(), member.toJson(), {} });
            unreadNames.append(member.key());
        }
        member = member.nextSibling();
    }
    // An unread member sharing an asked member's name is a second copy of a known member. It is
    // refused rather than kept, and no extras are returned.
    for (const QString &name : unreadNames) {
        if (askedNames.contains(name)) {
            m_decoding.fail(QStringLiteral("\"%1\" is given more than once").arg(name));
            return {};
        }
    }
    return JsonExtras(std::move(unread));
}

std::optional<QString> JsonReader::repeatedName() const
{
    if (m_nextOrdinal + m_lateCount >= m_object.size())
        return std::nullopt;
    QList<QString> asked;
    QList<QString> others;
    JsonValue member = m_object.firstChild();
    // Same split into asked and unasked names as in unreadMembers, without building the extras.
    for (qsizetype i = 0; i < m_object.size(); ++i) {
        (i < m_nextOrdinal || wasFoundLate(i) ? asked : others).append(member.key());
        member = member.nextSibling();
    }
    for (const QString &name : others) {
        // The first unasked name in file order that was also asked is the one reported.
        if (asked.contains(name))
            return name;
    }
    return std::nullopt;
}

void JsonReader::refuseRepeats() const
{
    if (const std::optional<QString> name = repeatedName())
        m_decoding.fail(QStringLiteral("\"%1\" is given more than once").arg(*name));
}

QList<JsonValue> JsonReader::takeRepeats(QLatin1String key)
{
    QList<JsonValue> repeats;
    bool first = true;
    JsonValue member = m_object.firstChild();
    // Every occurrence of `key` after the first is collected and marked asked, so none of them is
    // returned as an extra or refused as a repeat.
    for (qsizetype i = 0; i < m_object.size(); ++i) {
        if (member.hasKey(key)) {
            if (!first) {
                repeats.append(member);
                if (i >= m_nextOrdinal)
                    foundLate(i);
            }
            first = false;
        }
        member = member.nextSibling();
    }
    return repeats;
}

bool JsonReader::keptRepeated(
    QLatin1String key, const JsonValue &first, UnreadRecords &unread, const QString &why)
{
    const QList<JsonValue> repeats = takeRepeats(key);
    if (repeats.isEmpty())
        return false;
    // The first occurrence is kept too, so every copy the member had is kept in file order, each
    // under `key` with the same reason.
    unread.addMember(key, first.toJson(), why);
    for (const JsonValue &repeat : repeats)
        unread.addMember(key, repeat.toJson(), why);
    return true;
}

bool JsonReader::repeatedUnasked(QLatin1String key) const
{
    bool first = true;
    JsonValue member = m_object.firstChild();
    for (qsizetype i = 0; i < m_object.size(); ++i) {
        if (member.hasKey(key)) {
            // Only copies after the first count, and only those no lookup or takeRepeats has
            // marked.
            if (!first && i >= m_nextOrdinal && !wasFoundLate(i))
                return true;
            first = false;
        }
        member = member.nextSibling();
    }
    return false;
}

JsonValue JsonReader::checked(QLatin1String key, const JsonValue &value, JsonValue::Type type)
{
    if (value.type() != type) {
        failAt(key,
            QStringLiteral("expected %1, found %2").arg(typeName(type), typeName(value.type())));
        return JsonValue();
    }
    // A value of the right type can still carry a fault from the tree; its text becomes the
    // message.
    if (const char *fault = value.fault()) {
        failAt(key, QLatin1String(fault));
        return JsonValue();
    }
    return value;
}

JsonValue JsonReader::required(QLatin1String key, JsonValue::Type type)
{
    // After a failure nothing more is looked up or reported, so the first error and its path
    // stand; the caller gets an invalid value.
    if (failed())
        return JsonValue();
    const JsonValue value = find(key);
    if (!value.isValid()) {
        failAt(key, QStringLiteral("missing"));
        return JsonValue();
    }
    return checked(key, value, type);
}

JsonValue JsonReader::optional(QLatin1String key, JsonValue::Type type)
{
    if (failed())
        return JsonValue();
    const JsonValue value = find(key);
    // Absent and null both read as not given, without a failure.
    if (!value.isValid() || value.isNull())
        return JsonValue();
    return checked(key, value, type);
}

bool JsonReader::contains(QLatin1String key)
{
    // False after a failure, whether or not the member exists.
    return !failed() && find(key).isValid();
}

// Short texts come already shared by the tree.
QString JsonReader::text(QLatin1String key)
{
    return required(key, JsonValue::Type::String).toString();
}

std::optional<QString> JsonReader::optionalText(QLatin1String key)
{
    const JsonValue value = optional(key, JsonValue::Type::String);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

qint64 JsonReader::integer(QLatin1String key)
{
    const JsonValue value = required(key, JsonValue::Type::Number);
    // The 0 is only a filler; the failure is already recorded in the decoding.
    if (!value.isValid())
        return 0;
    if (std::optional<qint64> whole = value.toWholeNumber())
        return *whole;
    // A number that toWholeNumber cannot give as a qint64 fails with its own message.
    failAt(key, QStringLiteral("expected a whole number"));
    return 0;
}

std::optional<qint64> JsonReader::optionalInteger(QLatin1String key)
{
    const JsonValue value = optional(key, JsonValue::Type::Number);
    if (!value.isValid())
        return std::nullopt;
    if (std::optional<qint64> whole = value.toWholeNumber())
        return whole;
    failAt(key, QStringLiteral("expected a whole number"));
    return std::nullopt;
}

double JsonReader::number(QLatin1String key)
{
    return required(key, JsonValue::Type::Number).toDouble();
}

std::optional<double> JsonReader::optionalNumber(QLatin1String key)
{
    const JsonValue value = optional(key, JsonValue::Type::Number);
    if (!value.isValid())
        return std::nullopt;
    return value.toDouble();
}

bool JsonReader::boolean(QLatin1String key)
{
    return required(key, JsonValue::Type::Bool).toBool();
}

std::optional<bool> JsonReader::optionalBoolean(QLatin1String key)
{
    const JsonValue value = optional(key, JsonValue::Type::Bool);
    if (!value.isValid())
        return std::nullopt;
    return value.toBool();
}

Instant JsonReader::instant(QLatin1String key)
{
    // The seconds are taken as given; no range is checked here.
    return Instant { number(key) };
}

std::optional<Instant> JsonReader::optionalInstant(QLatin1String key)
{
    if (std::optional<double> seconds = optionalNumber(key))
        return Instant { *seconds };
    return std::nullopt;
}

namespace
{
template <class Text> std::optional<QUuid> uuidFrom(const Text &text)
{
    // Only the 36-character hyphenated form is accepted: no braces and no hyphens left out.
    if (text.size() != 36)
        return std::nullopt;
    uchar bytes[16];
    int n = 0;
    for (qsizetype i = 0; i < 36;) {
        // Hyphens at 8, 13, 18 and 23 split the 32 hex digits into groups of 8, 4, 4, 4 and 12.
        // Every other step reads two digits into one byte, so n ends at exactly 16.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (unit(text[i]) != u'-')
                return std::nullopt;
            ++i;
            continue;
        }
        // Upper and lower case digits both count.
        const int high = hexDigit(unit(text[i]));
        const int low = hexDigit(unit(text[i + 1]));
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[n++] = static_cast<uchar>(high << 4 | low);
        i += 2;
    }
    // The first eight bytes are read big-endian into the three leading fields, in the order the
    // text gives them.
    const uint data1 = uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | bytes[3];
    const ushort data2 = ushort(bytes[4] << 8 | bytes[5]);
    const ushort data3 = ushort(bytes[6] << 8 | bytes[7]);
    return QUuid(data1, data2, data3, bytes[8], bytes[9], bytes[10], bytes[11], bytes[12],
        bytes[13], bytes[14], bytes[15]);
}

// Ids make up much of a history: read in place, without decoding a text for each.
std::optional<QUuid> uuidOf(const JsonValue &value)
{
    // When the value offers its text as plain bytes, they are parsed in place; otherwise the text
    // is decoded first.
    if (const std::optional<std::string_view> plain = value.plainText())
        return uuidFrom(*plain);
    return JsonReader::parseUuid(value.toString());
}
} // namespace

std::optional<QUuid> JsonReader::parseUuid(QStringView text)
{
    return uuidFrom(text);
}

QUuid JsonReader::uuid(QLatin1String key)
{
    const JsonValue value = required(key, JsonValue::Type::String);
    if (!value.isValid())
        return {};
    if (std::optional<QUuid> parsed = uuidOf(value))
        return *parsed;
    failAt(key, QStringLiteral("malformed UUID"));
    return {};
}

std::optional<QUuid> JsonReader::optionalUuid(QLatin1String key)
{
    const JsonValue value = optional(key, JsonValue::Type::String);
    if (!value.isValid())
        return std::nullopt;
    if (std::optional<QUuid> parsed = uuidOf(value))
        return parsed;
    failAt(key, QStringLiteral("malformed UUID"));
    return std::nullopt;
}

namespace
{
QList<qint64> integersOf(JsonDecoding &decoding, QLatin1String key, const JsonValue &array)
{
    QList<qint64> result;
    result.reserve(array.size());
    JsonValue element = array.firstChild();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const std::optional<qint64> whole = element.toWholeNumber();
        // fault() is checked even for a whole number, so an element with a fault fails too, and
        // its fault text wins over the generic message.
        if (!whole || element.fault()) {
            decoding.push(key);
            // The path ends in the element, so the message reads as key[2]: expected a whole
            // number.
            decoding.push(i);
            decoding.fail(element.fault() ? QString(QLatin1String(element.fault()))
                                          : QStringLiteral("expected a whole number"));
            decoding.pop();
            decoding.pop();
            // optionalIntegerList tests failed(), not this empty list.
            return {};
        }
        result.append(*whole);
        element = element.nextSibling();
    }
    return result;
}
} // namespace

std::optional<QList<qint64>> JsonReader::optionalIntegerList(QLatin1String key)
{
    const JsonValue value = optional(key, JsonValue::Type::Array);
    if (!value.isValid())
        return std::nullopt;
    QList<qint64> result = integersOf(m_decoding, key, value);
    // A failure here was raised in integersOf through the shared decoding.
    if (failed())
        return std::nullopt;
    return result;
}

QList<QString> JsonReader::textList(QLatin1String key)
{
    QList<QString> result;
    const JsonValue value = required(key, JsonValue::Type::Array);
    if (!value.isValid())
        return result;
    result.reserve(value.size());
    JsonValue element = value.firstChild();
    for (qsizetype i = 0; i < value.size(); ++i) {
        // The first element that is not a text, or carries a fault, fails with its index in the
        // path, and the whole list is discarded.
        if (element.type() != JsonValue::Type::String || element.fault()) {
            m_decoding.push(key);
            m_decoding.push(i);
            m_decoding.fail(element.fault() ? QString(QLatin1String(element.fault()))
                                            : QStringLiteral("expected a text"));
            m_decoding.pop();
            m_decoding.pop();
            return {};
        }
        result.append(element.toString());
        element = element.nextSibling();
    }
    return result;
}

QMap<QString, QString> JsonReader::textMap(QLatin1String key)
{
    QMap<QString, QString> result;
    const JsonValue value = required(key, JsonValue::Type::Object);
    if (!value.isValid())
        return result;
    JsonValue member = value.firstChild();
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (member.type() != JsonValue::Type::String || member.fault()) {
            // Unlike lists, the path stops at the map's key; the member's name goes in the
            // message.
            failAt(key, QStringLiteral("expected a text for \"%1\"").arg(member.key()));
            return {};
        }
        // A name given twice is refused rather than letting insert keep only the last one.
        if (result.contains(member.key())) {
            failAt(key, QStringLiteral("\"%1\" is given more than once").arg(member.key()));
            return {};
        }
        result.insert(member.key(), member.toString());
        member = member.nextSibling();
    }
    return result;
}
