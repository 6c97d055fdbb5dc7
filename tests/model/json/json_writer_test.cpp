// SPDX-License-Identifier: GPL-3.0-or-later
#include <QUuid>

#include <gtest/gtest.h>

#include "model/json/json_writer.h"

using namespace Qt::StringLiterals;

namespace
{

// Runs the given steps on a fresh JsonWriter over an empty buffer, then calls finish before
// handing the buffer back, so each expectation compares the completed output and not whatever the
// writer may still hold.
QByteArray written(const std::function<void(JsonWriter &)> &write)
{
    QByteArray out;
    JsonWriter writer(out);
    write(writer);
    writer.finish();
    return out;
}

// Writes one text value on its own, so each expected byte string includes the two surrounding
// quotes and nothing else.
QByteArray writtenText(const QString &text)
{
    return written([&](JsonWriter &w) { w.text(text); });
}

} // namespace

// Earlier versions read these documents: every text keeps exactly the bytes it always had,
// wherever an escape or a non-ASCII unit falls in a long run of plain ones.
TEST(JsonWriter, TextsAreWrittenByteForByte)
{
    const QString sixteen = u"abcdefghijklmnop"_s;
    struct Case {
        QString text;
        QByteArray json;
    };
    const Case cases[] = {
        { u""_s, R"("")" },
        { u"Stand up and take a little walk."_s, R"("Stand up and take a little walk.")" },
        { u"1234567\""_s, R"("1234567\"")" },
        { u"12345678\\"_s, R"("12345678\\")" },
        { u"\"12345678"_s, R"("\"12345678")" },
        { sixteen + u"\n"_s + sixteen,
            "\"" + sixteen.toLatin1() + "\\n" + sixteen.toLatin1() + "\"" },
        { u"tab\there\rand\u0001\u001f end"_s, R"("tab\there\rand\u0001\u001f end")" },
        { u"delete \u007f stays"_s, "\"delete \x7f stays\"" },
        { u"plain text é then ’ and ！"_s,
            "\"plain text \xC3\xA9 then \xE2\x80\x99 and \xEF\xBC\x81\"" },
        { u"abcdefg\u00e9abcdefgh"_s,
            "\"abcdefg\xC3\xA9"
            "abcdefgh\"" },
        { u"abcdefgh\uff01abcdefgh"_s,
            "\"abcdefgh\xEF\xBC\x81"
            "abcdefgh\"" },
        { u"mug 🍵 of tea"_s, "\"mug \xF0\x9F\x8D\xB5 of tea\"" },
        { u"abcdefg"_s + QChar(0xD83C) + u"abcdefgh"_s, R"("abcdefg\ud83cabcdefgh")" },
        { QChar(0xDC00) + u"trailing"_s, R"("\udc00trailing")" },
        { u"മലയാളം"_s,
            "\"\xE0\xB4\xAE\xE0\xB4\xB2\xE0\xB4\xAF\xE0\xB4\xBE\xE0\xB4\xB3\xE0\xB4\x82\"" },
    };
    for (const Case &c : cases) {
        // Each failure is labelled with the text that caused it, so one failing case among many
        // can be found.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(writtenText(c.text), c.json);
    }
    // A key goes through the same escaping as a text, so the quote inside it comes out as \" and
    // the object stays valid JSON.
    EXPECT_EQ(written([](JsonWriter &w) {
        w.beginObject();
        w.key(u"quote \" key"_s);
        w.text(u"v"_s);
        w.endObject();
    }),
        R"({"quote \" key":"v"})");
}

TEST(JsonWriter, NumbersAndIdentifiersKeepTheirForm)
{
    const QByteArray json = written([](JsonWriter &w) {
        w.beginArray();
        // The expected output pins each form: 787000000 comes out as 7.87e+08 while 786999940
        // keeps all nine digits, 63113904000 stays plain, -0.0 keeps its sign as -0, and 1e21
        // becomes 1e+21.
        for (double value : { 787000000.0, 786999940.0, -123.456, 0.1, -0.0, 63113904000.0, 1e21 })
            w.number(value);
        w.integer(-5);
        w.boolean(true);
        w.boolean(false);
        // The identifier is written as a quoted text in uppercase, without the braces it was
        // parsed from.
        w.uuid(QUuid(u"{0a1b2c3d-4e5f-6789-abcd-ef0123456789}"_s));
        w.beginObject();
        w.endObject();
        w.endArray();
    });
    EXPECT_EQ(json,
        R"([7.87e+08,786999940,-123.456,0.1,-0,63113904000,1e+21,-5,true,false,)"
        R"("0A1B2C3D-4E5F-6789-ABCD-EF0123456789",{}])");
}

