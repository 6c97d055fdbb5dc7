// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/json/json_tree.h"

#include <QHash>
#include <QHashFunctions>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends JSON text without the space between its tokens.
void appendCompact(std::string_view json, QByteArray &out)
{
    // inText is true between an opening and a closing quote. Inside a text every byte is copied,
    // spaces included; outside one, only the four JSON whitespace bytes are dropped.
    bool inText = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inText) {
            out += c;
            // The byte after a backslash is copied along with it, so an escaped quote does not end
            // the text: "a\"b" comes out byte for byte as it went in.
            if (c == '\\' && i + 1 < json.size())
                out += json[++i];
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
            out += c;
        } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            out += c;
        }
    }
}

// A number's exact decimal value: its significant digits and the power of ten of the
// last one. 30, 30.0 and 3e1 give the same; 18446744073709551615 and ...614 do not.
struct Decimal {
    // The sign is false for every zero, so -0, 0.0 and 0e5 all compare equal.
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    qint64 exponent = 0;
    bool operator==(const Decimal &) const = default;
};

// Worked example: "-30.0e1" collects digits "300" with one fraction digit and exponent 1. Trimming
// the two trailing zeros leaves "3", and the exponent becomes 1 - 1 + 2 = 2, that is -3 x 10^2 =
// -300. The input is assumed to be a number that scanNumber accepted.
Decimal decimalOf(std::string_view raw)
{
    Decimal d;
    size_t i = 0;
    if (i < raw.size() && raw[i] == '-') {
        d.negative = true;
        ++i;
    }
    qint64 fractionDigits = 0;
    bool fraction = false;
    for (; i < raw.size() && raw[i] != 'e' && raw[i] != 'E'; ++i) {
        if (raw[i] == '.') {
            fraction = true;
            continue;
        }
        if (fraction)
            ++fractionDigits;
        // Leading zeros are skipped but still counted as fraction digits. "0.05" gives digits "5"
        // with two fraction digits, so the exponent is -2.
        if (!d.digits.empty() || raw[i] != '0')
            d.digits += raw[i];
    }
    qint64 exponent = 0;
    if (i < raw.size()) {
        ++i;
        bool negativeExponent = false;
        if (i < raw.size() && (raw[i] == '+' || raw[i] == '-'))
            negativeExponent = raw[i++] == '-';
        // Saturated far beyond any difference that could matter.
        for (; i < raw.size(); ++i)
            exponent = std::min<qint64>(exponent * 10 + (raw[i] - '0'), qint64(1) << 40);
        if (negativeExponent)
            exponent = -exponent;
    }
    size_t kept = d.digits.size();
    while (kept > 0 && d.digits[kept - 1] == '0')
        --kept;
    d.exponent = exponent - fractionDigits + qint64(d.digits.size() - kept);
    d.digits.resize(kept);
    // With no significant digit left the value is zero, so the sign and exponent are reset and
    // every way of writing zero gives the same Decimal.
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
    return d;
}

