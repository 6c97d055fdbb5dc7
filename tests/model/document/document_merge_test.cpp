// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/document/document_merge.h"
#include "model/document/saved_state.h"

namespace
{

// What is taken keeps its bytes and its place: the merge never rewrites a number or a
// text another program wrote, and follows the order the other side gave its records
// when Kelvo's side kept the old one.
TEST(DocumentMerge, TakesWhatEachSideChangedAndOursWhereBothChangedOneValue)
{
    // Each case gives three JSON texts, base as the common ancestor and ours and theirs as the two
    // edits, plus the exact merged bytes and whether both sides changed one thing differently.
    struct Case {
        const char *name;
        const char *base;
        const char *ours;
        const char *theirs;
        const char *merged;
        bool conflicts;
    };
    // Worked example from "both changed one key differently": base a=1,b=1; ours set a=2, theirs
    // set a=3 and b=5; a takes ours because both changed it, b takes theirs because only theirs
    // did, and conflicts is true.
    const Case cases[] = {
        { "only theirs changed", R"({"a":1,"b":2})", R"({"a":1,"b":2})", R"({"a":1,"b":3})",
            R"({"a":1,"b":3})", false },
        { "each changed its own key", R"({"a":1,"b":2})", R"({"a":5,"b":2})",
            R"({"a":1,"b":3,"c":4})", R"({"a":5,"b":3,"c":4})", false },
        { "both changed one key alike", R"({"a":1})", R"({"a":2})", R"({"a":2})", R"({"a":2})",
            false },
        { "both changed one key differently", R"({"a":1,"b":1})", R"({"a":2,"b":1})",
            R"({"a":3,"b":5})", R"({"a":2,"b":5})", true },
        { "theirs removed a key we kept", R"({"a":1,"b":2})", R"({"a":1,"b":2})", R"({"a":1})",
            R"({"a":1})", false },
        { "nested objects merge key by key", R"({"p":{"x":1,"y":1}})", R"({"p":{"x":2,"y":1}})",
            R"({"p":{"x":1,"y":2,"z":3}})", R"({"p":{"x":2,"y":2,"z":3}})", false },
        { "a record added on each side, theirs after the one it followed",
            R"({"r":[{"id":"a"},{"id":"b"}]})", R"({"r":[{"id":"n"},{"id":"a"},{"id":"b"}]})",
            R"({"r":[{"id":"a"},{"id":"t"},{"id":"b"}]})",
            R"({"r":[{"id":"n"},{"id":"a"},{"id":"t"},{"id":"b"}]})", false },
        { "each side changed another field of one record",
            R"({"r":[{"id":"a","on":true,"t":"x"}]})", R"({"r":[{"id":"a","on":false,"t":"x"}]})",
            R"({"r":[{"id":"a","on":true,"t":"y"}]})", R"({"r":[{"id":"a","on":false,"t":"y"}]})",
            false },
        { "theirs removed a record we left alone", R"({"r":[{"id":"a"},{"id":"b","v":1}]})",
            R"({"r":[{"id":"a"},{"id":"b","v":1}]})", R"({"r":[{"id":"a"}]})",
            R"({"r":[{"id":"a"}]})", false },
        { "we removed a record they left alone", R"({"r":[{"id":"a"},{"id":"b"}]})",
            R"({"r":[{"id":"b"}]})", R"({"r":[{"id":"a"},{"id":"b"},{"id":"c"}]})",
            R"({"r":[{"id":"b"},{"id":"c"}]})", false },
        { "theirs removed a record we changed", R"({"r":[{"id":"a","v":1}]})",
            R"({"r":[{"id":"a","v":2}]})", R"({"r":[]})", R"({"r":[{"id":"a","v":2}]})", true },
        { "we removed a record they changed", R"({"r":[{"id":"a","v":1}],"k":0})",
            R"({"r":[],"k":0})", R"({"r":[{"id":"a","v":3}],"k":0})", R"({"r":[],"k":0})", true },
        { "a list without ids changed on both sides", R"({"w":[1,2]})", R"({"w":[1,2,3]})",
            R"({"w":[2]})", R"({"w":[1,2,3]})", true },
        { "a list whose ids repeat is one value", R"({"r":[{"id":"a"}]})",
            R"({"r":[{"id":"a"},{"id":"b"}]})", R"({"r":[{"id":"a"},{"id":"a"}]})",
            R"({"r":[{"id":"a"},{"id":"b"}]})", true },
        { "numbers beyond a double and escapes stay as written", R"({"a":1,"r":[{"id":"x"}]})",
            R"({"a":2,"r":[{"id":"x"}]})",
            R"({"a":1,"u":18446744073709551615,"r":[{"id":"x","f":0.30000000000000004441,)"
            R"("t":"caf\u00e9 \/"}],"e":1E+2})",
            R"({"a":2,"u":18446744073709551615,"r":[{"id":"x","f":0.30000000000000004441,)"
            R"("t":"caf\u00e9 \/"}],"e":1E+2})",
            false },
        { "the space between values goes, nothing else", R"({"a":1})", R"({"a":1})",
            "{ \"a\" : 1 ,\n \"b\" : [ 1.50 , \"x y\" ] }", R"({"a":1,"b":[1.50,"x y"]})", false },
        { "a value spelled differently is the same value", R"({"n":30,"t":"é","o":{"x":1,"y":2}})",
            R"({"n":30,"t":"é","o":{"x":1,"y":2},"k":1})",
            R"({"n":3.0e1,"t":"\u00e9","o":{"y":2,"x":1.0}})",
            R"({"n":30,"t":"é","o":{"x":1,"y":2},"k":1})", false },
        { "a new member keeps its place among ours", R"({"a":1,"b":2})", R"({"a":1,"b":3})",
            R"({"a":1,"new":[0],"b":2})", R"({"a":1,"new":[0],"b":3})", false },
        { "theirs reversed the records, we changed one",
            R"({"r":[{"id":"a"},{"id":"b"},{"id":"c"}]})",
            R"({"r":[{"id":"a","v":1},{"id":"b"},{"id":"c"}]})",
            R"({"r":[{"id":"c"},{"id":"b"},{"id":"a"}]})",
            R"({"r":[{"id":"c"},{"id":"b"},{"id":"a","v":1}]})", false },
        { "theirs reordered, we added one after the record it follows in ours",
            R"({"r":[{"id":"a"},{"id":"b"}]})", R"({"r":[{"id":"a"},{"id":"n"},{"id":"b"}]})",
            R"({"r":[{"id":"b"},{"id":"a"}]})", R"({"r":[{"id":"b"},{"id":"a"},{"id":"n"}]})",
            false },
        { "we reordered, theirs did not", R"({"r":[{"id":"a"},{"id":"b"}]})",
            R"({"r":[{"id":"b"},{"id":"a"}]})", R"({"r":[{"id":"a"},{"id":"b","v":2}]})",
            R"({"r":[{"id":"b","v":2},{"id":"a"}]})", false },
        { "both reordered differently", R"({"r":[{"id":"a"},{"id":"b"},{"id":"c"}]})",
            R"({"r":[{"id":"b"},{"id":"a"},{"id":"c"}]})",
            R"({"r":[{"id":"a"},{"id":"c"},{"id":"b"}]})",
            R"({"r":[{"id":"b"},{"id":"a"},{"id":"c"}]})", true },
        { "both reordered alike", R"({"r":[{"id":"a"},{"id":"b"}]})",
            R"({"r":[{"id":"b"},{"id":"a","v":1}]})", R"({"r":[{"id":"b","w":2},{"id":"a"}]})",
            R"({"r":[{"id":"b","w":2},{"id":"a","v":1}]})", false },
        { "theirs took a member away that we left alone", R"({"a":1,"onboardingComplete":true})",
            R"({"a":2,"onboardingComplete":true})", R"({"a":1})", R"({"a":2})", false },
        { "a text that is not UTF-8 and a number beyond range are kept as bytes", R"({"a":1})",
            R"({"a":2})", "{\"a\":1,\"t\":\"\xFF\",\"n\":1e400}",
            "{\"a\":2,\"t\":\"\xFF\",\"n\":1e400}", false },
    };
    // Arrays whose objects all carry distinct ids merge record by record, matched by id and
    // following theirs' order unless only ours reordered; arrays without ids, or with a repeated
    // id, are one value where ours wins when both changed it.
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Every case here is expected to parse; the result carries the merged bytes and the
        // conflict flag.
        const auto result = DocumentMerge::merge(test.base, test.ours, test.theirs);
        ASSERT_TRUE(result);
        // Compared as bytes: whitespace between tokens is dropped, but number spellings, escapes,
        // non-UTF-8 text and out-of-range numbers from theirs are kept exactly, and a value
        // differing only in spelling, such as 3.0e1 for 30, counts as unchanged so ours' spelling
        // stays.
        EXPECT_EQ(result->document, QByteArray(test.merged));
        // A record one side removed while the other changed it ends as ours either way, kept or
        // removed, and sets the conflict flag.
        EXPECT_EQ(result->conflicts, test.conflicts);
    }
}

