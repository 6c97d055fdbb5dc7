// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "journal/core/graphemes.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

const QString kFamily = u"👨‍👩‍👧‍👦"_s; // four people joined by zero-width joiners
const QString kFlag = u"🇮🇳"_s; // two regional indicators
const QString kAccent = u"e\u0301"_s; // e + combining acute
const QString kMalayalam = u"ക്ഷ"_s; // ka, virama, ssa: one conjunct

TEST(GraphemesTest, CountsAndCutsWholeCharacters)
{
    struct Case {
        const char *name;
        QString text;
        qsizetype count;
        qsizetype cutAt;
        QString prefix;
    };
    const Case cases[] = {
        { "empty", u""_s, 0, 3, u""_s },
        { "ascii", u"hello"_s, 5, 3, u"hel"_s },
        { "family", kFamily + kFamily + u"a"_s, 3, 1, kFamily },
        { "family, cut before it", u"ab"_s + kFamily, 3, 2, u"ab"_s },
        { "flags", kFlag + kFlag + kFlag, 3, 2, kFlag + kFlag },
        { "combining marks", kAccent + kAccent + u"x"_s, 3, 1, kAccent },
        { "several marks on one base", u"a\u0301\u0323\u0308b"_s, 2, 1, u"a\u0301\u0323\u0308"_s },
        { "skin tone", u"👍🏽👍🏽"_s, 2, 1, u"👍🏽"_s },
        { "crlf is one", u"a\r\nb"_s, 3, 2, u"a\r\n"_s },
        { "shorter than the cut", u"ab"_s, 2, 5, u"ab"_s },
        { "cut at zero", u"ab"_s, 2, 0, u""_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Graphemes::count(c.text), c.count);
        EXPECT_EQ(Graphemes::prefix(c.text, c.cutAt), c.prefix);
    }
}

TEST(GraphemesTest, VowelSignsStayWithTheirLetter)
{
    const QString word = u"മലയാളം"_s; // ma, la, ya + aa sign, lla + anusvara
    EXPECT_EQ(Graphemes::count(word), 4);
    EXPECT_EQ(Graphemes::prefix(word, 3), u"മലയാ"_s);
    EXPECT_EQ(Graphemes::prefix(kMalayalam, 1).front(), kMalayalam.front());
}

// A keystroke's count walks only the characters around it, and comes out as a count of
// the whole text would: edits that join or part a letter and its mark, an emoji's
// halves, a flag's two indicators, or reach either end.
TEST(GraphemesTest, ARecountAroundAnEditMatchesAWholeCount)
{
    const QString base = u"Rain "_s + QString(300, u'W') + kFamily + kFlag + kFlag + kAccent
        + u"ക്ഷ 会議 "_s + QString(300, u'w');
    const qsizetype family = base.indexOf(kFamily);
    const qsizetype flags = base.indexOf(kFlag);
    const qsizetype accent = base.indexOf(kAccent);
    const struct {
        const char *name;
        QString after;
    } cases[] = {
        { "a letter typed in the word", base.left(100) + u'x' + base.mid(100) },
        { "a letter deleted", base.left(100) + base.mid(101) },
        { "a mark added to a letter", base.left(50) + u"\u0301"_s + base.mid(50) },
        { "the accent's mark deleted", base.left(accent + 1) + base.mid(accent + 2) },
        { "a joiner deleted from the family", base.left(family + 2) + base.mid(family + 3) },
        { "a flag's indicator deleted", base.left(flags) + base.mid(flags + 2) },
        { "an indicator added", base.left(flags) + kFlag.left(2) + base.mid(flags) },
        { "typed at the start", u"A"_s + base },
        { "typed at the end", base + u"\u0301"_s },
        { "a paste replacing the middle", base.left(10) + kFamily.repeated(3) + base.mid(400) },
        { "all deleted", QString() },
        { "unchanged", base },
    };
    const qsizetype baseCount = Graphemes::count(base);
    for (const auto &c : cases)
        EXPECT_EQ(Graphemes::recount(base, baseCount, c.after), Graphemes::count(c.after))
            << c.name;
    EXPECT_EQ(Graphemes::recount(QString(), 0, base), baseCount);
}

} // namespace