// Length of the valid UTF-8 sequence starting at p (a byte >= 0x80), or 0.
int utf8SequenceLength(const uchar *p, const uchar *end)
{
    // Lead bytes C2..DF, E0..EF and F0..F4 start sequences of 2, 3 and 4 bytes. Any other byte at
    // or above 0x80, including a lone continuation byte, is rejected here.
    const uchar b0 = p[0];
    int length = 0;
    char32_t min = 0;
    char32_t c = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms (below the smallest value for that length), values above U+10FFFF and
    // surrogate code points. For example, E0 80 80 decodes to 0, which is below 0x800, so the
    // result is 0.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

// Builds the tree's flat node array in document order: each value's node comes before the nodes of
// its members or elements, so a subtree is a contiguous run. Every method moves m_p forward. The
// first failure is kept in m_error.
class JsonParser
{
    // Every value costs exactly one 16-byte node. Adding a field to Node breaks this check and
    // changes the memory estimate in JsonTree::parse.
    static_assert(sizeof(JsonTree::Node) == 16);

public:
    // Reads tree.m_json directly, so the tree must already hold its text when the parser is built;
    // JsonTree::parse sets it first.
    JsonParser(JsonTree &tree)
        : m_tree(tree)
        , m_begin(reinterpret_cast<const uchar *>(tree.m_json.constData()))
        , m_p(m_begin)
        , m_end(m_begin + tree.m_json.size())
    {
    }

    // A document is exactly one value at depth 0 with only whitespace around it.
    bool parse()
    {
        // Editors add one; it says nothing JSON needs.
        if (m_end - m_p >= 3 && m_p[0] == 0xEF && m_p[1] == 0xBB && m_p[2] == 0xBF)
            m_p += 3;
        skipSpace();
        if (!value(0))
            return false;
        skipSpace();
        if (m_p != m_end)
            return fail("unexpected content after the document");
        return true;
    }

    QString error() const { return m_error; }

private:
    // Only the first error is kept, with m_p's byte offset at that moment. It returns false so
    // callers can write `return fail(...)` and unwind at once.
    bool fail(const char *why)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("not valid JSON at offset %1: %2")
                          .arg(m_p - m_begin)
                          .arg(QLatin1String(why));
        return false;
    }

    // Texts are mostly plain ASCII: skips eight bytes at a time while none of them is a
    // quote, a backslash, a control character or part of a multi-byte sequence.
    void skipPlainText()
    {
        // Each of the eight bytes is tested in parallel. (x - ones) & ~x sets a byte's high bit
        // where that byte of x is zero, which finds quotes and backslashes after the XORs.
        // Subtracting 0x20 borrows into the high bit for control bytes, and OR-ing in word itself
        // flags bytes at or above 0x80.
        constexpr quint64 kOnes = 0x0101010101010101ULL;
        constexpr quint64 kHighs = 0x8080808080808080ULL;
        while (m_end - m_p >= 8) {
            quint64 word;
            std::memcpy(&word, m_p, 8);
            const quint64 quotes = word ^ (kOnes * '"');
            const quint64 backslashes = word ^ (kOnes * '\\');
            const quint64 special = ((quotes - kOnes) & ~quotes)
                | ((backslashes - kOnes) & ~backslashes) | (word - kOnes * 0x20) | word;
            // A borrow can carry into a neighbouring byte and flag a plain one. That only ends the
            // fast skip early; string() then checks the bytes one at a time.
            if (special & kHighs)
                return;
            m_p += 8;
        }
    }

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // Only the word itself is compared. Whatever follows it, as in "truex", is rejected later by
    // the caller's next check.
    bool literal(const char *word, size_t length)
    {
        if (size_t(m_end - m_p) < length || std::memcmp(m_p, word, length) != 0)
            return fail("unknown literal");
        m_p += length;
        return true;
    }

    // The node is appended before its contents are parsed, so a container's index precedes its
    // children. Later code fetches the node by index again because emplace_back in nested calls
    // can reallocate the vector and invalidate any reference held across them.
    bool value(int depth)
    {
        if (m_p >= m_end)
            return fail("unexpected end");
        const quint32 index = quint32(m_tree.m_nodes.size());
        m_tree.m_nodes.emplace_back();
        bool ok = false;
        switch (*m_p) {
        case '{':
        case '[':
            // Past kMaxDepth the container is scanned without recursion and kept as raw bytes.
            // This bounds stack use whatever the input nests to.
            if (depth + 1 > JsonTree::kMaxDepth)
                ok = keptWhole(index);
            else if (*m_p == '{')
                ok = object(index, depth + 1);
            else
                ok = array(index, depth + 1);
            break;
        case '"': {
            quint32 offset = 0;
            quint32 length = 0;
            bool escaped = false;
            quint8 faults = 0;
            ok = string(offset, length, escaped, faults);
            JsonTree::Node &node = m_tree.m_nodes[index];
            node.type = JsonValue::Type::String;
            node.endOrOffset = offset;
            node.countOrLength = length;
            // kFlag on a text means it contains an escape. decodeText then unescapes it, and
            // plainText refuses it. The fault bits come from string().
            node.flags = quint8((escaped ? JsonTree::kFlag : 0) | faults);
            break;
        }
        case 't':
            ok = literal("true", 4);
            m_tree.m_nodes[index].type = JsonValue::Type::Bool;
            // kFlag on a Bool node means true; false leaves the flags as the node was created.
            m_tree.m_nodes[index].flags = JsonTree::kFlag;
            break;
        case 'f':
            ok = literal("false", 5);
            m_tree.m_nodes[index].type = JsonValue::Type::Bool;
            break;
        case 'n':
            // null only checks the word; the node keeps the type it was created with.
            ok = literal("null", 4);
            break;
        default:
            // Any other first byte is tried as a number, and scanNumber reports "unexpected
            // character" if it is not one.
            ok = number(index);
        }
        JsonTree::Node &node = m_tree.m_nodes[index];
        // For a container, endOrOffset becomes the index just past its last descendant. end() and
        // nextSibling() use it to jump over the whole subtree.
        if (node.isContainer())
            node.endOrOffset = quint32(m_tree.m_nodes.size());
        return ok;
    }

    // A member's name is stored on the member's value node (keyOffset, keyLength, kKeyEscaped), so
    // an object with n members has n child subtrees and no separate key nodes.
    bool object(quint32 index, int depth)
    {
        m_tree.m_nodes[index].type = JsonValue::Type::Object;
        ++m_p; // '{'
        skipSpace();
        quint32 count = 0;
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        while (true) {
            skipSpace();
            if (m_p >= m_end || *m_p != '"')
                return fail("expected a member name");
            quint32 keyOffset = 0;
            quint32 keyLength = 0;
            bool keyEscaped = false;
            quint8 keyFaults = 0; // such a name matches none the program asks for
            if (!string(keyOffset, keyLength, keyEscaped, keyFaults))
                return false;
            skipSpace();
            if (m_p >= m_end || *m_p != ':')
                return fail("expected ':'");
            ++m_p;
            skipSpace();
            const quint32 member = quint32(m_tree.m_nodes.size());
            // depth was already raised by the caller, so members sit one level below their object.
            if (!value(depth))
                return false;
            JsonTree::Node &node = m_tree.m_nodes[member];
            node.keyOffset = keyOffset;
            // Names longer than kLongKey keep only the cap here. longKeyLength later rescans the
            // text to the closing quote to get the real length.
            node.keyLength = quint16(std::min<quint32>(keyLength, JsonTree::kLongKey));
            if (keyEscaped)
                node.flags |= JsonTree::kKeyEscaped;
            ++count;
            skipSpace();
            if (m_p < m_end && *m_p == ',') {
                ++m_p;
                continue;
            }
            if (m_p < m_end && *m_p == '}') {
                ++m_p;
                m_tree.m_nodes[index].countOrLength = count;
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    // Works like object() but without names: countOrLength counts the elements.
    bool array(quint32 index, int depth)
    {
        m_tree.m_nodes[index].type = JsonValue::Type::Array;
        ++m_p; // '['
        skipSpace();
        quint32 count = 0;
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        while (true) {
            skipSpace();
            if (!value(depth))
                return false;
            ++count;
            skipSpace();
            if (m_p < m_end && *m_p == ',') {
                ++m_p;
                continue;
            }
            if (m_p < m_end && *m_p == ']') {
                ++m_p;
                m_tree.m_nodes[index].countOrLength = count;
                return true;
            }
            return fail("expected ',' or ']'");
        }
    }

    // Checks a text and records where its raw bytes are (between the quotes). A byte
    // that is not UTF-8 or a raw control character makes the text faulty, not the
    // document broken: the closing quote still ends it, so the rest reads.
    bool string(quint32 &offset, quint32 &length, bool &escaped, quint8 &faults)
    {
        // offset and length describe the bytes between the quotes. Escapes are only checked for
        // form here; unescape decodes them later, when the text is read.
        ++m_p; // opening quote
        offset = quint32(m_p - m_begin);
        escaped = false;
        faults = 0;
        while (true) {
            skipPlainText();
            if (m_p >= m_end)
                return fail("unterminated text");
            const uchar c = *m_p;
            if (c == '"') {
                length = quint32(m_p - m_begin) - offset;
                ++m_p;
                return true;
            }
            // A raw control byte marks the text faulty but does not end it. The closing quote
            // still closes it, so the rest of the document parses.
            if (c < 0x20) {
                faults |= JsonTree::kFaulty | JsonTree::kControl;
                ++m_p;
                continue;
            }
            if (c == '\\') {
                escaped = true;
                if (m_end - m_p < 2)
                    return fail("unterminated text");
                const char e = char(m_p[1]);
                if (e == 'u') {
                    if (m_end - m_p < 6)
                        return fail("short \\u escape");
                    for (int i = 2; i < 6; ++i) {
                        if (hexValue(char(m_p[i])) < 0)
                            return fail("bad \\u escape");
                    }
                    m_p += 6;
                } else if (std::strchr("\"\\/bfnrt", e) && e != '\0') {
                    m_p += 2;
                } else {
                    return fail("unknown escape");
                }
                continue;
            }
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            // An invalid sequence marks the text faulty and skips a single byte, so the next byte
            // is checked as a possible new sequence start.
            const int sequence = utf8SequenceLength(m_p, m_end);
            if (sequence == 0) {
                faults |= JsonTree::kFaulty;
                ++m_p;
                continue;
            }
            m_p += sequence;
        }
    }

    // Stores only where the number's text is and how long it is. kFlag marks whole-number notation
    // (no '.' and no exponent); kFaulty marks a value that is not a finite double.
    bool number(quint32 index)
    {
        const uchar *start = m_p;
        bool integral = true;
        bool inRange = true;
        if (!scanNumber(integral, inRange))
            return false;
        JsonTree::Node &node = m_tree.m_nodes[index];
        node.type = JsonValue::Type::Number;
        node.endOrOffset = quint32(start - m_begin);
        node.countOrLength = quint32(m_p - start);
        node.flags = quint8((integral ? JsonTree::kFlag : 0) | (inRange ? 0 : JsonTree::kFaulty));
        return true;
    }

    // Follows the JSON number grammar. A leading 0 stands alone, so for "01" scanning stops before
    // the '1' and the caller then fails with "expected ',' or ...". A sign other than a leading
    // '-' is never accepted.
    bool scanNumber(bool &integral, bool &inRange)
    {
        const uchar *start = m_p;
        if (m_p < m_end && *m_p == '-')
            ++m_p;
        if (m_p >= m_end || !std::isdigit(*m_p))
            return fail("unexpected character");
        if (*m_p == '0') {
            ++m_p;
        } else {
            while (m_p < m_end && std::isdigit(*m_p))
                ++m_p;
        }
        if (m_p < m_end && *m_p == '.') {
            integral = false;
            ++m_p;
            if (m_p >= m_end || !std::isdigit(*m_p))
                return fail("expected a digit after '.'");
            while (m_p < m_end && std::isdigit(*m_p))
                ++m_p;
        }
        bool exponent = false;
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            exponent = true;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p >= m_end || !std::isdigit(*m_p))
                return fail("expected a digit in the exponent");
            while (m_p < m_end && std::isdigit(*m_p))
                ++m_p;
        }
        // Whole numbers beyond 64 bits are read as doubles; every number must be finite.
        // Without an exponent, twenty characters can neither overflow nor underflow.
        if (!exponent && m_p - start <= 20)
            return true;
        double d = 0;
        const char *first = reinterpret_cast<const char *>(start);
        const char *last = reinterpret_cast<const char *>(m_p);
        const auto result = std::from_chars(first, last, d);
        inRange = result.ec == std::errc() && result.ptr == last && std::isfinite(d);
        return true;
    }

    // A container nested too deeply for the tree, checked without recursion and kept
    // as its bytes: an unknown member this deep costs nothing else of its record, a
    // known one its record. Its depth is bounded only by the text's length: a bit per
    // level open, so even a document of nothing but brackets costs an eighth of its size.
    bool keptWhole(quint32 index)
    {
        // closers is a stack with one entry per open container, true for an object. Texts inside
        // are only validated: their offsets and fault bits are thrown away, and the whole value
        // reports "nested too deeply" instead.
        const uchar *start = m_p;
        std::vector<bool> closers; // true: an object's
        bool ignored = false;
        quint8 faults = 0;
        quint32 offset = 0;
        quint32 length = 0;
        while (true) {
            // A value.
            skipSpace();
            if (m_p >= m_end)
                return fail("unexpected end");
            const uchar c = *m_p;
            bool opened = false;
            if (c == '{' || c == '[') {
                closers.push_back(c == '{');
                ++m_p;
                skipSpace();
                // An empty container such as [] or {} closes at once and counts as a finished
                // value.
                if (m_p < m_end && *m_p == closer(closers.back())) {
                    ++m_p;
                    closers.pop_back();
                } else {
                    opened = true;
                }
            } else if (c == '"') {
                if (!string(offset, length, ignored, faults))
                    return false;
            } else if (c == 't') {
                if (!literal("true", 4))
                    return false;
            } else if (c == 'f') {
                if (!literal("false", 5))
                    return false;
            } else if (c == 'n') {
                if (!literal("null", 4))
                    return false;
            } else if (!scanNumber(ignored, ignored)) {
                return false;
            }
            // What follows it: closers, then a separator, or the end of the value.
            while (!opened && !closers.empty()) {
                skipSpace();
                if (m_p < m_end && *m_p == ',') {
                    ++m_p;
                    break;
                }
                if (m_p >= m_end || *m_p != closer(closers.back()))
                    return fail(closers.back() ? "expected ',' or '}'" : "expected ',' or ']'");
                ++m_p;
                closers.pop_back();
            }
            if (closers.empty())
                break;
            // Inside an object, the next value must be preceded by a quoted name and a colon.
            if (closers.back()) {
                skipSpace();
                if (m_p >= m_end || *m_p != '"')
                    return fail("expected a member name");
                if (!string(offset, length, ignored, faults))
                    return false;
                skipSpace();
                if (m_p >= m_end || *m_p != ':')
                    return fail("expected ':'");
                ++m_p;
            }
        }
        // No child nodes are made for this value. endOrOffset holds the byte offset of its raw
        // text, as for a number, and kKeptWhole tells readers to treat it that way.
        JsonTree::Node &node = m_tree.m_nodes[index];
        node.type = *start == '{' ? JsonValue::Type::Object : JsonValue::Type::Array;
        node.endOrOffset = quint32(start - m_begin);
        node.countOrLength = quint32(m_p - start);
        node.flags = JsonTree::kKeptWhole;
        return true;
    }

    static uchar closer(bool object) { return object ? '}' : ']'; }

    JsonTree &m_tree;
    const uchar *m_begin;
    const uchar *m_p;
    const uchar *m_end;
    QString m_error;
};

// Offsets and lengths in a node are 32-bit, which caps the document size.
Result<JsonTree> JsonTree::parse(const QByteArray &json)
{
    if (json.size() >= qsizetype(std::numeric_limits<quint32>::max()))
        return Failure::decoding(QStringLiteral("the document is too large"));
    JsonTree tree;
    // The reserve guesses one node per 12 bytes, above the stated average, so most documents need
    // no reallocation. A 1.2 MB file reserves 100016 nodes.
    tree.m_json = json;
    // Compact documents average a node per 15 to 20 bytes.
    tree.m_nodes.reserve(size_t(json.size() / 12 + 16));
    JsonParser parser(tree);
    if (!parser.parse())
        return Failure::decoding(parser.error());
    return tree;
}

namespace
{
// QString::fromUtf8 drops a leading byte-order mark; inside a JSON text it is a character
// of the text, and dropping it would change the text at its next reading.
QString textFromUtf8(const char *raw, qsizetype length)
{
    if (length >= 3 && uchar(raw[0]) == 0xEF && uchar(raw[1]) == 0xBB && uchar(raw[2]) == 0xBF) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(raw, length));
    }
    return QString::fromUtf8(raw, length);
}
} // namespace

