#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

class JsonTree;

// A read-only view of one value in a JsonTree; valid while the tree lives. An invalid
// value (absent member) answers every question with an empty result.
class JsonValue
{
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    // An invalid value: a member that is absent, or the end of a run of children.
    JsonValue() = default;

    Type type() const;
    bool isNull() const { return type() == Type::Null; }

    bool toBool() const;
    double toDouble() const;
    // The number as a whole number within 64 bits; none for a fraction or beyond the range.
    std::optional<qint64> toWholeNumber() const;
    QString toString() const;

    // Arrays and objects.
    qsizetype size() const;
    // Iteration over the elements of an array or the members of an object: the first
    // child, then size() - 1 steps to the next sibling (there is no end marker).
    JsonValue firstChild() const;
    JsonValue nextSibling() const;
    bool isValid() const { return m_tree != nullptr; }

    // Objects: the member's value, or an invalid value when the key is absent.
    JsonValue member(QLatin1String key) const;
    // Of a member value: its key.
    QString key() const;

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
// Invalid UTF-8, control characters in texts, numbers beyond the double range, nesting
// deeper than 256 levels and trailing content are errors.
class JsonTree
{
public:
    static std::optional<JsonTree> parse(const QByteArray &json, QString *error = nullptr);

    JsonValue root() const { return JsonValue(this, 0); }

private:
    friend class JsonValue;
    friend class JsonParser;

    // Kept small: a large document has hundreds of thousands of nodes.
    struct Node {
        quint32 end = 0; // index after this node's subtree
        quint32 count = 0; // elements or members
        quint32 keyOffset = 0; // of a member: its name's raw bytes
        quint32 keyLength = 0;
        quint32 textOffset = 0; // String and Number: the raw bytes
        quint32 textLength = 0;
        JsonValue::Type type = JsonValue::Type::Null;
        bool flag
            = false; // Bool: the value; String: holds escapes; Number: no fraction or exponent
        bool keyEscaped = false;
    };

    QString decodeText(quint32 offset, quint32 length, bool escaped) const;

    QByteArray m_json;
    std::vector<Node> m_nodes;
    // Short texts repeat across records (outcomes, titles, sound ids); decoded once, the
    // records share one copy.
    mutable std::unordered_map<std::string_view, QString> m_shortTexts;
};
