// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/count_text.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// count() takes the singular only for exactly 1; 0, -1, 11 and 21 all take the plural.
TEST(CountText, OneTakesTheSingular)
{
    const struct {
        qint64 count;
        QString text;
    } cases[] = {
        { 0, u"0 days"_s },
        { 1, u"1 day"_s },
        { 2, u"2 days"_s },
        { -1, u"-1 days"_s },
        { 11, u"11 days"_s },
        { 21, u"21 days"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(CountText::count(c.count, u"day"_s, u"days"_s), c.text);
    }
    // noun() applies the same rule but returns the word without the number.
    EXPECT_EQ(CountText::noun(1, u"focus session"_s, u"focus sessions"_s), u"focus session"_s);
}

} // namespace
