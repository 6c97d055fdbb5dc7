// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "model/json/json_reader.h"
#include "model/json/json_tree.h"
#include "model/json/json_writer.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Why a parse or a read failed; empty when it did not.
template <typename T> QString jsonRefusal(const Result<T> &result)
{
    // Returning the reason as a string lets one EXPECT_EQ compare an exact refusal message.
    return result.ok() ? QString() : result.failure().reason;
}

} // namespace

TEST(JsonTree, RejectsWhatIsNotStrictJson)
{
    // Each case breaks one rule of strict JSON: a trailing comma, a missing colon, an unquoted
    // name, a leading zero, an incomplete or plus-signed number, NaN, a misspelt literal, a bad or
    // short escape, trailing text, an unterminated or single-quoted text, or a byte-order mark cut
    // short.
    const char *cases[] = {
        "", "{", "{\"a\":1,}", "[1,]", "{\"a\" 1}", "{a:1}", "{\"a\":1} x", "{\"a\":01}",
        "{\"a\":1.}", "{\"a\":.5}", "{\"a\":-}", "{\"a\":1e}", "{\"a\":+1}", "{\"a\":NaN}",
        "{\"a\":tru}", "{\"a\":\"bad \\x escape\"}", "{\"a\":\"short \\u12\"}",
        "{\"a\":\"unterminated}", "{\"a\":'x'}",
        "\xEF\xBB{}", // half a byte-order mark
    };
    for (const char *json : cases) {
        const QString error = jsonRefusal(JsonTree::parse(QByteArray(json)));
        // Every refusal names the offset where parsing stopped.
        EXPECT_TRUE(error.startsWith(u"not valid JSON at offset"_s)) << json;
    }
    // However deep, a nesting the tree keeps whole is still held to the grammar.
    for (const int depth : { 300, 100000 }) {
        // depth opening brackets, then "1,]" closes the innermost with a trailing comma, and depth
        // − 1 more brackets close the rest. The only fault is that comma deep inside.
        QByteArray broken(depth, '[');
        broken += "1,]" + QByteArray(depth - 1, ']');
        EXPECT_FALSE(JsonTree::parse(broken).ok()) << depth;
        // An object left open at any depth is refused, since the input ends before its braces
        // close.
        EXPECT_FALSE(JsonTree::parse("{\"a\":" + QByteArray(depth, '{')).ok()) << depth;
    }
    // A text's raw control character makes it faulty, but its closing quote is still
    // needed.
    EXPECT_FALSE(JsonTree::parse("{\"a\":\"line\n}").ok());
}

