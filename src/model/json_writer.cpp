#include "model/json_writer.h"

#include <charconv>
#include <cmath>

JsonWriter::JsonWriter(QByteArray &out)
    : m_out(out)
{
}

void JsonWriter::fail(const QString &why)
{
    if (!m_failed) {
        m_failed = true;
        m_error = why;
    }
}

void JsonWriter::separate()
{
    if (m_needComma)
        m_out.append(',');
    m_needComma = true;
}

void JsonWriter::beginObject()
{
    separate();
    m_out.append('{');
    m_needComma = false;
}

void JsonWriter::endObject()
{
    m_out.append('}');
    m_needComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    m_out.append('[');
    m_needComma = false;
}

void JsonWriter::endArray()
{
    m_out.append(']');
    m_needComma = true;
}

void JsonWriter::key(QLatin1String key)
{
    separate();
    m_out.append('"');
    m_out.append(key.data(), key.size()); // keys are plain ASCII names
    m_out.append("\":", 2);
    m_needComma = false;
}

void JsonWriter::text(QLatin1String value)
{
    text(QString(value));
}

void JsonWriter::key(const QString &key)
{
    separate();
    appendString(key);
    m_out.append(':');
    m_needComma = false;
}

void JsonWriter::text(const QString &value)
{
    separate();
    appendString(value);
}

void JsonWriter::appendString(const QString &value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    m_out.append('"');
    const char16_t *p = reinterpret_cast<const char16_t *>(value.constData());
    const char16_t *end = p + value.size();
    auto escapeUnit = [this](char16_t u) {
        const char buffer[6] = { '\\', 'u', kHex[u >> 12], kHex[(u >> 8) & 0xF],
            kHex[(u >> 4) & 0xF], kHex[u & 0xF] };
        m_out.append(buffer, 6);
    };
    while (p < end) {
        const char16_t u = *p;
        if (u < 0x80) {
            switch (u) {
            case u'"':
                m_out.append("\\\"", 2);
                break;
            case u'\\':
                m_out.append("\\\\", 2);
                break;
            case u'\n':
                m_out.append("\\n", 2);
                break;
            case u'\r':
                m_out.append("\\r", 2);
                break;
            case u'\t':
                m_out.append("\\t", 2);
                break;
            default:
                if (u < 0x20)
                    escapeUnit(u);
                else
                    m_out.append(char(u));
            }
            ++p;
        } else if (u < 0x800) {
            m_out.append(char(0xC0 | (u >> 6)));
            m_out.append(char(0x80 | (u & 0x3F)));
            ++p;
        } else if (u >= 0xD800 && u <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            const char buffer[4] = { char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)) };
            m_out.append(buffer, 4);
            p += 2;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // A lone surrogate has no UTF-8 form; the escape keeps the text unchanged.
            escapeUnit(u);
            ++p;
        } else {
            const char buffer[3] = { char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)),
                char(0x80 | (u & 0x3F)) };
            m_out.append(buffer, 3);
            ++p;
        }
    }
    m_out.append('"');
}

void JsonWriter::integer(qint64 value)
{
    separate();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonWriter::number(double value)
{
    separate();
    if (!std::isfinite(value)) {
        fail(QStringLiteral("a number that is not finite cannot be saved"));
        m_out.append('0');
        return;
    }
    // Shortest text that reads back to the same double.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonWriter::boolean(bool value)
{
    separate();
    if (value)
        m_out.append("true", 4);
    else
        m_out.append("false", 5);
}

namespace
{
void formatUuid(const QUuid &value, char *out)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const uchar bytes[16] = { uchar(value.data1 >> 24), uchar(value.data1 >> 16),
        uchar(value.data1 >> 8), uchar(value.data1), uchar(value.data2 >> 8), uchar(value.data2),
        uchar(value.data3 >> 8), uchar(value.data3), value.data4[0], value.data4[1], value.data4[2],
        value.data4[3], value.data4[4], value.data4[5], value.data4[6], value.data4[7] };
    int position = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out[position++] = '-';
        out[position++] = kHex[bytes[i] >> 4];
        out[position++] = kHex[bytes[i] & 0xF];
    }
}
} // namespace

QByteArray JsonWriter::uuidText(const QUuid &value)
{
    char buffer[36];
    formatUuid(value, buffer);
    return QByteArray(buffer, 36);
}

void JsonWriter::uuid(const QUuid &value)
{
    separate();
    char buffer[38];
    buffer[0] = '"';
    formatUuid(value, buffer + 1);
    buffer[37] = '"';
    m_out.append(buffer, 38);
}