// Short texts are decoded once and shared. m_sharedSlots is an open-addressing table whose entries
// are 1-based indices into m_sharedTexts, with 0 for an empty slot. The cache is keyed by raw
// bytes only. That is enough because `escaped` only changes the result when the bytes contain a
// backslash: unescape of a run without one equals textFromUtf8.
QString JsonTree::decodeText(quint32 offset, quint32 length, bool escaped) const
{
    // Titles and messages of a long history are short; ids and notes longer than this
    // rarely repeat.
    constexpr quint32 kLongestShared = 160;
    constexpr size_t kMostShared = 20000;
    const char *raw = m_json.constData() + offset;
    if (length > kLongestShared)
        return escaped ? unescape(raw, length) : textFromUtf8(raw, length);

    const size_t hash = qHashBits(raw, length);
    // The table is created on first use with a power-of-two size, so `hash & mask` picks a slot.
    if (m_sharedSlots.empty())
        m_sharedSlots.assign(1024, 0);
    size_t mask = m_sharedSlots.size() - 1;
    size_t slot = hash & mask;
    while (const quint32 entry = m_sharedSlots[slot]) {
        const SharedText &shared = m_sharedTexts[entry - 1];
        if (shared.hash == hash && shared.length == length
            && std::memcmp(m_json.constData() + shared.offset, raw, length) == 0)
            return shared.text;
        slot = (slot + 1) & mask;
    }
    QString text = escaped ? unescape(raw, length) : textFromUtf8(raw, length);
    // After 20000 shared texts, new ones are still decoded but no longer stored, which bounds the
    // cache for documents with many distinct short texts.
    if (m_sharedTexts.size() >= kMostShared)
        return text;
    m_sharedTexts.push_back({ hash, offset, length, text });
    m_sharedSlots[slot] = quint32(m_sharedTexts.size());
    // At most half full, so probes stay short.
    if (m_sharedTexts.size() * 2 > m_sharedSlots.size()) {
        m_sharedSlots.assign(m_sharedSlots.size() * 2, 0);
        mask = m_sharedSlots.size() - 1;
        for (size_t i = 0; i < m_sharedTexts.size(); ++i) {
            size_t to = m_sharedTexts[i].hash & mask;
            while (m_sharedSlots[to])
                to = (to + 1) & mask;
            m_sharedSlots[to] = quint32(i + 1);
        }
    }
    return text;
}