// One odd value parses as faulty and leaves the rest of the document readable: a text
// that is not UTF-8 or holds a raw control character, a number beyond a double, a value
// nested too deeply for the tree however deep (kept whole as its bytes, without the
// space between them).
TEST(JsonTree, OddValuesParseAsFaultyAndKeepTheirBytes)
{
    struct Case {
        QByteArray value;
        const char *fault;
        QByteArray json; // as written back
    };
    // deep nests 300 arrays around an object with spaces between its tokens and an escaped quote
    // in its text. The expected output has those spaces gone but the text bytes untouched.
    const QByteArray deep = QByteArray(300, '[') + "{ \"k\" : \"a b\\\"\" }" + QByteArray(300, ']');
    const QByteArray deepest = QByteArray(100000, '[') + QByteArray(100000, ']');
    // 100000 objects are chained through key k around the text x, and each is closed at the end.
    const QByteArray deepestObjects
        = QByteArray("{\"k\":").repeated(100000) + "\"x\"" + QByteArray(100000, '}');
    const Case cases[] = {
        { QByteArray("\"a\0b\"", 5), "control character in a text", QByteArray("\"a\0b\"", 5) },
        { "\"\x01\"", "control character in a text", "\"\x01\"" },
        { "\"two\nlines\"", "control character in a text", "\"two\nlines\"" },
        { "\"a\tb \xFF\"", "control character in a text", "\"a\tb \xFF\"" },
        { "[" + deepest + "]", nullptr, "[" + deepest + "]" },
        { "[" + deepestObjects + "]", nullptr, "[" + deepestObjects + "]" },
        { "\"\xC3\"", "not valid UTF-8", "\"\xC3\"" }, // cut sequence
        { "\"\xC0\xAF\"", "not valid UTF-8", "\"\xC0\xAF\"" }, // overlong
        { "\"\xED\xA0\x80\"", "not valid UTF-8", "\"\xED\xA0\x80\"" }, // surrogate
        { "1e400", "number out of range", "1e400" },
        { "-1E+400", "number out of range", "-1E+400" },
        { "\"fine\"", nullptr, "\"fine\"" },
        { "[" + deep + "]", nullptr,
            "[" + QByteArray(300, '[') + "{\"k\":\"a b\\\"\"}" + QByteArray(300, ']') + "]" },
    };
    for (const Case &c : cases) {
        // Each value sits as member a after a byte-order mark and a space, with b after it. The
        // mark must be skipped, and a fault in a must not spoil b.
        const QByteArray json = "\xEF\xBB\xBF {\"a\":" + c.value + ",\"b\":2}";
        // Only the first 40 bytes, percent-encoded, go into the trace, which keeps the
        // 100000-bracket cases and raw control bytes printable.
        SCOPED_TRACE(json.left(40).toPercentEncoding().constData());
        const Result<JsonTree> tree = JsonTree::parse(json);
        ASSERT_TRUE(tree.ok());
        const JsonValue a = tree->root().member("a"_L1);
        if (c.fault)
            EXPECT_STREQ(a.fault(), c.fault);
        else
            EXPECT_EQ(a.fault(), nullptr);
        // Faulty or not, a is written back as the bytes it came with, minus spaces between tokens.
        EXPECT_EQ(a.toJson(), c.json);
        EXPECT_EQ(tree->root().member("b"_L1).toWholeNumber(), 2);
    }
    // Nested too deeply: faulty from the level where the tree stops.
    QByteArray nested
        = QByteArray(JsonTree::kMaxDepth + 10, '[') + QByteArray(JsonTree::kMaxDepth + 10, ']');
    const Result<JsonTree> tree = JsonTree::parse(nested);
    ASSERT_TRUE(tree.ok());
    JsonValue level = tree->root();
    int depth = 1;
    while (!level.fault()) {
        level = level.firstChild();
        ++depth;
    }
    // The root counts as depth 1, so levels 1 to kMaxDepth are read and the first faulty one is
    // kMaxDepth + 1. With a limit of 3, for example, the loop would stop at depth 4.
    EXPECT_EQ(depth, JsonTree::kMaxDepth + 1);
    EXPECT_STREQ(level.fault(), "nested too deeply");
    EXPECT_EQ(level.type(), JsonValue::Type::Array);
    // The faulty array is held only as bytes, so it reports no children although more levels lie
    // inside it.
    EXPECT_EQ(level.size(), 0);
    // Writing the root back reproduces the whole input, including the levels kept only as bytes.
    EXPECT_EQ(tree->root().toJson(), nested);

    // An object kept whole has no members to find.
    QByteArray objects;
    for (int i = 0; i < JsonTree::kMaxDepth + 10; ++i)
        objects += "{\"k\":";
    objects += "1" + QByteArray(JsonTree::kMaxDepth + 10, '}');
    const Result<JsonTree> chain = JsonTree::parse(objects);
    ASSERT_TRUE(chain.ok());
    JsonValue object = chain->root();
    while (!object.fault())
        object = object.member("k"_L1);
    EXPECT_EQ(object.type(), JsonValue::Type::Object);
    EXPECT_FALSE(object.member("k"_L1).isValid());
    // Of the kMaxDepth + 10 objects, the first kMaxDepth are read. The faulty one therefore holds
    // the last ten {"k": openings, the 1 and ten closing braces.
    EXPECT_EQ(object.toJson(), QByteArray("{\"k\":").repeated(10) + "1" + QByteArray(10, '}'));
}

