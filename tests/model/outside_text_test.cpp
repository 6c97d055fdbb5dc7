// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/outside_text.h"

using namespace Qt::Literals::StringLiterals;

// A name, title or message from outside cannot make "gnp.exe" look like "exe.png", nor
// hide or reorder what follows it.
TEST(OutsideText, FormatCharactersGoAndJoinersStay)
{
    const struct {
        QString written;
        QString shown;
    } cases[] = {
        { u"\u202Egnp.exe\u202C"_s, u"gnp.exe"_s },
        { u"a\u202Ab\u202Bc\u202Dd\u202Ee\u202Cf"_s, u"abcdef"_s },
        { u"\u2066x\u2067y\u2068z\u2069"_s, u"xyz"_s },
        { u"left\u200E right\u200F \u061Cmark"_s, u"left right mark"_s },
        { u"zero\u200Bwidth\uFEFF soft\u00ADhyphen\u2060"_s, u"zerowidth softhyphen"_s },
        { u"שלום and مرحبا"_s, u"שלום and مرحبا"_s },
        { u"dev \U0001F469\u200D\U0001F4BB, ZWNJ\u200Ckept"_s,
            u"dev \U0001F469\u200D\U0001F4BB, ZWNJ\u200Ckept"_s },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OutsideText::withoutFormatCharacters(c.written), c.shown);
        EXPECT_EQ(OutsideText::shown(c.written, 100), c.shown);
    }
}

TEST(OutsideText, ALongTextIsCutToTheMaximumWithAnEllipsis)
{
    const QChar face[] = { QChar(0xD83D), QChar(0xDE00) };
    const QString smiles = QString(face, 2).repeated(6);
    const struct {
        QString written;
        qsizetype maximum;
        QString shown;
    } cases[] = {
        { QString(10'000, u'W'), 2000, QString(1999, u'W') + u'…' },
        { QString(1'000'000, u'W'), 4000, QString(3999, u'W') + u'…' },
        { QString(2000, u'W'), 2000, QString(2000, u'W') },
        { u"\u202E"_s + QString(5000, u'W'), 2000, QString(1999, u'W') + u'…' },
        // A character of two code units is never split.
        { smiles, 6, QString(face, 2).repeated(2) + u'…' },
        { smiles, 5, QString(face, 2).repeated(2) + u'…' },
    };
    for (const auto &c : cases) {
        const QString shown = OutsideText::shown(c.written, c.maximum);
        EXPECT_EQ(shown.size(), c.shown.size()) << c.written.size() << " " << c.maximum;
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(shown.size(), c.maximum);
    }
}

// What a field keeps of a longer text: its start as written, no ellipsis, no character
// split.
TEST(OutsideText, AFieldKeepsTheStartOfALongerTextAsWritten)
{
    const QChar face[] = { QChar(0xD83D), QChar(0xDE00) };
    const QString smile(face, 2);
    const struct {
        QString written;
        qsizetype maximum;
        QString kept;
    } cases[] = {
        { QString(4'000'000, u'W'), 2000, QString(2000, u'W') },
        { u"\u202Egnp.exe\u202C"_s, 2000, u"\u202Egnp.exe\u202C"_s },
        { smile.repeated(3), 5, smile.repeated(2) },
        { smile.repeated(3), 4, smile.repeated(2) },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OutsideText::kept(c.written, c.maximum), c.kept) << c.written.size();
    }
}

// A file name or title in a log line cannot forge another line, colour the terminal or
// reorder what follows it.
TEST(OutsideText, ALoggedTextEscapesControlAndDirectionCharacters)
{
    const struct {
        QString written;
        QString logged;
    } cases[] = {
        { u"evil\n\x1b[31mFAKE\x1b[0m\n.ics"_s, u"evil\\x0a\\x1b[31mFAKE\\x1b[0m\\x0a.ics"_s },
        { u"bell\a cr\r tab\t del\x7f"_s, u"bell\\x07 cr\\x0d tab\\x09 del\\x7f"_s },
        { u"\u202Egnp.exe"_s, u"\\u{202e}gnp.exe"_s },
        { u"c1\u0085 ls\u2028 zw\u200B"_s, u"c1\\u{0085} ls\\u{2028} zw\\u{200b}"_s },
        { u"back\\slash"_s, u"back\\\\slash"_s },
        { u"Büro 会議 \U0001F469"_s, u"Büro 会議 \U0001F469"_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(OutsideText::logged(c.written), c.logged);

    const QString longest = OutsideText::logged(QString(100000, u'x'));
    EXPECT_EQ(longest.size(), OutsideText::kLoggedMaximum + 1);
    EXPECT_TRUE(longest.endsWith(u'…'));
}

// An accessible name or description from outside text is one line a screen reader can
// read: no escape, bell or line break of a file name reaches it, and a title of nothing
// visible gives no name at all.
TEST(OutsideText, ANameIsOneLineWithoutControlCharacters)
{
    const struct {
        QString written;
        QString named;
    } cases[] = {
        { u"evil\n\x1b[31mKELVO FAKE\x1b[0m\n.ics"_s, u"evil [31mKELVO FAKE[0m .ics"_s },
        { u"bell\a\x7f\u0085 and\r\ncrlf\tend"_s, u"bell and crlf end"_s },
        { u"line\u2028para\u2029end"_s, u"line para end"_s },
        { u"\u202Egnp.exe"_s, u"gnp.exe"_s },
        { u"Büro 会議 \U0001F469\u200D\U0001F4BB"_s, u"Büro 会議 \U0001F469\u200D\U0001F4BB"_s },
        { u"\u200B\u200D\u200C\u2060\uFEFF"_s.repeated(400), QString() },
        { u" \t\n\u3000\u00A0"_s, QString() },
        { u"\u3164\u115F\u2800"_s, QString() },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OutsideText::title(c.written), c.named) << c.written.toStdString();
        EXPECT_EQ(OutsideText::named(c.written, 100), c.named) << c.written.toStdString();
        EXPECT_EQ(OutsideText::visible(c.written), !c.named.isEmpty());
    }
    // Past what a name keeps, nothing counts.
    EXPECT_EQ(OutsideText::title(QString(5000, u'\n') + u'x'), QString());
    EXPECT_EQ(OutsideText::title(u'x' + QString(5000, u'\n')), u'x' + QString(1998, u' ') + u'…');
}