// Another program may have read the file a moment before Kelvo replaced it: of the
// documents lately on disk, the one theirs is nearest to is its base, so a record Kelvo
// added meanwhile is not taken for one theirs removed, and one theirs removed from the
// newest still goes.
TEST(DocumentMerge, TakesTheNearestOfTheRecentDocumentsForTheBase)
{
    struct Case {
        const char *name;
        const char *theirs;
        const char *merged;
        // Whether the merged document differs from ours, that is, whether theirs contributed
        // anything.
        bool changedOurs;
    };
    // Newest first: Kelvo wrote "k", having taken in "m" from another write.
    const QList<QByteArray> bases = { R"({"r":[{"id":"a"},{"id":"m"},{"id":"k"}],"v":2})",
        R"({"r":[{"id":"a"},{"id":"m"}],"v":1})", R"({"r":[{"id":"a"}],"v":1})" };
    // Ours differs from the newest base only in v, and theirs never changes v from its own base,
    // so v:3 appears in every merged result.
    const QByteArray ours = R"({"r":[{"id":"a"},{"id":"m"},{"id":"k"}],"v":3})";
    // Worked example: theirs [a,t] with v=1 is nearest the oldest base [a]; against it theirs only
    // added t after a while ours added m and k, giving [a,t,m,k]; against the newest base m and k
    // would look removed by theirs.
    const Case cases[] = {
        { "started from the oldest", R"({"r":[{"id":"a"},{"id":"t"}],"v":1})",
            R"({"r":[{"id":"a"},{"id":"t"},{"id":"m"},{"id":"k"}],"v":3})", true },
        { "started from the middle one", R"({"r":[{"id":"a"},{"id":"m"},{"id":"t"}],"v":1})",
            R"({"r":[{"id":"a"},{"id":"m"},{"id":"t"},{"id":"k"}],"v":3})", true },
        { "removed one from the newest", R"({"r":[{"id":"a"},{"id":"k"}],"v":2})",
            R"({"r":[{"id":"a"},{"id":"k"}],"v":3})", true },
        { "the newest as it was", R"({"r":[{"id":"a"},{"id":"m"},{"id":"k"}],"v":2})",
            R"({"r":[{"id":"a"},{"id":"m"},{"id":"k"}],"v":3})", false },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Index of the next base to hand out, advanced by the callback so successive calls yield
        // older documents.
        qsizetype next = 0;
        // This overload receives candidate bases through a callback that yields them newest first
        // and then nullopt, instead of taking one fixed base.
        const auto result = DocumentMerge::merge(
            [&]() -> std::optional<QByteArray> {
                // Returns the next base and advances, or nullopt once all three have been given.
                return next < bases.size() ? std::optional(bases.at(next++)) : std::nullopt;
            },
            ours, test.theirs);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->document, QByteArray(test.merged));
        // Each case's base is chosen so the two sides never touch the same value, so no conflict
        // is expected.
        EXPECT_FALSE(result->conflicts);
        EXPECT_EQ(result->changedOurs, test.changedOurs);
    }
}