TEST(JsonTree, ReadsTextsNumbersAndMembers)
{
    // The document mixes every escape kind, a surrogate pair and a lone high surrogate ending t,
    // raw UTF-8, the lowest qint64 and one past the highest, an exponent, a fraction, an escaped
    // member name, null and a nested array.
    const QByteArray json = R"( { "t" : "a\"b\\c\/d\n\u00e9\ud83c\udf75\ud800", "u": "ünï 🍵",
        "i": -9223372036854775808, "big": 9223372036854775808, "f": 2.5e1, "g": 0.1,
        "\u006b": true, "n": null, "a": [1, {"x": []}, "s"] } )";
    const Result<JsonTree> tree = JsonTree::parse(json);
    ASSERT_TRUE(tree.ok());
    const JsonValue root = tree->root();
    EXPECT_EQ(root.size(), 9);
    EXPECT_EQ(root.member("t"_L1).toString(), u"a\"b\\c/d\né🍵"_s + QChar(0xD800));
    EXPECT_EQ(root.member("u"_L1).toString(), u"ünï 🍵"_s);
    EXPECT_EQ(root.member("i"_L1).toWholeNumber(), std::numeric_limits<qint64>::min());
    // 9223372036854775808 is one past qint64's maximum, so it has no whole-number reading. 2.5e1
    // is exactly 25 and reads as one, while 0.1 reads only as a double.
    EXPECT_FALSE(root.member("big"_L1).toWholeNumber().has_value());
    EXPECT_EQ(root.member("f"_L1).toWholeNumber(), 25);
    EXPECT_FALSE(root.member("g"_L1).toWholeNumber().has_value());
    EXPECT_EQ(root.member("g"_L1).toDouble(), 0.1);
    EXPECT_TRUE(root.member("k"_L1).toBool()); // the name was escaped
    EXPECT_TRUE(root.member("n"_L1).isValid());
    EXPECT_TRUE(root.member("n"_L1).isNull());
    EXPECT_FALSE(root.member("missing"_L1).isValid());
    const JsonValue array = root.member("a"_L1);
    ASSERT_EQ(array.size(), 3);
    JsonValue element = array.firstChild();
    EXPECT_EQ(element.toWholeNumber(), 1);
    element = element.nextSibling();
    EXPECT_EQ(element.type(), JsonValue::Type::Object);
    EXPECT_EQ(element.member("x"_L1).size(), 0);
    element = element.nextSibling();
    EXPECT_EQ(element.toString(), u"s"_s);
}

TEST(JsonTree, EveryTextTheWriterProducesReadsBackUnchanged)
{
    QString all;
    // Every UTF-16 unit below 0x800 covers the one- and two-byte UTF-8 ranges, every control
    // character included.
    for (char16_t u = 0; u < 0x800; ++u)
        all += QChar(u);
    all += u"\u2019…🍵"_s + QChar(0xDC00) + QChar(0xD83C); // lone surrogates kept as escapes
    QByteArray json;
    {
        JsonWriter writer(json);
        writer.beginObject();
        writer.key(all);
        writer.text(all);
        writer.endObject();
    }
    const Result<JsonTree> tree = JsonTree::parse(json);
    ASSERT_TRUE(tree.ok());
    // The same string serves as key and as value, so both the name path and the text path of
    // writer and parser are checked.
    EXPECT_EQ(tree->root().firstChild().key(), all);
    EXPECT_EQ(tree->root().firstChild().toString(), all);
}

// A byte-order mark is a character of a text wherever it stands in it, not an encoding
// mark: a text that starts with one, or has one after an escape, reads back whole.
TEST(JsonTree, AByteOrderMarkInsideATextIsKept)
{
    const QString mark(QChar(0xFEFF));
    // A mark alone, one or two marks leading a text, and a mark after escaped characters or a
    // newline must each read back unchanged.
    for (const QString &text : { mark, mark + u"x"_s, mark + mark + u"x"_s, mark + u"\"\n"_s + mark,
             u"a\n"_s + mark + u"b"_s }) {
        QByteArray json;
        {
            JsonWriter writer(json);
            writer.beginObject();
            writer.key(text);
            writer.text(text);
            writer.endObject();
        }
        const Result<JsonTree> tree = JsonTree::parse(json);
        ASSERT_TRUE(tree.ok()) << json.toStdString();
        EXPECT_EQ(tree->root().firstChild().key(), text) << json.toStdString();
        EXPECT_EQ(tree->root().firstChild().toString(), text) << json.toStdString();
    }
}

TEST(JsonReader, ReadsAnyFileStrictly)
{
    struct Config {
        QString name;
        QList<QString> tags;
    };
    // read asks only for name and tags, so the extra member is passed over without failing the
    // record.
    auto read = [](JsonReader &r) { return Config { r.text("name"_L1), r.textList("tags"_L1) }; };
    const Result<Config> config
        = JsonReader::decode<Config>(R"({"name":"x","tags":["a","b"],"extra":1})", read);
    ASSERT_TRUE(config.ok());
    EXPECT_EQ(config->tags, (QList<QString> { u"a"_s, u"b"_s }));
    // A reason carries the path to the bad value: the member name plus the element index.
    EXPECT_EQ(jsonRefusal(JsonReader::decode<Config>(R"({"name":"x","tags":["a",2]})", read)),
        u"tags[1]: expected a text"_s);
    // A top-level array is refused, since decode reads a record from an object.
    EXPECT_FALSE(JsonReader::decode<Config>(R"(["name"])", read).ok());

    const auto list = JsonReader::decodeList<Config>(
        R"([{"name":"a","tags":[]},{"name":"b","tags":["c"]}])", read);
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(1).name, u"b"_s);
    // decodeList prefixes each reason with the record's index, so a missing name in the second
    // record reads "[1].name: missing".
    EXPECT_EQ(jsonRefusal(
                  JsonReader::decodeList<Config>(R"([{"name":"a","tags":[]},{"tags":[]}])", read)),
        u"[1].name: missing"_s);
}