// Copies the runs between backslashes as UTF-8 and decodes each escape. It relies on string()
// having checked that every escape is complete and valid.
QString JsonTree::unescape(const char *raw, quint32 length)
{
    QString out;
    out.reserve(length);
    const char *p = raw;
    const char *end = raw + length;
    while (p < end) {
        const char *run = p;
        while (p < end && *p != '\\')
            ++p;
        if (p > run)
            out += textFromUtf8(run, p - run);
        if (p >= end)
            break;
        const char e = p[1];
        switch (e) {
        case 'b':
            out += QChar(u'\b');
            break;
        case 'f':
            out += QChar(u'\f');
            break;
        case 'n':
            out += QChar(u'\n');
            break;
        case 'r':
            out += QChar(u'\r');
            break;
        case 't':
            out += QChar(u'\t');
            break;
        case 'u': {
            const char16_t unit = char16_t(
                hexValue(p[2]) << 12 | hexValue(p[3]) << 8 | hexValue(p[4]) << 4 | hexValue(p[5]));
            out += QChar(unit); // surrogate pairs come as two escapes and join in UTF-16
            p += 6;
            continue;
        }
        default: // '"', '\\', '/'
            out += QLatin1Char(e);
        }
        p += 2;
    }
    return out;
}

// A backslash skips two bytes, so an escaped quote does not end the name. The closing quote was
// found once while parsing, so the scan always stops.
quint32 JsonTree::longKeyLength(const Node &node) const
{
    // A name this long is rare: find its closing quote again, past escaped characters.
    const char *begin = m_json.constData() + node.keyOffset;
    const char *p = begin;
    while (*p != '"')
        p += *p == '\\' ? 2 : 1;
    return quint32(p - begin);
}

