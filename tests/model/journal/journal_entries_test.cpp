// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "model/journal/journal_entries.h"
#include "model/time/calendar.h"
#include "support/test_calendars.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

Instant local(int year, int month, int day, int hour = 0, int minute = 0)
{
    // The optional is dereferenced unchecked, so the local time asked for must exist in the test
    // calendar.
    return *berlin().date(year, month, day, hour, minute);
}

JournalEntry entry(Instant day, const QString &text)
{
    // Each entry gets a fresh random id, so two entries with the same day and text still differ.
    return JournalEntry { .id = QUuid::createUuid(), .day = day, .text = text };
}

QStringList texts(const QList<JournalEntry> &list)
{
    QStringList result;
    for (const JournalEntry &e : list)
        result << e.text;
    return result;
}

TEST(JournalEntriesTest, SortedNewestDayFirstKeepingStoredOrderOfEquals)
{
    const Instant day = local(2026, 5, 4);
    // a and b share a day but are stored apart, with the future entry between them. Sorting newest
    // day first must still keep a before b.
    const QList<JournalEntry> stored { entry(day, u"a"_s), entry(day + 86400 * 3, u"future"_s),
        entry(day, u"b"_s), entry(day - 86400, u"old"_s) };
    EXPECT_EQ(texts(JournalEntries::sorted(stored)),
        (QStringList { u"future"_s, u"a"_s, u"b"_s, u"old"_s }));
}

TEST(JournalEntriesTest, SavingKeepsOneEntryPerDay)
{
    const Instant day = local(2026, 5, 4);
    // first and second fall on the same Berlin day as day, two hours and one hour after its start.
    // other sits one minute before it, on the previous day.
    const JournalEntry first = entry(day + 7200, u"first"_s);
    const JournalEntry second = entry(day + 3600, u"second"_s);
    const JournalEntry other = entry(local(2026, 5, 3, 23, 59), u"other day"_s);

    struct Case {
        const char *name;
        QList<JournalEntry> stored;
        QString text;
        QStringList after;
        std::optional<QUuid> id; // of the day's entry; none: a new one
    };
    // In the collapse case the day's entries are stored as second, then first. Saving keeps the id
    // of the one stored first (second), drops the other, and puts the new text at the end.
    const Case cases[] = {
        { "new day gets a new entry at the end", { other }, u"hi"_s, { u"other day"_s, u"hi"_s },
            std::nullopt },
        { "the day's id is reused", { first, other }, u"again"_s, { u"other day"_s, u"again"_s },
            first.id },
        { "two entries collapse to one with the first one's id", { second, other, first }, u"one"_s,
            { u"other day"_s, u"one"_s }, second.id },
        { "text is stored untrimmed", {}, u"  lead\n\n"_s, { u"  lead\n\n"_s }, std::nullopt },
        { "a blank text removes the day's entry", { first, other }, u" \n\t "_s, { u"other day"_s },
            std::nullopt },
        { "a blank text on an empty list stays empty", {}, u"\n"_s, {}, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // In these cases the day's entry, whether kept or new, ends up last in the returned list,
        // which is why the checks read after.last().
        const QList<JournalEntry> after = JournalEntries::saving(c.stored, day, c.text, berlin());
        EXPECT_EQ(texts(after), c.after);
        if (c.id) {
            EXPECT_EQ(after.last().id, *c.id);
            // The saved entry's day becomes day itself, not the one- or two-hour offset the stored
            // entry had.
            EXPECT_EQ(after.last().day, day);
        }
    }

    // Saving twice keeps the id and gives the same list.
    const auto once = JournalEntries::saving({ other }, day, u"same"_s, berlin());
    const auto twice = JournalEntries::saving(once, day, u"same"_s, berlin());
    ASSERT_EQ(twice.size(), 2);
    EXPECT_EQ(twice.last().id, once.last().id);
}

TEST(JournalEntriesTest, RemovingByIdKeepsOtherEntriesOfTheDay)
{
    const Instant day = local(2026, 5, 4);
    const JournalEntry a = entry(day, u"a"_s);
    const JournalEntry b = entry(day, u"b"_s);
    // Removing by id drops both copies of a, even though b shares their day.
    EXPECT_EQ(texts(JournalEntries::removing({ a, b, a }, a.id)), QStringList { u"b"_s });
}

TEST(JournalEntriesTest, BlankIsOnlyWhiteSpaceAndLineBreaks)
{
    // No-break space, line separator and ideographic space count as blank too, so the check goes
    // beyond ASCII white space.
    for (const QString &blank : { u""_s, u" "_s, u"\n\r\t"_s, u"\u00A0\u2028\u3000"_s })
        EXPECT_TRUE(JournalEntries::isBlank(blank)) << blank.toStdString();
    for (const QString &text : { u"."_s, u" x "_s, u"\u200B"_s == u""_s ? u"y"_s : u"👍"_s })
        EXPECT_FALSE(JournalEntries::isBlank(text)) << text.toStdString();
}

} // namespace
