// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "model/json/large_memory.h"
#include "model/result.h"

class JsonTree;

// A read-only view of one value in a JsonTree; valid while the tree lives. An invalid
// value (absent member) answers every question with an empty result.
class JsonValue
{
public:
    enum class Type : quint8 { Null, Bool, Number, String, Array, Object };

    // An invalid value: a member that is absent, or the end of a run of children.
    JsonValue() = default;

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    // Why the value cannot be read, or null when it can: a text that is not valid UTF-8
    // or holds a raw control character, a number beyond the range of a double, or an
    // array or object nested too deeply to be parsed into the tree (kept as its bytes).
    // The rest of the document still reads.
    const char *fault() const;

    bool toBool() const;
    double toDouble() const;
    // The number as a whole number within 64 bits; none for a fraction or beyond the range.
    std::optional<qint64> toWholeNumber() const;
    QString toString() const;
    // A text without escapes as its UTF-8 bytes, read in place; none for a text with
    // escapes or any other value.
    std::optional<std::string_view> plainText() const;

    // Arrays and objects.
    qsizetype size() const;
    // Iteration over the elements of an array or the members of an object: the first
    // child, then size() - 1 steps to the next sibling (there is no end marker).
    JsonValue firstChild() const;
    JsonValue nextSibling() const;
    bool isValid() const { return m_tree != nullptr; }

    // Objects: the member's value, or an invalid value when the key is absent.
    JsonValue member(QLatin1String key) const;
    // The same, and the member's position among the object's members.
    JsonValue member(QLatin1String key, qsizetype &ordinal) const;
    // Of a member value: its key, and whether it is `key`.
    QString key() const;
    bool hasKey(QLatin1String key) const;
    // The key as it is between the quotes in the document, escapes included.
    QByteArray rawKey() const;
    // The value as compact JSON: its texts and numbers exactly as the document has them,
    // only the space between them left out.
    QByteArray toJson() const;
    void appendJson(QByteArray &out) const;
    // The same value, whatever its spelling: texts by what they say, numbers by their
    // exact decimal value, objects whatever the order of their members.
    bool sameAs(const JsonValue &other) const;

private:
    friend class JsonTree;
    JsonValue(const JsonTree *tree, quint32 index)
        : m_tree(tree)
        , m_index(index)
    {
    }

    const JsonTree *m_tree = nullptr;
    quint32 m_index = 0;
};

// Strict JSON (RFC 8259) parsed into one flat array of nodes. Texts are decoded only
// when asked for, so reading a large document allocates little beyond its records.
// A leading byte-order mark is skipped. Anything outside the grammar (a text without its
// closing quote, a missing separator, trailing content) is an error. A text that is not
// valid UTF-8 or holds a raw control character, a number beyond the double range and a
// value nested deeper than kMaxDepth levels, however deep, parse but are faulty
// (JsonValue::fault), so that one odd value costs its record, not the document.
class JsonTree
{
public:
    // Fails with a one-line description of the first fault.
    static Result<JsonTree> parse(const QByteArray &json);

    // Values nested deeper than this are kept whole as their bytes, checked without
    // recursion.
    static constexpr int kMaxDepth = 256;

    JsonValue root() const { return JsonValue(this, 0); }

private:
    friend class JsonValue;
    friend class JsonParser;

    // Sixteen bytes: a large document has hundreds of thousands of nodes, and writing
    // them to fresh memory is much of the parse.
    struct Node {
        // Array and Object: the index after this node's subtree and the number of
        // elements or members. String, Number and a kept-whole container: where the raw
        // bytes are.
        quint32 endOrOffset = 0;
        quint32 countOrLength = 0;
        quint32 keyOffset = 0; // of a member: its name's raw bytes
        quint16 keyLength = 0; // kLongKey: longer, measured when asked
        JsonValue::Type type = JsonValue::Type::Null;
        quint8 flags = 0;

        bool isContainer() const
        {
            return (type == JsonValue::Type::Array || type == JsonValue::Type::Object)
                && !(flags & kKeptWhole);
        }
        // Bool: the value; String: holds escapes; Number: no fraction or exponent.
        bool flag() const { return flags & kFlag; }
        bool keyEscaped() const { return flags & kKeyEscaped; }
    };
    static constexpr quint8 kFlag = 1;
    static constexpr quint8 kKeyEscaped = 2;
    // String: not valid UTF-8 or a raw control character; Number: beyond the double range.
    static constexpr quint8 kFaulty = 4;
    // Array or Object nested too deeply: no children, only its raw bytes.
    static constexpr quint8 kKeptWhole = 8;
    // String, with kFaulty: the fault is a raw control character.
    static constexpr quint8 kControl = 16;
    static constexpr quint16 kLongKey = 0xFFFF;

    quint32 end(quint32 index) const
    {
        const Node &node = m_nodes[index];
        return node.isContainer() ? node.endOrOffset : index + 1;
    }
    quint32 keyLength(const Node &node) const
    {
        return node.keyLength != kLongKey ? node.keyLength : longKeyLength(node);
    }
    quint32 longKeyLength(const Node &node) const;
    // Called for every member a record asks for: the common case stays inline.
    bool hasKey(const Node &member, QLatin1String key) const
    {
        if (member.keyEscaped())
            return hasEscapedKey(member, key);
        const quint32 length = quint32(key.size());
        return keyLength(member) == length
            && std::memcmp(m_json.constData() + member.keyOffset, key.data(), length) == 0;
    }
    bool hasEscapedKey(const Node &member, QLatin1String key) const;

    QString decodeText(quint32 offset, quint32 length, bool escaped) const;
    void appendJson(quint32 index, QByteArray &out) const;
    bool same(quint32 index, const JsonTree &other, quint32 otherIndex) const;
    bool sameMembers(quint32 index, const JsonTree &other, quint32 otherIndex) const;
    std::string_view raw(const Node &node) const
    {
        return std::string_view(m_json.constData() + node.endOrOffset, node.countOrLength);
    }
    static QString unescape(const char *raw, quint32 length);

    // A decoded short text and where its raw bytes are.
    struct SharedText {
        size_t hash;
        quint32 offset;
        quint32 length;
        QString text;
    };

    QByteArray m_json;
    std::vector<Node, LargeMemory::Allocator<Node>> m_nodes;
    // Short texts repeat across records (outcomes, titles, sound ids); decoded once, the
    // records share one copy. Found by their raw bytes through an open-addressing table
    // of indexes + 1 into m_sharedTexts (0: empty slot).
    mutable std::vector<SharedText> m_sharedTexts;
    mutable std::vector<quint32> m_sharedSlots;
};