// Being kept whole is reported first. Otherwise a faulty non-text can only be a number, since only
// number() and string() set kFaulty.
const char *JsonValue::fault() const
{
    if (!m_tree)
        return nullptr;
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    if (node.flags & JsonTree::kKeptWhole)
        return "nested too deeply";
    if (!(node.flags & JsonTree::kFaulty))
        return nullptr;
    if (node.type != Type::String)
        return "number out of range";
    return node.flags & JsonTree::kControl ? "control character in a text" : "not valid UTF-8";
}

JsonValue::Type JsonValue::type() const
{
    if (!m_tree)
        return Type::Null;
    return m_tree->m_nodes[m_index].type;
}

bool JsonValue::toBool() const
{
    if (!m_tree)
        return false;
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    return node.type == Type::Bool && node.flag();
}

double JsonValue::toDouble() const
{
    if (!m_tree)
        return 0;
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    if (node.type != Type::Number)
        return 0;
    // An out-of-range number reads as NaN rather than infinity.
    if (node.flags & JsonTree::kFaulty)
        return std::numeric_limits<double>::quiet_NaN();
    const char *first = m_tree->m_json.constData() + node.endOrOffset;
    double d = 0;
    // The result goes unchecked because parsing already accepted the grammar, and a number that
    // skipped from_chars while parsing is short enough to be finite.
    std::from_chars(first, first + node.countOrLength, d); // checked while parsing
    return d;
}