// Plain runs of a text are skipped in blocks: a special byte must be seen at any offset.
TEST(JsonTree, TextsAreCheckedAtEveryPosition)
{
    struct Case {
        QByteArray raw;
        QString decoded;
        bool faulty; // read, but a record holding it does not decode
    };
    const Case cases[] = {
        { "\\n", u"\n"_s, false },
        { "\\\"", u"\""_s, false },
        { "\xC3\xA9", u"é"_s, false },
        { "\xF0\x9F\x8D\xB5", u"🍵"_s, false },
        { "\x7F", QString(QChar(0x7F)), false },
        { "\t", u"\t"_s, true }, // raw control characters
        { QByteArray(1, '\0'), QString(QChar(0)), true },
        { "\x1F", QString(QChar(0x1F)), true },
        { "\xC3", u"\uFFFD"_s, true }, // not UTF-8
        { "\xFF", u"\uFFFD"_s, true },
        { "\x80", u"\uFFFD"_s, true },
    };
    for (const Case &c : cases) {
        for (int before = 0; before < 18; ++before) {
            // The byte under test lands at each of 18 offsets after the opening quote, with nine
            // plain bytes after it, so no position goes unchecked.
            const QByteArray json
                = "{\"a\":\"" + QByteArray(before, 'x') + c.raw + QByteArray(9, 'y') + "\"}";
            SCOPED_TRACE(json.toPercentEncoding().constData());
            const Result<JsonTree> tree = JsonTree::parse(json);
            ASSERT_TRUE(tree.ok()) << jsonRefusal(tree).toStdString();
            const JsonValue a = tree->root().member("a"_L1);
            EXPECT_EQ(a.toString(), QString(before, u'x') + c.decoded + QString(9, u'y'));
            EXPECT_EQ(a.fault() != nullptr, c.faulty);
        }
    }
}

// Repeated texts share one decoded copy; enough different ones to fill the shared table
// past its growth steps and its limit must each still read as itself.
TEST(JsonTree, ManyDifferentTextsEachReadAsThemselves)
{
    constexpr int kTexts = 25000;
    QByteArray json = "[";
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kTexts; ++i) {
            json += i % 3 == 0 ? "\"\\u0041" + QByteArray::number(i) + "\","
                               : "\"t" + QByteArray::number(i) + "\",";
        }
    }
    // A final 200-byte text must also read whole after all the numbered ones.
    json += "\"" + QByteArray(200, 'L') + "\"]";
    const Result<JsonTree> tree = JsonTree::parse(json);
    ASSERT_TRUE(tree.ok());
    // 2 × 25000 numbered texts plus the long one make 50001 elements.
    ASSERT_EQ(tree->root().size(), 2 * kTexts + 1);
    JsonValue element = tree->root().firstChild();
    for (int n = 0; n < 2 * kTexts; ++n) {
        // n % kTexts maps the second round back onto the first. For example, n 25001 expects t1
        // and n 25003 expects A3.
        const int i = n % kTexts;
        const QString expected = (i % 3 == 0 ? u"A"_s : u"t"_s) + QString::number(i);
        ASSERT_EQ(element.toString(), expected) << n;
        element = element.nextSibling();
    }
    EXPECT_EQ(element.toString(), QString(200, u'L'));
}

