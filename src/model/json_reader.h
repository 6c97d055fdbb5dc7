#pragma once

#include "model/instant.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>
#include <vector>

// Shared state of one strict decoding: the first failure and where it happened. After
// a failure every read returns a default value and the caller's result is discarded.
class JsonDecoding
{
public:
    bool failed() const { return m_failed; }
    const QString &error() const { return m_error; }
    void fail(const QString &why);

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
class JsonReader
{
public:
    JsonReader(JsonDecoding &decoding, const QJsonObject &object);

    JsonDecoding &decoding() const { return m_decoding; }
    bool failed() const { return m_decoding.failed(); }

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
    QList<qint64> integerList(QLatin1String key);
    std::optional<QList<qint64>> optionalIntegerList(QLatin1String key);
    QMap<QString, QString> textMap(QLatin1String key);

    // `parse` maps a raw value to a case, e.g. Emotions::fromRawValue.
    template <class E, class Parse> E enumeration(QLatin1String key, Parse parse)
    {
        return enumerationFrom<E>(key, required(key, QJsonValue::String), parse);
    }
    template <class E, class Parse>
    std::optional<E> optionalEnumeration(QLatin1String key, Parse parse)
    {
        const QJsonValue value = optional(key, QJsonValue::String);
        if (value.isUndefined())
            return std::nullopt;
        return enumerationFrom<E>(key, value, parse);
    }

    // A nested object read by `read(JsonReader &)`.
    template <class T, class Read> T object(QLatin1String key, Read read)
    {
        return objectFrom<T>(key, required(key, QJsonValue::Object), read);
    }
    template <class T, class Read> std::optional<T> optionalObject(QLatin1String key, Read read)
    {
        const QJsonValue value = optional(key, QJsonValue::Object);
        if (value.isUndefined())
            return std::nullopt;
        return objectFrom<T>(key, value, read);
    }

    // An array of objects, each read by `read(JsonReader &)`.
    template <class T, class Read> QList<T> list(QLatin1String key, Read read)
    {
        return listFrom<T>(key, required(key, QJsonValue::Array), read);
    }
    template <class T, class Read>
    std::optional<QList<T>> optionalList(QLatin1String key, Read read)
    {
        const QJsonValue value = optional(key, QJsonValue::Array);
        if (value.isUndefined())
            return std::nullopt;
        return listFrom<T>(key, value, read);
    }

    // An object whose members are objects, each read by `read(JsonReader &)`.
    template <class T, class Read> QMap<QString, T> map(QLatin1String key, Read read)
    {
        QMap<QString, T> result;
        const QJsonObject members = required(key, QJsonValue::Object).toObject();
        m_decoding.push(key);
        for (auto it = members.begin(); it != members.end() && !failed(); ++it) {
            if (!it.value().isObject()) {
                m_decoding.fail(QStringLiteral("expected an object for \"%1\"").arg(it.key()));
                break;
            }
            JsonReader inner(m_decoding, it.value().toObject());
            result.insert(it.key(), read(inner));
        }
        m_decoding.pop();
        return result;
    }

    // Shared checks, for readers of other JSON files.
    static std::optional<QUuid> parseUuid(QStringView text);
    static std::optional<qint64> wholeNumber(const QJsonValue &value);

private:
    // Undefined after a failure.
    QJsonValue required(QLatin1String key, QJsonValue::Type type);
    // Undefined when missing, null or after a failure.
    QJsonValue optional(QLatin1String key, QJsonValue::Type type);
    void failAt(QLatin1String key, const QString &why);

    template <class E, class Parse>
    E enumerationFrom(QLatin1String key, const QJsonValue &value, Parse parse)
    {
        if (value.isUndefined())
            return E {};
        const QString raw = value.toString();
        if (std::optional<E> parsed = parse(QStringView(raw)))
            return *parsed;
        failAt(key, QStringLiteral("unknown value \"%1\"").arg(raw));
        return E {};
    }
    template <class T, class Read>
    T objectFrom(QLatin1String key, const QJsonValue &value, Read read)
    {
        if (value.isUndefined())
            return T {};
        m_decoding.push(key);
        JsonReader inner(m_decoding, value.toObject());
        T result = read(inner);
        m_decoding.pop();
        return result;
    }
    template <class T, class Read>
    QList<T> listFrom(QLatin1String key, const QJsonValue &value, Read read)
    {
        QList<T> result;
        if (value.isUndefined())
            return result;
        const QJsonArray array = value.toArray();
        result.reserve(array.size());
        m_decoding.push(key);
        for (qsizetype i = 0; i < array.size() && !failed(); ++i) {
            const QJsonValue element = array.at(i);
            if (!element.isObject()) {
                m_decoding.push(i);
                m_decoding.fail(QStringLiteral("expected an object"));
                m_decoding.pop();
                break;
            }
            m_decoding.push(i);
            JsonReader inner(m_decoding, element.toObject());
            result.append(read(inner));
            m_decoding.pop();
        }
        m_decoding.pop();
        return result;
    }

    JsonDecoding &m_decoding;
    QJsonObject m_object;
};
