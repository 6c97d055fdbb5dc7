#pragma once

#include "model/instant.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QUuid>

// Writes compact JSON straight into a byte array: the state document is saved after
// every change, so no intermediate tree is built. Numbers that are not finite cannot
// be written; the writer then records a failure and the caller must not use the output.
class JsonWriter
{
public:
    // Replaces the contents of `out`, reusing its capacity.
    explicit JsonWriter(QByteArray &out, qsizetype sizeHint = 4096);
    // Trims the byte array to what was written.
    ~JsonWriter();
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    bool failed() const { return m_failed; }
    const QString &error() const { return m_error; }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(QLatin1String key); // a plain ASCII name, written as it is
    void key(const QString &key); // any text, escaped

    void text(const QString &value);
    void text(QLatin1String value); // plain ASCII
    void integer(qint64 value);
    void number(double value);
    void boolean(bool value);
    void instant(Instant value) { number(value.seconds); }
    // Upper-case 36-character form.
    void uuid(const QUuid &value);

    static QByteArray uuidText(const QUuid &value);

    // Ends the output; the byte array holds exactly the JSON written.
    void finish();

private:
    void separate();
    void reserve(qsizetype bytes);
    void put(char c) { *m_pos++ = c; }
    void put(const char *data, qsizetype size);
    void appendString(const QString &value);
    void fail(const QString &why);

    // The array is kept larger than the output; m_pos is the write position in it.
    QByteArray &m_out;
    char *m_pos = nullptr;
    char *m_end = nullptr;
    bool m_needComma = false;
    bool m_failed = false;
    bool m_finished = false;
    QString m_error;
};