std::optional<qint64> JsonValue::toWholeNumber() const
{
    if (!m_tree)
        return std::nullopt;
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    if (node.type != Type::Number)
        return std::nullopt;
    // The fast path handles whole-number notation. from_chars fails beyond 64 bits, and such a
    // number then falls through to the double test below.
    if (node.flag()) {
        const char *first = m_tree->m_json.constData() + node.endOrOffset;
        const char *last = first + node.countOrLength;
        qint64 whole = 0;
        const auto result = std::from_chars(first, last, whole);
        if (result.ec == std::errc() && result.ptr == last)
            return whole;
    }
    // Written with a fraction or an exponent, or too long: whole values inside the range
    // still count (2.5e1 is 25); a cast of anything else would be undefined.
    const double d = toDouble();
    // The accepted range is -2^63 inclusive to 2^63 exclusive. 9223372036854775808 gives none, 1.5
    // gives none, and NaN gives none because NaN never equals its own trunc.
    if (d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(d);
}

QString JsonValue::toString() const
{
    if (!m_tree)
        return {};
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    if (node.type != Type::String)
        return {};
    // Goes through the shared-text cache, so repeated short texts decode once.
    return m_tree->decodeText(node.endOrOffset, node.countOrLength, node.flag());
}

// Gives the raw bytes only for a text without escapes, where the bytes are the text itself; no
// decoding is done.
std::optional<std::string_view> JsonValue::plainText() const
{
    if (!m_tree)
        return std::nullopt;
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    if (node.type != Type::String || node.flag())
        return std::nullopt;
    return std::string_view(m_tree->m_json.constData() + node.endOrOffset, node.countOrLength);
}

qsizetype JsonValue::size() const
{
    if (!m_tree)
        return 0;
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    return node.isContainer() ? node.countOrLength : 0;
}

// A container's first child is the next node in the array.
JsonValue JsonValue::firstChild() const
{
    if (!m_tree)
        return {};
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    if (!node.isContainer() || node.countOrLength == 0)
        return {};
    return JsonValue(m_tree, m_index + 1);
}

// end(m_index) is the index just past this node's subtree. On the last element it points into the
// next part of the document, which is why callers stop by counting against size().
JsonValue JsonValue::nextSibling() const
{
    if (!m_tree)
        return {};
    // Siblings follow each other's subtrees; the parent's end closes the run. The
    // parent is not known here, so the caller counts elements (size()).
    const quint32 next = m_tree->end(m_index);
    if (next >= m_tree->m_nodes.size())
        return {};
    return JsonValue(m_tree, next);
}

bool JsonTree::hasEscapedKey(const Node &member, QLatin1String key) const
{
    return decodeText(member.keyOffset, keyLength(member), true) == key;
}

JsonValue JsonValue::member(QLatin1String key) const
{
    qsizetype ordinal = 0;
    return member(key, ordinal);
}

// A linear scan over the members; the first match wins, so for a repeated name this finds the
// first occurrence. ordinal is set to the member's position only on a match and is left untouched
// otherwise.
JsonValue JsonValue::member(QLatin1String key, qsizetype &ordinal) const
{
    if (!m_tree)
        return {};
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    // An object node whose members were not parsed (isContainer false) has no members to search.
    if (node.type != Type::Object || !node.isContainer())
        return {};
    quint32 child = m_index + 1;
    for (quint32 i = 0; i < node.countOrLength; ++i) {
        if (m_tree->hasKey(m_tree->m_nodes[child], key)) {
            ordinal = i;
            return JsonValue(m_tree, child);
        }
        child = m_tree->end(child);
    }
    return {};
}

bool JsonValue::hasKey(QLatin1String key) const
{
    return m_tree && m_tree->hasKey(m_tree->m_nodes[m_index], key);
}

QString JsonValue::key() const
{
    if (!m_tree)
        return {};
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    return m_tree->decodeText(node.keyOffset, m_tree->keyLength(node), node.keyEscaped());
}

QByteArray JsonValue::rawKey() const
{
    if (!m_tree)
        return {};
    const JsonTree::Node &node = m_tree->m_nodes[m_index];
    // Gives the name's bytes as written, with escapes still in place.
    return QByteArray(m_tree->m_json.constData() + node.keyOffset, m_tree->keyLength(node));
}

// Produces compact JSON. Texts and numbers keep their original bytes, so escapes and the way a
// number was written survive a round trip.
QByteArray JsonValue::toJson() const
{
    QByteArray out;
    appendJson(out);
    return out;
}

void JsonValue::appendJson(QByteArray &out) const
{
    if (m_tree)
        m_tree->appendJson(m_index, out);
}

// Two invalid values are the same; an invalid value and a valid one are not.
bool JsonValue::sameAs(const JsonValue &other) const
{
    if (!m_tree || !other.m_tree)
        return !m_tree && !other.m_tree;
    return m_tree->same(m_index, *other.m_tree, other.m_index);
}

// Compares by meaning rather than by bytes: numbers by exact decimal value, texts after
// unescaping, objects regardless of member order. A value kept whole is compared by its compact
// text instead, so 1.0 against 1 inside it counts as different.
bool JsonTree::same(quint32 index, const JsonTree &other, quint32 otherIndex) const
{
    const Node &a = m_nodes[index];
    const Node &b = other.m_nodes[otherIndex];
    if (a.type != b.type)
        return false;
    if ((a.flags | b.flags) & kKeptWhole) {
        QByteArray mine;
        QByteArray theirs;
        appendJson(index, mine);
        other.appendJson(otherIndex, theirs);
        return mine == theirs;
    }
    switch (a.type) {
    case JsonValue::Type::Null:
        return true;
    case JsonValue::Type::Bool:
        return a.flag() == b.flag();
    case JsonValue::Type::Number:
        // Never goes through double: 10e-1 equals 1, but 18446744073709551615 and
        // 18446744073709551614 stay different.
        return raw(a) == other.raw(b) || decimalOf(raw(a)) == decimalOf(other.raw(b));
    case JsonValue::Type::String:
        if (raw(a) == other.raw(b))
            return true;
        // Texts that are not valid UTF-8 compare by their bytes; plain ones differ.
        if (((a.flags | b.flags) & kFaulty) || !(a.flag() || b.flag()))
            return false;
        return decodeText(a.endOrOffset, a.countOrLength, a.flag())
            == other.decodeText(b.endOrOffset, b.countOrLength, b.flag());
    // Elements are compared in order, and arrays of different lengths are never the same.
    case JsonValue::Type::Array: {
        if (a.countOrLength != b.countOrLength)
            return false;
        quint32 child = index + 1;
        quint32 otherChild = otherIndex + 1;
        for (quint32 i = 0; i < a.countOrLength; ++i) {
            if (!same(child, other, otherChild))
                return false;
            child = end(child);
            otherChild = other.end(otherChild);
        }
        return true;
    }
    case JsonValue::Type::Object:
        break;
    }
    return a.countOrLength == b.countOrLength && sameMembers(index, other, otherIndex);
}

// Members in the same order are compared side by side. From the first name that differs, the other
// side's remaining members are indexed by decoded name, and each remaining member here is looked
// up.
bool JsonTree::sameMembers(quint32 index, const JsonTree &other, quint32 otherIndex) const
{
    const quint32 count = m_nodes[index].countOrLength;
    quint32 child = index + 1;
    quint32 otherChild = otherIndex + 1;
    // Members in the same order, the common case, compare side by side.
    quint32 i = 0;
    for (; i < count; ++i) {
        const Node &a = m_nodes[child];
        const Node &b = other.m_nodes[otherChild];
        const std::string_view keyA(m_json.constData() + a.keyOffset, keyLength(a));
        const std::string_view keyB(other.m_json.constData() + b.keyOffset, other.keyLength(b));
        if (keyA != keyB)
            break;
        if (!same(child, other, otherChild))
            return false;
        child = end(child);
        otherChild = other.end(otherChild);
    }
    if (i == count)
        return true;
    // The rest by name.
    QHash<QString, quint32> byName;
    JsonValue member(&other, otherChild);
    for (quint32 j = i; j < count; ++j) {
        byName.insert(member.key(), member.m_index);
        member = member.nextSibling();
    }
    // A name given twice among the other side's remaining members shrinks the map, and the objects
    // count as different.
    if (quint32(byName.size()) != count - i)
        return false; // a name given twice
    for (; i < count; ++i) {
        const auto found = byName.constFind(JsonValue(this, child).key());
        if (found == byName.cend() || !same(child, other, *found))
            return false;
        child = end(child);
    }
    return true;
}

void JsonTree::appendJson(quint32 index, QByteArray &out) const
{
    const Node &node = m_nodes[index];
    // A value kept whole has no child nodes, so its raw text is compacted instead of rebuilt.
    if (node.flags & kKeptWhole) {
        appendCompact(raw(node), out);
        return;
    }
    switch (node.type) {
    case JsonValue::Type::Null:
        out += "null";
        return;
    case JsonValue::Type::Bool:
        out += node.flag() ? "true" : "false";
        return;
    case JsonValue::Type::Number:
        out.append(m_json.constData() + node.endOrOffset, node.countOrLength);
        return;
    case JsonValue::Type::String:
        out += '"';
        out.append(m_json.constData() + node.endOrOffset, node.countOrLength);
        out += '"';
        return;
    case JsonValue::Type::Array:
    case JsonValue::Type::Object:
        break;
    }
    const bool object = node.type == JsonValue::Type::Object;
    out += object ? '{' : '[';
    quint32 child = index + 1;
    for (quint32 i = 0; i < node.countOrLength; ++i) {
        if (i > 0)
            out += ',';
        if (object) {
            const Node &member = m_nodes[child];
            out += '"';
            // The name is written with its original bytes and escapes, as the member value is.
            out.append(m_json.constData() + member.keyOffset, keyLength(member));
            out += "\":";
        }
        appendJson(child, out);
        child = end(child);
    }
    out += object ? '}' : ']';
}
