// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json/json_writer.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// Units written as they are: printable ASCII other than the quote and the backslash.
bool plainAscii(char16_t unit)
{
    // Control units below 0x20 and every unit from 0x80 up fail this test; DEL (0x7F) passes and
    // is written unescaped.
    return unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\';
}

// Copies the run of plain ASCII units that starts at `p`, narrowing each to a byte, and
// returns where the run ends. Most of a document's text is such runs; `out` must have
// room for eight bytes beyond the run.
const char16_t *copyPlainRun(const char16_t *p, const char16_t *end, char *&out)
{
#if defined(__SSE2__)
    const __m128i belowSpace = _mm_set1_epi16(0x1F);
    const __m128i nonAscii = _mm_set1_epi16(0x80);
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    // Works on blocks of eight units. Fewer than eight units left, or a build without SSE2, go to
    // the unit-by-unit loop below, which also ends a run at the first unit that is not plain.
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Signed comparisons: units from 0x8000 up count as negative, so not plain.
        const __m128i printable
            = _mm_and_si128(_mm_cmpgt_epi16(units, belowSpace), _mm_cmplt_epi16(units, nonAscii));
        const __m128i special
            = _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash));
        // movemask gives two bits per 16-bit lane, so a block that is all plain gives 0xFFFF.
        const unsigned plain = unsigned(_mm_movemask_epi8(_mm_andnot_si128(special, printable)));
        // All eight bytes are stored; only the plain ones are kept.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, units));
        if (plain != 0xFFFF) {
            // Trailing ones counted from the low bit stop at the first lane that is not plain, and
            // halving turns bits into units. Example: the units a, b and a quote set mask bits 0
            // to 3 and clear bit 4, so countr_one is 4 and the run is 2 units; those two narrowed
            // bytes stay, and later output overwrites the rest of the eight that were stored.
            const int run = std::countr_one(plain) / 2;
            out += run;
            return p + run;
        }
        p += 8;
        out += 8;
    }
#endif
    while (p < end && plainAscii(*p))
        *out++ = char(*p++);
    return p;
}

// Two upper-case hex characters for each byte value, built at compile time: byte 0xA5 sits at
// indices 330 and 331 as 'A' and '5'.
constexpr std::array<char, 512> kHexPairs = [] {
    constexpr char hex[] = "0123456789ABCDEF";
    std::array<char, 512> pairs {};
    for (int byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = hex[byte >> 4];
        pairs[2 * byte + 1] = hex[byte & 0xF];
    }
    return pairs;
}();

// Writes exactly 36 characters and no terminator. The bytes come in big-endian order of data1,
// data2 and data3, then data4, with a hyphen before bytes 4, 6, 8 and 10, giving groups of 8, 4,
// 4, 4 and 12 hex digits.
void formatUuid(const QUuid &value, char *out)
{
    const uchar bytes[16] = { uchar(value.data1 >> 24), uchar(value.data1 >> 16),
        uchar(value.data1 >> 8), uchar(value.data1), uchar(value.data2 >> 8), uchar(value.data2),
        uchar(value.data3 >> 8), uchar(value.data3), value.data4[0], value.data4[1], value.data4[2],
        value.data4[3], value.data4[4], value.data4[5], value.data4[6], value.data4[7] };
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = '-';
        std::memcpy(out, &kHexPairs[2 * bytes[i]], 2);
        out += 2;
    }
}

} // namespace

// m_pos starts null, so the first reserve always reaches grow and sizes the buffer: the default
// hint makes it 4096 bytes, and it is never smaller than kShortToken.
JsonWriter::JsonWriter(QByteArray &out, qsizetype sizeHint)
    : m_out(out)
{
    m_out.resize(0); // keeps the capacity of a reused buffer
    reserve(std::max<qsizetype>(sizeHint, kShortToken));
}

