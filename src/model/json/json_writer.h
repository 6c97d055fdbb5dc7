// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QUuid>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "model/json/json_extras.h"
#include "model/time/instant.h"

// Writes compact JSON straight into a byte array: the state document is saved after
// every change, so no intermediate tree is built. Numbers that are not finite cannot
// be written; the writer then records a failure and the caller must not use the output.
//
// The short tokens are inline: a large document makes hundreds of thousands of calls,
// and a call per key or bracket cost more than the bytes it wrote.
class JsonWriter
{
public:
    // Takes the output piece by piece, in order; false stops the writing and fails it.
    using Sink = std::function<bool(QByteArrayView)>;

    // Replaces the contents of `out`, reusing its capacity.
    explicit JsonWriter(QByteArray &out, qsizetype sizeHint = 4096);
    // Hands the output to `sink` in pieces of about `piece` bytes, `buffer` holding one
    // at a time: a large document reaches its file while the rest is still being written.
    JsonWriter(QByteArray &buffer, Sink sink, qsizetype piece);
    // Trims the byte array to what was written.
    ~JsonWriter();
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    bool failed() const { return m_failed; }
    const QString &error() const { return m_error; }

    void beginObject() { open('{'); }
    // An object that writes back the members it was read with and does not know: each
    // before the member it came before, the rest at its end.
    void beginObject(const JsonExtras &extras)
    {
        open('{');
        if (!extras.isEmpty())
            keepExtras(extras);
    }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // A plain ASCII name, written as it is.
    void key(QLatin1String key)
    {
        if (m_extrasDepth == m_depth) [[unlikely]]
            writeExtrasBefore(QByteArrayView(key.data(), key.size()));
        reserve(key.size() + 4);
        char *out = m_pos;
        if (m_needComma)
            *out++ = ',';
        *out++ = '"';
        std::memcpy(out, key.data(), size_t(key.size()));
        out += key.size();
        *out++ = '"';
        *out++ = ':';
        m_pos = out;
        m_needComma = false;
    }
    void key(const QString &key); // any text, escaped

    void text(const QString &value);
    // Plain ASCII.
    void text(QLatin1String value)
    {
        reserve(value.size() + 3);
        char *out = m_pos;
        if (m_needComma)
            *out++ = ',';
        *out++ = '"';
        std::memcpy(out, value.data(), size_t(value.size()));
        out += value.size();
        *out++ = '"';
        m_pos = out;
        m_needComma = true;
    }
    void integer(qint64 value);
    void number(double value);
    void boolean(bool value);
    void instant(Instant value) { number(value.seconds); }
    // Upper-case 36-character form.
    void uuid(const QUuid &value);

    // Members written only when they hold a value: absent values are never written.
    void optionalText(QLatin1String name, const std::optional<QString> &value)
    {
        optionalMember<QString, const QString &>(name, value, &JsonWriter::text);
    }
    // An enumeration by its raw value (rawValue(E)).
    template <class E> void optionalEnumeration(QLatin1String name, const std::optional<E> &value)
    {
        if (value) {
            key(name);
            text(rawValue(*value));
        }
    }
    void optionalInteger(QLatin1String name, const std::optional<qint64> &value)
    {
        optionalMember<qint64, qint64>(name, value, &JsonWriter::integer);
    }
    void optionalIntegerList(QLatin1String name, const std::optional<QList<qint64>> &value);
    void optionalNumber(QLatin1String name, const std::optional<double> &value)
    {
        optionalMember<double, double>(name, value, &JsonWriter::number);
    }
    void optionalBoolean(QLatin1String name, const std::optional<bool> &value)
    {
        optionalMember<bool, bool>(name, value, &JsonWriter::boolean);
    }
    void optionalInstant(QLatin1String name, const std::optional<Instant> &value)
    {
        optionalMember<Instant, Instant>(name, value, &JsonWriter::instant);
    }
    void optionalUuid(QLatin1String name, const std::optional<QUuid> &value)
    {
        optionalMember<QUuid, const QUuid &>(name, value, &JsonWriter::uuid);
    }

    // A value already in JSON (an array element kept as it was read), written as it is.
    void json(QByteArrayView value);

    // Ends the output; the byte array holds exactly the JSON written, or, with a sink,
    // the sink has had all of it.
    void finish();

private:
    // Room for a separator and any token of bounded length (a number, a UUID).
    static constexpr qsizetype kShortToken = 64;

    void reserve(qsizetype bytes)
    {
        if (m_end - m_pos < bytes)
            grow(bytes);
    }
    void grow(qsizetype bytes);
    // Hands what the buffer holds to the sink and starts it again.
    void flush();
    void separate()
    {
        reserve(kShortToken);
        if (m_needComma)
            *m_pos++ = ',';
        m_needComma = true;
    }
    void open(char bracket)
    {
        separate();
        *m_pos++ = bracket;
        m_needComma = false;
        ++m_depth;
    }
    void close(char bracket)
    {
        if (m_extrasDepth == m_depth) [[unlikely]]
            writeRemainingExtras();
        --m_depth;
        reserve(1);
        *m_pos++ = bracket;
        m_needComma = true;
    }
    void appendString(const QString &value);
    void appendRaw(QByteArrayView bytes);
    template <class T, class Arg>
    void optionalMember(
        QLatin1String name, const std::optional<T> &value, void (JsonWriter::*write)(Arg))
    {
        if (value) {
            key(name);
            (this->*write)(*value);
        }
    }
    void fail(const QString &why);

    // The unknown members of the objects being written that have them, innermost last.
    struct ExtrasFrame {
        QList<JsonExtras::Member> members;
        std::vector<bool> written;
        int depth;
    };
    void keepExtras(const JsonExtras &extras);
    void writeExtrasBefore(QByteArrayView key);
    void writeRemainingExtras();
    void writeExtra(ExtrasFrame &frame, qsizetype index);

    // The array is kept larger than the output; m_pos is the write position in it.
    QByteArray &m_out;
    char *m_pos = nullptr;
    char *m_end = nullptr;
    bool m_needComma = false;
    bool m_failed = false;
    bool m_finished = false;
    QString m_error;
    Sink m_sink;
    // Nesting of the container being written, and that of the innermost one with extras
    // (-1: none): one comparison per key and bracket when a document has no extras.
    int m_depth = 0;
    int m_extrasDepth = -1;
    std::vector<ExtrasFrame> m_extras;
};
