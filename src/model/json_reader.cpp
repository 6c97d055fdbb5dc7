/*
 * Reads typed members out of JSON objects for a strict decoding that stops at the first error and
 * reports where it happened. Each JsonReader wraps one object and shares one JsonDecoding with the
 * readers of the objects around it and inside it. That JsonDecoding holds the failure flag, the
 * first message and a stack of keys and array indices. Every accessor goes through required or
 * optional, which check for an earlier failure, a missing member and the JSON type, and the typed
 * accessors then add their own checks (whole numbers, the UUID form). A failure puts the member's
 * key on the path, records the message with the path in front and takes the key off again; from
 * then on every read returns a default.
 */
#include "model/json_reader.h"

namespace
{
// Words for the failure messages; Undefined, the only case not given its own word, gives nothing.
QString typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Value of one hex digit in either case, or -1 for any other character.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}
} // namespace

void JsonDecoding::fail(const QString &why)
{
    // Only the first failure is kept, together with the path as it stood at that moment.
    if (m_failed)
        return;
    m_failed = true;
    QString path;
    // Index steps become [i] and key steps are joined with dots: the key items, then index 2, then
    // the key id give items[2].id, and the message reads items[2].id: why.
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

JsonReader::JsonReader(JsonDecoding &decoding, const QJsonObject &object)
    : m_decoding(decoding)
    , m_object(object)
{
}

// The key is on the path only for this one message, so a failing member is named without the
// caller pushing it.
void JsonReader::failAt(QLatin1String key, const QString &why)
{
    m_decoding.push(key);
    m_decoding.fail(why);
    m_decoding.pop();
}

QJsonValue JsonReader::required(QLatin1String key, QJsonValue::Type type)
{
    // After any failure every read returns Undefined without looking, so a reader can run all of
    // its reads and check failed once at the end.
    if (failed())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined()) {
        failAt(key, QStringLiteral("missing"));
        return QJsonValue(QJsonValue::Undefined);
    }
    // A null member has type Null, so a required read of it fails with expected ..., found null.
    if (value.type() != type) {
        failAt(key,
            QStringLiteral("expected %1, found %2").arg(typeName(type), typeName(value.type())));
        return QJsonValue(QJsonValue::Undefined);
    }
    return value;
}

QJsonValue JsonReader::optional(QLatin1String key, QJsonValue::Type type)
{
    if (failed())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = m_object.value(key);
    // A null counts as absent here, but a present value of another type still fails.
    if (value.isUndefined() || value.isNull())
        return QJsonValue(QJsonValue::Undefined);
    if (value.type() != type) {
        failAt(key,
            QStringLiteral("expected %1, found %2").arg(typeName(type), typeName(value.type())));
        return QJsonValue(QJsonValue::Undefined);
    }
    return value;
}

QString JsonReader::text(QLatin1String key)
{
    // On failure the Undefined value converts to an empty string.
    return required(key, QJsonValue::String).toString();
}