// The buffer is sized to one piece here; when it fills, grow empties it into the sink instead of
// enlarging it.
JsonWriter::JsonWriter(QByteArray &buffer, Sink sink, qsizetype piece)
    : m_out(buffer)
    , m_sink(std::move(sink))
{
    m_out.resize(0);
    reserve(std::max<qsizetype>(piece, kShortToken));
}

JsonWriter::~JsonWriter()
{
    // A writer that goes out of scope without an explicit finish still trims the array or hands
    // its last piece to the sink.
    finish();
}

void JsonWriter::finish()
{
    // The guard lets an explicit finish be followed by the destructor with the work done only
    // once.
    if (m_finished)
        return;
    m_finished = true;
    if (m_sink && m_pos)
        flush();
    // Without a sink this cuts off the unused tail and leaves only the JSON; with a sink the flush
    // has just reset m_pos, so the array is left empty.
    m_out.truncate(m_pos - m_out.data());
}

void JsonWriter::flush()
{
    const qsizetype used = m_pos - m_out.data();
    // Once the writer has failed the sink is no longer called, but the position is still reset, so
    // writing goes on in the same buffer without growing it.
    if (used > 0 && !m_failed && !m_sink(QByteArrayView(m_out.data(), used)))
        fail(QStringLiteral("the output could not be written"));
    m_pos = m_out.data();
}

void JsonWriter::grow(qsizetype bytes)
{
    // m_pos is null only before the first reserve, so the constructor's call never flushes.
    if (m_sink && m_pos) {
        flush();
        if (m_end - m_pos >= bytes)
            return;
    }
    // The offset is taken before resize, which may move the data and leave m_pos and m_end
    // pointing into freed memory; both are rebuilt from it afterwards.
    const qsizetype used = m_pos ? m_pos - m_out.data() : 0;
    // With a sink the buffer grows only for a token longer than a piece.
    const qsizetype wanted = m_sink ? used + bytes : std::max(used + bytes, 2 * m_out.size());
    // Without a sink the size at least doubles: 4096 bytes with 4090 used and 64 wanted becomes
    // 8192.
    m_out.resize(wanted);
    m_pos = m_out.data() + used;
    m_end = m_out.data() + m_out.size();
}

void JsonWriter::fail(const QString &why)
{
    // Only the first reason is kept; later failures leave m_error as it is.
    if (!m_failed) {
        m_failed = true;
        m_error = why;
    }
}

