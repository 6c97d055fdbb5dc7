/*
 * Writes compact JSON straight into a caller's byte array, growing it ahead of the write position
 * and trimming it to the written length at the end. Callers open and close containers and emit
 * keys and values in document order; separate() places each comma from one flag that openings and
 * keys clear and values and closings set. The buffer pointers stay valid only until the next
 * reserve(), so each writer first reserves enough room and then writes through raw pointers. The
 * first failure is recorded, and output is still produced so that the structure stays balanced.
 */
#include "model/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// Writes exactly 36 upper-case characters with no quotes and no terminator: the sixteen bytes in
// big-endian field order, with dashes before bytes 4, 6, 8 and 10, giving groups of 8, 4, 4, 4 and
// 12 digits.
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

// Both pointers start null, so the first reserve() always grows the array; a hint below 64 is
// raised so that the first value fits.
JsonWriter::JsonWriter(QByteArray &out, qsizetype sizeHint)
    : m_out(out)
{
    m_out.resize(0); // keeps the capacity of a reused buffer
    reserve(std::max<qsizetype>(sizeHint, 64));
}

JsonWriter::~JsonWriter()
{
    finish();
}

void JsonWriter::finish()
{
    // Truncating twice would be harmless, but the flag lets the destructor call this after an
    // explicit finish().
    if (m_finished)
        return;
    m_finished = true;
    m_out.truncate(m_pos - m_out.data());
}

void JsonWriter::reserve(qsizetype bytes)
{
    // Growth at least doubles the array, so a long document costs few reallocations: with 4096
    // bytes and 4090 used, asking for 64 grows it to 8192.
    if (m_end - m_pos >= bytes)
        return;
    // A resize may move the data, so the write position is kept as an offset and rebuilt from the
    // new data pointer.
    const qsizetype used = m_pos ? m_pos - m_out.data() : 0;
    const qsizetype wanted = std::max(used + bytes, 2 * m_out.size());
    m_out.resize(wanted);
    m_pos = m_out.data() + used;
    m_end = m_out.data() + m_out.size();
}

void JsonWriter::put(const char *data, qsizetype size)
{
    std::memcpy(m_pos, data, size_t(size));
    m_pos += size;
}

void JsonWriter::fail(const QString &why)
{
    // Only the first reason is kept; later failures leave it unchanged.
    if (!m_failed) {
        m_failed = true;
        m_error = why;
    }
}

void JsonWriter::separate()
{
    reserve(64); // room for the separator and any short token after it
    if (m_needComma)
        put(',');
    // A value leaves the flag set, so its next sibling gets a comma; key() and the container
    // openings clear it again.
    m_needComma = true;
}

void JsonWriter::beginObject()
{
    separate();
    put('{');
    m_needComma = false;
}

void JsonWriter::endObject()
{
    reserve(1);
    put('}');
    m_needComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    put('[');
    m_needComma = false;
}

void JsonWriter::endArray()
{
    reserve(1);
    put(']');
    m_needComma = true;
}

// The name is copied without escaping; three extra bytes hold its two quotes and the colon.
void JsonWriter::key(QLatin1String key)
{
    separate();
    reserve(key.size() + 3);
    put('"');
    put(key.data(), key.size());
    put("\":", 2);
    m_needComma = false;
}

void JsonWriter::key(const QString &key)
{
    separate();
    appendString(key);
    reserve(1);
    put(':');
    m_needComma = false;
}

void JsonWriter::text(QLatin1String value)
{
    separate();
    reserve(value.size() + 2);
    put('"');
    put(value.data(), value.size());
    put('"');
}

void JsonWriter::text(const QString &value)
{
    separate();
    appendString(value);
}

void JsonWriter::appendString(const QString &value)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Every UTF-16 unit takes at most six bytes (an escape).
    reserve(value.size() * 6 + 2);
    // The output is written through a local pointer and stored in m_pos at the end, which is valid
    // because the reserve above covers the worst case.
    char *out = m_pos;
    *out++ = '"';
    const char16_t *p = reinterpret_cast<const char16_t *>(value.constData());
    const char16_t *end = p + value.size();
    auto escapeUnit = [&out](char16_t u) {
        *out++ = '\\';
        *out++ = 'u';
        *out++ = kHex[u >> 12];
        *out++ = kHex[(u >> 8) & 0xF];
        *out++ = kHex[(u >> 4) & 0xF];
        *out++ = kHex[u & 0xF];
    };
    while (p < end) {
        const char16_t u = *p;
        if (u < 0x80) {
            if (u >= 0x20 && u != u'"' && u != u'\\') {
                *out++ = char(u);
            } else if (u == u'"' || u == u'\\') {
                *out++ = '\\';
                *out++ = char(u);
            } else if (u == u'\n') {
                *out++ = '\\';
                *out++ = 'n';
            } else if (u == u'\t') {
                *out++ = '\\';
                *out++ = 't';
            } else if (u == u'\r') {
                *out++ = '\\';
                *out++ = 'r';
            } else {
                escapeUnit(u);
            }
            ++p;
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
            ++p;
        } else if (u >= 0xD800 && u <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            // For example U+1F600, stored as D83D DE00, gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600 and four bytes.
            const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
            p += 2;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // A lone surrogate has no UTF-8 form; the escape keeps the text unchanged.
            escapeUnit(u);
            ++p;
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
            ++p;
        }
    }
    *out++ = '"';
    m_pos = out;
}

void JsonWriter::integer(qint64 value)
{
    separate();
    // The 64 bytes reserved by separate() hold the 20 characters that a 64-bit integer needs at
    // most.
    const auto result = std::to_chars(m_pos, m_end, value);
    m_pos = result.ptr;
}

void JsonWriter::number(double value)
{
    separate();
    if (!std::isfinite(value)) {
        fail(QStringLiteral("a number that is not finite cannot be saved"));
        // A zero is still written, so that the JSON stays well formed, but failed() now tells the
        // caller to discard it.
        put('0');
        return;
    }
    // Shortest text that reads back to the same double.
    const auto result = std::to_chars(m_pos, m_end, value);
    m_pos = result.ptr;
}

void JsonWriter::boolean(bool value)
{
    separate();
    if (value)
        put("true", 4);
    else
        put("false", 5);
}

QByteArray JsonWriter::uuidText(const QUuid &value)
{
    char buffer[36];
    formatUuid(value, buffer);
    return QByteArray(buffer, 36);
}

void JsonWriter::uuid(const QUuid &value)
{
    separate();
    put('"');
    // The 36 characters and both quotes fit in the 64 bytes that separate() reserved.
    formatUuid(value, m_pos);
    m_pos += 36;
    put('"');
}
