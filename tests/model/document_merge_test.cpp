/*
 * Drives the three-way JSON merge of DocumentMerge through a table of base, ours and theirs
 * documents, checking both the merged text and the conflict flag. The cases set out its rules: a
 * key changed on one side takes that side, and one changed differently on both sides keeps ours
 * and flags a conflict. Objects merge key by key, and arrays of records carrying an id merge
 * record by record. Arrays without ids, or whose ids repeat, count as one value. Inputs that are
 * not all JSON objects give no result at all.
 */
#include <QJsonDocument>

#include <gtest/gtest.h>

#include "model/document_merge.h"

namespace
{

QJsonDocument parsed(const QByteArray &json)
{
    // Comparing parsed documents compares JSON values, so key order and spacing in the merged text
    // do not matter.
    return QJsonDocument::fromJson(json);
}

TEST(DocumentMerge, TakesWhatEachSideChangedAndOursWhereBothChangedOneValue)
{
    struct Case {
        const char *name;
        const char *base;
        const char *ours;
        const char *theirs;
        const char *merged;
        bool conflicts;
    };
    // Worked case "both changed one key differently": a went 1→2 in ours and 1→3 in theirs, so
    // ours (2) wins with a conflict, while b changed only in theirs and takes 5.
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
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // The result carries the merged text and whether any conflict arose, such as a value
        // changed on both sides or a record removed on one side and changed on the other.
        const auto result = DocumentMerge::merge(test.base, test.ours, test.theirs);
        ASSERT_TRUE(result);
        // The merged text is printed on a mismatch so the whole output can be seen.
        EXPECT_EQ(parsed(result->document), parsed(test.merged)) << result->document.toStdString();
        EXPECT_EQ(result->conflicts, test.conflicts);
    }
}

TEST(DocumentMerge, OnlyObjectsMerge)
{
    // An array root, unparsable text and an empty base each make merge return nothing instead of a
    // document.
    EXPECT_FALSE(DocumentMerge::merge("{}", "{}", "[1]"));
    EXPECT_FALSE(DocumentMerge::merge("{}", "{}", "{ not json"));
    EXPECT_FALSE(DocumentMerge::merge("", "{}", "{}"));
}

} // namespace
