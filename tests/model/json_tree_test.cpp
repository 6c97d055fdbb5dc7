/*
 * Tests a strict JSON parser, JsonTree, and the value handles it returns. A round trip writes
 * texts with JsonWriter and parses them back. JsonReader decodes a document into a struct through
 * a callback and reports failures with a path to the bad element. Every rejected input must yield
 * an error that starts "not valid JSON at offset", and nesting is bounded between 200 and 300
 * levels.
 */
#include "model/json_reader.h"
#include "model/json_tree.h"
#include "model/json_writer.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

TEST(JsonTree, RejectsWhatIsNotStrictJson)
{
    // The cases cover truncation, trailing commas, unquoted keys, trailing junk, leading zeros,
    // bare or dangling decimal points and exponents, a leading plus, an exponent out of double
    // range, NaN, a raw tab inside a string, bad escapes, and malformed UTF-8.
    const char *cases[] = {
        "",
        "{",
        "{\"a\":1,}",
        "[1,]",
        "{\"a\" 1}",
        "{a:1}",
        "{\"a\":1} x",
        "{\"a\":01}",
        "{\"a\":1.}",
        "{\"a\":.5}",
        "{\"a\":-}",
        "{\"a\":1e}",
        "{\"a\":+1}",
        "{\"a\":1e400}",
        "{\"a\":NaN}",
        "{\"a\":tru}",
        "{\"a\":\"tab\there\"}",
        "{\"a\":\"bad \\x escape\"}",
        "{\"a\":\"short \\u12\"}",
        "{\"a\":\"unterminated}",
        "{\"a\":\"\xC3\"}", // cut UTF-8 sequence
        "{\"a\":\"\xC0\xAF\"}", // overlong
        "{\"a\":\"\xED\xA0\x80\"}", // encoded surrogate
        "{\"a\":'x'}",
    };
    for (const char *json : cases) {
        QString error;
        EXPECT_FALSE(JsonTree::parse(QByteArray(json), &error).has_value()) << json;
        EXPECT_TRUE(error.startsWith(u"not valid JSON at offset"_s)) << json;
    }
    // Three hundred nested arrays are refused while two hundred are accepted, so the depth limit
    // lies between the two.
    QByteArray deep(300, '[');
    deep += QByteArray(300, ']');
    EXPECT_FALSE(JsonTree::parse(deep).has_value());
    QByteArray fine(200, '[');
    fine += QByteArray(200, ']');
    EXPECT_TRUE(JsonTree::parse(fine).has_value());
}

TEST(JsonTree, ReadsTextsNumbersAndMembers)
{
    const QByteArray json = R"( { "t" : "a\"b\\c\/d\n\u00e9\ud83c\udf75\ud800", "u": "ünï 🍵",
        "i": -9223372036854775808, "big": 9223372036854775808, "f": 2.5e1, "g": 0.1,
        "\u006b": true, "n": null, "a": [1, {"x": []}, "s"] } )";
    const std::optional<JsonTree> tree = JsonTree::parse(json);
    ASSERT_TRUE(tree.has_value());
    const JsonValue root = tree->root();
    EXPECT_EQ(root.size(), 9);
    EXPECT_EQ(root.member("t"_L1).toString(), u"a\"b\\c/d\né🍵"_s + QChar(0xD800));
    EXPECT_EQ(root.member("u"_L1).toString(), u"ünï 🍵"_s);
    EXPECT_EQ(root.member("i"_L1).toWholeNumber(), std::numeric_limits<qint64>::min());
    // 2^63 has no qint64 form, so no whole number is given. By contrast, 2.5e1 gives 25 even
    // though it is written with an exponent, and 0.1 gives only a double.
    EXPECT_FALSE(root.member("big"_L1).toWholeNumber().has_value());
    EXPECT_EQ(root.member("f"_L1).toWholeNumber(), 25);
    EXPECT_FALSE(root.member("g"_L1).toWholeNumber().has_value());
    EXPECT_EQ(root.member("g"_L1).toDouble(), 0.1);
    EXPECT_TRUE(root.member("k"_L1).toBool()); // the name was escaped
    // A JSON null counts as a valid value that reports isNull, while an absent member is not valid
    // at all.
    EXPECT_TRUE(root.member("n"_L1).isValid());
    EXPECT_TRUE(root.member("n"_L1).isNull());
    EXPECT_FALSE(root.member("missing"_L1).isValid());
    const JsonValue array = root.member("a"_L1);
    ASSERT_EQ(array.size(), 3);
    // Array elements are walked in order with firstChild and nextSibling.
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
    // Every code unit from 0 to 0x7FF is included, which covers all control characters and every
    // one- and two-byte UTF-8 form. A lone trailing surrogate and a lone leading surrogate at the
    // end must survive as escapes.
    QString all;
    for (char16_t u = 0; u < 0x800; ++u)
        all += QChar(u);
    all += u"\u2019…🍵"_s + QChar(0xDC00) + QChar(0xD83C); // lone surrogates kept as escapes
    QByteArray json;
    {
        // The writer is destroyed without a finish call, and this alone must leave a complete
        // document in json.
        JsonWriter writer(json);
        writer.beginObject();
        writer.key(all);
        writer.text(all);
        writer.endObject();
    }
    const std::optional<JsonTree> tree = JsonTree::parse(json);
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->root().firstChild().key(), all);
    EXPECT_EQ(tree->root().firstChild().toString(), all);
}

TEST(JsonReader, ReadsAnyFileStrictly)
{
    struct Config {
        QString name;
        QList<QString> tags;
    };
    // The callback reads only name and tags, so an extra member such as "extra" is ignored.
    auto read = [](JsonReader &r) { return Config { r.text("name"_L1), r.textList("tags"_L1) }; };
    const std::optional<Config> config
        = JsonReader::decode<Config>(R"({"name":"x","tags":["a","b"],"extra":1})", read);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->tags, (QList<QString> { u"a"_s, u"b"_s }));
    QString error;
    EXPECT_FALSE(JsonReader::decode<Config>(R"({"name":"x","tags":["a",2]})", read, &error));
    // A failure names the path to the element, here index 1 of tags, followed by what was
    // expected.
    EXPECT_EQ(error, u"tags[1]: expected a text"_s);
    // A root that is an array instead of an object fails the decode.
    EXPECT_FALSE(JsonReader::decode<Config>(R"(["name"])", read, &error));

    const auto list = JsonReader::decodeList<Config>(
        R"([{"name":"a","tags":[]},{"name":"b","tags":["c"]}])", read);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(1).name, u"b"_s);
    EXPECT_FALSE(
        JsonReader::decodeList<Config>(R"([{"name":"a","tags":[]},{"tags":[]}])", read, &error));
    // In a list, the error path starts with the element's index, so a missing name in the second
    // element reads "[1].name: missing".
    EXPECT_EQ(error, u"[1].name: missing"_s);
}
