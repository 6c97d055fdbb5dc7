// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/journal/journal_drafts.h"

using namespace Qt::Literals::StringLiterals;

TEST(JournalDrafts, WhatIsEncodedDecodesToTheSameDrafts)
{
    // The cases are an empty map, a single draft, and drafts with a negative fractional day, an
    // empty text, surrounding white space, quotes, a backslash and a character outside the basic
    // plane. Each must come back from encode and decode unchanged.
    const QMap<Instant, QString> cases[] = {
        {},
        { { Instant { 802051200.0 }, u"one"_s } },
        { { Instant { 802051200.0 }, u"  spaced\n\n"_s }, { Instant { -3600.5 }, u""_s },
            { Instant { 1e9 }, u"“quotes”, \\ and \"escapes\" 😀"_s } },
    };
    for (const auto &drafts : cases) {
        const auto decoded = JournalDrafts::decode(JournalDrafts::encode(drafts));
        ASSERT_TRUE(decoded.ok()) << decoded.failure().reason.toStdString();
        EXPECT_EQ(*decoded, drafts);
    }
}

TEST(JournalDrafts, AnythingButDraftsWithADayAndATextIsRefusedWithAReason)
{
    // Each case lacks something decode needs: parsable JSON, a top-level object, a drafts array of
    // objects, a numeric day it accepts (1e300 is refused) and a text that is a string. Every one
    // must fail with a non-empty reason.
    const char *cases[] = {
        "",
        "{",
        "[]",
        "{}",
        R"({"drafts":{}})",
        R"({"drafts":[1]})",
        R"({"drafts":[{"text":"x"}]})",
        R"({"drafts":[{"day":1}]})",
        R"({"drafts":[{"day":"1","text":"x"}]})",
        R"({"drafts":[{"day":1e300,"text":"x"}]})",
        R"({"drafts":[{"day":1,"text":null}]})",
    };
    for (const char *bytes : cases) {
        const auto decoded = JournalDrafts::decode(bytes);
        ASSERT_FALSE(decoded.ok()) << bytes;
        EXPECT_FALSE(decoded.failure().reason.isEmpty()) << bytes;
    }
}