void JsonWriter::key(const QString &key)
{
    // separate sets m_needComma, and the colon then clears it so the value that follows gets no
    // comma.
    separate();
    appendString(key);
    reserve(1);
    *m_pos++ = ':';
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
    // Every UTF-16 unit takes at most six bytes (an escape), so eight units still to
    // write always have room for the eight bytes a plain run stores at once.
    reserve(value.size() * 6 + 2);
    // Writes through a local pointer and stores it back into m_pos only at the end; the reserve
    // above covers the worst case, so no unit needs its own room check.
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
    // Units from 0x80 to 0x7FF take two UTF-8 bytes, other units outside the surrogate range take
    // three, and a valid surrogate pair takes four.
    while (p < end) {
        const char16_t u = *p;
        if (plainAscii(u)) {
            // Called only on a plain unit, so each pass copies at least one unit and the loop
            // always moves on.
            p = copyPlainRun(p, end, out);
        } else if (u < 0x80) {
            const char shortEscape = u == u'"' || u == u'\\' ? char(u)
                : u == u'\n'                                 ? 'n'
                : u == u'\t'                                 ? 't'
                : u == u'\r'                                 ? 'r'
                                                             : 0;
            if (shortEscape) {
                *out++ = '\\';
                *out++ = shortEscape;
            } else {
                escapeUnit(u);
            }
            ++p;
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
            ++p;
        } else if (u >= 0xD800 && u <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            // Example: the pair 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
            // written as four bytes. A high surrogate counts as paired only when a low one follows
            // it inside the string.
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
    // separate reserved kShortToken bytes and a qint64 needs at most 20 characters, so the
    // conversion always fits.
    const auto result = std::to_chars(m_pos, m_end, value);
    m_pos = result.ptr;
}

void JsonWriter::number(double value)
{
    separate();
    if (!std::isfinite(value)) {
        fail(QStringLiteral("a number that is not finite cannot be saved"));
        *m_pos++ = '0';
        return;
    }
    // Shortest text that reads back to the same double.
    const auto result = std::to_chars(m_pos, m_end, value);
    m_pos = result.ptr;
}

void JsonWriter::boolean(bool value)
{
    separate();
    if (value) {
        // Both literals fit in the room that separate reserved.
        std::memcpy(m_pos, "true", 4);
        m_pos += 4;
    } else {
        std::memcpy(m_pos, "false", 5);
        m_pos += 5;
    }
}

void JsonWriter::uuid(const QUuid &value)
{
    separate();
    // A quote, 36 characters and a quote make 38 bytes, inside the room that separate reserved.
    char *out = m_pos;
    *out++ = '"';
    formatUuid(value, out);
    out += 36;
    *out++ = '"';
    m_pos = out;
}

void JsonWriter::appendRaw(QByteArrayView bytes)
{
    // The whole view is reserved, so stored JSON of any length fits, unlike the bounded tokens
    // that rely on the reserve in separate.
    reserve(bytes.size());
    std::memcpy(m_pos, bytes.data(), size_t(bytes.size()));
    m_pos += bytes.size();
}

void JsonWriter::optionalIntegerList(QLatin1String name, const std::optional<QList<qint64>> &value)
{
    // An absent list writes nothing; an empty one writes the key with [].
    if (!value)
        return;
    key(name);
    beginArray();
    for (qint64 element : *value)
        integer(element);
    endArray();
}

void JsonWriter::json(QByteArrayView value)
{
    // This does not go through separate, so it reserves only the comma; appendRaw reserves for the
    // value.
    reserve(1);
    if (m_needComma)
        *m_pos++ = ',';
    appendRaw(value);
    m_needComma = true;
}

void JsonWriter::keepExtras(const JsonExtras &extras)
{
    // The frame takes the depth of the object just opened, because open has already incremented
    // m_depth; setting m_extrasDepth makes key and close consult this frame.
    ExtrasFrame frame { extras.members(), {}, m_depth };
    frame.written.assign(size_t(frame.members.size()), false);
    m_extras.push_back(std::move(frame));
    m_extrasDepth = m_depth;
}

void JsonWriter::writeExtra(ExtrasFrame &frame, qsizetype index)
{
    const JsonExtras::Member &member = frame.members[index];
    // The member is marked before it is written, so one written ahead of a key is not written
    // again when the object closes.
    frame.written[size_t(index)] = true;
    // This covers the comma and the opening quote, and each appendRaw reserves for its own bytes.
    // The stored key and value are copied byte for byte, without escaping.
    reserve(2);
    if (m_needComma)
        *m_pos++ = ',';
    *m_pos++ = '"';
    appendRaw(member.key);
    appendRaw("\":");
    appendRaw(member.value);
    m_needComma = true;
}

void JsonWriter::writeExtrasBefore(QByteArrayView key)
{
    ExtrasFrame &frame = m_extras.back();
    for (qsizetype i = 0; i < frame.members.size(); ++i) {
        // Every unwritten member recorded as coming before this key is written, in stored order,
        // so several members can come before the same key.
        if (!frame.written[size_t(i)] && frame.members[i].before == key)
            writeExtra(frame, i);
    }
}

void JsonWriter::writeRemainingExtras()
{
    ExtrasFrame &frame = m_extras.back();
    for (qsizetype i = 0; i < frame.members.size(); ++i) {
        if (!frame.written[size_t(i)])
            writeExtra(frame, i);
    }
    // Popping returns to the enclosing frame: with extras at depths 1 and 2, closing the inner
    // object sets m_extrasDepth back to 1, so the outer object's keys match again.
    m_extras.pop_back();
    m_extrasDepth = m_extras.empty() ? -1 : m_extras.back().depth;
}