std::optional<QString> JsonReader::optionalText(QLatin1String key)
{
    const QJsonValue value = optional(key, QJsonValue::String);
    if (value.isUndefined())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> JsonReader::wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Whole numbers within 64 bits only (a fraction, or a double beyond the range,
    // gives the fallback); two fallbacks tell a stored value from the fallback.
    const qint64 whole = value.toInteger(0);
    // Examples: 3.0 gives 3 at the first call; 0.0 gives 0 with both fallbacks and is kept; 2.5
    // gives 0 and then 1, so it is refused.
    if (whole != 0 || value.toInteger(1) == 0)
        return whole;
    return std::nullopt;
}

qint64 JsonReader::integer(QLatin1String key)
{
    const QJsonValue value = required(key, QJsonValue::Double);
    if (value.isUndefined())
        return 0;
    // required has already reported a missing or mistyped member; only a fraction or an
    // out-of-range value is reported here.
    if (std::optional<qint64> whole = wholeNumber(value))
        return *whole;
    failAt(key, QStringLiteral("expected a whole number"));
    return 0;
}

std::optional<qint64> JsonReader::optionalInteger(QLatin1String key)
{
    const QJsonValue value = optional(key, QJsonValue::Double);
    if (value.isUndefined())
        return std::nullopt;
    if (std::optional<qint64> whole = wholeNumber(value))
        return whole;
    failAt(key, QStringLiteral("expected a whole number"));
    return std::nullopt;
}

double JsonReader::number(QLatin1String key)
{
    return required(key, QJsonValue::Double).toDouble();
}

std::optional<double> JsonReader::optionalNumber(QLatin1String key)
{
    const QJsonValue value = optional(key, QJsonValue::Double);
    if (value.isUndefined())
        return std::nullopt;
    return value.toDouble();
}

bool JsonReader::boolean(QLatin1String key)
{
    return required(key, QJsonValue::Bool).toBool();
}

std::optional<bool> JsonReader::optionalBoolean(QLatin1String key)
{
    const QJsonValue value = optional(key, QJsonValue::Bool);
    if (value.isUndefined())
        return std::nullopt;
    return value.toBool();
}

Instant JsonReader::instant(QLatin1String key)
{
    // The seconds are read as a plain number, with no whole-number check.
    return Instant { number(key) };
}

std::optional<Instant> JsonReader::optionalInstant(QLatin1String key)
{
    if (std::optional<double> seconds = optionalNumber(key))
        return Instant { *seconds };
    return std::nullopt;
}

std::optional<QUuid> JsonReader::parseUuid(QStringView text)
{
    // Only the 36-character form is accepted: hyphens at 8, 13, 18 and 23, and 32 hex digits read
    // two at a time, so i + 1 never passes 35 and n ends at 16.
    if (text.size() != 36)
        return std::nullopt;
    uchar bytes[16];
    int n = 0;
    for (qsizetype i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != QLatin1Char('-'))
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[n++] = static_cast<uchar>(high << 4 | low);
        i += 2;
    }
    // The bytes are put back in the same big-endian order that formatUuid writes them in.
    const uint data1 = uint(bytes[0]) << 24 | uint(bytes[1]) << 16 | uint(bytes[2]) << 8 | bytes[3];
    const ushort data2 = ushort(bytes[4] << 8 | bytes[5]);
    const ushort data3 = ushort(bytes[6] << 8 | bytes[7]);
    return QUuid(data1, data2, data3, bytes[8], bytes[9], bytes[10], bytes[11], bytes[12],
        bytes[13], bytes[14], bytes[15]);
}

QUuid JsonReader::uuid(QLatin1String key)
{
    const QJsonValue value = required(key, QJsonValue::String);
    // On any failure the null QUuid is returned.
    if (value.isUndefined())
        return {};
    if (std::optional<QUuid> parsed = parseUuid(value.toString()))
        return *parsed;
    failAt(key, QStringLiteral("malformed UUID"));
    return {};
}

std::optional<QUuid> JsonReader::optionalUuid(QLatin1String key)
{
    const QJsonValue value = optional(key, QJsonValue::String);
    if (value.isUndefined())
        return std::nullopt;
    if (std::optional<QUuid> parsed = parseUuid(value.toString()))
        return parsed;
    failAt(key, QStringLiteral("malformed UUID"));
    return std::nullopt;
}

namespace
{
QList<qint64> integersOf(JsonDecoding &decoding, QLatin1String key, const QJsonArray &array)
{
    QList<qint64> result;
    result.reserve(array.size());
    // Stops at the first element that is not a whole number, a non-number included, and returns an
    // empty list; the path gets the key and then the index, giving for example counts[3].
    for (qsizetype i = 0; i < array.size(); ++i) {
        const std::optional<qint64> whole = JsonReader::wholeNumber(array.at(i));
        if (!whole) {
            decoding.push(key);
            decoding.push(i);
            decoding.fail(QStringLiteral("expected a whole number"));
            decoding.pop();
            decoding.pop();
            return {};
        }
        result.append(*whole);
    }
    return result;
}
} // namespace

QList<qint64> JsonReader::integerList(QLatin1String key)
{
    const QJsonValue value = required(key, QJsonValue::Array);
    if (value.isUndefined())
        return {};
    return integersOf(m_decoding, key, value.toArray());
}

std::optional<QList<qint64>> JsonReader::optionalIntegerList(QLatin1String key)
{
    const QJsonValue value = optional(key, QJsonValue::Array);
    if (value.isUndefined())
        return std::nullopt;
    QList<qint64> result = integersOf(m_decoding, key, value.toArray());
    // integersOf also returns an empty list when it fails, so only the failure check tells a
    // failed read from an empty array.
    if (failed())
        return std::nullopt;
    return result;
}

QMap<QString, QString> JsonReader::textMap(QLatin1String key)
{
    QMap<QString, QString> result;
    const QJsonValue value = required(key, QJsonValue::Object);
    if (value.isUndefined())
        return result;
    const QJsonObject members = value.toObject();
    // The first member that is not a text fails the whole map, names that member in the message
    // and gives an empty map.
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!it.value().isString()) {
            failAt(key, QStringLiteral("expected a text for \"%1\"").arg(it.key()));
            return {};
        }
        result.insert(it.key(), it.value().toString());
    }
    return result;
}