// A byte-order mark in front of another program's document is no reason to keep it aside.
TEST(DocumentMerge, TakesADocumentWithAByteOrderMark)
{
    // Theirs begins with a UTF-8 byte-order mark; the merged output is expected without it, taking
    // theirs' a=5 because ours left a at 1.
    const auto result = DocumentMerge::merge(R"({"a":1})", R"({"a":1})", "\xEF\xBB\xBF{\"a\":5}");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->document, QByteArray(R"({"a":5})"));
}

// Another program that leaves out the optional key takes nothing from the user: the
// merged document reads as finished with onboarding, as a launch reads it.
TEST(DocumentMerge, AMergedDocumentWithoutTheOnboardingKeyReadsAsFinished)
{
    // Encodes a real SavedState so the merge sees the exact key layout encode() writes.
    SavedState state;
    state.onboardingComplete = true;
    const QByteArray base = *state.encode();
    state.focusMinutes = 40;
    const QByteArray ours = *state.encode();
    // Cuts the member out of the text; this depends on encode() writing it after a comma, which
    // the ASSERT_NE confirms by requiring the text to change.
    const QByteArray theirs = QByteArray(base).replace(",\"onboardingComplete\":true", "");
    ASSERT_NE(theirs, base);
    // Theirs removed a member ours left alone, so the merged text drops it, while ours'
    // focusMinutes change still comes through.
    const auto result = DocumentMerge::merge(base, ours, theirs);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->conflicts);
    // The merged text lacks onboardingComplete, and decode is expected to read its absence as
    // true.
    const Result<SavedState> merged = SavedState::decode(result->document);
    ASSERT_TRUE(merged.ok());
    EXPECT_EQ(merged->focusMinutes, 40);
    EXPECT_EQ(merged->onboardingComplete, true);
}

TEST(DocumentMerge, OnlyObjectsMerge)
{
    // No result when theirs' top level is an array, when theirs is not valid JSON, or when the
    // base is empty.
    EXPECT_FALSE(DocumentMerge::merge("{}", "{}", "[1]"));
    EXPECT_FALSE(DocumentMerge::merge("{}", "{}", "{ not json"));
    EXPECT_FALSE(DocumentMerge::merge("", "{}", "{}"));
}

} // namespace