// A buffer reused from a longer document is cut to what this one wrote.
TEST(JsonWriter, ReusedBufferHoldsOnlyTheNewOutput)
{
    QByteArray out;
    {
        // This writer is never finished; it only goes out of scope. The size check below shows
        // that the buffer already holds the full 5000 x's plus two quotes once the writer is
        // destroyed.
        JsonWriter writer(out);
        writer.text(QString(5000, u'x'));
    }
    ASSERT_EQ(out.size(), 5002);
    {
        // The second argument is a size smaller than the output that follows; the output must
        // still come out whole.
        JsonWriter writer(out, 16);
        writer.beginArray();
        for (int i = 0; i < 1000; ++i)
            writer.text(u"grows past the hint"_s);
        writer.endArray();
    }
    // Each element is 19 characters plus 2 quotes, giving 21 bytes. The total is 2 brackets + 1000
    // × 21 + 999 commas = 22001 bytes, and the start and end checks below confirm the contents.
    EXPECT_EQ(out.size(), 2 + 1000 * 21 + 999);
    EXPECT_TRUE(out.startsWith(R"(["grows past the hint","grows)"));
    EXPECT_TRUE(out.endsWith(R"("grows past the hint"])"));
}

// Handed to a sink piece by piece, the output is the same bytes, in order, whatever the
// piece size and however a token straddles the end of a piece.
TEST(JsonWriter, ASinkGetsTheSameOutputInPieces)
{
    // Each title carries an en dash and curly quotes, which are multi-byte in UTF-8. Small piece
    // sizes therefore cut through the middle of a character as well as through a token.
    const auto document = [](JsonWriter &w) {
        w.beginArray();
        for (int i = 0; i < 3000; ++i) {
            w.beginObject();
            w.key(QLatin1String("title"));
            w.text(u"Visit "_s + QString::number(i) + u" – “quoted”"_s);
            w.key(QLatin1String("date"));
            w.number(787000000.25 + i);
            w.endObject();
        }
        w.text(QString(3000, u'x')); // longer than a piece
        w.endArray();
    };
    const QByteArray whole = written(document);
    // Sizes run from one byte up to 1 MiB. A 1 MiB piece is larger than the whole document, which
    // is why the piece-count and capacity checks below are limited to the sizes of 1000 bytes or
    // less.
    for (const qsizetype piece : { 1, 7, 64, 1000, 1 << 20 }) {
        SCOPED_TRACE(piece);
        QByteArray buffer;
        QByteArray joined;
        int pieces = 0;
        // The sink is handed each piece as a view and returns true to accept it. The third
        // argument sets the piece size.
        JsonWriter writer(
            buffer,
            [&](QByteArrayView bytes) {
                joined.append(bytes);
                ++pieces;
                return true;
            },
            piece);
        document(writer);
        writer.finish();
        EXPECT_FALSE(writer.failed());
        EXPECT_EQ(joined, whole);
        if (piece <= 1000) {
            EXPECT_GT(pieces, 1);
            // The buffer's capacity must stay under a quarter of the document's size, which shows
            // that written pieces are handed on rather than kept.
            EXPECT_LT(buffer.capacity(), whole.size() / 4)
                << "the buffer holds a piece, not the document";
        }
    }
}

// A sink that refuses a piece fails the writing and is asked for nothing more.
TEST(JsonWriter, ARefusingSinkFailsTheWriting)
{
    QByteArray buffer;
    int calls = 0;
    JsonWriter writer(
        buffer, [&](QByteArrayView) { return ++calls < 2; }, 64);
    writer.beginArray();
    for (int i = 0; i < 100; ++i)
        writer.text(u"some text to fill the pieces"_s);
    writer.endArray();
    writer.finish();
    EXPECT_TRUE(writer.failed());
    EXPECT_FALSE(writer.error().isEmpty());
    EXPECT_EQ(calls, 2);
}