TEST(JsonTree, NumbersAndNamesOfAnyLength)
{
    const QString longName(70000, u'n');
    const QByteArray json = "{\"" + longName.toUtf8() + "\":1,\"" + QByteArray(69999, 'e')
        + "\\u0065\":2,\"w\":123456789012345678901,\"s\":0.0000000000000000001,\"d\":1e-400}";
    const Result<JsonTree> withTiny = JsonTree::parse(json);
    ASSERT_TRUE(withTiny.ok());
    // An exponent too small for a double is faulty as out of range, just as one too large is.
    EXPECT_STREQ(withTiny->root().member("d"_L1).fault(), "number out of range");

    // Cutting before ,"d" and closing the object leaves the same document without the faulty
    // number.
    const QByteArray valid = json.left(json.lastIndexOf(",\"d\"")) + "}";
    const Result<JsonTree> tree = JsonTree::parse(valid);
    ASSERT_TRUE(tree.ok());
    const JsonValue root = tree->root();
    EXPECT_EQ(root.member(QLatin1String(longName.toLatin1())).toWholeNumber(), 1);
    EXPECT_EQ(root.firstChild().key(), longName);
    const QByteArray escapedName(70000, 'e');
    EXPECT_EQ(root.member(QLatin1String(escapedName)).toWholeNumber(), 2);
    EXPECT_EQ(root.firstChild().nextSibling().key(), QString(70000, u'e'));
    EXPECT_FALSE(root.member("w"_L1).toWholeNumber().has_value());
    EXPECT_EQ(root.member("w"_L1).toDouble(), 123456789012345678901.0);
    EXPECT_EQ(root.member("s"_L1).toDouble(), 1e-19);
}

TEST(JsonReader, UuidsReadPlainOrEscapedAndMalformedOnesFail)
{
    auto read = [](JsonReader &r) { return r.uuid("id"_L1); };
    const QUuid expected(u"{0F8FAD5B-D9CB-469F-A165-70867728950E}"_s);
    // Lowercase, uppercase and a first digit given as an escape all read as the same UUID.
    for (const char *json : {
             R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e"})",
             R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E"})",
             R"({"id":"\u0030f8fad5b-d9cb-469f-a165-70867728950e"})",
         })
        EXPECT_EQ(JsonReader::decode<QUuid>(json, read), Result<QUuid>(expected)) << json;
    // Every malformed form fails with one reason: a digit short, a space for a dash, a non-hex
    // letter, a non-ASCII letter, or the braced form.
    for (const char *json : {
             R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950"})",
             R"({"id":"0f8fad5b d9cb-469f-a165-70867728950e"})",
             R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950g"})",
             R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950é"})",
             R"({"id":"{0f8fad5b-d9cb-469f-a165-70867728950e}"})",
         }) {
        EXPECT_EQ(jsonRefusal(JsonReader::decode<QUuid>(json, read)), u"id: malformed UUID"_s)
            << json;
    }
}

// However a record asks for its members, a name given twice reads as its first value,
// and the record then fails as a whole: the other value is not to be lost to a save.
TEST(JsonReader, ANameGivenTwiceReadsAsItsFirstValueInAnyOrderOfAskingAndFailsTheRecord)
{
    // All three repeat a and b. The second writes its first a as an escape, and the third adds an
    // unasked member after the repeats.
    const QList<QByteArray> documents = {
        R"({"a":1,"b":2,"a":3,"c":4,"b":5})",
        R"({"\u0061":1,"b":2,"a":3,"c":4,"b":5})",
        R"({"a":1,"b":2,"c":4,"a":3,"b":5,"extra":0})",
    };
    // The names are asked first, last, twice, or mixed with names absent from the document, so no
    // order of asking may reach a later value.
    const QList<QList<const char *>> orders = {
        { "a", "b", "c" },
        { "b", "a", "c" },
        { "c", "b", "a" },
        { "a", "a", "b", "b", "c" },
        { "x", "a", "b", "c", "a" },
        { "a", "x", "b", "y", "c" },
    };
    // The first value of each name; a name not in this map, such as x or y, expects no value.
    const QMap<QByteArray, qint64> first { { "a", 1 }, { "b", 2 }, { "c", 4 } };
    for (const QByteArray &json : documents) {
        for (const QList<const char *> &order : orders) {
            QList<std::optional<qint64>> values;
            auto read = [&](JsonReader &r) {
                for (const char *name : order)
                    values.append(r.optionalInteger(QLatin1String(name)));
                return values;
            };
            const auto decoded = JsonReader::decode<QList<std::optional<qint64>>>(json, read);
            // The record fails as a whole even though every single read returned a value.
            ASSERT_FALSE(decoded.ok());
            EXPECT_TRUE(decoded.failure().reason.endsWith(u"is given more than once"_s))
                << decoded.failure().reason.toStdString();
            for (qsizetype i = 0; i < order.size(); ++i) {
                const auto expected = first.contains(order[i])
                    ? std::optional<qint64>(first.value(order[i]))
                    : std::nullopt;
                EXPECT_EQ(values.at(i), expected) << json.constData() << " " << order[i];
            }
        }
    }
}
