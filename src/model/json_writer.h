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
    explicit JsonWriter(QByteArray &out);

    bool failed() const { return m_failed; }
    const QString &error() const { return m_error; }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(QLatin1String key); // a plain ASCII name, written as it is
    void key(const QString &key); // any text, escaped

    void text(const QString &value);
    void text(QLatin1String value);
    void integer(qint64 value);
    void number(double value);
    void boolean(bool value);
    void instant(Instant value) { number(value.seconds); }
    // Upper-case 36-character form.
    void uuid(const QUuid &value);

    static QByteArray uuidText(const QUuid &value);

private:
    void separate();
    void appendString(const QString &value);
    void fail(const QString &why);

    QByteArray &m_out;
    bool m_needComma = false;
    bool m_failed = false;
    QString m_error;
};
